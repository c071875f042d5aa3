/*
 * Builds the main window and wires its menu commands to the movie and page-export work. Layout
 * sets the menu bar and then applies a property list that is built once. AddMenuHandlers binds
 * each menu item by name to a member handler through a table. Save runs only while a movie is
 * open. The menu-item getters search the bar at every call, so they need Layout to have set the
 * bar first.
 */
#include "app/windows/Window1.h"

#include "app/MenuBar1.h"
#include "app/ProductInfo.h"
#include "app/windows/WindowDesign.h"

#include "framework/files/FolderItem.h"
#include "framework/ui/Application.h"

#include <string>

namespace strobelle {

namespace {

const fw::PropertyList& OwnList() {
    // Static, so the list is built on the first call and then shared by every Window1's Layout.
    static const fw::PropertyList list = strobelle::WindowList({
        .placement = 2,
        .width = 440,
        .height = 615,
        .frame = 0,
        .composite = false,
        .backColor = 0x333333,
        .title = kProgramTitle,
        .liveResize = true,
        .maximizeButton = true,
        .minimizeButton = true,
    });
    return list;
}

}  // namespace

// kClassName is also the name Window1() below passes to ImplicitWindow to find or make the window.
Window1::Window1() : fw::Window(kClassName) {}

Window1::~Window1() {
    FilmImporte.Reset();
    FilmOriginal.Reset();
}

void Window1::Layout() {
    SetMenuBar(MenuBar1());
    fw::_SetProperties(*this, OwnList());
}

void Window1::CreateControls() { _CreateControls0(); }

void Window1::AddMenuHandlers() {
    struct Command {
        const char* itemName;
        bool (Window1::*handler)();
    };
    // Each entry pairs a menu item's name with the member that handles it; adding a command means
    // one entry here and one handler.
    static constexpr Command kCommands[] = {
        {"FileOpen", &Window1::_FileOpen_Action},
        {"FileSave", &Window1::_FileSave_Action},
        {"FileQuit", &Window1::_FileQuit_Action},
        {"HelpApplicationHelp", &Window1::_HelpApplicationHelp_Action},
    };
    for (const Command& command : kCommands) {
        // The member pointer is captured by value, so each lambda calls its own handler on this
        // window.
        _AddMenuHandler(command.itemName, [this, handler = command.handler] { return (this->*handler)(); });
    }
}

void Window1::Event_EnableMenuItems() { FileOpen()->SetEnabled(true); }

// A change of the window's size runs nothing of the program's.
void Window1::Event_Resized() {}

bool Window1::_FileOpen_Action() {
    OuvrirUnFilm();
    return true;
}

bool Window1::_FileSave_Action() {
    // FilmImporte stays nil until OuvrirUnFilm opens a movie, and the Save item is never disabled
    // here, so this check is what keeps the export from running without a movie.
    if (!FilmImporte.IsNil()) EnregistrerPagesFlipBook();
    return true;
}

bool Window1::_FileQuit_Action() {
    fw::Quit(0);
    return false;
}

// The help movie beside the program; whether it is there is the platform's affair.
bool Window1::_HelpApplicationHelp_Action() {
    fw::GetFolderItem("Help.mov", 0)->Launch(true);
    return false;
}

fw::Ref<fw::MenuItem> Window1::HelpMenu() const { return MenuItemNamed("HelpMenu"); }
fw::Ref<fw::AppleMenuItem> Window1::AppleAboutApplication() const {
    return MenuItemNamed<fw::AppleMenuItem>("AppleAboutApplication");
}
fw::Ref<fw::MenuItem> Window1::HelpApplicationHelp() const { return MenuItemNamed("HelpApplicationHelp"); }
fw::Ref<fw::MenuItem> Window1::EditMenu() const { return MenuItemNamed("EditMenu"); }
fw::Ref<fw::MenuItem> Window1::EditSelectAll() const { return MenuItemNamed("EditSelectAll"); }
fw::Ref<fw::MenuItem> Window1::UntitledMenu0() const { return MenuItemNamed("UntitledMenu0"); }
fw::Ref<fw::MenuItem> Window1::EditClear() const { return MenuItemNamed("EditClear"); }
fw::Ref<fw::MenuItem> Window1::EditPaste() const { return MenuItemNamed("EditPaste"); }
fw::Ref<fw::MenuItem> Window1::EditCopy() const { return MenuItemNamed("EditCopy"); }
fw::Ref<fw::MenuItem> Window1::EditCut() const { return MenuItemNamed("EditCut"); }
fw::Ref<fw::MenuItem> Window1::UntitledMenu1() const { return MenuItemNamed("UntitledMenu1"); }
fw::Ref<fw::MenuItem> Window1::EditUndo() const { return MenuItemNamed("EditUndo"); }
fw::Ref<fw::MenuItem> Window1::FileMenu() const { return MenuItemNamed("FileMenu"); }
fw::Ref<fw::QuitMenuItem> Window1::FileQuit() const { return MenuItemNamed<fw::QuitMenuItem>("FileQuit"); }
fw::Ref<fw::MenuItem> Window1::FileSave() const { return MenuItemNamed("FileSave"); }
fw::Ref<fw::MenuItem> Window1::FileOpen() const { return MenuItemNamed("FileOpen"); }

Window1Ref Window1() {
    // Inside this function the plain name Window1 means the function, so the class is written as
    // class Window1; the qualified Window1::kClassName still finds the class.
    return fw::ImplicitWindow<class Window1>(Window1::kClassName);
}

}  // namespace strobelle
