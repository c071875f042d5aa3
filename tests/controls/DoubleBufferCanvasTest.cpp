#include "TestWindows.h"

#include "framework/system/ScriptedSystemServices.h"
#include "framework/ui/Canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using testwin::At;
using testwin::CanvasWindow;
using testwin::Grab;
using testwin::ProbeCanvas;

constexpr fw::Color kRed = 0xFF0000;
constexpr fw::Color kBlue = 0x0000FF;

class DoubleBufferCanvasTest : public ::testing::Test {
protected:
    // Builds a canvas window whose system-version query gives the chosen answer.
    fw::Ref<CanvasWindow> Build(std::optional<std::int32_t> version, bool bindPaint,
                                std::function<void(ProbeCanvas&, const fw::Ref<fw::Graphics>&)> onPaint = {}) {
        services->gestaltAnswer = version;
        window = fw::New<CanvasWindow>(bindPaint);
        window->onOpen = [this](ProbeCanvas& c) {
            atOpen.doubleBuffered = c.DoubleBuffered();
            atOpen.eraseBackground = c.EraseBackground();
        };
        window->onPaint = std::move(onPaint);
        fw::Window::Construct(window);
        // A repaint reaches the screen only once the window is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->Widget()));
        return window;
    }
    void TearDown() override {
        if (window) window->Close();
    }

    fw::system::ScopedScriptedServices services;
    fw::Ref<CanvasWindow> window;
    struct {
        bool doubleBuffered = false;
        bool eraseBackground = false;
    } atOpen;
};

struct VersionCase {
    std::optional<std::int32_t> answer;
    bool doubleBuffered;
};

TEST_F(DoubleBufferCanvasTest, DecidesOnceWhenItOpensFromTheSystemVersion) {
    const VersionCase cases[] = {
        {std::nullopt, false},                   // the query fails, as on Linux
        {0x0FFF, true},                          // older than 10.0
        {0x1000, false},                         // 10.0.0
        {0x1049, false},                         // later
        {std::int32_t(0x80000000u), true},       // top bit set: a negative value, so older
        {-1, true},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.answer ? std::to_string(*c.answer) : std::string("query fails"));
        Build(c.answer, true);
        ProbeCanvas& canvas = window->Canvas1();
        EXPECT_EQ(services->gestaltSelectors, std::vector<std::string>{"sysv"});
        EXPECT_EQ(canvas.DoubleBuffered(), c.doubleBuffered);
        // The subclass's Open comes once, after the decision and the switch of EraseBackground.
        EXPECT_EQ(std::count(window->events.begin(), window->events.end(), "Canvas1.Open"), 1);
        EXPECT_EQ(atOpen.doubleBuffered, c.doubleBuffered);
        EXPECT_EQ(atOpen.eraseBackground, !c.doubleBuffered);
        EXPECT_EQ(canvas.EraseBackground(), !c.doubleBuffered);
        window->Close();
        window = nullptr;
        services->gestaltSelectors.clear();
    }
}

TEST_F(DoubleBufferCanvasTest, DirectPaintingHandsTheFrameworkSurfaceOnUntouched) {
    fw::Ref<fw::Graphics> seen;
    Build(std::nullopt, true, [&](ProbeCanvas&, const fw::Ref<fw::Graphics>& g) { seen = g; });
    ProbeCanvas& canvas = window->Canvas1();
    canvas.Refresh();
    ASSERT_FALSE(seen.IsNil());
    EXPECT_TRUE(seen == canvas.frameworkSurface);
    EXPECT_TRUE(canvas.BackBuffer().IsNil());
}

TEST_F(DoubleBufferCanvasTest, BufferedPaintingDrawsOnTheBackBufferFilledAndInRed) {
    fw::Ref<fw::Graphics> seen;
    fw::Color penAtPaint = 0;
    Build(0x0F00, true, [&](ProbeCanvas&, const fw::Ref<fw::Graphics>& g) {
        seen = g;
        penAtPaint = g->ForeColor();
        g->FillRect(2, 2, 3, 3);  // no pen chosen
    });
    ProbeCanvas& canvas = window->Canvas1();
    canvas.Refresh();
    ASSERT_FALSE(canvas.BackBuffer().IsNil());
    EXPECT_TRUE(seen == canvas.BackBuffer()->Graphics());
    EXPECT_EQ(penAtPaint, kRed);
    const QImage shown = Grab(canvas);
    EXPECT_EQ(At(shown, 3, 3), kRed);
    EXPECT_EQ(At(shown, 0, 0), fw::FillColor());
    EXPECT_EQ(At(shown, 19, 9), fw::FillColor());
}

TEST_F(DoubleBufferCanvasTest, WithNoPaintHandlerBufferedShowsFillColourAndDirectDrawsNothing) {
    Build(0x0F00, false);
    ProbeCanvas& buffered = window->Canvas1();
    buffered.Refresh();
    QImage shown = Grab(buffered);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) ASSERT_EQ(At(shown, x, y), fw::FillColor()) << x << "," << y;
    }
    window->Close();

    // Painting directly with nothing bound: only the canvas's own erase to the window's colour.
    Build(std::nullopt, false);
    ProbeCanvas& direct = window->Canvas1();
    direct.Refresh();
    shown = Grab(direct);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) ASSERT_EQ(At(shown, x, y), testwin::kWindowBack) << x << "," << y;
    }
    EXPECT_TRUE(direct.BackBuffer().IsNil());
}

TEST_F(DoubleBufferCanvasTest, BackBufferGrowsWithTheControlAndNeverShrinks) {
    // The handler paints the buffer blue from column 10 on, beyond what the fill covers when the
    // control is 10 wide.
    Build(0x0F00, true, [](ProbeCanvas&, const fw::Ref<fw::Graphics>& g) {
        g->SetForeColor(kBlue);
        g->FillRect(10, 0, g->Width() - 10, g->Height());
    });
    ProbeCanvas& canvas = window->Canvas1();
    canvas.Refresh();
    const fw::Ref<fw::Picture> first = canvas.BackBuffer();
    ASSERT_FALSE(first.IsNil());
    EXPECT_EQ(first->Width(), 20);
    EXPECT_EQ(first->Height(), 10);

    canvas.Refresh();
    EXPECT_TRUE(canvas.BackBuffer() == first);  // reused while it covers the control

    canvas.SetWidth(30);
    canvas.Refresh();
    EXPECT_FALSE(canvas.BackBuffer() == first);
    EXPECT_EQ(canvas.BackBuffer()->Width(), 30);

    canvas.SetHeight(12);
    canvas.Refresh();
    EXPECT_EQ(canvas.BackBuffer()->Height(), 12);
    const fw::Ref<fw::Picture> grown = canvas.BackBuffer();

    // Shrunk: the 30 x 12 buffer stays and is drawn whole into the 10 x 4 rectangle, so its blue
    // right two thirds show in the control's right two thirds.
    canvas.SetWidth(10);
    canvas.SetHeight(4);
    canvas.Refresh();
    EXPECT_TRUE(canvas.BackBuffer() == grown);
    EXPECT_EQ(grown->Width(), 30);
    EXPECT_EQ(grown->Height(), 12);
    const QImage shown = Grab(canvas);
    EXPECT_EQ(At(shown, 1, 1), fw::FillColor());
    EXPECT_EQ(At(shown, 8, 1), kBlue);
}

TEST_F(DoubleBufferCanvasTest, RedrawRepaintsAtOnceWithoutErasing) {
    int paints = 0;
    Build(std::nullopt, true, [&](ProbeCanvas&, const fw::Ref<fw::Graphics>&) { ++paints; });
    ProbeCanvas& canvas = window->Canvas1();
    canvas.repaintErases.clear();
    paints = 0;
    canvas.Redraw();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(canvas.repaintErases, std::vector<bool>{false});
}

}  // namespace
