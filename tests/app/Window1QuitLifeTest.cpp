// File > Quit on the main window of a running program. In the life tests' program, after their
// own runs: each run goes from start-up to the exit status.
#include "app/windows/Window1.h"
#include "app/windows/WindowMotDePasseAdministrateur.h"

#include "AppTestSupport.h"

#include "framework/ui/Application.h"
#include "framework/ui/MenuBarView.h"

#include <QAction>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowLife, fileQuitEndsTheProgramWithStatusZeroAndClosesNoWindowFirst) {
    strobelle::test::ScriptedServicesWithResources services;
    bool quitChosen = false;
    bool openAfterQuit = false;

    QTimer::singleShot(0, [] {
        const auto startup = fw::RefCast<class strobelle::WindowMotDePasseAdministrateur>(
            fw::_GetImplicitWindow(strobelle::WindowMotDePasseAdministrateur::kClassName));
        ASSERT_FALSE(startup.IsNil());
        strobelle::test::Click(startup->CanvasCadreSelectionOK()->Widget());
    });
    QTimer::singleShot(50, [&] {
        const auto window = fw::RefCast<class strobelle::Window1>(
            fw::_GetImplicitWindow(strobelle::Window1::kClassName));
        ASSERT_FALSE(window.IsNil());
        window->MenuView()->UpdateEnabling();
        QAction* quit = window->MenuView()->ActionFor("FileQuit");
        ASSERT_NE(quit, nullptr);
        ASSERT_TRUE(quit->isEnabled());
        quitChosen = true;
        quit->trigger();
        openAfterQuit = window->IsOpen();
    });
    const strobelle::test::HangGuard hang;  // should Quit not end the loop

    const int status = strobelle::test::RunTheProgram();

    EXPECT_TRUE(quitChosen);
    EXPECT_TRUE(openAfterQuit) << "Quit asks nothing and closes no window itself";
    EXPECT_EQ(status, 0);
}

}  // namespace
