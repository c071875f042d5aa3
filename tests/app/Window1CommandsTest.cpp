// The main window's picture buttons and menu commands.
#include "app/ProductInfo.h"

#include "Window1TestSupport.h"

#include "framework/files/FolderItem.h"
#include "framework/ui/MenuBarView.h"

#include <QAction>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using strobelle::test::Click;
using strobelle::test::MainWindowTest;
using strobelle::test::MovieOfFrames;

// Scripted services that also tell a test when a dialog opens or a web page is asked for, so
// that it can look at the window while the action that asked is still running.
class ObservingServices : public fw::system::ScriptedSystemServices {
public:
    // Called on each dialog or web request before the scripted answer is taken, so a test can
    // record the window's state while the action is still running; an empty function is skipped.
    std::function<void()> onOutsideCall;

    // Each override observes first, then leaves the answer to the scripted base; with no answer
    // queued the dialog counts as cancelled, as the first test's last check shows.
    std::optional<std::string> ChooseOpenFile(const std::string& filter) override {
        Observe();
        return ScriptedSystemServices::ChooseOpenFile(filter);
    }
    std::optional<std::string> ChooseFolder() override {
        Observe();
        return ScriptedSystemServices::ChooseFolder();
    }
    bool ShowURL(const std::string& url) override {
        Observe();
        return ScriptedSystemServices::ShowURL(url);
    }

private:
    void Observe() {
        if (onOutsideCall) onOutsideCall();
    }
};

// The main window with observing services in place of the plain scripted ones.
class MainWindowCommandsTest : public MainWindowTest {
protected:
    // The base SetUp builds the window first; the observing services then replace the installed
    // ones, and the old services are kept to be put back.
    void SetUp() override {
        MainWindowTest::SetUp();
        auto own = std::make_unique<ObservingServices>();
        // The executable path is what the help command's Help.mov is found beside, under a bin
        // folder.
        own->executablePath = STROBELLE_TEST_EXECUTABLE;
        // A raw pointer for the tests; the services themselves are owned by the framework once
        // installed.
        observed = own.get();
        previous = fw::system::InstallServices(std::move(own));
    }
    void TearDown() override {
        // Restored in reverse order: the old services go back before the base tears the window
        // down.
        fw::system::InstallServices(std::move(previous));
        MainWindowTest::TearDown();
    }

    // The look of the three picture buttons from left to right: true for the on look.
    std::vector<bool> Looks() const {
        // Left to right on screen: the web button at x 311, the open button at 340, the make
        // button at 369.
        return {window->CanvasCadreSelectionOK1()->EtatBouton, window->CanvasCadreSelectionOK11()->EtatBouton,
                window->CanvasCadreSelectionOK()->EtatBouton};
    }

    bool RunMenuHandler(const std::string& item) const {
        const std::function<bool()>* handler = window->MenuHandler(item);
        // Throws rather than dereferencing a null handler, so a missing binding fails the test
        // clearly.
        if (handler == nullptr) throw std::logic_error("no handler for " + item);
        return (*handler)();
    }

    ObservingServices* observed = nullptr;
    std::unique_ptr<fw::system::SystemServices> previous;
};

TEST_F(MainWindowCommandsTest, eachButtonShowsItsOnLookWhileItsActionRunsAndSpringsBackAfter) {
    struct Case {
        const char* help;
        fw::Ref<ClassBouton> button;
        std::vector<bool> looksDuringAction;
    };
    const std::vector<Case> cases = {
        {"Web site", window->CanvasCadreSelectionOK1(), {true, false, false}},
        {"Open a movie", window->CanvasCadreSelectionOK11(), {false, true, false}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<bool>> seen;
        // Each click must raise exactly one outside call; during it only the clicked button shows
        // its on look.
        observed->onOutsideCall = [&] { seen.push_back(Looks()); };
        Click(c.button->Widget());
        ASSERT_EQ(seen.size(), 1u) << c.help;
        EXPECT_EQ(seen[0], c.looksDuringAction) << c.help;
        EXPECT_EQ(Looks(), (std::vector<bool>{false, false, false})) << c.help;
        // Back in the off look, the button takes the off look's 30 x 30 size again.
        EXPECT_EQ(c.button->Width(), 30) << c.help << ": the off look's size again";
        EXPECT_EQ(c.button->Height(), 30) << c.help;
    }
    // Only the web button asks for a page, and it asks for the product's web page.
    EXPECT_EQ(observed->urls, std::vector<std::string>{strobelle::kProductWebPage});
    EXPECT_TRUE(window->FilmImporte.IsNil()) << "the open dialog was cancelled";
}

TEST_F(MainWindowCommandsTest, theOpenButtonOpensTheChosenMovie) {
    observed->openFileAnswers.push_back(MovieOfFrames(452));
    Click(window->CanvasCadreSelectionOK11()->Widget());
    ASSERT_FALSE(window->FilmImporte.IsNil());
    EXPECT_EQ(window->EndMovie, 90);
    EXPECT_EQ(window->StaticTextNbImages()->Text(), "450 frames");
    EXPECT_FALSE(window->CanvasCadreSelectionOK11()->EtatBouton);
}

TEST_F(MainWindowCommandsTest, withoutAMovieMakeAndSaveAskForNoFolder) {
    observed->folderAnswers.push_back(fixtures::TempFolderPath());
    // Any dialog at all fails the test, since none may open without a movie.
    observed->onOutsideCall = [] { ADD_FAILURE() << "no dialog without a movie"; };

    Click(window->CanvasCadreSelectionOK()->Widget());
    EXPECT_FALSE(window->CanvasCadreSelectionOK()->EtatBouton) << "the button only flashes";
    EXPECT_EQ(window->CanvasCadreSelectionOK()->Width(), 30);

    EXPECT_TRUE(RunMenuHandler("FileSave"));
    // The folder answer is still queued, so File > Save asked for no folder.
    EXPECT_EQ(observed->folderAnswers.size(), 1u);
    EXPECT_TRUE(observed->launches.empty());
}

TEST_F(MainWindowCommandsTest, withAMovieMakeAndSaveRunThePageExportFromItsFolderChooser) {
    observed->openFileAnswers.push_back(MovieOfFrames(60));
    // Opened directly, so the clicks below each raise only the folder chooser.
    window->OuvrirUnFilm();
    ASSERT_FALSE(window->FilmImporte.IsNil());
    std::vector<std::vector<bool>> seen;
    observed->onOutsideCall = [&] { seen.push_back(Looks()); };

    // The folder chooser is cancelled each time, which ends the export before anything is written.
    Click(window->CanvasCadreSelectionOK()->Widget());
    EXPECT_TRUE(RunMenuHandler("FileSave"));

    ASSERT_EQ(seen.size(), 2u) << "one folder chooser each";
    EXPECT_EQ(seen[0], (std::vector<bool>{false, false, true})) << "the make button is on during the export";
    EXPECT_EQ(seen[1], (std::vector<bool>{false, false, false})) << "File > Save changes no button's look";
    EXPECT_EQ(Looks(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(observed->launches.empty());
}

TEST_F(MainWindowCommandsTest, bindsExactlyTheFourCommandsByItemName) {
    for (const char* item : {"FileOpen", "FileSave", "FileQuit", "HelpApplicationHelp"}) {
        // Only these four items have handlers in the window; the About item is bound on the
        // application object instead.
        EXPECT_NE(window->MenuHandler(item), nullptr) << item;
    }
    for (const char* item : {"AppleAboutApplication", "EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear",
                             "EditSelectAll"}) {
        EXPECT_EQ(window->MenuHandler(item), nullptr) << item;
    }
}

TEST_F(MainWindowCommandsTest, fileOpenRunsTheOpenCommandThroughTheMenuWithoutTouchingTheButtons) {
    std::vector<std::vector<bool>> seen;
    observed->onOutsideCall = [&] { seen.push_back(Looks()); };
    observed->openFileAnswers.push_back(MovieOfFrames(60));
    // Enabling is brought up to date before the action's state is read.
    window->MenuView()->UpdateEnabling();
    QAction* open = window->MenuView()->ActionFor("FileOpen");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    open->trigger();

    ASSERT_EQ(seen.size(), 1u) << "the open-file dialog";
    EXPECT_EQ(seen[0], (std::vector<bool>{false, false, false}));
    ASSERT_FALSE(window->FilmImporte.IsNil());
    EXPECT_EQ(window->StaticTextNbImages()->Text(), "60 frames");

    // With no answer queued the dialog is cancelled, and the movie opened before stays, as its
    // frame count shows.
    EXPECT_TRUE(RunMenuHandler("FileOpen")) << "cancelled this time";
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(window->StaticTextNbImages()->Text(), "60 frames");
}

TEST_F(MainWindowCommandsTest, enablingTheMenusAlwaysEnablesFileOpen) {
    window->FileOpen()->SetEnabled(false);
    // Raising the enabling event turns File > Open back on even after it was disabled.
    window->RaiseEnableMenuItems();
    EXPECT_TRUE(window->FileOpen()->Enabled());
}

TEST_F(MainWindowCommandsTest, applicationHelpLaunchesTheHelpMovieBesideTheProgram) {
    // The help handler returns false; it launches one file and asks for no web page.
    EXPECT_FALSE(RunMenuHandler("HelpApplicationHelp"));
    ASSERT_EQ(observed->launches.size(), 1u);
    EXPECT_EQ(observed->launches[0].path, fw::GetFolderItem("Help.mov", 0)->AbsolutePath());
    EXPECT_TRUE(observed->launches[0].path.ends_with("/bin/Help.mov")) << observed->launches[0].path;
    // The launched file is asked to come to the front.
    EXPECT_TRUE(observed->launches[0].activate);
    EXPECT_TRUE(observed->urls.empty());
}

}  // namespace
