/*
 * Drives a MoviePlayer widget with a fixture movie and checks what it shows, by grabbing the
 * widget and reading the frame number painted into each fixture frame. NewPlayer sets every design
 * property the way a window layout would, then shows the widget. Grab runs pending events first,
 * so the latest position has been painted. FrameArea cuts the fitted frame out of a grab, and
 * ShownFrame reads its number. The tests cover following the movie's position, replacing the
 * movie, timed playback of a movie or selection, the controller buttons, AutoPlay and property
 * type checks.
 */
#include "framework/ui/MoviePlayer.h"
#include "framework/ui/PictureImage.h"

#include "MovieFixtures.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using fixtures::Movie;

// The first table movie: 120 frames at 25 frames per second, 160 x 120, so frame k starts at k /
// 25 seconds.
const Movie& H264() { return fixtures::Movies().front(); }

fw::Ref<fw::EditableMovie> OpenH264() {
    fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(fixtures::PathOf(H264().file));
    // Throwing here stops the test before any player call gets a nil movie.
    if (!movie) throw std::runtime_error("fixture does not open");
    return movie;
}

// The main window's player: 400 x 300 with a border and the full controller bar.
fw::Ref<fw::MoviePlayer> NewPlayer() {
    fw::Ref<fw::MoviePlayer> player = fw::New<fw::MoviePlayer>();
    // Index is the lowest 32-bit value, written as -2147483647 - 1 because 2147483648 does not fit
    // an int literal. Each value's C++ type is meant to match the property's declared type, which
    // the last test shows is checked.
    fw::_SetProperties(*player, {{"Name", "MoviePlayer1"},      {"Index", std::int32_t{-2147483647 - 1}},
                                 {"Left", std::int32_t{20}},    {"Top", std::int32_t{9}},
                                 {"Width", std::int32_t{400}},  {"Height", std::int32_t{300}},
                                 {"LockLeft", true},            {"LockTop", true},
                                 {"LockRight", false},          {"LockBottom", false},
                                 {"TabPanelIndex", std::int32_t{0}}, {"TabIndex", std::int32_t{0}},
                                 {"TabStop", true},             {"AutoResize", false},
                                 {"Border", true},              {"Speaker", true},
                                 {"HasStep", true},             {"Visible", true},
                                 {"HelpTag", ""},               {"AutoDeactivate", true},
                                 {"PlayerType", std::int32_t{1}}, {"Controller", std::int32_t{2}},
                                 {"AutoPlay", false},           {"Looping", false},
                                 {"Palindrome", false},         {"InitialParent", ""}});
    player->Widget()->show();
    return player;
}

// What the player shows, as a picture of 0x00RRGGBB pixels.
fw::Ref<fw::Picture> Grab(fw::MoviePlayer& player) {
    // Pending paint events run first, so a position set just before is already painted when the
    // grab is taken.
    QCoreApplication::processEvents();
    const QImage image = player.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    fw::Ref<fw::Picture> picture = fw::NewPicture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        // The alpha byte is masked off so pixels compare against plain 0x00RRGGBB values.
        for (int x = 0; x < image.width(); ++x) picture->SetPixel(x, y, image.pixel(x, y) & 0x00FFFFFFu);
    }
    return picture;
}

// The part of a grab where a 160 x 120 frame shows in the 400 x 300 player: inside the 1-pixel
// border, above the 24-pixel bar (398 x 274), fitted with its aspect kept and centred.
fw::Ref<fw::Picture> FrameArea(const fw::Picture& grab) {
    const int h = 274;
    // 274 is 300 minus two border rows minus the 24-pixel bar. 160 * 274 / 120 = 365.33 rounds to
    // 365, and x0 = 1 + (398 - 365) / 2 = 17, which leaves black bars at x 1 to 16 and 382 to 398.
    const int w = static_cast<int>(std::lround(160.0 * h / 120.0));  // 365
    const int x0 = 1 + (398 - w) / 2;
    fw::Ref<fw::Picture> area = fw::NewPicture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) area->SetPixel(x, y, grab.Pixel(x0 + x, 1 + y));
    }
    return area;
}

// Gives -1 when either half is unreadable, for example when the area holds no frame.
int ShownFrame(fw::MoviePlayer& player) { return fixtures::FrameIndexOf(*FrameArea(*Grab(player)), H264()); }

TEST(MoviePlayer, showsTheFrameOfAPositionTheProgramSetsOnTheMovie) {
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    const fw::Ref<fw::EditableMovie> movie = OpenH264();
    player->SetMovie(movie);
    EXPECT_TRUE(player->Movie() == movie);
    // The movie's current frame shows as soon as the movie is set, without playing.
    EXPECT_EQ(ShownFrame(*player), 0);

    // Only the movie is moved; the player has to follow it from the movie's side.
    movie->SetPosition(H264().FrameStart(30));
    const fw::Ref<fw::Picture> grab = Grab(*player);
    EXPECT_EQ(fixtures::FrameIndexOf(*FrameArea(*grab), H264()), 30);
    // Setting STROBELLE_KEEP_GRABS to a folder saves this grab there as movie-player.png, so it
    // can be checked by eye.
    if (const char* folder = std::getenv("STROBELLE_KEEP_GRABS")) {
        fw::PictureImage(grab).save(QString::fromStdString(std::string(folder) + "/movie-player.png"));
    }
    // The bars beside the fitted frame and the border are black; the controller bar is not.
    EXPECT_EQ(grab->Pixel(8, 150), 0x000000u);
    // x 8 lies in the left bar, since the frame starts at x 17. (0, 0) is on the border, and y 287
    // is in the middle of the bar's rows, 275 to 298.
    EXPECT_EQ(grab->Pixel(0, 0), 0x000000u);
    EXPECT_NE(grab->Pixel(200, 300 - 1 - 12), 0x000000u);

    // Frame 101 lies past the fixture's 50-frame keyframe interval, and 7 lies back before 30, so
    // both a forward and a backward move are checked.
    movie->SetPosition(H264().FrameStart(101));
    EXPECT_EQ(ShownFrame(*player), 101);
    movie->SetPosition(H264().FrameStart(7));
    EXPECT_EQ(ShownFrame(*player), 7);
}

TEST(MoviePlayer, itsPositionIsTheMoviePosition) {
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    EXPECT_EQ(player->Position(), 0.0);
    const fw::Ref<fw::EditableMovie> movie = OpenH264();
    player->SetMovie(movie);
    // At 25 frames per second, 2.0 seconds is the start of frame 50.
    player->SetPosition(2.0);
    EXPECT_EQ(movie->Position(), 2.0);
    EXPECT_EQ(player->Position(), 2.0);
    EXPECT_EQ(ShownFrame(*player), 50);
    // Another movie replaces it on screen; the first keeps its own position.
    const fw::Ref<fw::EditableMovie> other = OpenH264();
    player->SetMovie(other);
    // The player now reports the new movie's position, which opened at 0.
    EXPECT_EQ(player->Position(), 0.0);
    EXPECT_EQ(ShownFrame(*player), 0);
    movie->SetPosition(3.0);
    // Moving the replaced movie must not change the picture.
    EXPECT_EQ(ShownFrame(*player), 0);
}

struct PlayCase {
    const char* what;
    bool playSelection;
    double from;       // where the movie stands when play is pressed
    double selStart, selLength;
    // At 25 fps these are multiples of 0.04. 1.6 is frame 40, and 4.76 = 119 / 25 is the last of
    // the 120 frames.
    double expectStart, expectEnd;  // first and last frame start shown
};

TEST(MoviePlayer, playsAtTheMoviesOwnPaceAndStopsAtTheEnd) {
    // The second case starts on the selection's end and expects play to begin again at its start.
    // The last case has a selection of zero length and plays from 4.0 like the movie case.
    const std::vector<PlayCase> cases = {
        {"the selection, from its start", true, 0.0, 1.0, 0.6, 1.0, 1.6},
        {"the selection, after showing its end", true, 1.6, 1.0, 0.6, 1.0, 1.6},
        {"the movie, from where it stands to its last frame", false, 4.0, 0.0, 0.0, 4.0, 4.76},
        {"an empty selection, as the movie", true, 4.0, 1.0, 0.0, 4.0, 4.76},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fw::Ref<fw::MoviePlayer> player = NewPlayer();
        const fw::Ref<fw::EditableMovie> movie = OpenH264();
        player->SetMovie(movie);
        movie->SetSelStart(c.selStart);
        movie->SetSelLength(c.selLength);
        player->SetPlaySelection(c.playSelection);
        movie->SetPosition(c.from);
        int plays = 0;
        // Counts the player's Play event, which must fire once per Play and not again when
        // playback ends.
        player->BindEvent<void>("Play", std::function<void()>([&] { ++plays; }));
        // Each frame shown, and how long after Play it was shown.
        std::vector<double> shown;
        std::vector<double> shownAfter;
        QElapsedTimer clock;
        movie->AddPositionListener([&] {
            shown.push_back(movie->Position());
            // A call made before clock.start() records 0 instead of reading an invalid timer.
            shownAfter.push_back(clock.isValid() ? clock.elapsed() / 1000.0 : 0.0);
        });

        clock.start();
        player->Play();
        EXPECT_TRUE(player->Playing());
        EXPECT_EQ(plays, 1);
        EXPECT_NEAR(player->Position(), c.expectStart, 1e-6);
        // Waits up to 10 seconds while processing events, which is what lets the player advance
        // frames.
        QTRY_VERIFY_WITH_TIMEOUT(!player->Playing(), 10000);
        const double seconds = clock.elapsed() / 1000.0;

        const double length = c.expectEnd - c.expectStart;
        // A 0.6-second selection must take at least 0.55 s, so playback cannot finish early by
        // more than 50 ms.
        EXPECT_GE(seconds, length - 0.05);
        EXPECT_EQ(plays, 1);
        ASSERT_FALSE(shown.empty());
        // The first frame shown is the start's, or, where a busy machine kept the player from
        // showing it at once, the one due when it was shown: never one ahead of the movie's pace.
        EXPECT_LE(shown.front(), c.expectStart + shownAfter.front() + H264().FrameLength() + 1e-6);
        EXPECT_NEAR(player->Position(), c.expectEnd, 1e-6);
        for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
        // Frame after frame, not a jump to the end.
        EXPECT_GE(shown.size(), static_cast<std::size_t>(length * 25 / 3));
        // The last picture is the end frame: lround(1.6 * 25) = 40, and lround(4.76 * 25) = 119.
        EXPECT_EQ(ShownFrame(*player), static_cast<int>(std::lround(c.expectEnd * 25)));
    }
}

TEST(MoviePlayer, theBarsButtonsPlayPauseAndStep) {
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    const fw::Ref<fw::EditableMovie> movie = OpenH264();
    player->SetMovie(movie);
    int plays = 0;
    player->BindEvent<void>("Play", std::function<void()>([&] { ++plays; }));
    const QList<QToolButton*> buttons = player->Widget()->findChildren<QToolButton*>();
    // The indices below follow this order: 0 toggles play, 1 steps back and 2 steps forward.
    ASSERT_EQ(buttons.size(), 3);  // play, step back, step forward
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(plays, 1);
    // The same button pauses, without a second Play event being checked.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_FALSE(player->Playing());

    movie->SetPosition(H264().FrameStart(10));
    // One step forward from frame 10 shows 11, and two steps back from there show 9.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(ShownFrame(*player), 11);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(ShownFrame(*player), 9);
}

TEST(MoviePlayer, autoPlayStartsANewMovie) {
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    player->SetAutoPlay(true);
    player->SetMovie(OpenH264());
    EXPECT_TRUE(player->Playing());
    // Setting nil stops playback and puts the player's position at 0.
    player->SetMovie(nullptr);
    EXPECT_FALSE(player->Playing());
    EXPECT_EQ(player->Position(), 0.0);
}

TEST(MoviePlayer, designPropertiesKeepTheirDeclaredTypes) {
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    EXPECT_EQ(player->Controller(), 2);
    EXPECT_TRUE(player->Border());
    EXPECT_TRUE(player->HasStep());
    // Each call passes a value of the wrong type for the named property: Controller is declared as
    // an int32 and Speaker as a bool. Each call must throw invalid_argument, and so must the int32
    // given for Volume.
    EXPECT_THROW(player->SetProperty("Controller", true), std::invalid_argument);
    EXPECT_THROW(player->SetProperty("Speaker", std::int32_t{1}), std::invalid_argument);
    EXPECT_THROW(player->SetProperty("Volume", std::int32_t{1}), std::invalid_argument);
}

}  // namespace
