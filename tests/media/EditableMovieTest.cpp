/*
 * Tests EditableMovie against movie files made by the fixtures: opening, moving to times in any
 * order, stepping, pictures at any size, looking ahead on a worker, and the reported duration.
 * MoviePositions runs over every fixture movie and identifies frames by the index each one shows,
 * read back with FrameIndexOf. SeekLanding builds one short movie per container and codec. Its
 * SetUp records what stepping straight through shows, and every later move in any order must
 * reproduce those positions and pixels exactly. The remaining tests cover two instances on one
 * file, selection, NaN and infinities, fresh pictures, next-frame times, listeners, and durations
 * across containers, including a Matroska file patched to declare a shorter duration.
 */
#include "framework/media/EditableMovie.h"

#include "MovieFixtures.h"

#include "framework/base/Numbers.h"
#include "framework/media/MovieLookAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using fixtures::Movie;
using fixtures::SamePixels;
using fixtures::Shown;

// A time to move to, in frames of the movie (fractions allowed), and the frame it shows.
struct Target {
    // The time in frame lengths; it may be fractional, negative or past the end.
    double frames;
    // The index of the frame shown at that time, always clamped into 0 to n - 1.
    int expected;
    const char* what;
};

// Times at 0, either side of frame boundaries (the first, the middle, a keyframe of the H.264
// movie), in the middle of a frame, on the last frame, past the end and before the start.
std::vector<Target> TargetsFor(const Movie& movie) {
    const int n = movie.frames;
    const int mid = n / 2;
    // Clamped to the last frame so that movies of 50 frames or fewer still get a valid index. With
    // 100 frames, mid and keyframe are both 50.
    const int keyframe = std::min(50, n - 1);
    return {
        {0, 0, "start"},
        {0.75, 0, "just before the second frame"},
        {1, 1, "on the second frame"},
        {1.25, 1, "just after the second frame"},
        {mid - 0.25, mid - 1, "just before the middle frame"},
        {mid + 0.5, mid, "inside the middle frame"},
        {keyframe - 0.25, keyframe - 1, "just before a keyframe"},
        {static_cast<double>(keyframe), keyframe, "on a keyframe"},
        {n - 1.0, n - 1, "on the last frame"},
        {n - 0.5, n - 1, "inside the last frame"},
        {n + 100.0, n - 1, "past the end"},
        {-3, 0, "before the start"},
    };
}

class MoviePositions : public ::testing::TestWithParam<Movie> {
protected:
    // Records any open error as a non-fatal failure and returns the nil Ref. Callers ASSERT on
    // IsNil, because an EXPECT alone would let the test go on to dereference it.
    fw::Ref<fw::EditableMovie> OpenIt() {
        std::string error;
        fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(fixtures::PathOf(GetParam().file), error);
        EXPECT_FALSE(movie.IsNil()) << error;
        return movie;
    }

    // Converts frames to seconds through FrameLength, then checks that the position snaps to the
    // start of the expected frame within 1 ms. For example, 1.25 frames at 25 fps is 0.05 s and
    // must read back as FrameStart(1). The picture must also have the display size and show the
    // expected index.
    void ExpectReaches(fw::EditableMovie& movie, const Target& target) {
        const Movie& m = GetParam();
        movie.SetPosition(target.frames * m.FrameLength());
        EXPECT_NEAR(movie.Position(), m.FrameStart(target.expected), 0.001) << target.what;
        const fw::Ref<fw::Picture> picture = movie.Picture();
        ASSERT_EQ(picture->Width(), m.width);
        ASSERT_EQ(picture->Height(), m.height);
        EXPECT_EQ(fixtures::FrameIndexOf(*picture, m), target.expected) << target.what;
    }
};

TEST_P(MoviePositions, opensWithItsDisplaySizeAndDuration) {
    const fw::Ref<fw::EditableMovie> movie = OpenIt();
    ASSERT_FALSE(movie.IsNil());
    const Movie& m = GetParam();
    EXPECT_EQ(movie->MovieWidth(), m.width);
    EXPECT_EQ(movie->MovieHeight(), m.height);
    // The duration must reach the end of the last frame, allowing one frame length plus 1 ms of
    // slack.
    EXPECT_NEAR(movie->Duration(), m.FrameStart(m.frames), m.FrameLength() + 0.001);
    // A new movie stands on its first frame.
    EXPECT_EQ(movie->Position(), 0.0);
    EXPECT_EQ(fixtures::FrameIndexOf(*movie->Picture(), m), 0);
}

TEST_P(MoviePositions, reachesTheFrameShownAtEachTimeInAnyOrder) {
    const std::vector<Target> targets = TargetsFor(GetParam());
    std::vector<Target> decreasing(targets.rbegin(), targets.rend());
    std::vector<Target> increasing = targets;
    // stable_sort keeps the table order among targets at equal times.
    std::stable_sort(increasing.begin(), increasing.end(),
                     [](const Target& a, const Target& b) { return a.frames < b.frames; });
    std::vector<Target> shuffled = targets;
    // The fixed seed makes the shuffled order the same on every run, so a failure can be repeated.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const auto& [order, list] : {std::pair{"increasing", increasing}, std::pair{"decreasing", decreasing},
                                      std::pair{"shuffled", shuffled}, std::pair{"table", targets}}) {
        SCOPED_TRACE(order);
        // Each order gets a newly opened movie, so no order depends on the decoder state another
        // left behind.
        const fw::Ref<fw::EditableMovie> movie = OpenIt();
        ASSERT_FALSE(movie.IsNil());
        for (const Target& target : list) ExpectReaches(*movie, target);
    }
}

TEST_P(MoviePositions, stepsThroughEveryFrameAndBackAgain) {
    const Movie& m = GetParam();
    const fw::Ref<fw::EditableMovie> movie = OpenIt();
    ASSERT_FALSE(movie.IsNil());
    for (int k = 0; k < m.frames; ++k) ExpectReaches(*movie, {static_cast<double>(k), k, "forward"});
    // Goes backward in steps of 7 from the last frame, aiming at mid-frame times, which forces
    // moves back past keyframes.
    for (int k = m.frames - 1; k >= 0; k -= 7) ExpectReaches(*movie, {k + 0.5, k, "backward"});
}

TEST_P(MoviePositions, aPositionReadBackLandsOnTheSameFrame) {
    const Movie& m = GetParam();
    const fw::Ref<fw::EditableMovie> movie = OpenIt();
    ASSERT_FALSE(movie.IsNil());
    for (int k : {m.frames - 1, m.frames / 3, 1}) {
        movie->SetPosition((k + 0.5) * m.FrameLength());
        // A position read back and set again, after moving away to 0, must give exactly the same
        // double and the same frame, with no rounding drift.
        const double reached = movie->Position();
        movie->SetPosition(0);
        movie->SetPosition(reached);
        EXPECT_EQ(movie->Position(), reached);
        EXPECT_EQ(fixtures::FrameIndexOf(*movie->Picture(), m), k);
    }
}

// Frames taken ahead on a worker are the frames, times and pixels that moving step by step gives.
TEST_P(MoviePositions, lookingAheadGivesTheFramesOfPlainSteps) {
    const Movie& m = GetParam();
    // As an export takes them: evenly over the movie, fewer than its frames, from before its
    // start to past its end.
    std::vector<double> times;
    // At least 2, so the division by count - 1 below never divides by zero.
    const int count = std::max(2, m.frames * 2 / 3);
    // The times span from 1 s before the start to 1 s past the end. For example, a movie whose
    // FrameStart(frames) is 3 s with 75 frames gets 50 times, 5/49 s apart.
    const double step = (m.FrameStart(m.frames) + 2.0) / (count - 1);
    for (int i = 0; i < count; ++i) times.push_back(-1.0 + i * step);
    const fw::Ref<fw::EditableMovie> plain = OpenIt();
    const fw::Ref<fw::EditableMovie> ahead = OpenIt();
    ASSERT_FALSE(plain.IsNil());
    ASSERT_FALSE(ahead.IsNil());
    // A second MovieLookAhead on the same movie must work after the first has finished with it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first lookahead" : "second lookahead on the same movie");
        fw::MovieLookAhead lookAhead(ahead, times, ahead->MovieWidth(), ahead->MovieHeight());
        for (std::size_t k = 0; k < times.size(); ++k) {
            const double t = times[k];
            plain->SetPosition(t);
            const fw::media::FetchedFrame frame = lookAhead.Frame(k);
            // The fetched frame's time equals the plain movie's time. The movie given to the
            // lookahead is then left standing at that same time.
            EXPECT_EQ(frame.position, plain->Position()) << t;
            EXPECT_EQ(ahead->Position(), plain->Position()) << t;
            const fw::Ref<fw::Picture> expected = plain->Picture();
            const fw::Ref<fw::Picture>& picture = frame.picture;
            ASSERT_EQ(picture->Width(), expected->Width());
            ASSERT_EQ(picture->Height(), expected->Height());
            // Compares every pixel of the display-size picture exactly, not just the index it
            // shows.
            EXPECT_TRUE(std::equal(picture->Pixels(), picture->Pixels() + std::size_t(m.width) * m.height,
                                   expected->Pixels()))
                << t;
        }
        // Every requested frame was served from the worker, with none missed.
        EXPECT_EQ(lookAhead.Served(), times.size());
        EXPECT_EQ(lookAhead.Missed(), 0u);
    }
}

// A picture asked for at another size is the same frame, turned upright like the display size;
// at the display size it is Picture() pixel for pixel.
TEST_P(MoviePositions, picturesAtAnySizeShowTheSameFrameUpright) {
    const Movie& m = GetParam();
    const fw::Ref<fw::EditableMovie> movie = OpenIt();
    ASSERT_FALSE(movie.IsNil());
    const int k = m.frames / 2;
    movie->SetPosition((k + 0.5) * m.FrameLength());
    const fw::Ref<fw::Picture> shown = movie->Picture();
    // Asking for the display size explicitly must give the same pixels as Picture().
    const fw::Ref<fw::Picture> same = movie->Picture(m.width, m.height);
    ASSERT_EQ(same->Width(), m.width);
    ASSERT_EQ(same->Height(), m.height);
    EXPECT_TRUE(std::equal(shown->Pixels(), shown->Pixels() + m.width * m.height, same->Pixels()));
    const struct {
        int width, height;
    } sizes[] = {{m.width / 2, m.height / 2}, {m.width * 3 / 2, m.height}, {m.width / 3, m.height / 5}};
    for (const auto& size : sizes) {
        const fw::Ref<fw::Picture> scaled = movie->Picture(size.width, size.height);
        ASSERT_EQ(scaled->Width(), size.width);
        ASSERT_EQ(scaled->Height(), size.height);
        EXPECT_EQ(fixtures::FrameIndexOf(*scaled, m), k) << size.width << " x " << size.height;
    }
    // Pictures at other sizes leave what Picture() shows unchanged.
    EXPECT_EQ(fixtures::FrameIndexOf(*movie->Picture(), m), k) << "the display size again";
    // A zero, negative or very large dimension throws invalid_argument instead of making a
    // picture.
    for (const auto& [width, height] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{40000, 10}}) {
        EXPECT_THROW(movie->Picture(width, height), std::invalid_argument) << width << " x " << height;
    }
}

// Runs once per fixture movie, named after it so failures say which file.
INSTANTIATE_TEST_SUITE_P(Fixtures, MoviePositions, ::testing::ValuesIn(fixtures::Movies()),
                         [](const auto& info) { return info.param.name; });

// Moves in any order give the frames, times and pixels that decoding straight through gives, in
// containers whose seeking lands between keyframes (an MPEG-TS) as well as in those with a full
// index, with a keyframe a second and with a single one (HEVC with open GOPs: CRA pictures
// followed by pictures that refer to the GOP before).
struct Landing {
    const char* name;
    const char* file;
    // Encoder options, copied into Movie::args before MakeMovie builds the file.
    const char* args;
};

// Each codec is built with two keyframe layouts, each in MP4, Matroska and MPEG-TS.
const Landing kLandings[] = {
    {"H264Mp4KeyEverySecond", "h264-1s.mp4", "-c:v libx264 -g 25 -keyint_min 25 -sc_threshold 0 -bf 2"},
    {"H264MkvKeyEverySecond", "h264-1s.mkv", "-c:v libx264 -g 25 -keyint_min 25 -sc_threshold 0 -bf 2"},
    {"H264TsKeyEverySecond", "h264-1s.ts", "-c:v libx264 -g 25 -keyint_min 25 -sc_threshold 0 -bf 2"},
    {"H264Mp4OneKey", "h264-1key.mp4", "-c:v libx264 -g 1000 -sc_threshold 0 -bf 2"},
    {"H264MkvOneKey", "h264-1key.mkv", "-c:v libx264 -g 1000 -sc_threshold 0 -bf 2"},
    {"H264TsOneKey", "h264-1key.ts", "-c:v libx264 -g 1000 -sc_threshold 0 -bf 2"},
    {"HevcMp4KeyEverySecond", "hevc-1s.mp4", "-c:v libx265 -x265-params log-level=none:keyint=25:min-keyint=25:scenecut=0"},
    {"HevcMkvKeyEverySecond", "hevc-1s.mkv", "-c:v libx265 -x265-params log-level=none:keyint=25:min-keyint=25:scenecut=0"},
    {"HevcTsKeyEverySecond", "hevc-1s.ts", "-c:v libx265 -x265-params log-level=none:keyint=25:min-keyint=25:scenecut=0"},
    {"HevcMp4OneKey", "hevc-1key.mp4", "-c:v libx265 -x265-params log-level=none:keyint=1000:scenecut=0"},
    {"HevcMkvOneKey", "hevc-1key.mkv", "-c:v libx265 -x265-params log-level=none:keyint=1000:scenecut=0"},
    {"HevcTsOneKey", "hevc-1key.ts", "-c:v libx265 -x265-params log-level=none:keyint=1000:scenecut=0"},
};

// Prints only the name, so failure messages stay short instead of dumping the encoder arguments.
void PrintTo(const Landing& landing, std::ostream* os) { *os << landing.name; }

class SeekLanding : public ::testing::TestWithParam<Landing> {
protected:
    // 3 s at 25 fps, 64 x 48.
    static Movie Kind() {
        // Starts from the first fixture, so every field not set here follows it.
        Movie m = H264Kind();
        m.frames = 75;
        m.size = "64x48";
        m.width = 64;
        m.height = 48;
        return m;
    }
    static Movie H264Kind() { return fixtures::Movies().front(); }

    fw::Ref<fw::EditableMovie> OpenIt() {
        std::string error;
        fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(mPath, error);
        EXPECT_FALSE(movie.IsNil()) << error;
        return movie;
    }

    void SetUp() override {
        Movie m = Kind();
        m.args = GetParam().args;
        // Makes the file for this parameter at SetUp. Every test of the fixture then opens the
        // same path.
        mPath = fixtures::MakeMovie(m, GetParam().file);
        // Straight through, one frame after the other: each frame shows its own index.
        const fw::Ref<fw::EditableMovie> movie = OpenIt();
        ASSERT_FALSE(movie.IsNil());
        for (int k = 0; k < m.frames; ++k) {
            // Aims at mid-frame times, so rounding cannot land on a neighbouring frame. Any ASSERT
            // failure in SetUp makes gtest skip the test body, so later comparisons rest on
            // verified frames.
            movie->SetPosition(m.FrameStart(k) + m.FrameLength() / 2);
            mFrames.push_back({movie->Position(), movie->Picture()});
            ASSERT_NEAR(mFrames.back().position, m.FrameStart(k), 0.001) << k;
            ASSERT_EQ(fixtures::FrameIndexOf(*mFrames.back().picture, m), k) << k;
        }
    }

    // Moves to a time within frame k (or past the end, for the last frame) and expects what
    // decoding straight through showed there.
    void ExpectFrame(fw::EditableMovie& movie, double seconds, int k) {
        movie.SetPosition(seconds);
        // The position must match exactly, and the picture must match pixel for pixel, which is
        // stricter than the index FrameIndexOf reads.
        EXPECT_EQ(movie.Position(), mFrames[k].position) << seconds << " s";
        const fw::Ref<fw::Picture> picture = movie.Picture();
        EXPECT_TRUE(SamePixels(*picture, *mFrames[k].picture))
            << seconds << " s shows frame " << fixtures::FrameIndexOf(*picture, Kind()) << ", not " << k;
    }

    std::string mPath;
    // Holds the reference frames, indexed by frame number, as stepping straight through produced
    // them in SetUp.
    std::vector<Shown> mFrames;
};

TEST_P(SeekLanding, everyMoveShowsWhatDecodingStraightThroughShows) {
    const Movie m = Kind();
    // Every third frame, from either side of keyframes, and past the end.
    std::vector<std::pair<double, int>> moves;
    for (int k = 0; k < m.frames; k += 3) moves.emplace_back(m.FrameStart(k) + m.FrameLength() / 2, k);
    // Adds times just 1 ms inside the start of frames on either side of keyframe boundaries, and
    // of the last frame.
    for (const int k : {24, 25, 49, 50, m.frames - 1}) moves.emplace_back(m.FrameStart(k) + 0.001, k);
    // Times at and beyond the end all expect the last frame.
    for (const double past : {m.FrameStart(m.frames), m.FrameStart(m.frames) + 1, 1000.0}) {
        moves.emplace_back(past, m.frames - 1);
    }
    std::vector<std::pair<double, int>> increasing = moves;
    // Sorts the pairs by seconds, then by frame index.
    std::sort(increasing.begin(), increasing.end());
    const std::vector<std::pair<double, int>> decreasing(increasing.rbegin(), increasing.rend());
    std::vector<std::pair<double, int>> shuffled = moves;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(15));
    for (const auto& [order, list] : {std::pair{"increasing", increasing}, std::pair{"decreasing", decreasing},
                                      std::pair{"shuffled", shuffled}}) {
        SCOPED_TRACE(order);
        const fw::Ref<fw::EditableMovie> movie = OpenIt();
        ASSERT_FALSE(movie.IsNil());
        for (const auto& [seconds, k] : list) ExpectFrame(*movie, seconds, k);
    }
}

// The last frame is reached past the end from anywhere, and starts within the duration.
TEST_P(SeekLanding, theLastFrameIsReachedPastTheEndWithinTheDuration) {
    const Movie m = Kind();
    const int last = m.frames - 1;
    // The starting points are the start, the middle, the last frame and far past the end, so the
    // last frame is reached forward, in place and backward.
    for (const double from : {0.0, m.FrameStart(last / 2), m.FrameStart(last), 1000.0}) {
        const fw::Ref<fw::EditableMovie> movie = OpenIt();
        ASSERT_FALSE(movie.IsNil());
        movie->SetPosition(from);
        // Duration() itself is past the last frame's start, yet the position reached must stay
        // below it.
        for (const double past : {1000.0, m.FrameStart(m.frames), movie->Duration()}) {
            ExpectFrame(*movie, past, last);
            EXPECT_LT(movie->Position(), movie->Duration()) << "from " << from << " to " << past;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ContainersAndCodecs, SeekLanding, ::testing::ValuesIn(kLandings),
                         [](const auto& info) { return std::string(info.param.name); });

const Movie& H264() { return fixtures::Movies().front(); }

TEST(EditableMovie, twoInstancesOnOneFileMoveIndependently) {
    const std::string path = fixtures::PathOf(H264().file);
    const fw::Ref<fw::EditableMovie> a = fw::EditableMovie::Open(path);
    const fw::Ref<fw::EditableMovie> b = fw::EditableMovie::Open(path);
    ASSERT_FALSE(a.IsNil());
    ASSERT_FALSE(b.IsNil());
    a->SetPosition(H264().FrameStart(10));
    b->SetPosition(H264().FrameStart(100));
    EXPECT_EQ(fixtures::FrameIndexOf(*a->Picture(), H264()), 10);
    a->SetPosition(H264().FrameStart(60));
    // Moving a to frame 60 leaves b's frame and position as they were.
    EXPECT_EQ(fixtures::FrameIndexOf(*b->Picture(), H264()), 100);
    EXPECT_NEAR(b->Position(), H264().FrameStart(100), 1e-6);
    b->SetPosition(H264().FrameStart(5));
    EXPECT_EQ(fixtures::FrameIndexOf(*a->Picture(), H264()), 60);
    EXPECT_EQ(fixtures::FrameIndexOf(*b->Picture(), H264()), 5);
}

TEST(EditableMovie, selectionIsKeptAsGiven) {
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(fixtures::PathOf(H264().file));
    ASSERT_FALSE(movie.IsNil());
    EXPECT_EQ(movie->SelStart(), 0.0);
    EXPECT_EQ(movie->SelLength(), 0.0);
    movie->SetSelStart(1.0);
    movie->SetSelLength(2.5);
    // The values come back exactly as set.
    EXPECT_EQ(movie->SelStart(), 1.0);
    EXPECT_EQ(movie->SelLength(), 2.5);
}

TEST(EditableMovie, notANumberShowsTheFirstFrameAndInfinityTheLast) {
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(fixtures::PathOf(H264().file));
    ASSERT_FALSE(movie.IsNil());
    // Positive infinity shows the last frame. NaN shows the first frame and reads back as position
    // 0, and negative infinity also shows the first frame.
    movie->SetPosition(INFINITY);
    EXPECT_EQ(fixtures::FrameIndexOf(*movie->Picture(), H264()), H264().frames - 1);
    movie->SetPosition(NAN);
    EXPECT_EQ(movie->Position(), 0.0);
    EXPECT_EQ(fixtures::FrameIndexOf(*movie->Picture(), H264()), 0);
    movie->SetPosition(-INFINITY);
    EXPECT_EQ(fixtures::FrameIndexOf(*movie->Picture(), H264()), 0);
}

TEST(EditableMovie, eachPictureIsANewPicture) {
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(fixtures::PathOf(H264().file));
    ASSERT_FALSE(movie.IsNil());
    const fw::Ref<fw::Picture> first = movie->Picture();
    // Painting over the first picture leaves the second untouched, so each call returns its own
    // pixels rather than a shared buffer.
    first->Fill(0x00FF0000u);
    const fw::Ref<fw::Picture> second = movie->Picture();
    EXPECT_FALSE(first == second);
    EXPECT_EQ(fixtures::FrameIndexOf(*second, H264()), 0);
    // The unused top byte of every pixel is clear.
    EXPECT_EQ(second->Pixel(3, 3) & 0xFF000000u, 0u);
}

}  // namespace

namespace {

TEST(EditableMovie, tellsWhenTheNextFrameStartsForAPlayer) {
    const Movie& m = H264();
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(fixtures::PathOf(m.file));
    ASSERT_FALSE(movie.IsNil());
    // Right after opening, the next frame starts at frame 1.
    EXPECT_NEAR(movie->NextFrameStart(), m.FrameStart(1), 1e-6);
    // 0.01 s into frame 49 still reports frame 50 as next.
    movie->SetPosition(m.FrameStart(49) + 0.01);
    EXPECT_NEAR(movie->NextFrameStart(), m.FrameStart(50), 1e-6);
    movie->SetPosition(m.FrameStart(7));
    EXPECT_NEAR(movie->NextFrameStart(), m.FrameStart(8), 1e-6);
    movie->SetPosition(1000);
    // Past the end, the next frame start is the duration.
    EXPECT_NEAR(movie->NextFrameStart(), movie->Duration(), 1e-6);
}

TEST(EditableMovie, listenersHearEveryMoveUntilRemoved) {
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(fixtures::PathOf(H264().file));
    ASSERT_FALSE(movie.IsNil());
    std::vector<double> heard;
    // The listener is called after each SetPosition and reads the position already updated.
    const auto id = movie->AddPositionListener([&] { heard.push_back(movie->Position()); });
    movie->SetPosition(H264().FrameStart(3));
    movie->SetPosition(0.0);
    movie->RemovePositionListener(id);
    // After removal by its id, this move is not heard, so only the two earlier times are recorded.
    movie->SetPosition(1.0);
    EXPECT_EQ(heard, (std::vector<double>{H264().FrameStart(3), 0.0}));
}

std::string ReadFile(const std::string& path) {
    // Reads the whole file as bytes. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 240 frames at 30 fps with 3 B-frames.
Movie EightSeconds() {
    // 240 frames at 30 fps make 8 s.
    Movie m = H264();
    m.frames = 240;
    m.rateNum = 30;
    m.size = "64x48";
    m.args = "-c:v libx264 -g 60 -bf 3 -b_strategy 0";
    return m;
}

// An AVI stores no display times, so FFmpeg's frame times come out shifted by the frames held
// back for reordering; the other containers store them.
TEST(EditableMovie, durationReachesTheEndOfTheLastFrameInEveryContainer) {
    const Movie m = EightSeconds();
    const char* const files[] = {"bframes.mp4", "bframes.mkv", "bframes.avi", "bframes.ts"};
    std::vector<std::future<std::string>> made;
    // Builds the four files in parallel. get() below waits for each one and rethrows any error
    // from its build.
    for (const char* file : files) made.push_back(std::async(std::launch::async, fixtures::MakeMovie, m, file, ""));
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(made[i].get());
        ASSERT_FALSE(movie.IsNil());
        // The duration must be a whole 8 s as fw::ToInt32 converts it, and within 2 ms of 8.0.
        EXPECT_EQ(fw::ToInt32(movie->Duration()), 8);
        EXPECT_NEAR(movie->Duration(), 8.0, 0.002);
        // The last second can be chosen, and every move past the end stays within the duration.
        movie->SetPosition(7.0);
        EXPECT_NEAR(movie->Position(), 7.0, 0.002);
        // 7.99 s also lies inside the last frame, which starts at 239/30 s, about 7.967 s.
        for (const double past : {1000.0, 8.0, 7.99}) {
            movie->SetPosition(past);
            EXPECT_NEAR(movie->Position(), m.FrameStart(239), 0.002) << past;
            EXPECT_LE(movie->Position(), movie->Duration()) << past;
            // The duration covers the whole last frame, not just its start.
            EXPECT_GE(movie->Duration(), movie->Position() + m.FrameLength() - 0.002) << past;
        }
    }
}

TEST(EditableMovie, aFileDeclaringLessThanItHoldsLastsToItsLastFrameOnceReached) {
    const Movie m = EightSeconds();
    std::string bytes = ReadFile(fixtures::MakeMovie(m, "declared-short.mkv"));
    // Matroska's segment duration (element 0x4489, an 8-byte float of milliseconds) set to 4 s.
    const std::size_t at = bytes.find("\x44\x89\x88");
    ASSERT_NE(at, std::string::npos);
    const double declared = 4000.0;
    std::uint64_t bits;
    // Copies the double's bits and writes them most significant byte first, since EBML floats are
    // big-endian.
    std::memcpy(&bits, &declared, 8);
    for (int i = 0; i < 8; ++i) bytes[at + 3 + i] = static_cast<char>(bits >> (56 - 8 * i));
    const std::string path = fixtures::TempFolderPath() + "/declared-short-patched.mkv";
    std::ofstream(path, std::ios::binary) << bytes;

    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path);
    ASSERT_FALSE(movie.IsNil());
    // Before the end has been reached, the duration is the declared 4 s.
    EXPECT_NEAR(movie->Duration(), 4.0, 0.002);
    // Moving past the end reaches the real last frame at about 7.967 s, and from then on the
    // duration grows to cover it, 8 s.
    movie->SetPosition(1000);
    EXPECT_NEAR(movie->Position(), m.FrameStart(239), 0.002);
    EXPECT_NEAR(movie->Duration(), 8.0, 0.002);
    // After the last frame, the next frame start equals the grown duration.
    EXPECT_NEAR(movie->NextFrameStart(), movie->Duration(), 1e-9);
}

}  // namespace
