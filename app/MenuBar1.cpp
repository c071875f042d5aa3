#include "app/MenuBar1.h"

#include <span>

namespace strobelle {

namespace {

enum class ItemKind { MenuTitle, Plain, Quit, About, Separator };

// One item of the bar. A menu title has no menu; every other item names the title it goes under.
struct MenuRow {
    ItemKind kind;
    const char* name;
    const char* text;
    const char* shortcut;  // ignored for separators: their shortcut is never set
    const char* menu;
};

constexpr MenuRow kFileMenu[] = {
    {ItemKind::MenuTitle, "FileMenu", "&File", "", nullptr},
    {ItemKind::Plain, "FileOpen", "Open", "Cmd+O", "FileMenu"},
    {ItemKind::Plain, "FileSave", "Save", "Cmd+S", "FileMenu"},
    {ItemKind::Quit, "FileQuit", "&Quit", "Cmd+Q", "FileMenu"},
};

constexpr MenuRow kEditMenu[] = {
    {ItemKind::MenuTitle, "EditMenu", "&Edit", "", nullptr},
    {ItemKind::Plain, "EditUndo", "&Undo", "Cmd+Z", "EditMenu"},
    {ItemKind::Separator, "UntitledMenu1", "-", nullptr, "EditMenu"},
    {ItemKind::Plain, "EditCut", "Cu&t", "Cmd+X", "EditMenu"},
    {ItemKind::Plain, "EditCopy", "&Copy", "Cmd+C", "EditMenu"},
    {ItemKind::Plain, "EditPaste", "&Paste", "Cmd+V", "EditMenu"},
    {ItemKind::Plain, "EditClear", "&Delete", "", "EditMenu"},
    {ItemKind::Separator, "UntitledMenu0", "-", nullptr, "EditMenu"},
    {ItemKind::Plain, "EditSelectAll", "Select &All", "Cmd+A", "EditMenu"},
};

constexpr MenuRow kHelpMenu[] = {
    {ItemKind::MenuTitle, "HelpMenu", "Help", "", nullptr},
    {ItemKind::Plain, "HelpApplicationHelp", "Application Help", "Cmd+?", "HelpMenu"},
    {ItemKind::About, "AppleAboutApplication", "About Application", "", "HelpMenu"},
};

fw::Ref<fw::MenuItem> NewItem(ItemKind kind) {
    switch (kind) {
    case ItemKind::Quit:
        return fw::New<fw::QuitMenuItem>();
    case ItemKind::About:
        return fw::New<fw::AppleMenuItem>();
    case ItemKind::MenuTitle:
    case ItemKind::Plain:
    case ItemKind::Separator:
        break;
    }
    return fw::New<fw::MenuItem>();
}

// Makes each row's item and appends it: a title to the bar, any other item to its menu. Every
// title comes before its items, so each menu is found.
void AppendRows(fw::MenuBar& bar, std::span<const MenuRow> rows) {
    for (const MenuRow& row : rows) {
        fw::Ref<fw::MenuItem> item = NewItem(row.kind);
        item->SetName(row.name);
        item->SetAutoEnable(true);
        item->SetText(row.text);
        if (row.kind != ItemKind::Separator) item->SetKeyboardShortcut(row.shortcut);
        if (row.menu == nullptr) {
            bar.Append(item);
        } else {
            bar.Child(row.menu)->Append(item);
        }
    }
}

MenuBar1Ref gMenuBar1;

}  // namespace

void MenuBar1::Constructor() {
    Untitled0();
    Untitled1();
    Untitled2();
}

void MenuBar1::Untitled0() { AppendRows(*this, kFileMenu); }
void MenuBar1::Untitled1() { AppendRows(*this, kEditMenu); }
void MenuBar1::Untitled2() { AppendRows(*this, kHelpMenu); }

MenuBar1Ref MenuBar1() {
    if (!gMenuBar1) {
        MenuBar1Ref bar = fw::New<class MenuBar1>();
        bar->Constructor();
        gMenuBar1 = bar;
    }
    return gMenuBar1;
}

MenuBar1Ref MenuBar1Instance() { return gMenuBar1; }

void ReleaseMenuBar1() { gMenuBar1.Reset(); }

}  // namespace strobelle
