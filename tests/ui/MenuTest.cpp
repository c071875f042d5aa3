/*
 * Checks the menu model and its Qt view. A bar of named items is shown as a QMenuBar on each
 * window, a chosen item goes to the window's handler before the application's, items are enabled
 * before a menu shows, and keyboard shortcuts reach the handlers. SetUp creates the application,
 * gives it the shared bar and two handlers, and registers it; only then does it construct a
 * MenuWindow on the same bar. The window and the fixture each keep a log of what ran, and Log()
 * joins them.
 */
#include "TestWindows.h"

#include "framework/ui/Application.h"
#include "framework/ui/Menu.h"
#include "framework/ui/MenuBarView.h"
#include "framework/ui/TextArea.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using I = std::int32_t;

// Every item gets auto-enabling. A shortcut is set only when the text is not "-", because "-"
// makes the item a separator.
template <class Kind = fw::MenuItem>
fw::Ref<fw::MenuItem> Item(const std::string& name, const std::string& text, const std::string& shortcut = "") {
    fw::Ref<fw::MenuItem> item = fw::New<Kind>();
    item->SetName(name);
    item->SetAutoEnable(true);
    item->SetText(text);
    if (text != "-") item->SetKeyboardShortcut(shortcut);
    return item;
}

// A bar shaped as the program's: three menus, separators, the two special kinds.
fw::Ref<fw::MenuBar> TestBar() {
    auto bar = fw::New<fw::MenuBar>();
    // The menu is looked up by name among the bar's direct children, so each menu must be appended
    // before any item is added to it.
    const auto add = [&](const std::string& menu, const fw::Ref<fw::MenuItem>& item) { bar->Child(menu)->Append(item); };
    bar->Append(Item("FileMenu", "&File"));
    add("FileMenu", Item("FileOpen", "Open", "Cmd+O"));
    add("FileMenu", Item("FileSave", "Save", "Cmd+S"));
    // The quit item and, under Help, the about item are created as their special kinds. The model
    // test checks their types.
    add("FileMenu", Item<fw::QuitMenuItem>("FileQuit", "&Quit", "Cmd+Q"));
    bar->Append(Item("EditMenu", "&Edit"));
    add("EditMenu", Item("EditUndo", "&Undo", "Cmd+Z"));
    add("EditMenu", Item("UntitledMenu1", "-"));
    add("EditMenu", Item("EditCopy", "&Copy", "Cmd+C"));
    add("EditMenu", Item("UntitledMenu0", "-"));
    add("EditMenu", Item("EditSelectAll", "Select &All", "Cmd+A"));
    bar->Append(Item("HelpMenu", "Help"));
    add("HelpMenu", Item("HelpApplicationHelp", "Application Help", "Cmd+?"));
    add("HelpMenu", Item<fw::AppleMenuItem>("AppleAboutApplication", "About Application"));
    return bar;
}

// A window with the bar and a text area, handling FileOpen and FileQuit and enabling FileSave.
class MenuWindow : public fw::Window {
public:
    explicit MenuWindow(fw::Ref<fw::MenuBar> bar) : Window("MenuWindow.MenuWindow"), mBar(std::move(bar)) {}

    std::vector<std::string> log;
    // When true, OnEnableMenuItems enables FileSave, which has no handler of its own.
    bool enableSave = false;

protected:
    void Layout() override {
        // The window is given the shared bar. The listed size of 300 x 200 is the size of the
        // content area, which later tests measure below the bar.
        SetMenuBar(mBar);
        fw::_SetProperties(*this, {{"Width", I{300}}, {"Height", I{200}}, {"Title", "Menus"}, {"Visible", true}});
    }
    void CreateControls() override {
        _AddControl("Notes", fw::New<fw::TextArea>());
        fw::_SetProperties(*ControlByName("Notes"), {{"Width", I{200}}, {"Height", I{100}}, {"Text", "some text"}});
    }
    void AddMenuHandlers() override {
        // Each handler appends to the log and then returns a bool through the comma operator: true
        // for FileOpen and false for FileQuit.
        _AddMenuHandler("FileOpen", [this] { return log.push_back("window FileOpen"), true; });
        _AddMenuHandler("FileQuit", [this] { return log.push_back("window FileQuit"), false; });
    }
    void OnEnableMenuItems() override {
        // Logs every enabling pass, so the tests can count how often the pass runs and in what
        // order.
        log.push_back("EnableMenuItems");
        if (enableSave) MenuBar()->FindItem("FileSave")->SetEnabled(true);
    }

private:
    fw::Ref<fw::MenuBar> mBar;
};

class MenuTest : public testing::Test {
protected:
    // The application's handlers are bound and the application is registered before the window is
    // constructed.
    void SetUp() override {
        app = fw::New<fw::Application>();
        app->SetMenuBar(bar);
        app->_AddMenuHandler("AppleAboutApplication", [this] { return log.push_back("app About"), false; });
        app->_AddMenuHandler("FileOpen", [this] { return log.push_back("app FileOpen"), false; });
        fw::_RuntimeRegisterAppObject(app);
        window = fw::New<MenuWindow>(bar);
        fw::Window::Construct(window);
    }
    void TearDown() override { fw::RuntimeExit(); }

    // Looks up the QAction for the named item in this window's own menu view.
    QAction* Action(const std::string& name) const { return window->MenuView()->ActionFor(name); }
    std::vector<std::string> Log() const {
        // Window entries come first and fixture entries after, whatever order the triggers ran in.
        std::vector<std::string> all = window->log;
        all.insert(all.end(), log.begin(), log.end());
        return all;
    }

    // The bar is made once per test. The application and every window share it.
    fw::Ref<fw::MenuBar> bar = TestBar();
    fw::Ref<fw::Application> app;
    fw::Ref<MenuWindow> window;
    std::vector<std::string> log;
};

TEST_F(MenuTest, barIsShownWithItsMenusItemsSeparatorsMnemonicsAndShortcuts) {
    QMenuBar* qbar = window->MenuView()->Bar();
    ASSERT_NE(qbar, nullptr);
    EXPECT_TRUE(qbar->isVisible());
    const QList<QAction*> menus = qbar->actions();
    ASSERT_EQ(menus.size(), 3);
    // The mnemonic ampersand is kept in the QAction text.
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("Help"));
    QStringList edit;
    for (QAction* a : menus[1]->menu()->actions()) edit << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(edit, (QStringList{"&Undo", "-", "&Copy", "-", "Select &All"}));
    struct Case {
        const char* item;
        QKeySequence keys;
    };
    // The model's "Cmd+" shortcuts map to Ctrl. An item with no shortcut gets an empty key
    // sequence.
    for (const Case& c : {Case{"FileOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
                         Case{"FileQuit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                         Case{"HelpApplicationHelp", QKeySequence(Qt::CTRL | Qt::Key_Question)},
                         Case{"AppleAboutApplication", QKeySequence()}}) {
        EXPECT_EQ(Action(c.item)->shortcut(), c.keys) << c.item;
    }
    // The content keeps its designed size below the bar.
    EXPECT_EQ(window->ContentWidget()->size(), QSize(300, 200));
    // The window's height is the 200-pixel content height plus the height of the bar.
    EXPECT_EQ(window->Widget()->height(), 200 + qbar->sizeHint().height());
}

TEST_F(MenuTest, chosenItemGoesToTheWindowElseTheApplicationElseNowhere) {
    Action("FileOpen")->trigger();               // both have one: the window's runs
    Action("AppleAboutApplication")->trigger();  // the application's
    Action("FileSave")->trigger();               // nobody's: nothing happens
    Action("FileQuit")->trigger();
    // The expected order comes from Log(): both window entries come first, then the app entry,
    // even though About was triggered before Quit.
    EXPECT_EQ(Log(), (std::vector<std::string>{"window FileOpen", "window FileQuit", "app About"}));
}

TEST_F(MenuTest, enableMenuItemsRunsBeforeAMenuShowsAndItemsFollowTheirHandlers) {
    window->enableSave = true;
    QMenu* file = window->MenuView()->Bar()->actions()[0]->menu();
    // Opening and hiding the File menu triggers the enabling pass exactly once.
    file->popup(QPoint(0, 0));
    file->hide();
    EXPECT_EQ(window->log, (std::vector<std::string>{"EnableMenuItems"}));
    struct Case {
        const char* item;
        bool enabled;
    };
    for (const Case c : {Case{"FileOpen", true},              // window and application handlers
                         Case{"FileQuit", true},              // window handler
                         Case{"AppleAboutApplication", true},  // application handler
                         Case{"FileSave", true},              // enabled by EnableMenuItems
                         Case{"EditCopy", false},             // served by nobody
                         Case{"HelpApplicationHelp", false}}) {
        EXPECT_EQ(Action(c.item)->isEnabled(), c.enabled) << c.item;
        // The model item's Enabled value must match the QAction.
        EXPECT_EQ(bar->FindItem(c.item)->Enabled(), c.enabled) << c.item;
    }
    window->enableSave = false;
    // Reruns the enabling pass without opening a menu. With the flag now cleared, FileSave goes
    // back to disabled.
    window->MenuView()->UpdateEnabling();
    EXPECT_FALSE(Action("FileSave")->isEnabled());
}

TEST_F(MenuTest, shortcutsReachTheWindowHandlerAndUnservedOnesGoToTheTextArea) {
    // The window must be active before it can receive shortcuts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    auto* notes = static_cast<QPlainTextEdit*>(window->ControlByName("Notes")->Widget());
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_O, Qt::ControlModifier);
    // The enabling pass (Qt may ask more than once per key) and then the handler.
    ASSERT_GE(window->log.size(), 2u);
    EXPECT_EQ(window->log.back(), "window FileOpen");
    // Every log entry before the last must be an enabling pass.
    for (std::size_t i = 0; i + 1 < window->log.size(); ++i) EXPECT_EQ(window->log[i], "EnableMenuItems");
    // Select All has no handler anywhere: its item is disabled and Ctrl+A selects the notes' text.
    QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(Action("EditSelectAll")->isEnabled());
    EXPECT_EQ(notes->textCursor().selectedText(), QStringLiteral("some text"));
}

TEST_F(MenuTest, oneBarServesSeveralWindowsEachRoutingToItself) {
    auto second = fw::New<MenuWindow>(bar);
    fw::Window::Construct(second);
    // Each window gets its own QMenuBar built from the same model.
    EXPECT_NE(second->MenuView()->Bar(), window->MenuView()->Bar());
    second->MenuView()->ActionFor("FileOpen")->trigger();
    EXPECT_EQ(second->log, (std::vector<std::string>{"window FileOpen"}));
    // The trigger in the second window must not reach the first window's log.
    EXPECT_TRUE(window->log.empty());
}

TEST(MenuModel, appendChildAndLookupByName) {
    auto bar = TestBar();
    EXPECT_EQ(bar->Count(), 3u);
    EXPECT_EQ(bar->Child("EditMenu")->Item(1)->Name(), "UntitledMenu1");
    EXPECT_TRUE(bar->Child("EditMenu")->Item(1)->IsSeparator());
    EXPECT_TRUE(bar->Child("FileOpen").IsNil());  // Child looks at direct children only
    EXPECT_EQ(bar->FindItem("FileOpen")->Text(), "Open");
    EXPECT_TRUE(fw::RefCast<fw::QuitMenuItem>(bar->FindItem("FileQuit")));
    EXPECT_TRUE(fw::RefCast<fw::AppleMenuItem>(bar->FindItem("AppleAboutApplication")));
    EXPECT_TRUE(bar->FindItem("Nope").IsNil());
    // Appending a nil item throws NilObjectException.
    EXPECT_THROW(bar->Append(nullptr), fw::NilObjectException);
    // An item that never had SetKeyboardShortcut called, here a separator, reads back an empty
    // string.
    EXPECT_EQ(bar->Child("EditMenu")->Child("UntitledMenu1")->KeyboardShortcut(), "");  // never set
}

}  // namespace
