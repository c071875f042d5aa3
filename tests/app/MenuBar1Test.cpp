/*
 * Checks the menu bar built by strobelle::MenuBar1 against the table in ExpectedBar, walking each
 * menu title and then its items in order. It also checks lookup by name, both direct and nested.
 * It checks the bar's lifetime: later calls and MenuBar1Instance share one bar until
 * ReleaseMenuBar1, and the next MenuBar1 call after that builds a new one.
 */
#include "app/MenuBar1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Decides which of the two casts in the first test must succeed: Quit expects a QuitMenuItem,
// About an AppleMenuItem, and Plain neither.
enum class Kind { Plain, Quit, About };

struct ExpectedItem {
    std::string name;
    std::string text;
    std::string shortcut;
    Kind kind;
};

struct ExpectedMenu {
    std::string name;
    std::string text;
    std::vector<ExpectedItem> items;
};

// Built once on first use and returned by reference. Entry order is the order required on the bar.
// Separators have the text "-" and no shortcut.
const std::vector<ExpectedMenu>& ExpectedBar() {
    static const std::vector<ExpectedMenu> bar = {
        {"FileMenu", "&File",
         {
             {"FileOpen", "Open", "Cmd+O", Kind::Plain},
             {"FileSave", "Save", "Cmd+S", Kind::Plain},
             {"FileQuit", "&Quit", "Cmd+Q", Kind::Quit},
         }},
        {"EditMenu", "&Edit",
         {
             {"EditUndo", "&Undo", "Cmd+Z", Kind::Plain},
             {"UntitledMenu1", "-", "", Kind::Plain},
             {"EditCut", "Cu&t", "Cmd+X", Kind::Plain},
             {"EditCopy", "&Copy", "Cmd+C", Kind::Plain},
             {"EditPaste", "&Paste", "Cmd+V", Kind::Plain},
             {"EditClear", "&Delete", "", Kind::Plain},
             {"UntitledMenu0", "-", "", Kind::Plain},
             {"EditSelectAll", "Select &All", "Cmd+A", Kind::Plain},
         }},
        {"HelpMenu", "Help",
         {
             {"HelpApplicationHelp", "Application Help", "Cmd+?", Kind::Plain},
             {"AppleAboutApplication", "About Application", "", Kind::About},
         }},
    };
    return bar;
}

void ExpectItem(const fw::Ref<fw::MenuItem>& item, const std::string& name, const std::string& text,
                const std::string& shortcut) {
    // ASSERT_FALSE returns only from this helper, so on a nil item the remaining checks on it are
    // skipped.
    ASSERT_FALSE(item.IsNil()) << name;
    EXPECT_EQ(item->Name(), name);
    EXPECT_EQ(item->Text(), text) << name;
    EXPECT_EQ(item->KeyboardShortcut(), shortcut) << name;
    // Every title and every item must have auto-enable set.
    EXPECT_TRUE(item->AutoEnable()) << name;
}

TEST(MenuBar1, holdsTheThreeMenusWithTheirItemsInOrder) {
    const strobelle::MenuBar1Ref bar = strobelle::MenuBar1();
    const std::vector<ExpectedMenu>& expected = ExpectedBar();
    ASSERT_EQ(bar->Count(), expected.size());
    for (std::size_t m = 0; m < expected.size(); ++m) {
        const ExpectedMenu& menu = expected[m];
        const fw::Ref<fw::MenuItem> title = bar->Item(m);
        ExpectItem(title, menu.name, menu.text, "");
        // Stops the test when the counts differ, since the loop below indexes items by the
        // expected count.
        ASSERT_EQ(title->Count(), menu.items.size()) << menu.name;
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const ExpectedItem& want = menu.items[i];
            const fw::Ref<fw::MenuItem> item = title->Item(i);
            ExpectItem(item, want.name, want.text, want.shortcut);
            EXPECT_EQ(item->Count(), 0u) << want.name;
            // RefCast gives nil when the item is not of that type; comparing with the kind checks
            // both ways, so a plain item that is a QuitMenuItem also fails.
            EXPECT_EQ(!fw::RefCast<fw::QuitMenuItem>(item).IsNil(), want.kind == Kind::Quit) << want.name;
            EXPECT_EQ(!fw::RefCast<fw::AppleMenuItem>(item).IsNil(), want.kind == Kind::About) << want.name;
        }
    }
}

TEST(MenuBar1, separatorsAreToldApartByNameAndFoundByLookup) {
    const strobelle::MenuBar1Ref bar = strobelle::MenuBar1();
    const fw::Ref<fw::MenuItem> edit = bar->Child("EditMenu");
    ASSERT_FALSE(edit.IsNil());
    EXPECT_TRUE(edit->Child("UntitledMenu1")->IsSeparator());
    EXPECT_TRUE(edit->Child("UntitledMenu0")->IsSeparator());
    // Child finds only direct children, while FindItem, used next, reaches an item under a menu
    // from the bar.
    EXPECT_TRUE(bar->Child("FileOpen").IsNil()) << "items hang under their menu, not on the bar";
    EXPECT_EQ(bar->FindItem("AppleAboutApplication")->Text(), "About Application");
}

TEST(MenuBar1, isBuiltOnceAndReleasedOnlyByTheStop) {
    const strobelle::MenuBar1Ref first = strobelle::MenuBar1();
    EXPECT_TRUE(strobelle::MenuBar1() == first);
    EXPECT_TRUE(strobelle::MenuBar1Instance() == first);
    // A count still at 3 after three calls shows that later calls return the built bar without
    // appending to it again.
    EXPECT_EQ(first->Count(), 3u) << "a later call does not fill the bar again";

    strobelle::ReleaseMenuBar1();
    // After the release, MenuBar1Instance reports nil and does not build a bar; only MenuBar1
    // builds a new one.
    EXPECT_TRUE(strobelle::MenuBar1Instance().IsNil());
    const strobelle::MenuBar1Ref rebuilt = strobelle::MenuBar1();
    EXPECT_FALSE(rebuilt == first);
    EXPECT_EQ(rebuilt->Count(), 3u);
}

}  // namespace
