// Opening a movie in the main window, and what the two visible sliders do with it.
#include "Window1TestSupport.h"

#include "framework/base/Clock.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using strobelle::test::Drag;
using strobelle::test::MainWindowTest;
using strobelle::test::MovieOfFrames;
using strobelle::test::NotAMovie;
using Slider = ClassCanvasSliderTroisCurseursH;

// What an open or a drag can change, to compare before and after.
struct State {
    // The label texts and left edges come first. Then the start/end slider's range, cursor values
    // and cursor x positions (prefix s), then the rate slider's (prefix f). Last come the window's
    // stretch and duration, and the three movie identities.
    std::string endText, startText, rateText, countText;
    int endLeft, startLeft;
    int sMinimum, sMaximum, sG, sD, sxG, sxD;
    int fMinimum, fMaximum, fM, fxM;
    int startMovie, endMovie;
    double duree;
    // These are addresses, not contents: two snapshots match only while the same movie instances
    // are in place.
    const fw::EditableMovie* shown;
    const fw::EditableMovie* importe;
    const fw::EditableMovie* original;
    // The defaulted comparison checks every field in declaration order, the three addresses
    // included.
    bool operator==(const State&) const = default;
};

// Google Test calls this overload to print a State when an EXPECT_EQ on two States fails. It
// leaves out the three movie addresses, so two States that differ only there print alike.
void PrintTo(const State& s, std::ostream* os) {
    *os << "{\"" << s.endText << "\" at " << s.endLeft << ", \"" << s.startText << "\" at " << s.startLeft << ", \""
        << s.rateText << "\", \"" << s.countText << "\", S " << s.sMinimum << ".." << s.sMaximum << " G " << s.sG
        << "@" << s.sxG << " D " << s.sD << "@" << s.sxD << ", F " << s.fMinimum << ".." << s.fMaximum << " M "
        << s.fM << "@" << s.fxM << ", stretch " << s.startMovie << ".." << s.endMovie << ", duration " << s.duree
        << "}";
}

// A nil reference gives nullptr and anything else the address of the object it refers to, so
// snapshots compare instances rather than movie contents.
const fw::EditableMovie* Address(const fw::Ref<fw::EditableMovie>& movie) {
    return movie.IsNil() ? nullptr : &*movie;
}

// The brace list follows State's field order one to one. A field added to State needs its value
// here at the same position, or every later value shifts into the wrong field.
State Snapshot(const strobelle::Window1Ref& w) {
    const Slider& s = *w->CanvasSliderStart();
    const Slider& f = *w->CanvasSliderNombreImagesParSeconde();
    return {w->StaticTextEnd()->Text(), w->StaticTextStart()->Text(), w->StaticTextNbImagesParSeconde()->Text(),
            w->StaticTextNbImages()->Text(), w->StaticTextEnd()->Left(), w->StaticTextStart()->Left(),
            s.Minimum, s.Maximum, s.ValeurCurseurG, s.ValeurCurseurD, s.xCurseurGauche, s.xCurseurDroit,
            f.Minimum, f.Maximum, f.ValeurCurseurM, f.xCurseurMilieu,
            w->StartMovie, w->EndMovie, w->DureeFilmEnSecondes,
            Address(w->MoviePlayer1()->Movie()), Address(w->FilmImporte), Address(w->FilmOriginal)};
}

// The colour that a control shows on screen at (x, y).
fw::Color Shown(const fw::Ref<Slider>& control, int x, int y) {
    // Grabs the control's widget as a fresh image on each call and masks off the alpha byte, so
    // the result compares directly with the 0xRRGGBB constants below.
    return control->Widget()->grab().toImage().pixel(x, y) & 0xFFFFFFu;
}

// In these tests the stretch slider draws its left cursor green and its right one red, and the
// rate slider draws its middle cursor yellow.
constexpr fw::Color kGreen = 0x00FF00, kYellow = 0xFFFF00, kRed = 0xFF0000;

TEST_F(MainWindowTest, openingMakesTheStretchTheWholeMovieAndTheRateFive) {
    // Each case is one movie length. At 5 frames per second the duration is frames / 5, and its
    // whole seconds give the slider maximum, EndMovie and the end text.
    struct Case {
        int frames;           // at 5 frames per second
        double duration;
        std::string endText;
        int maximum;          // the start/end slider's, and EndMovie
        int xRight;
        int endLeft;
        std::string count;
    };
    // 453 frames last 90.6 s yet read 90, like 452. The count is the rate times the stretch, 5 ×
    // 90 = 450, not the file's frame count. For 3 frames the maximum is 0, so the right cursor
    // stands at x 5. The end label's left edge is then 41 + 5 − 100 = −54, the same form as 41 +
    // 353 − 100 = 294.
    const std::vector<Case> cases = {
        {452, 90.4, "End 00h 01min 30s ", 90, 353, 294, "450 frames"},
        // The fraction is dropped, also from one half on.
        {453, 90.6, "End 00h 01min 30s ", 90, 353, 294, "450 frames"},
        {60, 12.0, "End 00h 00min 12s ", 12, 353, 294, "60 frames"},
        // Under a second the range is empty: both cursors stand at the track's left end.
        {3, 0.6, "End 00h 00min 00s ", 0, 5, 41 + 5 - 100, "0 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Each iteration opens a new movie over the previous one, so every case after the first
        // also checks that an open replaces the last movie.
        Open(MovieOfFrames(c.frames));
        ASSERT_FALSE(window->FilmImporte.IsNil());
        ASSERT_FALSE(window->FilmOriginal.IsNil());
        // == on the references compares instances: the imported and the original movie are two
        // separate objects for the same file.
        EXPECT_FALSE(window->FilmImporte == window->FilmOriginal) << "two independent instances";
        EXPECT_TRUE(window->MoviePlayer1()->Movie() == window->FilmImporte);
        EXPECT_NEAR(window->DureeFilmEnSecondes, c.duration, 1e-9);
        EXPECT_EQ(window->FilmImporte->Position(), window->MoviePlayer1()->Position());

        const State s = Snapshot(window);
        EXPECT_EQ(s.endText, c.endText);
        EXPECT_EQ(s.endLeft, c.endLeft) << "the end label's right edge on the right cursor";
        EXPECT_EQ(s.startText, "Start 00h 00min 00s ");
        EXPECT_EQ(s.startLeft, 46) << "the start label's left edge on the left cursor";
        EXPECT_EQ(s.sMinimum, 0);
        EXPECT_EQ(s.sMaximum, c.maximum);
        EXPECT_EQ(s.sG, 0);
        // In every case the left cursor's value 0 stands at x 5, the track's left end.
        EXPECT_EQ(s.sxG, 5);
        EXPECT_EQ(s.sD, c.maximum);
        EXPECT_EQ(s.sxD, c.xRight);
        EXPECT_EQ(s.startMovie, 0);
        EXPECT_EQ(s.endMovie, c.maximum);
        EXPECT_EQ(s.fMinimum, 1);
        EXPECT_EQ(s.fMaximum, 30);
        EXPECT_EQ(s.fM, 5);
        // The rate slider runs from 1 to 30, and 5 stands at x 53 whatever the movie.
        EXPECT_EQ(s.fxM, 53);
        EXPECT_EQ(s.rateText, "5 frame(s)/sec");
        EXPECT_EQ(s.countText, c.count);

        // Both sliders show their new cursors at once.
        const fw::Ref<Slider> stretch = window->CanvasSliderStart();
        EXPECT_EQ(Shown(stretch, c.xRight, 2), kRed);
        // With an empty range both cursors stand at x 5, and the red right one is what shows
        // there. So the green check runs only when the cursors are apart.
        if (c.xRight != 5) {
            EXPECT_EQ(Shown(stretch, 5, 2), kGreen);
        }
        const fw::Ref<Slider> rate = window->CanvasSliderNombreImagesParSeconde();
        EXPECT_EQ(Shown(rate, 53, 11), kYellow);
        // x 17 is where the rate cursor stands in a new window, as the drag test shows by pressing
        // it there. Yellow there would mean the old cursor was never erased.
        EXPECT_NE(Shown(rate, 17, 11), kYellow) << "the old middle cursor is gone";
    }
}

TEST_F(MainWindowTest, aSecondOpenResetsTheRateAndTheStretchWhateverTheUserChose) {
    Open(MovieOfFrames(452));
    const fw::Ref<fw::EditableMovie> first = window->FilmImporte;
    // The rate cursor moved from x 53 to 113 reads 10, and the right stretch cursor moved from 353
    // to 179 reads 45. The count is then 10 × 45 = 450, the same text as right after the open.
    Drag(window->CanvasSliderNombreImagesParSeconde()->Widget(), 53, 113);
    Drag(window->CanvasSliderStart()->Widget(), 353, 179);
    ASSERT_EQ(window->StaticTextNbImagesParSeconde()->Text(), "10 frame(s)/sec");
    ASSERT_EQ(window->EndMovie, 45);
    ASSERT_EQ(window->StaticTextNbImages()->Text(), "450 frames");

    Open(MovieOfFrames(60));

    EXPECT_FALSE(window->FilmImporte == first);
    EXPECT_TRUE(window->MoviePlayer1()->Movie() == window->FilmImporte);
    const State s = Snapshot(window);
    // The rate goes back to 5 and the stretch to the whole 12 s of the new movie, although the
    // user had chosen 10 and 45.
    EXPECT_EQ(s.fM, 5);
    EXPECT_EQ(s.fxM, 53);
    EXPECT_EQ(s.rateText, "5 frame(s)/sec");
    EXPECT_EQ(s.sMaximum, 12);
    EXPECT_EQ(s.sD, 12);
    EXPECT_EQ(s.sxD, 353);
    EXPECT_EQ(s.endMovie, 12);
    EXPECT_EQ(s.endText, "End 00h 00min 12s ");
    EXPECT_EQ(s.endLeft, 294);
    EXPECT_EQ(s.countText, "60 frames");
}

TEST_F(MainWindowTest, cancelOrAMissingFileChangesNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> answer;
    };
    const std::vector<Case> cases = {
        {"cancel", std::nullopt},
        {"missing file", fixtures::TempFolderPath() + "/no-such-movie.avi"},
    };
    // The first pass runs with no movie ever opened and the second after one. Each pass tries both
    // answers, each against a snapshot taken just before it.
    for (const bool withMovie : {false, true}) {
        if (withMovie) Open(MovieOfFrames(452));
        for (const Case& c : cases) {
            const State before = Snapshot(window);
            // nullopt answers the dialog as a cancel, while the path names a file that does not
            // exist.
            services->openFileAnswers.push_back(c.answer);
            window->OuvrirUnFilm();
            // Snapshot includes the three movie addresses, so this also catches any movie that was
            // replaced or cleared.
            EXPECT_EQ(Snapshot(window), before) << c.what << (withMovie ? " after a movie" : " before any movie");
            EXPECT_TRUE(services->openFileAnswers.empty()) << "the dialog was shown";
        }
    }
}

TEST_F(MainWindowTest, aFileThatIsNoMovieLeavesTheWindowWithoutOneWhileThePlayerKeepsTheOld) {
    Open(MovieOfFrames(452));
    const fw::Ref<fw::EditableMovie> old = window->FilmImporte;
    State before = Snapshot(window);

    Open(NotAMovie());

    EXPECT_TRUE(window->FilmImporte.IsNil());
    EXPECT_TRUE(window->FilmOriginal.IsNil());
    EXPECT_TRUE(window->MoviePlayer1()->Movie() == old) << "the player still shows the previous movie";
    // Only the two movie references are expected to change, both to nil. Clearing them in the
    // before-state lets every other field be compared as it was.
    before.importe = nullptr;
    before.original = nullptr;
    EXPECT_EQ(Snapshot(window), before) << "labels, sliders and stretch keep their values";

    // Without a movie, releasing the start/end slider previews nothing.
    Drag(window->CanvasSliderStart()->Widget(), 5, 44);
    // The start/end slider keeps the 0 to 90 range of the earlier movie, so x 44 still reads 10.
    EXPECT_EQ(window->StartMovie, 10) << "the drag itself still works";
    // The old movie, which the player still shows, is neither moved nor given a selection.
    EXPECT_EQ(old->Position(), 0.0);
    EXPECT_EQ(old->SelLength(), 0.0);
    EXPECT_FALSE(window->MoviePlayer1()->PlaySelection());
}

TEST_F(MainWindowTest, dragsBeforeAnyMovieWorkOnTheInitialRanges) {
    const fw::Ref<Slider> rate = window->CanvasSliderNombreImagesParSeconde();
    // x 17 is the rate cursor's place in a new window; moving it to 113 reads 10, as after an
    // open.
    Drag(rate->Widget(), 17, 113);
    EXPECT_EQ(rate->ValeurCurseurM, 10);
    EXPECT_EQ(window->StaticTextNbImagesParSeconde()->Text(), "10 frame(s)/sec");
    EXPECT_EQ(window->StaticTextNbImages()->Text(), "0 frames") << "the stretch is 0 to 0";

    // Both cursors stand at x 5: a press is as near to each, and the right one is picked.
    Drag(window->CanvasSliderStart()->Widget(), 170, 179);
    EXPECT_EQ(window->CanvasSliderStart()->CurseurActif, "Droit");
    EXPECT_EQ(window->StartMovie, 0);
    // On the initial range x 179 reads 100, so the count becomes 10 × 100 = 1000.
    EXPECT_EQ(window->EndMovie, 100);
    EXPECT_EQ(window->StaticTextStart()->Text(), "Start 00h 00min 00s ");
    EXPECT_EQ(window->StaticTextStart()->Left(), 41 + 5);
    EXPECT_EQ(window->StaticTextEnd()->Text(), "End 00h 01min 40s ");
    EXPECT_EQ(window->StaticTextEnd()->Left(), 41 + 179 - 100);
    EXPECT_EQ(window->StaticTextNbImages()->Text(), "1000 frames");

    Drag(rate->Widget(), 113, 17);
    EXPECT_EQ(window->StaticTextNbImagesParSeconde()->Text(), "2 frame(s)/sec");
    // The count follows the rate at once: 2 × 100 = 200.
    EXPECT_EQ(window->StaticTextNbImages()->Text(), "200 frames") << "the rate times the dragged stretch";

    EXPECT_TRUE(window->FilmImporte.IsNil());
    EXPECT_FALSE(window->MoviePlayer1()->PlaySelection()) << "a release without a movie previews nothing";
}

TEST_F(MainWindowTest, releasingTheStretchSliderShowsThePickedEndAndSelectsTheStretch) {
    Open(MovieOfFrames(452));
    const fw::Ref<fw::EditableMovie> movie = window->FilmImporte;
    const fw::Ref<fw::EditableMovie> original = window->FilmOriginal;
    // Each step drags one cursor and gives what the window, the labels and both movies must show
    // after the release. The steps run in order on one window, each starting where the last one
    // left off.
    struct Step {
        int pressX, toX;
        const char* picked;
        int start, end;
        double shown;  // the position the player's movie is moved to
        int startLeft, endLeft;
        std::string count;
    };
    // On 0 to 90 over the 358-pixel slider: x 44 reads 10, x 237 reads 60, x 353 reads 90.
    const std::vector<Step> steps = {
        {5, 44, "Gauche", 10, 90, 10.0, 41 + 44, 41 + 353 - 100, "400 frames"},
        {353, 237, "Droit", 10, 60, 60.0, 41 + 44, 41 + 237 - 100, "250 frames"},
        // A stretch of no length: the left cursor stops at the right one.
        {44, 300, "Gauche", 60, 60, 60.0, 41 + 237, 41 + 237 - 100, "0 frames"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.toX);
        // pressX picks the cursor. x 5 is the left cursor at 0 and x 353 the right one at 90;
        // after the first step, x 44 is the left cursor at 10.
        Drag(window->CanvasSliderStart()->Widget(), s.pressX, s.toX);
        EXPECT_EQ(window->CanvasSliderStart()->CurseurActif, s.picked);
        EXPECT_EQ(window->StartMovie, s.start);
        EXPECT_EQ(window->EndMovie, s.end);
        EXPECT_EQ(window->StaticTextStart()->Left(), s.startLeft);
        EXPECT_EQ(window->StaticTextEnd()->Left(), s.endLeft);
        EXPECT_EQ(window->StaticTextStart()->Text(), "Start " + window->CalculHMinSec(s.start));
        EXPECT_EQ(window->StaticTextEnd()->Text(), "End " + window->CalculHMinSec(s.end));
        EXPECT_EQ(window->StaticTextNbImages()->Text(), s.count);
        // The preview moves the movie to the value just dragged: the start for a left-cursor step
        // and the end for a right one. In the third step both are 60.
        EXPECT_DOUBLE_EQ(movie->Position(), s.shown);
        EXPECT_DOUBLE_EQ(window->MoviePlayer1()->Position(), s.shown);
        // The selection starts at StartMovie and lasts EndMovie − StartMovie; in the second step
        // that is 10 and 50.
        EXPECT_EQ(movie->SelStart(), s.start);
        EXPECT_EQ(movie->SelLength(), s.end - s.start);
        EXPECT_TRUE(window->MoviePlayer1()->PlaySelection());
        EXPECT_EQ(original->Position(), 0.0) << "only the export moves the second instance";
    }
}

TEST_F(MainWindowTest, aMovieOpenedAfterAPreviewOfTheStretchPlays) {
    Open(MovieOfFrames(60));
    Drag(window->CanvasSliderStart()->Widget(), 353, 353);  // the release previews: PlaySelection on
    ASSERT_TRUE(window->MoviePlayer1()->PlaySelection());
    Open(MovieOfFrames(452));
    const fw::Ref<fw::MoviePlayer> player = window->MoviePlayer1();
    EXPECT_EQ(window->FilmImporte->SelLength(), 0.0) << "the new movie has no selection yet";

    // A manual clock lets the test move time by hand, so the playing position can be checked
    // exactly.
    const auto clock = std::make_shared<fw::ManualClock>();
    player->SetPlayClock(clock);
    player->Play();
    EXPECT_TRUE(player->Playing());
    clock->Advance(std::chrono::milliseconds(1100));
    // At 5 frames a second a new frame starts every 0.2 s, and 1.1 s falls inside the frame that
    // starts at 1.0.
    EXPECT_DOUBLE_EQ(player->Position(), 1.0) << "the frame of 1.1 s, at five frames a second";
    // Playback is still running after 1.1 s, although PlaySelection was on before this movie was
    // opened.
    EXPECT_TRUE(player->Playing());
    EXPECT_TRUE(player->Movie() == window->FilmImporte);
    // Playback is stopped before the fixture closes the window.
    player->Stop();
}

}  // namespace
