// Files that users have which are not what their headers say: a movie cut short (a partial
// download) whose index lists frames the file no longer holds, and clips joined end to end whose
// timestamps start again inside the file. Every move must show what reading the file in order
// shows, and moves to the end of a cut movie must not decode it from its start.
#include "framework/media/EditableMovie.h"

#include "MovieFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using fixtures::SamePixels;
using fixtures::Shown;

fw::Ref<fw::EditableMovie> OpenMovie(const std::string& path) {
    std::string error;
    fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path, error);
    EXPECT_FALSE(movie.IsNil()) << path << ": " << error;
    return movie;
}

// Every frame, moving each time to where the next one starts, as a player does.
std::vector<Shown> ReadInOrder(const std::string& path) {
    const fw::Ref<fw::EditableMovie> movie = OpenMovie(path);
    std::vector<Shown> frames;
    if (movie.IsNil()) return frames;
    frames.push_back({movie->Position(), movie->Picture()});
    // Until the last frame, which has none after it.
    for (;;) {
        const double next = movie->NextFrameStart();
        if (next <= frames.back().position) break;
        movie->SetPosition(next);
        if (movie->Position() == frames.back().position) break;
        frames.push_back({movie->Position(), movie->Picture()});
    }
    return frames;
}

// The first share of a file's bytes, as a download stopped there leaves them.
std::string CutCopy(const std::string& path, double share) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string cut = path.substr(0, path.rfind('.')) + "-cut" + path.substr(path.rfind('.'));
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, static_cast<std::size_t>(bytes.size() * share));
    return cut;
}

void ExpectShows(fw::EditableMovie& movie, const Shown& frame, const std::string& what) {
    EXPECT_EQ(movie.Position(), frame.position) << what;
    EXPECT_TRUE(SamePixels(*movie.Picture(), *frame.picture)) << what;
}

// A clip of one of FFmpeg's test pictures, whose frames all differ.
void MakeClip(const std::string& source, const std::string& args, const std::string& path) {
    fixtures::Run("ffmpeg -nostdin -v error -y -f lavfi -i " + source + " -pix_fmt yuv420p " + args + " \"" + path +
                  "\"");
}

// 14 s at 10 fps with a keyframe every second and B-frames, in MP4 with its index first (as
// movies made for the web are), cut at half its bytes.
class CutMovie : public ::testing::Test {
protected:
    static constexpr int kGop = 10;

    static void SetUpTestSuite() {
        const std::string whole = fixtures::TempFolderPath() + "/faststart.mp4";
        MakeClip("testsrc2=s=64x48:r=10:d=14",
                 "-c:v libx264 -g 10 -keyint_min 10 -sc_threshold 0 -bf 2 -movflags +faststart", whole);
        sPath = CutCopy(whole, 0.5);
        sFrames = ReadInOrder(sPath);
    }
    static void TearDownTestSuite() { sFrames.clear(); }

    static inline std::string sPath;
    static inline std::vector<Shown> sFrames;
};

TEST_F(CutMovie, lastsAsLongAsTheFramesItHolds) {
    // Half the bytes hold about half the frames; the index lists all of them.
    ASSERT_GT(sFrames.size(), 40u);
    ASSERT_LT(sFrames.size(), 100u);
    const fw::Ref<fw::EditableMovie> movie = OpenMovie(sPath);
    ASSERT_FALSE(movie.IsNil());
    EXPECT_NEAR(movie->Duration(), sFrames.back().position + 0.1, 1e-6);
}

// From anywhere, a move to the last frame the file holds or past it lands there, decoding no
// more than a move within a whole file does (one keyframe's frames and a few), never the movie
// from its start.
TEST_F(CutMovie, everyMoveToItsEndLandsOnTheLastFrameItHoldsWithoutDecodingItFromItsStart) {
    ASSERT_FALSE(sFrames.empty());
    const Shown& last = sFrames.back();
    const std::uint64_t mostFrames = 2 * kGop + 4;
    ASSERT_LT(mostFrames, sFrames.size() / 2);
    for (const double from : {0.0, 1.0, last.position - 2.5, last.position, 1000.0}) {
        const fw::Ref<fw::EditableMovie> movie = OpenMovie(sPath);
        ASSERT_FALSE(movie.IsNil());
        movie->SetPosition(from);
        for (const double to : {1000.0, last.position, movie->Duration(), 7.0 * last.position, 1000.0}) {
            const std::string what = "from " + std::to_string(from) + " to " + std::to_string(to);
            movie->SetPosition(from);
            const std::uint64_t before = movie->FramesDecoded();
            movie->SetPosition(to);
            EXPECT_LE(movie->FramesDecoded() - before, mostFrames) << what;
            ExpectShows(*movie, last, what);
            EXPECT_LT(movie->Position(), movie->Duration()) << what;
        }
    }
}

TEST_F(CutMovie, everyFrameItHoldsIsReachedFromAnywhere) {
    ASSERT_FALSE(sFrames.empty());
    const fw::Ref<fw::EditableMovie> movie = OpenMovie(sPath);
    ASSERT_FALSE(movie.IsNil());
    for (std::size_t k = sFrames.size(); k-- > 0;) {
        if (k % 7 != 0 && k + 1 != sFrames.size()) continue;
        movie->SetPosition(1000);
        movie->SetPosition(sFrames[k].position);
        ExpectShows(*movie, sFrames[k], "frame " + std::to_string(k));
    }
}

// Two MPEG-TS clips joined byte for byte, as recorders split long recordings and people join
// them again: the second clip's timestamps start where the first one's did.
struct Joined {
    const char* name;
    const char* args;
};

const Joined kJoined[] = {
    {"H264", "-c:v libx264"},
    {"Mpeg2", "-c:v mpeg2video"},
    {"H264KeyframeEverySecondFrame", "-c:v libx264 -g 2 -bf 1"},
};

void PrintTo(const Joined& joined, std::ostream* os) { *os << joined.name; }

class JoinedClips : public ::testing::TestWithParam<Joined> {
protected:
    void SetUp() override {
        // 1 s each at 10 fps, of two different test pictures.
        const std::string name = fixtures::TempFolderPath() + "/joined-" + GetParam().name;
        MakeClip("testsrc2=s=64x48:r=10:d=1", GetParam().args, name + "-a.ts");
        MakeClip("testsrc=s=64x48:r=10:d=1", GetParam().args, name + "-b.ts");
        mPath = name + ".ts";
        fixtures::Run("cat \"" + name + "-a.ts\" \"" + name + "-b.ts\" > \"" + mPath + "\"");
        mFrames = ReadInOrder(mPath);
    }

    std::string mPath;
    std::vector<Shown> mFrames;
};

TEST_P(JoinedClips, theStartAndTheFramesAfterItAreTheFirstClipsAfterAnyMove) {
    ASSERT_EQ(mFrames.size(), 20u);
    for (const double away : {0.5, 0.95, 1000.0}) {
        const std::string what = "back from " + std::to_string(away);
        const fw::Ref<fw::EditableMovie> movie = OpenMovie(mPath);
        ASSERT_FALSE(movie.IsNil());
        movie->SetPosition(away);
        movie->SetPosition(0);
        ExpectShows(*movie, mFrames[0], what + " to the start");
        movie->SetPosition(1000);
        movie->SetPosition(0.3);
        ExpectShows(*movie, mFrames[3], what + " to 0.3 s");
        // Reading on from there goes on in reading order, into the second clip.
        for (std::size_t k = 4; k < mFrames.size(); ++k) {
            movie->SetPosition(movie->NextFrameStart());
            ExpectShows(*movie, mFrames[k], what + ", reading on to frame " + std::to_string(k));
        }
    }
}

// A move to any frame's position, from after the end and from the start, shows that frame.
TEST_P(JoinedClips, everyPositionReadInOrderIsReachedFromAnywhere) {
    ASSERT_EQ(mFrames.size(), 20u);
    const fw::Ref<fw::EditableMovie> movie = OpenMovie(mPath);
    ASSERT_FALSE(movie.IsNil());
    for (std::size_t k = 0; k < mFrames.size(); ++k) {
        for (const double from : {1000.0, 0.0}) {
            movie->SetPosition(from);
            movie->SetPosition(mFrames[k].position);
            ExpectShows(*movie, mFrames[k], "frame " + std::to_string(k) + " from " + std::to_string(from));
        }
    }
}

// Two clips of 20 s at 10 fps with a keyframe every second, joined. Within the first clip a move
// seeks as in any movie; once read, the second clip is reached again from the keyframes met.
TEST(JoinedLongClips, movesDecodeAboutOneKeyframesFramesOnceTheClipsAreKnown) {
    const std::string name = fixtures::TempFolderPath() + "/joined-long";
    const std::string args = "-c:v libx264 -g 10 -keyint_min 10 -sc_threshold 0 -bf 2";
    MakeClip("testsrc2=s=64x48:r=10:d=20", args, name + "-a.ts");
    MakeClip("testsrc=s=64x48:r=10:d=20", args, name + "-b.ts");
    const std::string path = name + ".ts";
    fixtures::Run("cat \"" + name + "-a.ts\" \"" + name + "-b.ts\" > \"" + path + "\"");
    const std::vector<Shown> frames = ReadInOrder(path);
    ASSERT_EQ(frames.size(), 400u);

    const fw::Ref<fw::EditableMovie> movie = OpenMovie(path);
    ASSERT_FALSE(movie.IsNil());
    // A seek that lands between keyframes after the target is tried again from further back.
    const std::uint64_t mostFrames = 3 * 10 + 4;
    const auto expectMove = [&](std::size_t k, bool fast) {
        const std::uint64_t before = movie->FramesDecoded();
        movie->SetPosition(frames[k].position);
        ExpectShows(*movie, frames[k], "frame " + std::to_string(k));
        if (fast) {
            EXPECT_LE(movie->FramesDecoded() - before, mostFrames) << "frame " << k;
        }
    };
    // Forward and back within the first clip.
    for (const std::size_t k : {150, 60, 175, 5}) expectMove(k, true);
    // Through the join to the end: read in order.
    expectMove(399, false);
    // Back into the second clip and the first one, forward again.
    for (const std::size_t k : {310, 250, 120, 190, 205, 385}) expectMove(k, true);
}

// An MPEG-TS (found by fuzzing) whose packets are 188 bytes long in some places and 192 in
// others: its demuxer reads the first packets otherwise after a seek than after opening.
TEST(PacketSizeChanges, theStartShowsWhatOpeningShowedAfterAnyMove) {
    const std::string path = std::string(STROBELLE_MEDIA_FIXTURES) + "/packet-size-changes.ts";
    const std::vector<Shown> frames = ReadInOrder(path);
    ASSERT_GE(frames.size(), 3u);
    const fw::Ref<fw::EditableMovie> movie = OpenMovie(path);
    ASSERT_FALSE(movie.IsNil());
    for (const double away : {0.3, 1000.0, 0.2}) {
        movie->SetPosition(away);
        movie->SetPosition(0.07);
        ExpectShows(*movie, frames[0], "back from " + std::to_string(away));
        movie->SetPosition(movie->NextFrameStart());
        ExpectShows(*movie, frames[1], "the frame after, back from " + std::to_string(away));
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, JoinedClips, ::testing::ValuesIn(kJoined),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
