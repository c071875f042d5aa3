/*
 * Each test builds windows and controls the way the program does and checks what the framework
 * makes of them: build order, the window's and controls' property lists, frame and box flags,
 * owners, lookup by name, geometry, event dispatch, implicit windows and closing from inside a
 * handler. Most windows come from BuildWith, which fills a RecordingWindow's control table and
 * hands it to Construct, so every control gets its list and its Open and Action handlers during
 * the build. The framework keeps state between tests, such as open implicit windows, so the
 * fixture's TearDown ends and restarts it after each test.
 */
#include "TestWindows.h"

#include "framework/ui/Application.h"
#include "framework/ui/Canvas.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using fwtest::Probe;
using fwtest::RecordingWindow;

// Adds nothing to Probe, so finding control "A" as this kind must fail: lookup by name also checks
// the control's actual class, not just the name.
class OtherProbe : public Probe {};

// The table must be filled before Construct, because CreateControls reads it during the build;
// rows added afterwards would never become controls.
fw::Ref<RecordingWindow> BuildWith(std::vector<RecordingWindow::ControlRow> controls,
                                   std::string className = "RecordingWindow.RecordingWindow") {
    auto window = fw::New<RecordingWindow>(std::move(className));
    window->controls = std::move(controls);
    fw::Window::Construct(window);
    return window;
}

// A real mouse click on the push button, so the event travels through the clicked connection and
// RunGuarded in Probe, as a user's click would.
void Click(fw::Window& window, const std::string& name) {
    QTest::mouseClick(fw::RuntimeWindowControlByName<Probe>(window, name)->Widget(), Qt::LeftButton);
}

class WindowTest : public testing::Test {
protected:
    // RuntimeExit comes first so windows a test left open are closed before the framework
    // restarts; the quit rule is switched off again after the restart, as main does after its own
    // RuntimeInit.
    void TearDown() override {
        fw::RuntimeExit();  // closes what a test left open and resets the framework
        fw::RuntimeInit(0, nullptr);
        fw::SetQuitWhenLastWindowCloses(false);
    }
};

TEST_F(WindowTest, buildRunsLayoutControlsMenuHandlersThenOpensEveryControlOnce) {
    // "Hidden" still receives Open although it is never shown, and "C" with an empty list keeps
    // Probe's defaults.
    auto window = BuildWith({{"A", {{"Visible", true}}}, {"Hidden", {{"Visible", false}}}, {"C", {}}});
    EXPECT_EQ(window->log, (std::vector<std::string>{"Layout", "CreateControls", "AddMenuHandlers", "Open A",
                                                      "Open Hidden", "Open C"}));
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->Widget()->isVisible());
    EXPECT_FALSE(fw::RuntimeWindowControlByName<Probe>(*window, "Hidden")->Widget()->isVisible());
}

TEST_F(WindowTest, windowListSetsSizeTitleColourAndVisibility) {
    auto window = fw::New<RecordingWindow>();
    // MinWidth, Composite and MacProcID are set only to show that the window accepts them; a name
    // the window neither sets nor ignores would make _SetProperties throw.
    window->windowList = {{"Width", std::int32_t{321}}, {"Height", std::int32_t{123}}, {"Title", "Hello"},
                          {"HasBackColor", true},     {"BackColor", fw::PropColor{0x336699}},
                          {"Visible", false},         {"MinWidth", std::int32_t{64}},
                          {"Composite", true},        {"MacProcID", std::int32_t{0}}};
    fw::Window::Construct(window);
    EXPECT_FALSE(window->Widget()->isVisible());  // Visible false: built but not shown
    EXPECT_EQ(window->Title(), "Hello");
    // Size is checked on the content widget, because the window is not shown yet; after Show the
    // top widget matches it.
    EXPECT_EQ(window->ContentWidget()->size(), QSize(321, 123));
    EXPECT_EQ(window->BackgroundColor(), 0x336699u);
    window->Show();
    EXPECT_TRUE(window->Widget()->isVisible());
    EXPECT_EQ(window->Widget()->size(), QSize(321, 123));  // no menu bar: the window is its content
    EXPECT_EQ(window->Widget()->minimumSize(), window->Widget()->maximumSize());  // fixed size
    window->SetHasBackColor(false);
    EXPECT_EQ(window->BackgroundColor(), fw::FillColor());
}

TEST_F(WindowTest, framePlacementAndBoxesFollowTheList) {
    struct Case {
        std::int32_t frame, placement;
        bool closeBox, minimizeBox, maximizeBox;
        Qt::WindowType type;
    };
    // Frame selects the window type (0 a plain window, 1 and 2 dialogs), while each box flag
    // follows its own list entry; placement 2 centres the window on the primary screen.
    const Case cases[] = {
        {0, 2, true, true, true, Qt::Window},
        {1, 0, true, true, false, Qt::Dialog},
        {2, 2, false, false, false, Qt::Dialog},
    };
    for (const Case& c : cases) {
        auto window = fw::New<RecordingWindow>();
        window->windowList = {{"Placement", c.placement},
                              {"Width", std::int32_t{300}},
                              {"Height", std::int32_t{200}},
                              {"Frame", c.frame},
                              {"CloseButton", c.closeBox},
                              {"MaximizeButton", c.maximizeBox},
                              {"MinimizeButton", c.minimizeBox}};
        fw::Window::Construct(window);
        const Qt::WindowFlags flags = window->Widget()->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, c.type) << c.frame;
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.closeBox) << c.frame;
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimizeBox) << c.frame;
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximizeBox) << c.frame;
        if (c.placement == 2) {
            const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
            const QRect at(window->Widget()->pos(), window->Widget()->size());
            // A tolerance of 2 allows for the centre of a rectangle falling between pixels.
            EXPECT_LE((at.center() - centre).manhattanLength(), 2) << c.frame;
        }
        // Closed before the next case builds another window of the same class.
        window->Close();
    }
}

// The window system keeps a window in front of the one it is transient for. An owned window
// keeps its own frame and boxes, and goes with its owner's window.
TEST_F(WindowTest, anOwnedWindowStaysInFrontOfItsOwnerAndGoesWithIt) {
    auto owner = BuildWith({}, "Owner.Owner");
    auto owned = fw::New<RecordingWindow>("Owned.Owned");
    owned->windowList = {{"Width", std::int32_t{300}}, {"Height", std::int32_t{100}}, {"Frame", std::int32_t{1}}};
    owned->controls = {{"A", {}}};
    // The owner is set before Construct so the transient parent is in place when the window's
    // widget is made.
    owned->SetOwner(*owner);
    fw::Window::Construct(owned);

    QWidget* top = owned->Widget();
    ASSERT_NE(top->windowHandle(), nullptr);
    EXPECT_EQ(top->windowHandle()->transientParent(), owner->Widget()->windowHandle());
    EXPECT_EQ(top->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(top->size(), QSize(300, 100)) << "a window of its own, not a control of its owner's";

    // QPointer turns null when Qt deletes the widget, so the test can see the control go without
    // touching a dangling pointer.
    const QPointer<QWidget> control = fw::RuntimeWindowControlByName<Probe>(*owned, "A")->Widget();
    owner->Close();
    // The test drops its own reference; processing events and then the posted deferred deletes
    // lets the framework and Qt finish with the closed owner, taking the owned window's widgets
    // with it.
    owner.Reset();
    QCoreApplication::processEvents();  // the framework lets go of the closed owner
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owned->Widget(), nullptr);
    EXPECT_TRUE(control.isNull());
    // With its widget gone, Show and Close on the owned window must still return quietly.
    owned->Show();  // nothing left to show
    owned->Close();
}

TEST_F(WindowTest, controlsAreFoundByNameAndAMissingNameRaises) {
    auto window = BuildWith({{"A", {{"Left", std::int32_t{10}}, {"Top", std::int32_t{20}},
                                    {"Width", std::int32_t{30}}, {"Height", std::int32_t{40}}}},
                             {"B", {}}});
    const fw::Ref<Probe> a = fw::RuntimeWindowControlByName<Probe>(*window, "A");
    EXPECT_EQ(a->Name(), "A");
    EXPECT_EQ(a->Window(), window);
    EXPECT_EQ(a->Widget()->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(a->Widget()->parentWidget(), window->ContentWidget());
    // A missing name raises NilObjectException rather than returning a nil reference.
    EXPECT_THROW(fw::RuntimeWindowControlByName<Probe>(*window, "Missing"), fw::NilObjectException);
    EXPECT_THROW(fw::RuntimeWindowControlByName<OtherProbe>(*window, "A"), fw::NilObjectException);
    // A second control under an existing name is refused.
    EXPECT_THROW(window->_AddControl("A", fw::New<Probe>()), std::invalid_argument);
    // Creation order is stacking order: the later control is above.
    const QObjectList children = window->ContentWidget()->children();
    // Qt keeps children in the order they were added, and later siblings are drawn above earlier
    // ones.
    EXPECT_LT(children.indexOf(a->Widget()), children.indexOf(window->ControlByName("B")->Widget()));
}

TEST_F(WindowTest, geometrySettersKeepTheTopLeftCorner) {
    auto window = BuildWith({{"A", {{"Left", std::int32_t{10}}, {"Top", std::int32_t{20}},
                                    {"Width", std::int32_t{30}}, {"Height", std::int32_t{40}}}}});
    const fw::Ref<Probe> a = fw::RuntimeWindowControlByName<Probe>(*window, "A");
    a->SetWidth(50);
    a->SetHeight(5);
    EXPECT_EQ(a->Widget()->geometry(), QRect(10, 20, 50, 5));
    a->SetLeft(2);
    EXPECT_EQ(a->Widget()->geometry(), QRect(2, 20, 50, 5));
    // The control reports the negative width it was given, while Qt clamps the widget's width to
    // 0.
    a->SetWidth(-43);  // kept as given; the widget shows nothing
    EXPECT_EQ(a->Width(), -43);
    EXPECT_EQ(a->Widget()->width(), 0);
}

TEST_F(WindowTest, handlersBoundByNameReceiveMeAndRunOnSelf) {
    auto window = BuildWith({{"A", {}}, {"B", {}}});
    Click(*window, "B");
    Click(*window, "A");
    ASSERT_EQ(window->actionMes.size(), 2u);
    // Order follows the clicks, B then A, and each handler receives the control that was clicked.
    EXPECT_EQ(window->actionMes[0], fw::RuntimeWindowControlByName<Probe>(*window, "B").RawPointer());
    EXPECT_EQ(window->actionMes[1], fw::RuntimeWindowControlByName<Probe>(*window, "A").RawPointer());
    EXPECT_EQ(window->actionSelves, (std::vector<const fw::Window*>{window.RawPointer(), window.RawPointer()}));
}

TEST_F(WindowTest, eventsWithoutHandlerDoNothingAndBooleanOnesYieldFalse) {
    const fw::Ref<Probe> probe = fw::New<Probe>();
    probe->DeclareEvent<bool(std::int32_t, std::int32_t)>("MouseDown");
    // With no handler bound, a boolean event yields false, and a void event does nothing.
    EXPECT_FALSE((probe->RaiseEvent<bool, std::int32_t, std::int32_t>("MouseDown", 1, 2)));
    EXPECT_NO_THROW(probe->RaiseEvent("Action"));
    // A handler of the wrong signature is refused when bound.
    EXPECT_THROW(probe->BindEvent<void>("MouseDown", std::function<void()>([] {})), std::logic_error);
}

TEST_F(WindowTest, implicitWindowIsFoundWhileOpenNeverAfterCloseAndRebuiltAfter) {
    const std::string name = "RecordingWindow.RecordingWindow";
    // Both the framework's Close and a plain widget close, as the close box does, must take the
    // window out of the implicit registry.
    const std::function<void(fw::Window&)> closers[] = {
        [](fw::Window& w) { w.Close(); },
        [](fw::Window& w) { w.Widget()->close(); },  // the close box
    };
    for (const auto& close : closers) {
        // Each round starts with no implicit window, since the previous round closed its second
        // window.
        EXPECT_TRUE(fw::_GetImplicitWindow(name).IsNil());
        const auto first = fw::ImplicitWindow<RecordingWindow>(name);
        // While the window is open, asking again returns the same instance instead of building
        // another.
        EXPECT_EQ(fw::ImplicitWindow<RecordingWindow>(name), first);
        EXPECT_EQ(fw::_GetImplicitWindow(name), first);
        EXPECT_EQ(first->log.front(), "Layout");
        close(*first);
        EXPECT_FALSE(first->IsOpen());
        EXPECT_TRUE(fw::_GetImplicitWindow(name).IsNil());
        // The closed window object still exists here because the test holds it, but its widget is
        // hidden.
        EXPECT_FALSE(first->Widget()->isVisible());
        const auto second = fw::ImplicitWindow<RecordingWindow>(name);
        EXPECT_NE(second, first);
        EXPECT_TRUE(second->IsOpen());
        second->Close();
    }
}

TEST_F(WindowTest, aHandlerMayCloseItsOwnWindowWhichIsReleasedAfterTheEvent) {
    std::weak_ptr<fw::Window> watched;
    {
        auto window = BuildWith({{"A", {}}});
        watched = window.Shared();
        window->onAction = [&](Probe& Me) {
            // The window is closed from inside its own control's event, while that event is still
            // running.
            Me.Window()->Close();
            // Still alive for the rest of the handler, yet no longer found as the implicit window.
            EXPECT_FALSE(watched.expired());
            EXPECT_TRUE(fw::_GetImplicitWindow("RecordingWindow.RecordingWindow").IsNil());
            EXPECT_EQ(Me.Name(), "A");
        };
        Click(*window, "A");
        EXPECT_EQ(window->log.back(), "Action A");
    }
    // The weak pointer expires only once neither the test's reference, gone at the end of the
    // block, nor the framework still holds the window.
    EXPECT_TRUE(watched.expired());  // the framework let go of it once the click was handled
}

}  // namespace
