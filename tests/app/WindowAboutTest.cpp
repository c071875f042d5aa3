/*
 * Checks the About window and the application's About command against scripted services that
 * record opened pages and program launches. The AboutWindow fixture registers the classes and
 * builds the window through its accessor. After each test it drops its reference and closes any
 * About and password windows still open. The tests cover the layout and kind of each control,
 * label texts and how they render, and grabbed pixels of the icon and OK buttons. They also cover
 * the link's cursors and page opening, keyboard input and closing on the OK press. AboutCommand
 * swaps the set-up for an App instance, so the window exists only once the command opens it, where
 * OpenAbout finds it.
 */
#include "app/App.h"
#include "app/NamedPictures.h"
#include "app/ProductInfo.h"
#include "app/Startup.h"
#include "app/windows/WindowAbout.h"
#include "app/windows/WindowMotDePasseAdministrateur.h"

#include "AppTestSupport.h"

#include "framework/ui/TextControl.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using strobelle::test::Click;
using strobelle::test::CloseWindowOfClass;
using strobelle::test::FlushDeferred;
using About = class strobelle::WindowAbout;

// Every expected page address in these tests is compared with this product constant.
const std::string kPage = strobelle::kProductWebPage;

// The colour of a pixel of a grabbed widget, as 0xRRGGBB.
std::uint32_t At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// Channel extraction from a 0xRRGGBB value: red is bits 16 to 23, green bits 8 to 15 and blue bits
// 0 to 7.
int Red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

// The left and right ends of the ink (pixels that are not white) in a rectangle of an image, or
// (-1, -1) when the rectangle holds none.
std::pair<int, int> InkColumns(const QImage& image, const QRect& area) {
    // -1 marks no ink yet. first ends as the left-most inked column over all rows and last as the
    // right-most.
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (At(image, x, y) == 0xFFFFFFu) continue;
            // The sign test keeps the -1 start value from winning the min.
            first = first < 0 ? x : std::min(first, x);
            last = std::max(last, x);
        }
    }
    return {first, last};
}

class AboutWindow : public ::testing::Test {
protected:
    void SetUp() override {
        strobelle::RegisterClasses();  // sets the version, as at start-up
        // The accessor builds and shows a new window; a later call returns the open one, as the
        // first test checks.
        window = strobelle::WindowAbout();
    }
    void TearDown() override {
        // The reference is dropped before the close. Both window classes are then closed, since
        // one AboutCommand test opens the password window.
        window.Reset();
        CloseWindowOfClass(About::kClassName);
        CloseWindowOfClass(strobelle::WindowMotDePasseAdministrateur::kClassName);
    }

    // The About window that is open now, or nil.
    static strobelle::WindowAboutRef OpenAbout() {
        // Looks the window up by class name among the open ones, so a closed window gives nil.
        return fw::RefCast<About>(fw::_GetImplicitWindow(About::kClassName));
    }

    // services is declared before window, so it is built first and destroyed last, around every
    // window the test makes.
    strobelle::test::ScriptedServicesWithResources services;
    strobelle::WindowAboutRef window;
};

TEST_F(AboutWindow, appliesItsOwnListAndShowsItselfWithAFixedSizeAndNoMenuBar) {
    strobelle::test::ExpectBuiltAndShown(*window, "Strobelle", 300, 400, 0xFFFFFFu);
    EXPECT_TRUE(window->MenuBar().IsNil());
    EXPECT_EQ(window->ContentWidget()->size(), QSize(300, 400));
    // Equal minimum and maximum sizes keep the content at exactly 300 × 400.
    EXPECT_EQ(window->ContentWidget()->minimumSize(), window->ContentWidget()->maximumSize());

    const Qt::WindowFlags flags = window->Widget()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    // Close and minimise are offered but maximise is not, in keeping with the fixed size.
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    EXPECT_TRUE(strobelle::WindowAbout() == window) << "the accessor finds the open window";
}

TEST_F(AboutWindow, placesItsFiveControlsInOrder) {
    // The OK button has opened by now and sized itself from its 32-pixel face: 30 x 30 off.
    ASSERT_NO_FATAL_FAILURE(strobelle::test::ExpectControlsInOrder(*window, {
        {"BevelButton1", 86, 73, 128, 128},
        {"StaticText1", 20, 218, 260, 37},
        {"StaticText2", 20, 260, 260, 22},
        {"StaticText3", 20, 28, 260, 22},
        {"CanvasCadreSelectionOK", 250, 350, 30, 30},
    }));
    // Each control must be exactly one kind: each of the three casts is expected to succeed only
    // for the control's own kind.
    enum class Kind { Bevel, Label, PictureButton };
    const std::vector<Kind> kinds = {Kind::Bevel, Kind::Label, Kind::Label, Kind::Label, Kind::PictureButton};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const fw::Ref<fw::Control>& control = window->Controls()[i];
        const std::string name = control->Name();
        EXPECT_EQ(!fw::RefCast<fw::BevelButton>(control).IsNil(), kinds[i] == Kind::Bevel) << name;
        EXPECT_EQ(!fw::RefCast<fw::StaticText>(control).IsNil(), kinds[i] == Kind::Label) << name;
        EXPECT_EQ(!fw::RefCast<ClassBouton>(control).IsNil(), kinds[i] == Kind::PictureButton) << name;
        EXPECT_EQ(control->Widget()->parentWidget(), window->ContentWidget()) << name;
        EXPECT_TRUE(control->Enabled()) << name;
        EXPECT_EQ(control->HelpTag(), "") << name;
    }
}

TEST_F(AboutWindow, labelsShowTheirTextsOnceOpenTheLinkInBlueUnderlined) {
    struct Label {
        fw::Ref<fw::StaticText> label;
        std::string text;   // as set
        QString shown;      // as the widget shows it: each carriage return breaks the line
        fw::Color color;
        bool underline;
    };
    const std::string credit = std::string("by ") + strobelle::kDeveloperName;
    // The set texts use \r as a line end, and the shown texts put \n in its place. So StaticText1
    // ends with an empty line.
    const std::vector<Label> labels = {
        {window->StaticText1(), "Strobelle\r" + credit + "\r", QString::fromStdString("Strobelle\n" + credit + "\n"),
         0x000000u, false},
        {window->StaticText2(), kPage, QString::fromStdString(kPage), 0x0000FFu, true},
        {window->StaticText3(), "r 1.0", QStringLiteral("r 1.0"), 0x000000u, false},
    };
    for (const Label& l : labels) {
        const std::string name = l.label->Name();
        EXPECT_EQ(l.label->Text(), l.text) << name;
        EXPECT_EQ(l.label->TextColor(), l.color) << name;
        EXPECT_EQ(l.label->Underline(), l.underline) << name;
        // TextAlign 1 goes with a horizontally centred QLabel, which is checked on the widget
        // below.
        EXPECT_EQ(l.label->TextAlign(), 1) << name;
        EXPECT_TRUE(l.label->Multiline()) << name;
        EXPECT_EQ(l.label->TextSize(), fw::kDefaultTextSize) << name << ": the framework's default size";
        EXPECT_EQ(l.label->TextUnit(), 0) << name;
        EXPECT_EQ(l.label->TextFont(), "System") << name;
        EXPECT_FALSE(l.label->Bold() || l.label->Italic()) << name;
        EXPECT_EQ(l.label->MouseCursor(), fw::Cursors::Arrow) << name << ": no cursor before the pointer comes";

        // What the real widget shows.
        const auto* widget = static_cast<const QLabel*>(l.label->Widget());
        EXPECT_EQ(widget->text(), l.shown) << name;
        EXPECT_EQ(widget->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << name;
        EXPECT_EQ(widget->font().underline(), l.underline) << name;
        // The palette colour is compared with an opaque QColor built from the 0xRRGGBB value.
        EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(QRgb(l.color))) << name;
    }
}

TEST_F(AboutWindow, theIconButtonShowsTheApplicationIconWithoutCaption) {
    const fw::Ref<fw::BevelButton> icon = window->BevelButton1();
    const fw::Ref<fw::Picture> picture = strobelle::IconeApplication();
    ASSERT_FALSE(picture.IsNil());
    EXPECT_TRUE(icon->Icon() == picture) << "the shared named picture, not a copy";
    EXPECT_EQ(icon->Caption(), "");
    EXPECT_FALSE(icon->HasBackColor());
    EXPECT_EQ(icon->TextUnit(), 0);
    EXPECT_EQ(icon->TextSize(), fw::kDefaultTextSize);

    const auto* button = static_cast<const QToolButton*>(icon->Widget());
    EXPECT_FALSE(button->icon().isNull());
    // The icon shows at the picture's own width and height.
    EXPECT_EQ(button->iconSize(), QSize(picture->Width(), picture->Height()));
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(AboutWindow, theOkButtonTakesTheSharedPicturesAndOpensInItsOffLook) {
    const fw::Ref<ClassBouton> ok = window->CanvasCadreSelectionOK();
    EXPECT_TRUE(ok->ImageFond == strobelle::BoutonOK());
    EXPECT_TRUE(ok->ImageFondMasqueOff == strobelle::Fond_ClassBouton_MasqueOff_30px());
    EXPECT_TRUE(ok->ImageFondMasqueOn == strobelle::Fond_ClassBouton_MasqueOn_30px());
    ASSERT_FALSE(ok->ImageFond.IsNil());
    ASSERT_FALSE(ok->ImageFondMasqueOff.IsNil());
    // EtatBouton false is the off state the window opens in.
    EXPECT_FALSE(ok->EtatBouton);

    // Face pixel (i, j) shows at (i - 1, j - 1) through the off mask over the white window: black
    // in the mask lets the face through, white the window, a grey both in proportion.
    const QImage shown = ok->Widget()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(30, 30));
    const fw::Ref<fw::Picture> face = ok->ImageFond;
    const fw::Ref<fw::Picture> mask = ok->ImageFondMasqueOff;
    // Every other pixel is checked in each direction: 15 × 15 = 225 samples, each on all three
    // channels.
    for (int y = 0; y < 30; y += 2) {
        for (int x = 0; x < 30; x += 2) {
            const std::uint32_t f = face->Pixel(x + 1, y + 1);
            const int m = Blue(mask->Pixel(x + 1, y + 1));
            // A mask value m of 0 gives the face channel and 255 gives white. For example, channel
            // 100 with m 128 gives (100·127 + 255·128) / 255 = 177.
            const auto mix = [m](int channel) { return (channel * (255 - m) + 255 * m) / 255; };
            const std::uint32_t s = At(shown, x, y);
            EXPECT_NEAR(Red(s), mix(Red(f)), 3) << x << "," << y;
            EXPECT_NEAR(Green(s), mix(Green(f)), 3) << x << "," << y;
            EXPECT_NEAR(Blue(s), mix(Blue(f)), 3) << x << "," << y;
        }
    }
}

TEST_F(AboutWindow, drawsTheVersionCentredNearTheTopAndTheLinkInBlueUnderlined) {
    const QImage shown = window->ContentWidget()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(300, 400));
    EXPECT_EQ(At(shown, 5, 5), 0xFFFFFFu) << "white window";

    // The version line: ink only inside its label, centred on the window's middle.
    const auto [versionLeft, versionRight] = InkColumns(shown, QRect(0, 0, 300, 60));
    ASSERT_GE(versionLeft, 20) << "some ink from the version line";
    // The ink's middle must fall within 2 px of x 150, half the 300-pixel width.
    EXPECT_NEAR((versionLeft + versionRight) / 2.0, 150.0, 2.0);
    // QRect(0, 0, 300, 27) spans rows 0 to 26, all above the label.
    EXPECT_EQ(InkColumns(shown, QRect(0, 0, 300, 27)).first, -1) << "nothing above the label's top";

    // The link: every inked pixel is blue, and one row of the label is blue across the whole text
    // (the underline).
    const QRect link(20, 260, 260, 22);
    const auto [linkLeft, linkRight] = InkColumns(shown, link);
    ASSERT_GE(linkLeft, 20) << "some ink from the link";
    EXPECT_NEAR((linkLeft + linkRight) / 2.0, 150.0, 2.0);
    int longestRow = 0;
    for (int y = link.top(); y <= link.bottom(); ++y) {
        int run = 0;
        for (int x = link.left(); x <= link.right(); ++x) {
            const std::uint32_t c = At(shown, x, y);
            if (c == 0xFFFFFFu) continue;
            // Light anti-aliased edges pass too, as long as blue leads both of the other channels.
            EXPECT_GT(Blue(c), std::max(Red(c), Green(c))) << "ink at " << x << "," << y << " is not blue";
            // Only dark pixels, with red and green both below 128, count toward a row's total;
            // pure blue 0x0000FF counts.
            if (Red(c) < 128 && Green(c) < 128) ++run;
        }
        longestRow = std::max(longestRow, run);
    }
    // The fullest row must reach 90% of the ink's width; ink 200 px wide needs 180.
    EXPECT_GE(longestRow, (linkRight - linkLeft + 1) * 9 / 10) << "an underline under the whole address";
}

TEST_F(AboutWindow, theLinkShowsHandsAndOpensThePageOnThePressOnly) {
    const fw::Ref<fw::StaticText> link = window->StaticText2();
    QWidget* widget = link->Widget();
    // The window binds neither; a press that answered true would be followed by both.
    int dragsAndReleases = 0;
    const std::function<void(std::int32_t, std::int32_t)> count = [&](std::int32_t, std::int32_t) {
        ++dragsAndReleases;
    };
    // Both events are bound to the same counter, and the final check expects it still at 0.
    link->BindEvent("MouseDrag", count);
    link->BindEvent("MouseUp", count);
    struct Step {
        const char* what;
        std::function<void()> act;
        fw::MouseCursor cursor;
        Qt::CursorShape shape;
        // This is the number of pages opened so far, counted over all the steps; only a press adds
        // one.
        std::size_t pagesOpened;
    };
    const QPoint inside(60, 10);
    // The steps run in order on one widget. The cursor turns to an open hand on entering and a
    // closed hand from the press until the pointer leaves, and shows an I-beam outside. Only the
    // two presses open the page.
    const std::vector<Step> steps = {
        {"enter", [&] { QTest::mouseMove(widget, inside); }, fw::Cursors::HandOpen, Qt::OpenHandCursor, 0},
        {"press", [&] { QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, inside); }, fw::Cursors::HandClosed,
         Qt::ClosedHandCursor, 1},
        {"move while held", [&] { QTest::mouseMove(widget, QPoint(70, 12)); }, fw::Cursors::HandClosed,
         Qt::ClosedHandCursor, 1},
        {"release", [&] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(70, 12)); },
         fw::Cursors::HandClosed, Qt::ClosedHandCursor, 1},
        {"leave", [&] { QTest::mouseMove(window->ContentWidget(), QPoint(150, 330)); }, fw::Cursors::IBeam,
         Qt::IBeamCursor, 1},
        {"enter again", [&] { QTest::mouseMove(widget, inside); }, fw::Cursors::HandOpen, Qt::OpenHandCursor, 1},
        {"second press", [&] { QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, inside); },
         fw::Cursors::HandClosed, Qt::ClosedHandCursor, 2},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(link->MouseCursor(), step.cursor) << step.what;
        EXPECT_EQ(widget->cursor().shape(), step.shape) << step.what;
        EXPECT_EQ(services->urls.size(), step.pagesOpened) << step.what;
    }
    // Releases the second press so that no button is still held when the test ends.
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(services->urls, std::vector<std::string>(2, kPage));
    EXPECT_EQ(dragsAndReleases, 0);
    // The page opens through the recorded URLs, not by launching a program.
    EXPECT_TRUE(services->launches.empty());
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(link->TextColor(), 0x0000FFu) << "the link keeps its look";
}

TEST_F(AboutWindow, eachClickOnTheIconOpensTheSamePageAsTheLink) {
    // Each click adds one entry, each equal to the link's text, so after two clicks both entries
    // match.
    for (std::size_t clicks = 1; clicks <= 2; ++clicks) {
        Click(window->BevelButton1()->Widget());
        EXPECT_EQ(services->urls, std::vector<std::string>(clicks, window->StaticText2()->Text()));
    }
    EXPECT_EQ(services->urls.back(), kPage);
    EXPECT_TRUE(window->IsOpen());
}

TEST_F(AboutWindow, okClosesTheWindowOnThePressInItsOnLookAndANewWindowStartsAfresh) {
    const fw::Ref<ClassBouton> ok = window->CanvasCadreSelectionOK();
    QTest::mousePress(ok->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(window->IsOpen()) << "closed on the press, before any release";
    // The button shows its on look: the pressed state and a 32 × 32 size instead of 30 × 30.
    EXPECT_TRUE(ok->EtatBouton);
    EXPECT_EQ(ok->Width(), 32);
    EXPECT_EQ(ok->Height(), 32);
    EXPECT_TRUE(OpenAbout().IsNil());
    EXPECT_TRUE(services->urls.empty());
    // Deferred work from the close runs before a new window is asked for.
    FlushDeferred();

    const strobelle::WindowAboutRef again = strobelle::WindowAbout();
    ASSERT_FALSE(again.IsNil());
    EXPECT_FALSE(again == window) << "a new window, not the closed one";
    EXPECT_TRUE(again->Widget()->isVisible());
    const fw::Ref<ClassBouton> newOk = again->CanvasCadreSelectionOK();
    EXPECT_FALSE(newOk->EtatBouton);
    // The new OK button is back at its off geometry: 250, 350, 30 × 30.
    EXPECT_EQ(newOk->Widget()->geometry(), QRect(250, 350, 30, 30));
    EXPECT_EQ(again->StaticText2()->Text(), kPage);
    EXPECT_EQ(again->StaticText2()->TextColor(), 0x0000FFu);
    EXPECT_EQ(again->StaticText3()->Text(), "r 1.0");
}

TEST_F(AboutWindow, spaceOnAFreshWindowOpensNothing) {
    // Waits until the window is active, so that a control could take the focus if any would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    // Tab between the two Spaces gives any focusable control a chance to take the focus before the
    // second Space.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space}) {
        // Typed keys go to the control that has the focus: none takes it.
        QWidget* focus = QApplication::focusWidget();
        // The message is streamed only when the check fails, that is when focus is not null, so
        // the class name is read only from a real widget.
        EXPECT_EQ(focus, nullptr) << focus->metaObject()->className();
        // With no focus widget the key goes to the window itself.
        QTest::keyClick(focus != nullptr ? focus : window->Widget(), key);
    }
    EXPECT_TRUE(services->urls.empty());
    EXPECT_TRUE(window->IsOpen());
}

TEST_F(AboutWindow, okAnswersTheMouseOnly) {
    const fw::Ref<ClassBouton> ok = window->CanvasCadreSelectionOK();
    // Each key goes to the window and then straight to the button.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
        QTest::keyClick(window->Widget(), key);
        QTest::keyClick(ok->Widget(), key);
    }
    EXPECT_TRUE(window->IsOpen());
    // The button never entered its on state either.
    EXPECT_FALSE(ok->EtatBouton);
}

// The application's About command.
class AboutCommand : public AboutWindow {
protected:
    // This replaces the fixture's SetUp, so no window is built here. window stays nil until a test
    // assigns it, and the inherited TearDown still closes both window classes.
    void SetUp() override {
        strobelle::RegisterClasses();
        app = fw::New<class strobelle::App>();
    }

    strobelle::AppRef app;
};

TEST_F(AboutCommand, buildsAndShowsTheWindowAndReturnsFalse) {
    ASSERT_TRUE(OpenAbout().IsNil());
    // The command opens the window and returns false.
    EXPECT_FALSE(app->_AppleAboutApplication_Action());
    window = OpenAbout();
    ASSERT_FALSE(window.IsNil());
    EXPECT_TRUE(window->Widget()->isVisible());
    EXPECT_EQ(window->StaticText3()->Text(), "r 1.0");
}

TEST_F(AboutCommand, givenTwiceShowsTheSameWindowInFrontUnchanged) {
    EXPECT_FALSE(app->_AppleAboutApplication_Action());
    window = OpenAbout();
    ASSERT_FALSE(window.IsNil());
    // These changes would be lost if the command rebuilt or reopened the window.
    window->StaticText3()->SetText("changed");
    window->StaticText2()->SetTextColor(0x00FF00u);

    // Another window comes in front of it.
    const fw::Ref<fw::Window> other = strobelle::WindowMotDePasseAdministrateur();
    other->Show();
    FlushDeferred();
    ASSERT_EQ(QApplication::activeWindow(), other->Widget());

    EXPECT_FALSE(app->_AppleAboutApplication_Action());
    FlushDeferred();
    EXPECT_TRUE(OpenAbout() == window) << "no second About window";
    EXPECT_EQ(QApplication::activeWindow(), window->Widget()) << "brought to the front";
    EXPECT_EQ(window->StaticText3()->Text(), "changed") << "not rebuilt";
    EXPECT_EQ(window->StaticText2()->TextColor(), 0x00FF00u) << "not reopened";
    // There are still five controls, so no second build added any.
    EXPECT_EQ(window->Controls().size(), 5u);
}

TEST_F(AboutCommand, bringsBackAMinimisedWindowInFront) {
    EXPECT_FALSE(app->_AppleAboutApplication_Action());
    window = OpenAbout();
    ASSERT_FALSE(window.IsNil());
    // Minimises the window before the command is given again.
    window->Widget()->showMinimized();
    FlushDeferred();
    ASSERT_TRUE(window->Widget()->isMinimized());

    EXPECT_FALSE(app->_AppleAboutApplication_Action());
    FlushDeferred();
    EXPECT_TRUE(OpenAbout() == window);
    EXPECT_FALSE(window->Widget()->isMinimized());
    EXPECT_TRUE(window->Widget()->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), window->Widget());
}

TEST_F(AboutCommand, afterOkTheNextCommandBuildsANewWindow) {
    EXPECT_FALSE(app->_AppleAboutApplication_Action());
    const strobelle::WindowAboutRef first = OpenAbout();
    ASSERT_FALSE(first.IsNil());
    // The changed text marks the first window, so a fresh one shows r 1.0 again.
    first->StaticText3()->SetText("changed");
    Click(first->CanvasCadreSelectionOK()->Widget());
    FlushDeferred();
    EXPECT_TRUE(OpenAbout().IsNil());

    EXPECT_FALSE(app->_AppleAboutApplication_Action());
    window = OpenAbout();
    ASSERT_FALSE(window.IsNil());
    EXPECT_FALSE(window == first);
    EXPECT_TRUE(window->Widget()->isVisible());
    EXPECT_EQ(window->StaticText3()->Text(), "r 1.0");
    EXPECT_FALSE(window->CanvasCadreSelectionOK()->EtatBouton);
}

}  // namespace
