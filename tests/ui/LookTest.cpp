// A window built from property lists, grabbed to a PNG file under the build folder so that a
// person can look at it, and the bevel button's icon.
#include "TestWindows.h"

#include "framework/ui/Application.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/PictureImage.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Rectangle.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TextArea.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using fw::PropColor;
using fwtest::Make;
using fwtest::TableWindow;
using I = std::int32_t;

// A 32 x 32 icon: a red disc on a transparent ground.
fw::Ref<fw::Picture> Disc() {
    // The picture is filled red. Its mask is then set black inside a radius of 14 around (16,16)
    // and white elsewhere. For example (16,16) gives 0 < 196, so it is black, and (0,0) gives 256
    // + 256 = 512, so it is white. PictureImage reads black mask pixels as opaque and white ones
    // as transparent.
    auto picture = fw::NewPicture(32, 32);
    picture->Fill(0xCC2222);
    auto mask = picture->Mask(true);
    for (I y = 0; y < 32; ++y) {
        for (I x = 0; x < 32; ++x) {
            const I dx = x - 16, dy = y - 16;
            mask->SetPixel(x, y, dx * dx + dy * dy < 14 * 14 ? 0x000000 : 0xFFFFFF);
        }
    }
    return picture;
}

// A key typed on a window: it goes to the widget that has the focus, else to the window.
void PressKey(QWidget* window, Qt::Key key) {
    // When no widget has focus, the key goes to the window itself instead of being sent to
    // nothing.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window, key);
}

class LookTest : public testing::Test {
protected:
    // Runs after every test in this fixture, so no runtime state carries over into the next test.
    void TearDown() override { fw::RuntimeExit(); }
};

TEST(PictureImage, maskGivesTheAlphaBlackOpaqueWhiteTransparentGreyInProportion) {
    auto picture = fw::NewPicture(4, 2);
    picture->Fill(0x336699);
    EXPECT_EQ(fw::PictureImage(picture).pixel(3, 1), qRgba(0x33, 0x66, 0x99, 255));  // no mask: opaque
    // The mask is 3 x 1 while the picture is 4 x 2, which tests what happens at pixels the mask
    // does not cover.
    auto mask = fw::NewPicture(3, 1);  // smaller than the picture
    mask->SetPixel(0, 0, 0x000000);
    mask->SetPixel(1, 0, 0xFFFFFF);
    mask->SetPixel(2, 0, 0x808080);
    const QImage image = fw::PictureImage(*picture, mask.RawPointer());
    EXPECT_EQ(image.pixel(0, 0), qRgba(0x33, 0x66, 0x99, 255));
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
    // Alpha is 255 minus the mask's grey level: black 0 gives 255, white 255 gives 0, and 0x80
    // (128) gives 127.
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 127);
    // Pixels the mask does not cover, in either direction, stay opaque.
    EXPECT_EQ(qAlpha(image.pixel(3, 0)), 255);  // beyond the mask
    EXPECT_EQ(qAlpha(image.pixel(0, 1)), 255);
}

TEST_F(LookTest, bevelButtonShowsItsIconThroughTheMaskAndRaisesAction) {
    int actions = 0;
    // This row is given its own short list instead of going through With, so only these four
    // properties are set.
    auto window = fw::New<TableWindow>(std::vector<TableWindow::Row>{
        {"B", Make<fw::BevelButton>(), {{"Width", I{40}}, {"Height", I{40}}, {"Caption", ""}, {"Bevel", I{0}}},
         [&](TableWindow&, fw::Control& c) { fwtest::Bind<void>(c, "Action", [&] { ++actions; }); }}});
    fw::Window::Construct(window);
    const auto button = fw::RuntimeWindowControlByName<fw::BevelButton>(*window, "B");
    button->SetIcon(Disc());
    auto* qbutton = static_cast<QToolButton*>(button->Widget());
    // The icon size follows the 32 x 32 picture.
    EXPECT_EQ(qbutton->iconSize(), QSize(32, 32));
    const QImage icon = qbutton->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // The centre of the disc shows the fill colour fully opaque. The corner (0,0) lies outside the
    // disc and is transparent.
    EXPECT_EQ(icon.pixel(16, 16), qRgba(0xCC, 0x22, 0x22, 255));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    QTest::mouseClick(qbutton, Qt::LeftButton);
    EXPECT_EQ(actions, 1);
}

TEST_F(LookTest, aControlThatAcceptsNoFocusTakesItNeitherFromTheKeyboardNorFromAClick) {
    struct Case {
        bool acceptFocus;
        bool focusedByTab;
    };
    // Each case gives the button's AcceptFocus value and whether Tab should then focus it. The
    // canvas never accepts focus, so in the second case no control can take focus.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.acceptFocus);
        int actions = 0;
        auto window = fw::New<TableWindow>(std::vector<TableWindow::Row>{
            {"B", Make<fw::BevelButton>(), {{"Width", I{40}}, {"Height", I{40}}, {"AcceptFocus", c.acceptFocus}},
             [&](TableWindow&, fw::Control& c) { fwtest::Bind<void>(c, "Action", [&] { ++actions; }); }},
            {"C", Make<fw::Canvas>(), {{"Left", I{50}}, {"Width", I{40}}, {"Height", I{40}}, {"AcceptFocus", false}}}});
        fw::Window::Construct(window);
        QWidget* top = window->Widget();
        QWidget* button = window->ControlByName("B")->Widget();
        QWidget* canvas = window->ControlByName("C")->Widget();
        // Focus and key events only work once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        PressKey(top, Qt::Key_Tab);
        EXPECT_EQ(button->hasFocus(), c.focusedByTab);
        // Only when the button refuses focus: a click on either control must leave no widget
        // focused.
        if (!c.acceptFocus) {
            for (QWidget* w : {button, canvas}) {
                QTest::mouseClick(w, Qt::LeftButton);
                EXPECT_FALSE(w->hasFocus());
            }
            EXPECT_EQ(QApplication::focusWidget(), nullptr);
            // The click above raised Action, so the count is reset before Space is pressed. Space
            // must then raise nothing, because no control holds focus.
            actions = 0;
            PressKey(top, Qt::Key_Space);
            EXPECT_EQ(actions, 0);
        }
        // Closes the window so the next case starts with a fresh one.
        window->Close();
    }
}

TEST_F(LookTest, aWindowBuiltFromListsLooksAsItsListsSay) {
    const std::string notice = "\xE2\x80\xA2  A window built from property lists.\r\r\xE2\x80\xA2 Second paragraph, "
                               "long enough to wrap inside the text area at its width.\r\r";
    auto window = fw::New<TableWindow>(std::vector<TableWindow::Row>{
        {"Box", Make<fw::Rectangle>(),
         {{"Left", I{20}}, {"Top", I{200}}, {"Width", I{400}}, {"Height", I{90}}, {"FillColor", PropColor{0x333333}},
          {"BorderWidth", I{1}}, {"TopLeftColor", PropColor{0x666666}}, {"BottomRightColor", PropColor{0x666666}}}},
        {"Notice", Make<fw::TextArea>(),
         {{"Left", I{20}}, {"Top", I{20}}, {"Width", I{400}}, {"Height", I{160}}, {"Text", notice},
          {"ScrollbarVertical", true}, {"TextColor", PropColor{0x000000}}, {"BackColor", PropColor{0xFFFFFF}}}},
        {"Check", Make<fw::CheckBox>(), {{"Left", I{36}}, {"Top", I{213}}, {"Width", I{20}}, {"Height", I{20}}, {"Value", true}}},
        {"Caption", Make<fw::StaticText>(),
         {{"Left", I{60}}, {"Top", I{214}}, {"Width", I{300}}, {"Height", I{20}}, {"Text", "Show time line on the FlipBook"},
          {"TextColor", PropColor{0xFFFFFF}}}},
        {"Count", Make<fw::StaticText>(),
         {{"Left", I{300}}, {"Top", I{250}}, {"Width", I{100}}, {"Height", I{20}}, {"Text", "45 frames"},
          {"TextAlign", I{2}}, {"TextColor", PropColor{0xFFFF00}}, {"Bold", true}}},
        {"Canvas", Make<fw::Canvas>(), {{"Left", I{36}}, {"Top", I{245}}, {"Width", I{32}}, {"Height", I{32}}}},
        {"Icon", Make<fw::BevelButton>(), {{"Left", I{80}}, {"Top", I{240}}, {"Width", I{40}}, {"Height", I{40}}}},
        {"Credit", Make<fw::StaticText>(),
         {{"Left", I{20}}, {"Top", I{300}}, {"Width", I{400}}, {"Height", I{20}}, {"Text", "Developed by a tester"},
          {"TextAlign", I{1}}, {"TextColor", PropColor{0xFFFFFF}}, {"Underline", true}}},
    });
    // The window list is set before Construct. The check at (5,5) confirms that its BackColor
    // 0x202020 was applied.
    window->windowList = {{"Placement", I{2}},   {"Width", I{440}},      {"Height", I{330}},
                          {"Frame", I{0}},       {"HasBackColor", true}, {"BackColor", PropColor{0x202020}},
                          {"Title", "Look"},     {"Visible", true}};
    fw::Window::Construct(window);
    // The backdrop and icon are set only after Construct has made the controls.
    fw::RuntimeWindowControlByName<fw::Canvas>(*window, "Canvas")->SetBackdrop(Disc());
    fw::RuntimeWindowControlByName<fw::BevelButton>(*window, "Icon")->SetIcon(Disc());

    const QImage image = window->Widget()->grab().toImage();
    // The image is saved under the build folder so a person can look at it. The test fails if the
    // file cannot be written.
    ASSERT_TRUE(image.save(QStringLiteral(STROBELLE_BUILD_DIR "/ui_look_window.png")));
    // How the points follow from the lists. The box spans x 20 to 419 and y 200 to 289, so
    // (20,200) is its border and (200,280) is its fill. The canvas sits at (36,245) and is 32
    // pixels wide, so the disc centre is at 36 + 16, 245 + 16 = (52,261). The point (37,246) is
    // the disc's (1,1), which lies outside the disc.
    struct Case {
        int x, y;
        QRgb rgb;
    };
    for (const Case c : {Case{5, 5, 0x202020},      // window background
                         Case{20, 200, 0x666666},   // rectangle border
                         Case{200, 280, 0x333333},  // rectangle fill
                         Case{52, 261, 0xCC2222},   // canvas backdrop, opaque centre
                         Case{37, 246, 0x202020}}) {  // canvas backdrop, transparent corner: erased to the window
        EXPECT_EQ(image.pixel(c.x, c.y) & 0xFFFFFFu, c.rgb) << c.x << "," << c.y;
    }
}

}  // namespace
