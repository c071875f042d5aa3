/*
 * Drives the framework's program life cycle from end to end. RunProgram repeats the entry point's
 * sequence: initialization with a start-up routine, the run loop, a single catch that hands any
 * escaping exception to _UnhandledException, and RuntimeExit for the exit status. Start-up opens
 * RecordingWindow instances with one Probe button, and the clicks it queues on zero-delay timers
 * fire only once the loop turns. TearDown ends the runtime, starts a fresh one and switches off
 * quitting when the last window closes, so each test begins from the same state.
 */
#include "TestWindows.h"

#include "framework/ui/Application.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using fwtest::Probe;
using fwtest::RecordingWindow;

// What the program's entry point does: start-up, the loop, the one catch, the exit status.
int RunProgram(const std::function<void()>& startup) {
    try {
        fw::_RunFrameworkInitialization(startup);
        fw::_RuntimeRun();
    } catch (...) {
        // Any exception from start-up or from the loop ends up here, and the status then comes out
        // as 1, as the tests below expect.
        fw::_UnhandledException(std::current_exception());
    }
    // The status is the code passed to Quit; after a closing of the last window it is 0, and after
    // an unhandled exception it is 1.
    return fw::RuntimeExit();
}

// Clicks a control of a window once the event loop turns.
void ClickLater(const std::string& className, const std::string& controlName) {
    // Both names are captured by value because the timer fires after this function has returned.
    QTimer::singleShot(0, [className, controlName] {
        // The window is looked up by class name when the timer fires, so it must already exist by
        // then.
        const fw::Ref<fw::Window> window = fw::_GetImplicitWindow(className);
        QTest::mouseClick(fw::RuntimeWindowControlByName<Probe>(*window, controlName)->Widget(), Qt::LeftButton);
    });
}

fw::Ref<RecordingWindow> OpenWindow(const std::string& className, std::function<void(Probe&)> onAction) {
    auto window = fw::New<RecordingWindow>(className);
    // One control named "Button" with no properties; ClickLater clicks it by that name.
    window->controls = {{"Button", {}}};
    window->onAction = std::move(onAction);
    // The controls and the handler must be set before Construct builds the widgets from them.
    fw::Window::Construct(window);
    return window;
}

class ApplicationTest : public testing::Test {
protected:
    // Some tests switch quitting on the last window's close on, so it is switched off again here
    // along with the runtime reset.
    void TearDown() override {
        fw::RuntimeExit();
        fw::RuntimeInit(0, nullptr);
        fw::SetQuitWhenLastWindowCloses(false);
    }
};

TEST_F(ApplicationTest, startupRunsOnceBeforeTheLoopAndQuitGivesItsCode) {
    struct Case {
        int code;
    };
    // Two different codes show that the status comes from Quit and not from a default of 0.
    for (const Case c : {Case{0}, Case{3}}) {
        // Each pass needs a fresh runtime, because TearDown runs only once, after both passes.
        fw::RuntimeInit(0, nullptr);
        int startups = 0;
        bool loopTurned = false;
        const int status = RunProgram([&] {
            ++startups;
            // Start-up runs before any timer fires, so the flag set by the zero-delay timer below
            // must still be false here.
            EXPECT_FALSE(loopTurned);
            OpenWindow("Main.Main", [code = c.code](Probe&) { fw::Quit(code); });
            ClickLater("Main.Main", "Button");
            QTimer::singleShot(0, [&] { loopTurned = true; });
        });
        EXPECT_EQ(startups, 1);
        EXPECT_TRUE(loopTurned);
        EXPECT_EQ(status, c.code);
    }
}

TEST_F(ApplicationTest, exceptionEscapingAHandlerEndsNestedLoopsIsReportedAndGivesStatusOne) {
    // The report of the unhandled exception goes to stderr, which is captured so the test can
    // check it.
    testing::internal::CaptureStderr();
    bool nestedLoopEnded = false;
    const int status = RunProgram([&] {
        OpenWindow("Main.Main", [&](Probe&) {
            // A handler that runs a loop of its own (as a modal dialog does); a handler inside it throws.
            OpenWindow("Inner.Inner", [](Probe&) { throw std::out_of_range("value 42 out of range"); });
            ClickLater("Inner.Inner", "Button");
            // The exception thrown in the inner handler must end this loop too; otherwise
            // nestedLoopEnded stays false, or the program never stops.
            QEventLoop nested;
            nested.exec();
            nestedLoopEnded = true;
        });
        ClickLater("Main.Main", "Button");
    });
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(nestedLoopEnded);
    EXPECT_EQ(status, 1);
    // The report names both the exception's type and its message.
    EXPECT_NE(report.find("std::out_of_range"), std::string::npos) << report;
    EXPECT_NE(report.find("value 42 out of range"), std::string::npos) << report;
}

TEST_F(ApplicationTest, exceptionInTheStartupRoutineIsReportedWithoutEnteringTheLoop) {
    testing::internal::CaptureStderr();
    bool loopTurned = false;
    // The timer never fires here; its context cancels it when the test ends, so the next test's
    // loop does not run it against this test's finished stack.
    QObject context;
    const int status = RunProgram([&] {
        QTimer::singleShot(0, &context, [&] { loopTurned = true; });
        // Because start-up throws, _RuntimeRun is never reached and the timer never fires.
        throw fw::NilObjectException("no window");
    });
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loopTurned);
    EXPECT_EQ(status, 1);
    EXPECT_NE(report.find("fw::NilObjectException"), std::string::npos) << report;
}

TEST_F(ApplicationTest, closingTheLastWindowStopsAsAfterQuitZero) {
    fw::SetQuitWhenLastWindowCloses(true);
    const int status = RunProgram([] {
        OpenWindow("Main.Main", [](Probe&) {});
        // The close box.
        QTimer::singleShot(0, [] { fw::_GetImplicitWindow("Main.Main")->Widget()->close(); });
    });
    // Closing the last window ends the program with the same status as Quit(0).
    EXPECT_EQ(status, 0);
}

TEST_F(ApplicationTest, aWindowThatFailsToBuildAtStartupLeavesTheReportOpenUntilTheUserEndsIt) {
    fw::SetQuitWhenLastWindowCloses(true);
    testing::internal::CaptureStderr();
    int reportLoop = 0;
    try {
        // The steps of RunProgram are written out here because the report box's loop has to run
        // inside the catch.
        fw::_RunFrameworkInitialization([] {
            // The only window: one of its controls cannot be made (a picture it needs is missing).
            auto window = fw::New<fwtest::TableWindow>(std::vector<fwtest::TableWindow::Row>{
                {"Broken", []() -> fw::Ref<fw::Control> { throw fw::NilObjectException("no picture"); }, {}}});
            fw::Window::Construct(window);
        });
        fw::_RuntimeRun();
    } catch (...) {
        fw::_UnhandledException(std::current_exception());
        // The report box's own loop, which the user ends.
        QEventLoop box;
        // After 100 ms the timer ends the loop with 42; if the failed window's closing ended the
        // loop instead, exec() would return a different value.
        QTimer::singleShot(100, [&] { box.exit(42); });
        reportLoop = box.exec();
    }
    // The status is 1 because of the exception from start-up.
    const int status = fw::RuntimeExit();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reportLoop, 42) << "the closing of the failed window must not end the report";
    EXPECT_EQ(status, 1);
    EXPECT_NE(report.find("no picture"), std::string::npos) << report;
}

TEST_F(ApplicationTest, aWindowClosedInTheStartupRoutineStopsTheProgramBeforeTheLoopTurns) {
    fw::SetQuitWhenLastWindowCloses(true);
    bool loopTurned = false;
    const int status = RunProgram([&] {
        const auto window = OpenWindow("Main.Main", [](Probe&) {});
        // Closed by a handler that runs before the loop.
        fw::RunGuarded([&] { window->Close(); });
        QTimer::singleShot(0, [&] { loopTurned = true; });
        // If the closing were not noticed, no window and no quit would remain, so this timer ends
        // the run with 9 after 2 s and the status check fails instead of hanging.
        QTimer::singleShot(2000, [] { fw::Quit(9); });  // the closing forgotten: no window, no stop
    });
    EXPECT_FALSE(loopTurned);
    EXPECT_EQ(status, 0);
}

TEST_F(ApplicationTest, closeThenShowInOneHandlerKeepsTheProgramRunning) {
    fw::SetQuitWhenLastWindowCloses(true);
    bool secondShown = false;
    bool stillRunning = false;
    const int status = RunProgram([&] {
        OpenWindow("First.First", [&](Probe& Me) {
            // The first window closes and the second opens in the same handler; the program must
            // not stop in between, although for a moment no window is open.
            Me.Window()->Close();
            const auto second = fw::ImplicitWindow<RecordingWindow>("Second.Second");
            second->Show();
            secondShown = second->Widget()->isVisible();
        });
        ClickLater("First.First", "Button");
        QTimer::singleShot(50, [&] {
            stillRunning = true;
            // After its closing, the first window's implicit instance no longer exists.
            EXPECT_TRUE(fw::_GetImplicitWindow("First.First").IsNil());
            // The program is still running 50 ms later; the status 4 shows that it was this Quit
            // that ended it.
            fw::Quit(4);
        });
    });
    EXPECT_TRUE(secondShown);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(status, 4);
}

TEST_F(ApplicationTest, appObjectAndClassRegistry) {
    auto app = fw::New<fw::Application>();
    fw::_RuntimeRegisterAppObject(app);
    EXPECT_EQ(fw::_GetAppObject(), app);
    fw::RegisterClass({"Window1", "Window"});
    // Afterwards only the registered name is known; any other name is not.
    EXPECT_TRUE(fw::IsClassRegistered("Window1"));
    EXPECT_FALSE(fw::IsClassRegistered("Window2"));
}

}  // namespace
