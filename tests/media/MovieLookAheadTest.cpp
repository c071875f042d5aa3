#include "framework/media/MovieLookAhead.h"

#include "MovieFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using fixtures::Movie;

struct LookAheadOnMovie : ::testing::Test {
    void SetUp() override { ASSERT_FALSE(movie.IsNil()); }

    // Frames 0, 5, 10, ... of the movie, at its own size.
    fw::MovieLookAhead EveryFifthFrame() {
        std::vector<double> times;
        for (int k = 0; k < m.frames; k += 5) times.push_back(m.FrameStart(k));
        return fw::MovieLookAhead(movie, times, movie->MovieWidth(), movie->MovieHeight());
    }
    void ExpectFrame(const fw::media::FetchedFrame& frame, int k) {
        EXPECT_NEAR(frame.position, m.FrameStart(k), 1e-6);
        EXPECT_NEAR(movie->Position(), m.FrameStart(k), 1e-6) << "the movie shows the frame handed out";
        ASSERT_FALSE(frame.picture.IsNil());
        EXPECT_EQ(fixtures::FrameIndexOf(*frame.picture, m), k);
    }
    // What the movie shows once the lookahead is gone.
    void ExpectShows(int k) {
        EXPECT_NEAR(movie->Position(), m.FrameStart(k), 1e-6);
        EXPECT_EQ(fixtures::FrameIndexOf(*movie->Picture(), m), k);
    }

    const Movie& m = fixtures::Movies().front();
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(fixtures::PathOf(m.file));
};

// While the workers have the decoder, the movie refuses what would use it, answers the rest,
// and tells its listeners of every frame handed out; afterwards it goes on from the last one.
TEST_F(LookAheadOnMovie, servesInOrderWhileTheMovieRefusesItsDecoderAndGoesOnFromTheFrameShown) {
    movie->SetPosition(m.FrameStart(7));
    int heard = 0;
    movie->AddPositionListener([&heard] { ++heard; });
    {
        fw::MovieLookAhead frames = EveryFifthFrame();
        EXPECT_TRUE(movie->IsLent());
        EXPECT_NEAR(movie->Position(), m.FrameStart(7), 1e-6) << "before the first frame: the one it stood on";
        EXPECT_THROW(movie->SetPosition(0), std::logic_error);
        EXPECT_THROW(movie->Picture(), std::logic_error);
        EXPECT_THROW(movie->NextFrameStart(), std::logic_error);
        EXPECT_THROW(movie->FramesDecoded(), std::logic_error);
        for (int n = 0; n < 3; ++n) {
            ExpectFrame(frames.Frame(static_cast<std::size_t>(n)), n * 5);
            EXPECT_GT(movie->Duration(), m.FrameStart(m.frames - 1)) << "answered while the workers run";
        }
        EXPECT_EQ(frames.Served(), 3u);
        EXPECT_EQ(frames.Missed(), 0u);
        EXPECT_EQ(heard, 3);
        // The workers go on decoding past the last frame handed out.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(movie->IsLent());
    ExpectShows(10);
    ExpectShows(10);
    EXPECT_NEAR(movie->NextFrameStart(), m.FrameStart(11), 1e-6);
}

// A frame asked for out of order still comes right, from the movie itself, and is counted as
// missed, as is every frame after it: the workers have stopped.
TEST_F(LookAheadOnMovie, framesOutOfOrderComeFromTheMovieAndCountAsMissed) {
    fw::MovieLookAhead frames = EveryFifthFrame();
    ExpectFrame(frames.Frame(0), 0);
    ExpectFrame(frames.Frame(1), 5);
    ExpectFrame(frames.Frame(3), 15);
    EXPECT_FALSE(movie->IsLent());
    ExpectFrame(frames.Frame(4), 20);
    ExpectFrame(frames.Frame(2), 10);
    EXPECT_EQ(frames.Served(), 2u);
    EXPECT_EQ(frames.Missed(), 3u);
    EXPECT_THROW(frames.Frame(1000), std::out_of_range);
}

}  // namespace
