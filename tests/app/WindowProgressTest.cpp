/*
 * Tests the progress window that is built for an owner window. SetUp creates a 640 x 480 owner by
 * setting its properties before Construct, then makes the progress window for it; TearDown closes
 * the progress window, then the owner, and flushes deferred work. The tests cover the window's
 * design values, its link to the owner, its layout and labels, the bar's opening settings, how the
 * bar maps values to positions, a mouse drag on the bar, and that every call builds a separate
 * window.
 */
#include "app/windows/WindowProgress.h"

#include "AppTestSupport.h"

#include "framework/base/Numbers.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using strobelle::test::FlushDeferred;

class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override {
        owner = fw::New<fw::Window>("Owner.Owner");
        // The size is set on the new window before Construct, so the owner is built at 640 x 480.
        fw::_SetProperties(*owner, {{"Width", std::int32_t{640}}, {"Height", std::int32_t{480}}});
        fw::Window::Construct(owner);
        window = strobelle::NewWindowProgress(*owner);
    }
    void TearDown() override {
        // The null check covers a test that has already reset the reference; closing one that is
        // already closed is left to Close.
        if (window) window->Close();
        window.Reset();
        owner->Close();
        owner.Reset();
        // Lets the deferred close work finish so no window carries over into the next test.
        FlushDeferred();
    }

    fw::system::ScopedScriptedServices services;
    // The window whose work the progress window reports on.
    fw::Ref<fw::Window> owner;
    strobelle::WindowProgressRef window;
};

TEST_F(ProgressWindow, appliesItsOwnListAndShowsItself) {
    strobelle::test::ExpectBuiltAndShown(*window, "What else ?", 613, 92, 0x333333u);
    EXPECT_TRUE(window->MenuBar().IsNil()) << "no menu bar of its own";
    EXPECT_EQ(window->ClassName(), "WindowProgress.WindowProgress");
}

// The window system keeps a window in front of the one it is transient for.
TEST_F(ProgressWindow, staysInFrontOfItsOwner) {
    ASSERT_NE(window->Widget()->windowHandle(), nullptr);
    // The progress window's native window names the owner's native window as its transient parent.
    EXPECT_EQ(window->Widget()->windowHandle()->transientParent(), owner->Widget()->windowHandle());
    EXPECT_TRUE(window->Widget()->isWindow()) << "a window of its own, not a control of its owner's";
}

TEST_F(ProgressWindow, placesItsThreeControlsInOrder) {
    strobelle::test::ExpectControlsInOrder(*window, {
        {"StaticText2", 107, 52, 279, 20},
        {"CanvasSliderProgressBar", 107, 26, 398, 14},
        {"StaticText1", 440, 52, 65, 20},
    });
}

TEST_F(ProgressWindow, labelsAreWhiteAtSizeTenWithTheirDesignTexts) {
    struct Label {
        fw::Ref<fw::StaticText> label;
        const char* text;
        std::int32_t align;
    };
    // Alignments 0 and 2 are the values each label is built with; both labels share the other text
    // settings checked below.
    for (const Label& l : {Label{window->StaticText2(), "1/1", 0}, Label{window->StaticText1(), "00 %", 2}}) {
        SCOPED_TRACE(l.label->Name());
        EXPECT_EQ(l.label->Text(), l.text);
        EXPECT_EQ(l.label->TextAlign(), l.align);
        EXPECT_EQ(l.label->TextColor(), 0xFFFFFFu);
        EXPECT_EQ(l.label->TextSize(), 10.0);
        EXPECT_EQ(l.label->TextFont(), "System");
        EXPECT_FALSE(l.label->Bold());
        EXPECT_FALSE(l.label->Multiline());
    }
}

TEST_F(ProgressWindow, theBarOpensAsAProgressBarFromZeroToAHundred) {
    const fw::Ref<ClassCanvasSliderTroisCurseursH> bar = window->CanvasSliderProgressBar();
    EXPECT_EQ(bar->CouleurCurseurGauche, 0x000000u);
    EXPECT_EQ(bar->CouleurCurseurMilieu, 0xFFFFFFu);
    EXPECT_EQ(bar->CouleurCurseurDroit, 0xFFFFFFu);
    EXPECT_EQ(bar->CouleurFond, 0x333333u) << "the window's own colour";
    // The window's grey lightened by 0.3 in value: the grey of value 0.5.
    EXPECT_EQ(bar->CouleurCadre, 0x808080u);
    EXPECT_EQ(bar->CouleursGraduations, 0x808080u);
    // 20 major divisions with 5 subdivisions each.
    EXPECT_EQ(bar->NbDivisions, 20);
    EXPECT_EQ(bar->NbSubDivisions, 5);
    EXPECT_EQ(bar->Contrainte, 4);
    EXPECT_EQ(bar->Minimum, 0);
    EXPECT_EQ(bar->Maximum, 100);
    EXPECT_EQ(bar->ValeurCurseurM, 0);
    // Position 5 is where value 0 sits: the track begins 5 pixels in from the left edge.
    EXPECT_EQ(bar->xCurseurMilieu, 5) << "value 0 at the left end of the track";
    EXPECT_TRUE(bar->BarreDeProgression);
    // Design values that the set-up leaves alone.
    EXPECT_EQ(bar->LargeurCurseur, 11);
    EXPECT_TRUE(bar->DessinerCadre);
    EXPECT_TRUE(bar->DessinerFond);
    EXPECT_EQ(bar->CouleurDebutDegrade, 0x0000FFu);
    EXPECT_EQ(bar->CouleurFinDegrade, 0xFFFF00u);
    // -100 lies outside the bar's 398-pixel width, which is how the left and right cursors stay
    // unplaced.
    EXPECT_EQ(bar->xCurseurGauche, -100) << "no other cursor is placed";
    EXPECT_EQ(bar->xCurseurDroit, -100);
    ASSERT_FALSE(bar->CurseurMilieu.IsNil()) << "the bar has opened by the time the window is built";
    // The middle cursor's picture exists by now, and a pixel inside it is white, matching
    // CouleurCurseurMilieu.
    EXPECT_EQ(bar->CurseurMilieu->Pixel(5, 13), 0xFFFFFFu) << "a white middle cursor";
}

TEST_F(ProgressWindow, theBarTrackRunsFromFiveToThreeNinetyThree) {
    const fw::Ref<ClassCanvasSliderTroisCurseursH> bar = window->CanvasSliderProgressBar();
    // Raising Maximum shows that the mapping scales with the range: value v goes to 5 + v x 388 /
    // Maximum, truncated.
    bar->Maximum = 300;
    EXPECT_EQ(fw::ToInt32(bar->ConversionValuePosition(0.0)), 5);
    EXPECT_EQ(fw::ToInt32(bar->ConversionValuePosition(1.0)), 6) << "5 + 388 / 300";
    // 5 + 150 x 388 / 300 = 5 + 194 = 199.
    EXPECT_EQ(fw::ToInt32(bar->ConversionValuePosition(150.0)), 199);
    // The full range ends at 5 + 388 = 393, which is 5 pixels short of the bar's 398-pixel width.
    EXPECT_EQ(fw::ToInt32(bar->ConversionValuePosition(300.0)), 393);
}

TEST_F(ProgressWindow, aDragMovesTheMiddleCursorAndNothingElse) {
    const fw::Ref<ClassCanvasSliderTroisCurseursH> bar = window->CanvasSliderProgressBar();
    QWidget* widget = bar->Widget();
    // The press lands at x = 5, which is where the middle cursor sits at value 0, so the drag
    // picks that cursor.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    QTest::mouseMove(widget, QPoint(199, 7));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(199, 7));
    EXPECT_EQ(bar->CurseurActif, "Milieu");
    EXPECT_EQ(bar->xCurseurMilieu, 199);
    // 194 x 100 / 388 is exactly 50.
    EXPECT_EQ(bar->ValeurCurseurM, 50) << "(199 - 5) x 100 / 388";
    EXPECT_EQ(bar->Maximum, 100);
    // Neither label follows the bar during a drag; they keep their design texts.
    EXPECT_EQ(window->StaticText1()->Text(), "00 %") << "the window adds nothing to a drag";
    EXPECT_EQ(window->StaticText2()->Text(), "1/1");
}

TEST_F(ProgressWindow, everyCallMakesAnotherWindow) {
    // Each call to NewWindowProgress builds a new window with its own bar, even for the same
    // owner.
    strobelle::WindowProgressRef second = strobelle::NewWindowProgress(*owner);
    EXPECT_FALSE(second == window);
    EXPECT_FALSE(second->CanvasSliderProgressBar() == window->CanvasSliderProgressBar());
    window->Close();
    EXPECT_TRUE(second->IsOpen()) << "closing one leaves the other";
    EXPECT_EQ(second->StaticText2()->Text(), "1/1");
    second->Close();
}

}  // namespace
