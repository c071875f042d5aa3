/*
 * Checks that the framework's controls (static text, check box, rectangle, text area, canvas and
 * bevel button), built from property lists through the test TableWindow, carry those properties
 * into their Qt widgets and raise their events. Each test passes Build a set of rows; a row holds
 * a control's name, the control, its property list and an optional callback that binds handlers.
 * Build constructs the window, and TearDown calls RuntimeExit after every test. The tests then
 * cast Widget() to the concrete Qt class to inspect it, drive it with QTest or sendEvent, or
 * compare pixels of a grabbed image.
 */
#include "TestWindows.h"

#include "framework/ui/Application.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Rectangle.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TextArea.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using fw::PropColor;
using fwtest::Make;
using fwtest::TableWindow;
using I = std::int32_t;

// Layout and visibility entries that With puts into every control list. The Index value is written
// as -2147483647 - 1 because the literal 2147483648 does not fit an int32 before it is negated;
// the sum gives the int32 minimum.
const fw::PropertyList kCommon{{"Index", I{-2147483647 - 1}}, {"Left", I{10}},        {"Top", I{10}},
                               {"Width", I{100}},            {"Height", I{20}},       {"LockLeft", true},
                               {"LockTop", false},           {"LockRight", true},     {"LockBottom", true},
                               {"TabPanelIndex", I{0}},      {"Visible", true},       {"HelpTag", ""},
                               {"AutoDeactivate", true},     {"InitialParent", ""}};

// Order of the result: an optional Name entry, then kCommon, then the control's own entries. With
// an empty name no Name entry is added, which is how the rows in the later tests are built.
fw::PropertyList With(fw::PropertyList own, const std::string& name = "") {
    fw::PropertyList list;
    if (!name.empty()) list.push_back({"Name", name});
    list.insert(list.end(), kCommon.begin(), kCommon.end());
    list.insert(list.end(), own.begin(), own.end());
    return list;
}

class ControlsTest : public testing::Test {
protected:
    // Construct runs the window's build. The returned Ref keeps the window alive for the rest of
    // the test.
    fw::Ref<TableWindow> Build(std::vector<TableWindow::Row> rows) {
        auto window = fw::New<TableWindow>(std::move(rows));
        fw::Window::Construct(window);
        return window;
    }
    // Runs after every test in this fixture, so no runtime state carries over into the next test.
    void TearDown() override { fw::RuntimeExit(); }
};

// One list per control kind, holding every property name that kind takes, each with a value of its
// expected type. A wrong name or type would make Build fail.
TEST_F(ControlsTest, everyPropertyNameOfEachKindIsAcceptedWithItsType) {
    const fw::PropertyList text{{"TabIndex", I{0}}, {"Text", "t"}, {"TextAlign", I{1}}, {"TextColor", PropColor{0}},
                                {"Multiline", false}, {"Enabled", true}, {"TextFont", "System"}, {"Bold", false},
                                {"Italic", false}, {"Underline", false}, {"DataSource", ""}, {"DataField", ""}};
    const fw::PropertyList check{{"TabIndex", I{0}}, {"TabStop", true}, {"Caption", ""}, {"Enabled", true},
                                 {"TextFont", "System"}, {"Bold", false}, {"Italic", false}, {"Underline", false},
                                 {"State", I{0}}, {"Value", false}, {"DataSource", ""}, {"DataField", ""}};
    const fw::PropertyList rect{{"Enabled", true}, {"FillColor", PropColor{0x333333}}, {"BorderWidth", I{1}},
                                {"TopLeftColor", PropColor{0x666666}}, {"BottomRightColor", PropColor{0x666666}}};
    const fw::PropertyList area{
        {"TabIndex", I{1}},       {"TabStop", true},        {"Border", true},
        {"Multiline", true},      {"ScrollbarHorizontal", false}, {"ScrollbarVertical", true},
        {"Styled", false},        {"UseFocusRing", true},   {"TextColor", PropColor{0}},
        {"BackColor", PropColor{0xFFFFFF}}, {"Enabled", true}, {"Format", ""},
        {"HideSelection", true},  {"TextFont", "System"},   {"Bold", false},
        {"Italic", false},        {"Underline", false},     {"Text", ""},
        {"Mask", ""},             {"ReadOnly", false},      {"LimitText", I{0}},
        {"AcceptTabs", false},    {"Alignment", I{0}},      {"DataSource", ""},
        {"DataField", ""}};
    const fw::PropertyList canvas{{"DoubleBuffer", false}, {"TabStop", true},       {"TabIndex", I{0}},
                                  {"Enabled", true},       {"UseFocusRing", true},  {"AcceptFocus", false},
                                  {"AcceptTabs", false},   {"EraseBackground", true}};
    const fw::PropertyList bevel{
        {"TabIndex", I{0}},      {"TabStop", true},         {"Enabled", true},        {"Caption", ""},
        {"CaptionAlign", I{3}},  {"CaptionPlacement", I{1}}, {"CaptionDelta", I{0}},  {"IconAlign", I{0}},
        {"IconDX", I{0}},        {"IconDY", I{0}},          {"Bevel", I{0}},          {"HasMenu", I{0}},
        {"HasBackColor", false}, {"BackColor", PropColor{0}}, {"TextColor", PropColor{0}}, {"Value", false},
        {"MenuValue", I{0}},     {"ButtonType", I{0}},      {"AcceptFocus", false},   {"TextFont", "System"},
        {"Bold", false},         {"Italic", false},         {"Underline", false}};
    auto window = Build({{"StaticText1", Make<fw::StaticText>(), With(text, "StaticText1")},
                         {"CheckBox1", Make<fw::CheckBox>(), With(check, "CheckBox1")},
                         {"Rectangle1", Make<fw::Rectangle>(), With(rect, "Rectangle1")},
                         {"TextArea1", Make<fw::TextArea>(), With(area, "TextArea1")},
                         {"Canvas1", Make<fw::Canvas>(), With(canvas, "Canvas1")},
                         {"BevelButton1", Make<fw::BevelButton>(), With(bevel, "BevelButton1")}});
    // Six rows give six controls.
    EXPECT_EQ(window->Controls().size(), 6u);
    // The list's name must be the one the control was registered under.
    EXPECT_THROW(window->ControlByName("Canvas1")->SetProperty("Name", "Other"), std::invalid_argument);
    // Window lists carry every window property name.
    fw::PropertyList windowList{{"Placement", I{2}},      {"Width", I{621}},          {"Height", I{400}},
                                {"MinWidth", I{64}},       {"MinHeight", I{64}},       {"MaxWidth", I{32000}},
                                {"MaxHeight", I{32000}},   {"Frame", I{2}},            {"Composite", true},
                                {"HasBackColor", true},    {"BackColor", PropColor{0x202020}}, {"Title", "T"},
                                {"Visible", true},         {"FullScreen", false},      {"MenuBarVisible", true},
                                {"CloseButton", true},     {"Resizeable", false},      {"LiveResize", true},
                                {"MaximizeButton", false}, {"MinimizeButton", true},   {"MacProcID", I{0}}};
    // A list naming every window property must apply to the built window without throwing.
    EXPECT_NO_THROW(fw::_SetProperties(*window, windowList));
}

TEST_F(ControlsTest, staticTextShowsItsListAndBreaksLinesAtCarriageReturns) {
    auto window = Build({{"L", Make<fw::StaticText>(),
                          With({{"Text", "Strobelle\rby someone\r"}, {"TextAlign", I{2}},
                                {"TextColor", PropColor{0xFFFF00}}, {"Bold", true}, {"Multiline", true}}),
                          {}}});
    const auto label = fw::RuntimeWindowControlByName<fw::StaticText>(*window, "L");
    auto* qlabel = static_cast<QLabel*>(label->Widget());
    EXPECT_EQ(label->Text(), "Strobelle\rby someone\r");
    // The framework's text keeps the carriage returns, while the QLabel shows them as newlines.
    // The trailing \r becomes a trailing \n.
    EXPECT_EQ(qlabel->text(), QStringLiteral("Strobelle\nby someone\n"));
    // TextAlign 2 maps to right alignment. The setter below shows that 1 maps to horizontal
    // centre.
    EXPECT_TRUE(qlabel->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(qlabel->wordWrap());
    EXPECT_EQ(qlabel->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_TRUE(qlabel->font().bold());
    EXPECT_EQ(qlabel->font().pixelSize(), 12);  // the framework's default text size
    label->SetTextSize(10);
    label->SetTextUnit(0);
    label->SetUnderline(true);
    label->SetTextAlign(1);
    // After SetTextSize(10) and SetTextUnit(0), the label's font reports a pixel size of 10.
    EXPECT_EQ(qlabel->font().pixelSize(), 10);
    EXPECT_TRUE(qlabel->font().underline());
    EXPECT_TRUE(qlabel->alignment().testFlag(Qt::AlignHCenter));
}

TEST_F(ControlsTest, labelRaisesEnterAndExitAndShowsItsMouseCursor) {
    std::vector<std::string> seen;
    auto window = Build({{"L", Make<fw::StaticText>(), With({{"Text", "link"}}), [&](TableWindow&, fw::Control& c) {
                              fwtest::Bind<void>(c, "MouseEnter", [&] { seen.push_back("enter"); });
                              fwtest::Bind<void>(c, "MouseExit", [&] { seen.push_back("exit"); });
                          }}});
    const auto label = fw::RuntimeWindowControlByName<fw::StaticText>(*window, "L");
    // Local, scene and global positions are all (1,1), inside the label.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers the event synchronously, so the MouseEnter handler has already run when
    // the call returns.
    QCoreApplication::sendEvent(label->Widget(), &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label->Widget(), &leave);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
    struct Case {
        fw::MouseCursor cursor;
        Qt::CursorShape shape;
    };
    // Each cursor value must read back unchanged and also set the matching Qt cursor shape on the
    // widget.
    for (const Case c : {Case{fw::Cursors::HandOpen, Qt::OpenHandCursor}, Case{fw::Cursors::HandClosed, Qt::ClosedHandCursor},
                         Case{fw::Cursors::IBeam, Qt::IBeamCursor}, Case{fw::Cursors::Arrow, Qt::ArrowCursor}}) {
        label->SetMouseCursor(c.cursor);
        EXPECT_EQ(label->MouseCursor(), c.cursor);
        EXPECT_EQ(label->Widget()->cursor().shape(), c.shape);
    }
}

// Counts the paints of a widget and what its label said at each.
class PaintSpy : public QObject {
public:
    // The label's text at each paint, in the order the paints happened.
    std::vector<QString> painted;

protected:
    // Returns false so the paint still reaches the label. The filter only records it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.push_back(static_cast<QLabel*>(watched)->text());
        return false;
    }
};

TEST_F(ControlsTest, refreshOfALabelInsideALongHandlerRepaintsAtOnce) {
    std::vector<std::vector<QString>> paintedDuringHandler;
    PaintSpy spy;
    // The "Go" row has an empty property list. Its handler is bound in the callback.
    auto window = Build({{"Percent", Make<fw::StaticText>(), With({{"Text", "00 %"}}), {}},
                         {"Go", Make<fwtest::Probe>(), {}, [&](TableWindow& w, fw::Control& c) {
                              c.BindEvent<void>("Action", std::function<void()>([&] {
                                  // A long loop that never returns to the event loop.
                                  for (int step = 1; step <= 3; ++step) {
                                      const auto label = fw::RuntimeWindowControlByName<fw::StaticText>(w, "Percent");
                                      // Steps 1 to 3 set "33 %", "66 %" and "99 %".
                                      label->SetText(std::to_string(step * 33) + " %");
                                      label->Refresh(true);
                                      // Takes a copy of the paint record after each Refresh. If
                                      // the paint were only queued for the event loop, the copy
                                      // for that step would not yet hold the new text.
                                      paintedDuringHandler.push_back(spy.painted);
                                  }
                              }));
                          }}});
    // Moves the button to Top 100, below rows 10 to 30, which kCommon gives the label.
    window->ControlByName("Go")->SetTop(100);
    // No wait here: showing the window made it ready to be drawn.
    window->ControlByName("Percent")->Widget()->installEventFilter(&spy);
    // The click raises Action synchronously, so the whole loop has run when this returns.
    QTest::mouseClick(window->ControlByName("Go")->Widget(), Qt::LeftButton);
    ASSERT_EQ(paintedDuringHandler.size(), 3u);
    for (int step = 1; step <= 3; ++step) {
        ASSERT_FALSE(paintedDuringHandler[step - 1].empty()) << step;
        // The last paint recorded at step n must show n * 33, for example "66 %" at step 2.
        EXPECT_EQ(paintedDuringHandler[step - 1].back(), QString::number(step * 33) + QStringLiteral(" %"));
    }
}

TEST_F(ControlsTest, checkBoxValueFromItsListAndActionOnClick) {
    int actions = 0;
    auto window = Build({{"C", Make<fw::CheckBox>(), With({{"Caption", "Show"}, {"Value", true}}),
                          [&](TableWindow&, fw::Control& c) {
                              fwtest::Bind<void>(c, "Action", [&] { ++actions; });
                          }}});
    const auto box = fw::RuntimeWindowControlByName<fw::CheckBox>(*window, "C");
    EXPECT_TRUE(box->Value());
    EXPECT_EQ(box->Caption(), "Show");
    EXPECT_EQ(actions, 0);  // setting the value from the list is no click
    // The point (5,10) lies inside the box's 100 x 20 area from kCommon. The click toggles Value
    // from true to false.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(box->Value());
    // State follows Value: 0 when unchecked and, after SetValue(true), 1.
    EXPECT_EQ(box->State(), 0);
    EXPECT_EQ(actions, 1);
    box->SetValue(true);
    EXPECT_EQ(box->State(), 1);
}

TEST_F(ControlsTest, textAreaBreaksLinesAtCarriageReturnsAndIsEditable) {
    auto window = Build({{"T", Make<fw::TextArea>(), With({{"Width", I{200}}, {"Height", I{80}}, {"ScrollbarVertical", true}}), {}}});
    const auto area = fw::RuntimeWindowControlByName<fw::TextArea>(*window, "T");
    auto* edit = static_cast<QPlainTextEdit*>(area->Widget());
    const std::string notice = "\xE2\x80\xA2  one\r\r\xE2\x80\xA2 two\r\r";
    area->SetText(notice);
    // The four carriage returns split the text into five blocks: the first item, an empty line,
    // the second item, an empty line, and an empty block after the final \r.
    EXPECT_EQ(edit->document()->blockCount(), 5);
    // Text() gives the carriage returns back, not newlines.
    EXPECT_EQ(area->Text(), notice);
    // ScrollbarVertical true maps to a vertical scroll bar that is always shown.
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(area->ReadOnly());
    edit->moveCursor(QTextCursor::End);
    // The cursor was moved to the end first, so the typed "ok" is appended after the last block.
    QTest::keyClicks(edit, "ok");
    EXPECT_EQ(area->Text(), notice + "ok");
    area->SetReadOnly(true);
    // With ReadOnly set, the typed keys are dropped and the text stays as it was.
    QTest::keyClicks(edit, "no");
    EXPECT_EQ(area->Text(), notice + "ok");
}

TEST_F(ControlsTest, rectangleDrawsFillAndBorders) {
    auto window = Build({{"R", Make<fw::Rectangle>(),
                          With({{"Left", I{5}}, {"Top", I{5}}, {"Width", I{20}}, {"Height", I{10}},
                                {"FillColor", PropColor{0x333333}}, {"BorderWidth", I{2}},
                                {"TopLeftColor", PropColor{0xFF0000}}, {"BottomRightColor", PropColor{0x0000FF}}}),
                          {}}});
    // The grab covers the content widget, so the coordinates below are in the same space as Left
    // and Top.
    const QImage image = window->ContentWidget()->grab().toImage();
    struct Case {
        int x, y;
        QRgb rgb;
    };
    // The rectangle covers x 5 to 24 and y 5 to 14. With BorderWidth 2, the top-left border fills
    // x 5 to 6 and y 5 to 6, and the bottom-right border fills x 23 to 24 and y 13 to 14. The fill
    // covers x 7 to 22 and y 7 to 12. The points (4,4) and (25,8) lie outside the rectangle and
    // show white.
    for (const Case c : {Case{4, 4, 0xFFFFFF}, Case{5, 5, 0xFF0000}, Case{6, 9, 0xFF0000}, Case{10, 7, 0x333333},
                         Case{22, 8, 0x333333}, Case{23, 8, 0x0000FF}, Case{24, 8, 0x0000FF}, Case{10, 12, 0x333333},
                         Case{10, 13, 0x0000FF}, Case{25, 8, 0xFFFFFF}}) {
        // The mask drops the alpha byte so that only RGB is compared.
        EXPECT_EQ(image.pixel(c.x, c.y) & 0xFFFFFFu, c.rgb) << c.x << "," << c.y;
    }
}

}  // namespace
