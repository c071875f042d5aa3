#include "framework/base/Clock.h"
#include "framework/ui/MoviePlayer.h"
#include "framework/ui/PictureImage.h"

#include "MovieFixtures.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using fixtures::Movie;

const Movie& H264() { return fixtures::Movies().front(); }

fw::Ref<fw::EditableMovie> OpenH264() {
    fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(fixtures::PathOf(H264().file));
    if (!movie) throw std::runtime_error("fixture does not open");
    return movie;
}

// The main window's player: 400 x 300 with a border and the full controller bar.
fw::Ref<fw::MoviePlayer> NewPlayer() {
    fw::Ref<fw::MoviePlayer> player = fw::New<fw::MoviePlayer>();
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
    QCoreApplication::processEvents();
    const QImage image = player.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    fw::Ref<fw::Picture> picture = fw::NewPicture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) picture->SetPixel(x, y, image.pixel(x, y) & 0x00FFFFFFu);
    }
    return picture;
}

// The part of a grab where a 160 x 120 frame shows in the 400 x 300 player: inside the 1-pixel
// border, above the 24-pixel bar (398 x 274), fitted with its aspect kept and centred.
fw::Ref<fw::Picture> FrameArea(const fw::Picture& grab) {
    const int h = 274;
    const int w = static_cast<int>(std::lround(160.0 * h / 120.0));  // 365
    const int x0 = 1 + (398 - w) / 2;
    fw::Ref<fw::Picture> area = fw::NewPicture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) area->SetPixel(x, y, grab.Pixel(x0 + x, 1 + y));
    }
    return area;
}

int ShownFrame(fw::MoviePlayer& player) { return fixtures::FrameIndexOf(*FrameArea(*Grab(player)), H264()); }

TEST(MoviePlayer, showsTheFrameOfAPositionTheProgramSetsOnTheMovie) {
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    const fw::Ref<fw::EditableMovie> movie = OpenH264();
    player->SetMovie(movie);
    EXPECT_TRUE(player->Movie() == movie);
    EXPECT_EQ(ShownFrame(*player), 0);

    movie->SetPosition(H264().FrameStart(30));
    const fw::Ref<fw::Picture> grab = Grab(*player);
    EXPECT_EQ(fixtures::FrameIndexOf(*FrameArea(*grab), H264()), 30);
    if (const char* folder = std::getenv("STROBELLE_KEEP_GRABS")) {
        fw::PictureImage(grab).save(QString::fromStdString(std::string(folder) + "/movie-player.png"));
    }
    // The bars beside the fitted frame and the border are black; the controller bar is not.
    EXPECT_EQ(grab->Pixel(8, 150), 0x000000u);
    EXPECT_EQ(grab->Pixel(0, 0), 0x000000u);
    EXPECT_NE(grab->Pixel(200, 300 - 1 - 12), 0x000000u);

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
    player->SetPosition(2.0);
    EXPECT_EQ(movie->Position(), 2.0);
    EXPECT_EQ(player->Position(), 2.0);
    EXPECT_EQ(ShownFrame(*player), 50);
    // Another movie replaces it on screen; the first keeps its own position.
    const fw::Ref<fw::EditableMovie> other = OpenH264();
    player->SetMovie(other);
    EXPECT_EQ(player->Position(), 0.0);
    EXPECT_EQ(ShownFrame(*player), 0);
    movie->SetPosition(3.0);
    EXPECT_EQ(ShownFrame(*player), 0);
}

// The frame of the fixture that a position is the start of.
int FrameAt(double position) { return static_cast<int>(std::lround(position / H264().FrameLength())); }

// A player on a clock that the test moves, showing a movie of its own whose every move is noted.
class ClockedPlayer {
public:
    ClockedPlayer() {
        player->SetPlayClock(clock);
        player->SetMovie(movie);
        player->BindEvent<void>("Play", std::function<void()>([this] { ++plays; }));
        movie->AddPositionListener([this] { mMoves.push_back(FrameAt(movie->Position())); });
    }
    ClockedPlayer(const ClockedPlayer&) = delete;
    ClockedPlayer& operator=(const ClockedPlayer&) = delete;

    // Moves the clock on by a number of the movie's frames; gives the frames that the movie was
    // moved to meanwhile.
    std::vector<int> Advance(double frames) {
        mMoves.clear();
        clock->Advance(std::chrono::duration_cast<fw::Clock::Duration>(
            std::chrono::duration<double>(frames * H264().FrameLength())));
        return mMoves;
    }
    int Shown() const { return FrameAt(movie->Position()); }

    const std::shared_ptr<fw::ManualClock> clock = std::make_shared<fw::ManualClock>();
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    const fw::Ref<fw::EditableMovie> movie = OpenH264();
    int plays = 0;

private:
    std::vector<int> mMoves;
};

using Frames = std::vector<int>;

struct PlayCase {
    const char* what;
    bool playSelection;
    int from;  // the frame the movie stands on when play is pressed
    double selStart, selLength;
    int first;     // the frame play starts on
    int endFrame;  // where the time that play ends at falls, in frames from the movie's start
    int last;      // the frame shown when it has stopped
};

// Every frame is shown from its own start for its whole length, each once, until the end of what
// plays: the selection's end shows the frame at its end time; the movie's end shows its last
// frame to the end of that frame's length.
TEST(MoviePlayer, playsFrameByFrameAtTheMoviesOwnPaceAndStopsAtTheEnd) {
    const std::vector<PlayCase> cases = {
        {"the selection, from its start", true, 0, 1.0, 0.6, 25, 40, 40},
        {"the selection, from a frame inside it", true, 31, 1.0, 0.6, 31, 40, 40},
        {"the selection, after showing its end", true, 40, 1.0, 0.6, 25, 40, 40},
        {"the movie, from where it stands to its last frame", false, 100, 0.0, 0.0, 100, 120, 119},
        {"an empty selection, as the movie", true, 100, 1.0, 0.0, 100, 120, 119},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClockedPlayer p;
        p.movie->SetSelStart(c.selStart);
        p.movie->SetSelLength(c.selLength);
        p.player->SetPlaySelection(c.playSelection);
        p.movie->SetPosition(H264().FrameStart(c.from));

        p.player->Play();
        EXPECT_TRUE(p.player->Playing());
        EXPECT_EQ(p.plays, 1);
        EXPECT_EQ(p.Shown(), c.first);
        EXPECT_EQ(p.Advance(0.5), Frames{}) << "the first frame stays for its whole length";
        // From here the clock stands half way through a frame at every step.
        for (int reached = c.first + 1; reached < c.endFrame; ++reached) {
            ASSERT_EQ(p.Advance(1), Frames{reached});
            ASSERT_TRUE(p.player->Playing());
        }
        EXPECT_EQ(p.Advance(1), Frames{c.last}) << "the end of play shows its frame";
        EXPECT_FALSE(p.player->Playing());
        EXPECT_EQ(ShownFrame(*p.player), c.last);
        EXPECT_EQ(p.Advance(10), Frames{}) << "stopped";
        EXPECT_EQ(p.plays, 1);
    }
}

TEST(MoviePlayer, passesOverTheFramesWhoseTimeWentByWhileItWasHeldUp) {
    ClockedPlayer p;
    p.player->Play();
    EXPECT_EQ(p.Advance(0.5), Frames{});
    EXPECT_EQ(p.Advance(3), Frames{3}) << "frames 1 and 2 are passed over";
    EXPECT_EQ(p.Advance(0.25), Frames{});
    EXPECT_EQ(p.Advance(10), Frames{13});
    EXPECT_EQ(ShownFrame(*p.player), 13);
    // Held up past the end: the last frame, and play is over.
    EXPECT_EQ(p.Advance(1000), Frames{119});
    EXPECT_FALSE(p.player->Playing());
    EXPECT_EQ(ShownFrame(*p.player), 119);
}

TEST(MoviePlayer, stoppedItStaysWhereItIsAndPlayedAgainItGoesOnFromThere) {
    ClockedPlayer p;
    p.player->Play();
    EXPECT_EQ(p.Advance(2.5), Frames{2});
    p.player->Stop();
    EXPECT_EQ(p.Advance(5), Frames{});
    EXPECT_EQ(p.Shown(), 2);

    p.player->Play();
    EXPECT_EQ(p.Shown(), 2);
    EXPECT_EQ(p.Advance(0.5), Frames{});
    EXPECT_EQ(p.Advance(1), Frames{3});

    // Another clock given while playing: play goes on from the frame shown, on that clock only.
    const auto other = std::make_shared<fw::ManualClock>();
    other->Advance(std::chrono::hours(1));
    p.player->SetPlayClock(other);
    EXPECT_EQ(p.Advance(5), Frames{});
    other->Advance(std::chrono::milliseconds(60));
    EXPECT_EQ(p.Shown(), 4);
    EXPECT_TRUE(p.player->Playing());
}

TEST(MoviePlayer, loopingItGoesBackToTheStartOfWhatPlaysAndPlaysOn) {
    ClockedPlayer p;
    p.player->SetLooping(true);
    p.movie->SetSelStart(1.0);
    p.movie->SetSelLength(0.6);
    p.player->SetPlaySelection(true);
    p.player->Play();
    EXPECT_EQ(p.Shown(), 25);
    EXPECT_EQ(p.Advance(14.5), Frames{39});
    EXPECT_EQ(p.Advance(1), (Frames{40, 25})) << "the end's frame, then the selection's start";
    EXPECT_TRUE(p.player->Playing());
    EXPECT_EQ(p.Advance(0.5), Frames{});
    EXPECT_EQ(p.Advance(1), Frames{26});
    EXPECT_EQ(p.plays, 1) << "one start of play";
}

// The player's own timer wakes it on the steady clock; the time it takes is the machine's.
TEST(MoviePlayer, onTheSteadyClockItPlaysToTheEndByItself) {
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    const fw::Ref<fw::EditableMovie> movie = OpenH264();
    player->SetMovie(movie);
    movie->SetSelStart(1.0);
    movie->SetSelLength(0.2);
    player->SetPlaySelection(true);
    std::vector<double> shown;
    movie->AddPositionListener([&] { shown.push_back(movie->Position()); });

    player->Play();
    // A bound against a hang only.
    QTRY_VERIFY_WITH_TIMEOUT(!player->Playing(), 120000);
    ASSERT_FALSE(shown.empty());
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_EQ(FrameAt(shown.back()), 30);
    EXPECT_EQ(ShownFrame(*player), 30);
}

TEST(MoviePlayer, theBarsButtonsPlayPauseAndStep) {
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    const fw::Ref<fw::EditableMovie> movie = OpenH264();
    player->SetMovie(movie);
    int plays = 0;
    player->BindEvent<void>("Play", std::function<void()>([&] { ++plays; }));
    const QList<QToolButton*> buttons = player->Widget()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 3);  // play, step back, step forward
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(plays, 1);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_FALSE(player->Playing());

    movie->SetPosition(H264().FrameStart(10));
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
    player->SetMovie(nullptr);
    EXPECT_FALSE(player->Playing());
    EXPECT_EQ(player->Position(), 0.0);
}

TEST(MoviePlayer, designPropertiesKeepTheirDeclaredTypes) {
    const fw::Ref<fw::MoviePlayer> player = NewPlayer();
    EXPECT_EQ(player->Controller(), 2);
    EXPECT_TRUE(player->Border());
    EXPECT_TRUE(player->HasStep());
    EXPECT_THROW(player->SetProperty("Controller", true), std::invalid_argument);
    EXPECT_THROW(player->SetProperty("Speaker", std::int32_t{1}), std::invalid_argument);
    EXPECT_THROW(player->SetProperty("Volume", std::int32_t{1}), std::invalid_argument);
}

}  // namespace
