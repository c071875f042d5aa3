#pragma once

#include "app/Startup.h"

#include "framework/system/ScriptedSystemServices.h"
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace strobelle::test {

// Lets Qt release what closed windows left for later.
inline void FlushDeferred() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Closes the open window of that class, if any.
inline void CloseWindowOfClass(const std::string& className) {
    if (fw::Ref<fw::Window> open = fw::_GetImplicitWindow(className)) open->Close();
    FlushDeferred();
}

// A press and release of the left button on a control's widget, as the user makes it.
inline void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

// Runs the program on the test's Qt application, which outlives each run, with the framework's
// rule for the last window closed in force, as in the program.
inline int RunTheProgram() {
    fw::SetQuitWhenLastWindowCloses(true);
    static char name[] = "strobelle";
    static char* argv[] = {name, nullptr};
    return strobelle::RunProgram(1, argv);
}

// Should a run of the program still go on after a long while, ends it with status 99, which the
// test refuses: a bound against a hang only, far beyond what a slow or busy machine needs. The
// timer goes with the guard, so that it never fires in a later run of the same process.
class HangGuard {
public:
    HangGuard() {
        QTimer::singleShot(std::chrono::minutes(2), &mContext, [] { fw::Quit(99); });
    }

private:
    QObject mContext;
};

// Scripted system services whose executable lies in the build's bin folder, so that the named
// pictures come from the build's Resources folder.
class ScriptedServicesWithResources {
public:
    ScriptedServicesWithResources() { mServices->executablePath = STROBELLE_TEST_EXECUTABLE; }
    fw::system::ScriptedSystemServices& operator*() const noexcept { return *mServices; }
    fw::system::ScriptedSystemServices* operator->() const noexcept { return &*mServices; }

private:
    fw::system::ScopedScriptedServices mServices;
};

// What a window's own list gives it once built: its title, size and background, and it is on
// screen without a Show.
inline void ExpectBuiltAndShown(const fw::Window& window, const std::string& title, int width, int height,
                                fw::Color backColor) {
    EXPECT_EQ(window.Title(), title);
    EXPECT_EQ(window.Width(), width);
    EXPECT_EQ(window.Height(), height);
    EXPECT_TRUE(window.HasBackColor());
    EXPECT_EQ(window.BackColor(), backColor);
    EXPECT_TRUE(window.IsOpen());
    EXPECT_TRUE(window.Widget()->isVisible());
}

// A control where a window's test expects it: its name and its frame in the window.
struct PlacedControl {
    std::string name;
    int left, top, width, height;
};

// The window holds exactly these controls in this order, each at its frame both as a control and
// as a widget, on screen, and found again by its name.
inline void ExpectControlsInOrder(const fw::Window& window, const std::vector<PlacedControl>& expected) {
    const std::vector<fw::Ref<fw::Control>>& controls = window.Controls();
    ASSERT_EQ(controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const PlacedControl& want = expected[i];
        const fw::Ref<fw::Control>& control = controls[i];
        EXPECT_EQ(control->Name(), want.name);
        EXPECT_EQ(control->Left(), want.left) << want.name;
        EXPECT_EQ(control->Top(), want.top) << want.name;
        EXPECT_EQ(control->Width(), want.width) << want.name;
        EXPECT_EQ(control->Height(), want.height) << want.name;
        EXPECT_EQ(control->Widget()->geometry(), QRect(want.left, want.top, want.width, want.height)) << want.name;
        EXPECT_TRUE(control->Widget()->isVisible()) << want.name;
        EXPECT_TRUE(control == window.ControlByName(want.name)) << want.name;
    }
}

}  // namespace strobelle::test
