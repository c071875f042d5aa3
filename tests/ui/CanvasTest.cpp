/*
 * Tests the Canvas control on real Qt widgets. Build puts a canvas "C" on a TableWindow and counts
 * its Paint events through a bound handler, which can also draw through onPaint, and Grab reads
 * the canvas widget's pixels. The tests check the order of painting: erase to the window's
 * background, then the backdrop through its mask, then Paint. They also check when Refresh erases,
 * that drawing on the canvas's Graphics shows at once without raising Paint, that a canvas without
 * erasing shows the window beneath, and what the size setters do. The last test drives the mouse
 * press protocol, which a canvas and a label share.
 */
#include "TestWindows.h"

#include "framework/ui/Application.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/StaticText.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using fwtest::Make;
using fwtest::TableWindow;
using I = std::int32_t;

constexpr fw::Color kBack = 0x202020;
constexpr fw::Color kRed = 0xFF0000;
constexpr fw::Color kGreen = 0x00FF00;
constexpr fw::Color kBlue = 0x0000FF;

// pixel() returns ARGB, so the alpha byte is masked off to compare with the 24-bit colours above.
fw::Color At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// A canvas "C" of 40 x 30 at (10, 10) on a window of background kBack, with its Paint counted.
class CanvasTest : public testing::Test {
protected:
    // Extra canvas properties are added after the default geometry, and the rows in more come
    // after the canvas.
    fw::Ref<TableWindow> Build(fw::PropertyList canvasList = {}, std::vector<TableWindow::Row> more = {}) {
        fw::PropertyList list{{"Left", I{10}}, {"Top", I{10}}, {"Width", I{40}}, {"Height", I{30}}};
        list.insert(list.end(), canvasList.begin(), canvasList.end());
        // The row's last entry runs on the canvas once it exists and binds its Paint event to the
        // counter and to onPaint.
        std::vector<TableWindow::Row> rows{{"C", Make<fw::Canvas>(), list, [this](TableWindow&, fw::Control& c) {
                                                fwtest::Bind<void, fw::Ref<fw::Graphics>>(
                                                    c, "Paint", [this](fw::Ref<fw::Graphics> g) {
                                                        ++paints;
                                                        if (onPaint) onPaint(*g);
                                                    });
                                            }}};
        rows.insert(rows.end(), more.begin(), more.end());
        auto window = fw::New<TableWindow>(rows);
        // The window background is set before Construct; it is the colour the canvas erases to.
        window->windowList.push_back({"BackColor", fw::PropColor{kBack}});
        fw::Window::Construct(window);
        // The canvas is fetched only after Construct, because the controls exist only from then
        // on.
        canvas = fw::RuntimeWindowControlByName<fw::Canvas>(*window, "C");
        return window;
    }
    // grab() renders the widget through its paint path, so each call repaints the canvas.
    QImage Grab() const { return canvas->Widget()->grab().toImage(); }
    void TearDown() override { fw::RuntimeExit(); }

    int paints = 0;
    std::function<void(fw::Graphics&)> onPaint;
    fw::Ref<fw::Canvas> canvas;
};

TEST_F(CanvasTest, paintErasesDrawsTheBackdropThroughItsMaskThenRaisesPaint) {
    auto window = Build();
    onPaint = [](fw::Graphics& g) {
        g.SetForeColor(kGreen);
        // Columns 36 to 39 and rows 0 to 3: the top right corner of the 40-wide canvas.
        g.FillRect(36, 0, 4, 4);
    };
    // A backdrop wider than the canvas: red, opaque on its left 10 columns, transparent beyond.
    auto backdrop = fw::NewPicture(60, 20);
    backdrop->Fill(kRed);
    auto mask = backdrop->Mask(true);
    mask->Graphics()->SetForeColor(0xFFFFFF);
    // Painting the mask white from column 10 on makes those columns transparent, as the checks at
    // columns 9 and 10 show.
    mask->Graphics()->FillRect(10, 0, 50, 20);
    canvas->SetBackdrop(backdrop);
    const QImage image = Grab();
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(At(image, 0, 0), kRed);
    EXPECT_EQ(At(image, 9, 19), kRed);
    // Column 10 is the first column outside the backdrop's opaque part.
    EXPECT_EQ(At(image, 10, 5), kBack);   // transparent part of the backdrop
    // The backdrop is 20 rows high, so row 20 is the first row below it.
    EXPECT_EQ(At(image, 5, 20), kBack);   // below the backdrop
    EXPECT_EQ(At(image, 37, 1), kGreen);  // the Paint handler's drawing comes last
    EXPECT_GE(paints, 1);
}

TEST_F(CanvasTest, aRefreshErasesOnlyWithEraseBackgroundOnAndRefreshTrue) {
    struct Case {
        bool eraseBackground, refreshErases, erased;
    };
    // Only the case with both settings true is expected to erase.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        auto window = Build({{"EraseBackground", c.eraseBackground}});
        auto g = canvas->Graphics();
        g->SetForeColor(kBlue);
        // A blue square covering columns 2 to 4 and rows 25 to 27, drawn straight onto the
        // canvas's Graphics; the pixel at (3, 26) lies inside it.
        g->FillRect(2, 25, 3, 3);
        EXPECT_EQ(At(Grab(), 3, 26), kBlue);
        const int before = paints;
        canvas->Refresh(c.refreshErases);
        // A refresh raises exactly one Paint, whether or not it erases.
        EXPECT_EQ(paints, before + 1);
        EXPECT_EQ(At(Grab(), 3, 26), c.erased ? kBack : kBlue) << c.eraseBackground << c.refreshErases;
        // Each case builds a new window, so the previous one is closed here.
        window->Close();
    }
}

// Counts the paints that reach a widget.
class WidgetPaints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // Returns false so that the paint event still reaches the widget.
        return false;
    }
};

TEST_F(CanvasTest, drawingOnItsGraphicsShowsAtOnceInsideALongHandlerWithoutPaint) {
    WidgetPaints shown;
    std::vector<int> shownAfterEachStep;
    int paintsDuringHandler = -1;
    // The "Go" button sits at top 100, below the canvas, which reaches down to 40.
    auto window = Build({}, {{"Go", Make<fwtest::Probe>(), {{"Top", I{100}}}, [&](TableWindow& w, fw::Control& c) {
                                  fwtest::Bind<void>(c, "Action", [&] {
                                      const int before = paints;
                                      for (int step = 0; step < 3; ++step) {
                                          auto g = fw::RuntimeWindowControlByName<fw::Canvas>(w, "C")->Graphics();
                                          g->SetForeColor(kGreen);
                                          g->FillRect(step * 10, 0, 10, 10);
                                          // A count that rises after each fill shows that each
                                          // fill repainted the widget while the handler was still
                                          // running.
                                          shownAfterEachStep.push_back(shown.count);
                                      }
                                      paintsDuringHandler = paints - before;
                                  });
                              }}});
    // Both requests give the same Graphics, so drawings made through separate requests land on one
    // surface.
    EXPECT_EQ(canvas->Graphics(), canvas->Graphics());  // one surface at every request
    canvas->Widget()->installEventFilter(&shown);
    QTest::mouseClick(window->ControlByName("Go")->Widget(), Qt::LeftButton);
    ASSERT_EQ(shownAfterEachStep.size(), 3u);
    EXPECT_GE(shownAfterEachStep[0], 1);
    EXPECT_GT(shownAfterEachStep[1], shownAfterEachStep[0]);
    EXPECT_GT(shownAfterEachStep[2], shownAfterEachStep[1]);
    // The widget repainted, but no Paint event was raised during the handler.
    EXPECT_EQ(paintsDuringHandler, 0);
    const QImage image = Grab();
    EXPECT_EQ(At(image, 25, 5), kGreen);
    // The three fills cover columns 0 to 29, so column 35 keeps the window's background.
    EXPECT_EQ(At(image, 35, 5), kBack);
}

TEST_F(CanvasTest, withoutErasingItStartsWithTheWindowBelowAndGrowsOverIt) {
    auto window = Build({{"EraseBackground", false}});
    QImage image = Grab();
    EXPECT_EQ(At(image, 0, 0), kBack);
    EXPECT_EQ(At(image, 39, 29), kBack);
    canvas->SetWidth(60);
    image = Grab();
    // Column 55 lies in the area gained by widening the canvas to 60, and it shows the window
    // below.
    EXPECT_EQ(At(image, 55, 5), kBack);
    EXPECT_GE(paints, 1);
}

TEST_F(CanvasTest, sizeSettersKeepTheTopLeftCornerAndThePictureFollows) {
    auto window = Build();
    canvas->SetWidth(32);
    canvas->SetHeight(12);
    // Resizing keeps the position at (10, 10) and changes only the width and the height.
    EXPECT_EQ(canvas->Widget()->geometry(), QRect(10, 10, 32, 12));
    EXPECT_EQ(canvas->Graphics()->Width(), 32);
    EXPECT_EQ(canvas->Graphics()->Height(), 12);
    EXPECT_EQ(Grab().size(), QSize(32, 12));
}

// The press protocol, the same on a canvas and on a label, driven through Qt on the real widgets.
TEST_F(CanvasTest, mouseDownTrueIsFollowedByDragsAndOneUpFalseByNeither) {
    struct Case {
        std::function<fw::Ref<fw::Control>()> make;
        bool answer;
    };
    // Each kind of control is tried with each answer from MouseDown.
    const Case cases[] = {{Make<fw::Canvas>(), true},
                          {Make<fw::Canvas>(), false},
                          {Make<fw::StaticText>(), true},
                          {Make<fw::StaticText>(), false}};
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        const auto text = [](const char* what, I x, I y) {
            return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
        };
        auto window = fw::New<TableWindow>(std::vector<TableWindow::Row>{
            {"M", c.make, {{"Width", I{40}}, {"Height", I{20}}}, [&](TableWindow&, fw::Control& m) {
                 fwtest::Bind<bool, I, I>(m, "MouseDown", [&](I x, I y) {
                     seen.push_back(text("down", x, y));
                     // The answer decides whether drags and a single up follow; with false,
                     // nothing after the down is reported.
                     return c.answer;
                 });
                 fwtest::Bind<void, I, I>(m, "MouseDrag", [&](I x, I y) { seen.push_back(text("drag", x, y)); });
                 fwtest::Bind<void, I, I>(m, "MouseUp", [&](I x, I y) { seen.push_back(text("up", x, y)); });
             }}});
        fw::Window::Construct(window);
        QWidget* widget = window->ControlByName("M")->Widget();
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(3, 4));
        QTest::mouseMove(widget, QPoint(5, 6));
        // Column 60 lies beyond the 40-wide control, yet while the button is held the drag is
        // still reported.
        QTest::mouseMove(widget, QPoint(60, 8));  // beyond the control while held
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(60, 8));
        // After the release, moves are no longer reported as drags.
        QTest::mouseMove(widget, QPoint(9, 9));  // released: no more drags
        const std::vector<std::string> expected =
            c.answer ? std::vector<std::string>{"down 3,4", "drag 5,6", "drag 60,8", "up 60,8"}
                     : std::vector<std::string>{"down 3,4"};
        EXPECT_EQ(seen, expected) << c.answer;
        window->Close();
    }
}

}  // namespace
