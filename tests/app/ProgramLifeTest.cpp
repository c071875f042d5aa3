/*
 * Runs the whole program three times in one process through RunTheProgram and checks how each run
 * ends: a start-up that fails, Cancel on the start-up window, and OK on it. Each test installs
 * scripted system services for its own scope. The Cancel and OK runs get their resources from
 * ScriptedServicesWithResources; the failing run only points the executable path at an empty
 * temporary folder. Checks that must happen while the event loop turns are queued with a
 * zero-delay QTimer before the loop starts, and a HangGuard covers the runs that rely on a button
 * to end the loop.
 */
#include "app/App.h"
#include "app/Globals.h"
#include "app/MenuBar1.h"
#include "app/windows/Window1.h"
#include "app/windows/WindowMotDePasseAdministrateur.h"

#include "AppTestSupport.h"

#include "framework/system/SystemServices.h"
#include "framework/ui/Application.h"

#include <QTimer>

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using strobelle::test::RunTheProgram;

// Runs first: no named picture has been loaded yet in this process.
TEST(ProgramLife, withoutItsPicturesTheStartupFailureIsReportedAndTheProgramStops) {
    // The folder is named after the process id, and its bin folder holds nothing, so the program
    // finds none of its pictures beside its executable.
    const fs::path root = fs::temp_directory_path() / ("strobelle-life-" + std::to_string(::getpid()));
    fs::create_directories(root / "bin");
    fw::system::ScopedScriptedServices services;
    services->executablePath = (root / "bin" / "strobelle").string();

    // RunTheProgram gives back the program's exit status.
    const int status = RunTheProgram();

    EXPECT_EQ(status, 1) << "the start-up window's buttons have no faces: an unhandled exception";
    // A start-up that fails still releases the menu bar and clears Version, as a normal stop does.
    EXPECT_TRUE(strobelle::MenuBar1Instance().IsNil());
    EXPECT_EQ(strobelle::Globals::Version, "");
    // EXPECT_ macros do not return early, so the folder is removed whatever the checks found.
    fs::remove_all(root);
}

TEST(ProgramLife, cancelOnTheStartupWindowEndsWithStatusZeroAfterReleasingTheGlobals) {
    strobelle::test::ScriptedServicesWithResources services;
    std::weak_ptr<class strobelle::MenuBar1> bar;
    bool checked = false;
    bool openAfterCancel = false;

    // The zero delay makes this run on the loop's first turn, once start-up has opened the
    // start-up window.
    QTimer::singleShot(0, [&] {
        checked = true;
        EXPECT_EQ(strobelle::Globals::Version, "1.0");
        const strobelle::AppRef app = strobelle::App();
        ASSERT_FALSE(app.IsNil());
        // A weak pointer, so the test itself keeps nothing alive; its expiry is checked after the
        // program stops.
        bar = strobelle::MenuBar1Instance().Shared();
        EXPECT_FALSE(bar.expired());
        EXPECT_TRUE(app->MenuBar() == strobelle::MenuBar1Instance());
        EXPECT_NE(app->MenuHandler("AppleAboutApplication"), nullptr);

        // The start-up window is found by its class name as the implicit window of that class.
        const auto window = fw::RefCast<class strobelle::WindowMotDePasseAdministrateur>(
            fw::_GetImplicitWindow(strobelle::WindowMotDePasseAdministrateur::kClassName));
        ASSERT_FALSE(window.IsNil());
        strobelle::test::Click(window->CanvasCadreSelectionCancel()->Widget());
        // Read straight after the click: the window still being open shows that Cancel ends the
        // loop without closing it.
        openAfterCancel = window->IsOpen();
    });
    const strobelle::test::HangGuard hang;  // should Cancel not end the loop

    const int status = RunTheProgram();

    EXPECT_TRUE(checked);
    EXPECT_TRUE(openAfterCancel) << "Cancel quits without closing the window first";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(strobelle::MenuBar1Instance().IsNil());
    EXPECT_TRUE(bar.expired()) << "nothing holds the menu bar after the stop";
    EXPECT_EQ(strobelle::Globals::Version, "");
}

TEST(ProgramLife, okClosesTheStartupWindowAndTheProgramRunsOnWithTheMainWindow) {
    strobelle::test::ScriptedServicesWithResources services;
    bool stillRunning = false;
    bool mainWindowOpen = false;
    // The check after OK goes with the test, so that it never fires in a later run.
    QObject context;

    QTimer::singleShot(0, [&] {
        const auto window = fw::RefCast<class strobelle::WindowMotDePasseAdministrateur>(
            fw::_GetImplicitWindow(strobelle::WindowMotDePasseAdministrateur::kClassName));
        ASSERT_FALSE(window.IsNil());
        strobelle::test::Click(window->CanvasCadreSelectionOK()->Widget());
        // Fires only while the event loop still turns a while after OK's close-then-show.
        QTimer::singleShot(200, &context, [&] {
            stillRunning = true;
            const fw::Ref<fw::Window> main = fw::_GetImplicitWindow(strobelle::Window1::kClassName);
            mainWindowOpen = !main.IsNil();
            // Message and question boxes carry the main window's title, the program's name.
            if (main) {
                EXPECT_EQ(fw::system::BoxTitle(), main->Title());
            }
            // Quitting with status 0 ends the loop; the test then expects that status back from
            // RunTheProgram.
            fw::Quit(0);
        });
    });
    const strobelle::test::HangGuard hang;

    const int status = RunTheProgram();

    EXPECT_TRUE(stillRunning) << "closing the start-up window by OK must not end the program";
    EXPECT_TRUE(mainWindowOpen);
    EXPECT_EQ(status, 0);
}

}  // namespace
