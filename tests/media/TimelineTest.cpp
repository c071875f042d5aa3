// The timeline of a movie as ffmpeg's command line reads it: clips joined end to end (whose
// timestamps start again, jump ahead or overlap) run on one after another, and files without such
// a step keep their times. Reading in order must give ffmpeg's frames at ffmpeg's times, and every
// move must show what reading in order shows there, within a few keyframe intervals of decoding.
#include "framework/media/EditableMovie.h"

#include "MovieFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using fixtures::Movie;
using fixtures::SamePixels;
using fixtures::Shown;

// One clip of a movie: its frames, and where its timestamps start (ffmpeg's -output_ts_offset,
// in seconds; negative for the encoder's own).
struct ClipSpec {
    int frames;
    double offset = -1;
    int rate = 0;            // frames a second; 0 for the movie's
    const char* extra = "";  // further ffmpeg arguments for this clip alone
};

struct TimelineMovie {
    const char* name;
    const char* extension;
    const char* args;
    int rate;
    int gop;  // frames from one keyframe to the next
    std::vector<ClipSpec> clips;
    // Written through a pipe, where a muxer cannot go back to write its index.
    bool piped = false;
    // Further ffmpeg arguments for every clip.
    const char* extra = "";
    // ffmpeg output arguments of a copy pass over the joined file ("" for none).
    const char* rewrite = "";
    // Frames that ffmpeg's command line passes over (stamped a frame or more before the frame
    // before them): which frames it shows, its own decoding says.
    int passedOver = 0;
    // Where the duration is known only once the file has been read: the display times of the last
    // packets are guessed (MPEG-PS), or the file is read through at open (bound in bytes) in a
    // large one, or a clip between two of the samples taken at open is found only by reading.
    bool endKnownAtOpen = true;
};

void PrintTo(const TimelineMovie& movie, std::ostream* os) { *os << movie.name; }

const char* const kH264 = "-c:v libx264 -g 20 -keyint_min 20 -sc_threshold 0 -bf 2";
// No scene cuts: the index pattern's steps would make them keyframes of their own.
const char* const kIntraRefresh = "-c:v libx264 -x264-params intra-refresh=1 -g 50 -bf 0 -sc_threshold 0";
const char* const kMpeg2 = "-c:v mpeg2video -g 12 -bf 2 -q:v 4";

const TimelineMovie kMovies[] = {
    {"PlainTs", "ts", kH264, 10, 20, {{120}}},
    {"TwoTsClipsJoined", "ts", kH264, 10, 20, {{60}, {80}}},
    {"ShortClipBeforeALongOne", "ts", "-c:v libx264 -g 10 -keyint_min 10 -sc_threshold 0 -bf 2", 5, 10, {{15}, {150}}},
    {"JumpOf270Seconds", "ts", kH264, 10, 20, {{60, 0}, {60, 276}}},
    // The second clip starts half a second before the first one ends.
    {"HalfASecondOverlap", "ts", kH264, 10, 20, {{50, 0}, {50, 4.5}}},
    // Files too large to be read whole at open (padded to 40 Mbit/s, 0.5 MB a frame): their clips
    // are found from samples over 1.1 MB apart, a clip shorter than that among them too.
    {"ShortClipFirstInALargeFile", "ts", kH264, 10, 20, {{2}, {150}}, false, "-muxrate 40000000"},
    {"ShortClipBetweenLongOnesInALargeFile", "ts", kH264, 10, 20, {{100}, {3}, {100}}, false, "-muxrate 40000000", "", 0,
     false},
    {"ThreeVobClips", "vob", kMpeg2, 25, 12, {{50}, {60}, {40}}, false, "", "", 0, false},
    // The second clip ends a few seconds before its timestamps reach 2^33 ticks of 1/90000 s
    // (95443.7 s), where MPEG-TS timestamps wrap.
    {"JoinedToOneNearTheWrap", "ts", kH264, 10, 20, {{40, 0}, {60, 95432}}},
    {"Mp4", "mp4", kH264, 10, 20, {{80}}},
    {"Matroska", "mkv", kH264, 10, 20, {{80}}},
    // Without cues, the demuxer's index holds only the keyframes that reading and seeks met.
    {"MatroskaWithoutIndex", "mkv", kH264, 10, 20, {{600}}, true},
    {"Avi", "avi", "-c:v mpeg4 -g 20 -bf 2 -q:v 3", 10, 20, {{80}}},
    // A short clip whose stamps start again, then one that goes on from the first clip's stamps,
    // in a file sampled at open (padded to 4 Mbit/s, 50 kB a frame): samples on both sides of the
    // short clip seem to follow one another.
    {"ShortClipMissedBySamples", "ts", kH264, 10, 20, {{100, 0}, {1, 3}, {100, 10}}, false, "-muxrate 4000000", "", 0,
     false},
    // A first clip of one or three frames, then a jump.
    {"OneFrameBeforeAJump", "ts", kH264, 10, 20, {{1, 100}, {100, 200}}},
    {"ThreeFramesBeforeAJump", "ts", kH264, 10, 20, {{3, 100}, {100, 200}}},
    // A jump of 12 s in a file padded to a constant rate: the samples see time grow more than its
    // bytes explain by less than the jump.
    {"JumpOf12SecondsInAPaddedFile", "ts", kH264, 10, 20, {{300, 0}, {300, 42}}, false, "-muxrate 3000000"},
    // Joins that change the frame rate or the B-frame depth.
    {"RateFrom25To30To25", "ts", kH264, 25, 20, {{50}, {60, -1, 30}, {50}}},
    {"RateFrom50To25To50", "ts", kH264, 50, 20, {{100}, {50, -1, 25}, {100}}},
    {"RateFrom10To25", "ts", kH264, 25, 20, {{20, -1, 10}, {50}}},
    {"BFramesNoneThenTwo", "ts", kH264, 10, 20, {{60, -1, 0, "-bf 0"}, {60}}},
    // Short clips among long ones whose stamps start where theirs do.
    // The short clip's first frame comes a frame or more before the first clip's last.
    {"TwoFramesBetweenLongOnes", "ts", kH264, 25, 20, {{100}, {2}, {100}}, false, "", "", 1},
    {"ThreeFramesWithTheStampsOfTheClipBefore", "ts", kH264, 25, 20, {{200}, {3}, {200}}},
    // A clip stamped less than a frame before the last frame of the clip before.
    {"ClipStampedJustBeforeTheLastFrame", "ts", kH264, 25, 20, {{50, 0}, {50, 1.94}}},
    // Single files whose pictures, stamps or declared length mislead a reader that trusts them.
    // H.264 with intra refresh (no keyframe after the first, a recovery point every 50 frames
    // whose picture is whole only eight frames later), in MPEG-TS and in MP4.
    {"IntraRefreshTs", "ts", kIntraRefresh, 10, 50, {{150}}},
    {"IntraRefreshMp4", "mp4", kIntraRefresh, 10, 50, {{150}}},
    // Stamps rounded to tenths of a second in a copy pass: display times no longer follow the
    // frames' order, and ffmpeg passes a frame over.
    {"MatroskaStampedInTenths", "mkv", kH264, 25, 20, {{80}}, false, "", "-bsf:v setts=time_base=1/10", 1},
    // The last frame is shown 0.3 s after the one before, which B-frames hold back: the track's
    // length, counted in decoding times, ends before the last frame does.
    {"Mp4WhoseTrackEndsBeforeItsLastFrame", "mp4",
     "-c:v libx264 -g 20 -bf 2 -vf setpts='(N+2*eq(N,17))/(10*TB)' -fps_mode passthrough -enc_time_base 1/10", 10, 20,
     {{18}}},
};

fw::Ref<fw::EditableMovie> OpenMovie(const std::string& path) {
    std::string error;
    fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path, error);
    EXPECT_FALSE(movie.IsNil()) << path << ": " << error;
    return movie;
}

// Every frame, moving each time to where the next one starts, as a player does.
std::vector<Shown> ReadInOrder(fw::EditableMovie& movie) {
    std::vector<Shown> frames{{movie.Position(), movie.Picture()}};
    for (;;) {
        const double next = movie.NextFrameStart();
        if (next <= frames.back().position) break;
        movie.SetPosition(next);
        if (movie.Position() == frames.back().position) break;
        frames.push_back({movie.Position(), movie.Picture()});
    }
    return frames;
}

// The times, in seconds from its first frame, at which ffmpeg's command line shows the file's
// video frames.
std::vector<double> FfmpegTimes(const std::string& path) {
    std::istringstream lines(fixtures::Output("ffmpeg -nostdin -v error -i \"" + path +
                                              "\" -an -enc_time_base -1 -f framemd5 - 2>/dev/null"));
    std::vector<double> times;
    double tick = 0;
    for (std::string line; std::getline(lines, line);) {
        long num = 0;
        long den = 0;
        if (std::sscanf(line.c_str(), "#tb 0: %ld/%ld", &num, &den) == 2) tick = static_cast<double>(num) / den;
        long long stream = -1;
        long long dts = 0;
        long long pts = 0;
        if (line[0] != '#' && std::sscanf(line.c_str(), "%lld, %lld, %lld", &stream, &dts, &pts) == 3 && stream == 0) {
            times.push_back(static_cast<double>(pts) * tick);
        }
    }
    for (std::size_t i = times.size(); i-- > 0;) times[i] -= times.front();
    return times;
}

// The index each video frame that ffmpeg's command line shows holds, read from its own decoding:
// the average grey of each half, in the same frames as FfmpegTimes.
std::vector<int> FfmpegIndexes(const std::string& path) {
    const std::string halves = fixtures::Output("ffmpeg -nostdin -v error -i \"" + path +
                                                "\" -an -vf scale=2:1:flags=area -pix_fmt gray -enc_time_base -1 "
                                                "-fps_mode vfr -f rawvideo - 2>/dev/null");
    // Steps of 18 limited-range levels are steps of 18 * 255 / 219 full-range grey levels.
    const double step = 18.0 * 255.0 / 219.0;
    std::vector<int> indexes;
    for (std::size_t i = 0; i + 1 < halves.size(); i += 2) {
        const auto digit = [step](char level) {
            return static_cast<int>(std::lround(static_cast<unsigned char>(level) / step));
        };
        indexes.push_back(digit(halves[i]) + 12 * digit(halves[i + 1]));
    }
    return indexes;
}

class Timeline : public ::testing::TestWithParam<TimelineMovie> {
protected:
    static Movie Kind(const TimelineMovie& spec, int frames, int rate = 0) {
        Movie m = fixtures::Movies().front();
        m.args = spec.args;
        m.frames = frames;
        m.rateNum = rate > 0 ? rate : spec.rate;
        m.rateDen = 1;
        return m;
    }

    void SetUp() override {
        const TimelineMovie& spec = GetParam();
        const std::string stem = fixtures::TempFolderPath() + "/timeline-" + spec.name;
        std::string parts;
        for (std::size_t i = 0; i < spec.clips.size(); ++i) {
            const ClipSpec& clip = spec.clips[i];
            std::string extra = std::string(spec.extension) == "vob" ? "-f vob " : "";
            extra += spec.extra;
            if (clip.offset >= 0) extra += " -output_ts_offset " + std::to_string(clip.offset);
            extra += std::string(" ") + clip.extra;
            const std::string file =
                "timeline-" + std::string(spec.name) + "-" + std::to_string(i) + "." + spec.extension;
            parts += " \"" + fixtures::MakeMovie(Kind(spec, clip.frames, clip.rate), file, extra) + "\"";
            if (i > 0) mJoins.push_back(mIndexes.size());
            for (int k = 0; k < clip.frames; ++k) mIndexes.push_back(k);
        }
        mPath = stem + "." + spec.extension;
        const std::string joined = *spec.rewrite ? stem + ".joined." + spec.extension : mPath;
        if (spec.piped) {
            fixtures::Run("ffmpeg -nostdin -v error -i" + parts + " -c copy -f matroska - > \"" + joined + "\"");
        } else {
            fixtures::Run("cat" + parts + " > \"" + joined + "\"");
        }
        if (*spec.rewrite) {
            fixtures::Run("ffmpeg -nostdin -v error -y -i \"" + joined + "\" -c copy " + spec.rewrite + " \"" + mPath + "\"");
        }
        if (spec.passedOver > 0) {
            const std::size_t made = mIndexes.size();
            mIndexes = FfmpegIndexes(mPath);
            ASSERT_EQ(mIndexes.size() + spec.passedOver, made) << "frames ffmpeg passes over";
        }
        mMovie = Kind(spec, static_cast<int>(mIndexes.size()), spec.clips.back().rate);
        const fw::Ref<fw::EditableMovie> movie = OpenMovie(mPath);
        ASSERT_FALSE(movie.IsNil());
        mFrames = ReadInOrder(*movie);
        mDuration = movie->Duration();
    }

    std::string mPath;
    Movie mMovie;
    // The index each frame of the file shows, clip after clip.
    std::vector<int> mIndexes;
    // The index in the file of each clip's first frame, from the second clip on.
    std::vector<std::size_t> mJoins;
    std::vector<Shown> mFrames;
    double mDuration = 0;
};

TEST_P(Timeline, readingInOrderGivesFfmpegsFramesAtFfmpegsTimes) {
    const std::vector<double> times = FfmpegTimes(mPath);
    ASSERT_EQ(times.size(), mIndexes.size()) << "ffmpeg's frames";
    ASSERT_EQ(mFrames.size(), times.size());
    for (std::size_t k = 0; k < mFrames.size(); ++k) {
        EXPECT_NEAR(mFrames[k].position, times[k], 0.002) << "frame " << k;
        // The grey levels tell indexes up to 155 apart.
        if (mIndexes[k] < 156) {
            EXPECT_EQ(fixtures::FrameIndexOf(*mFrames[k].picture, mMovie), mIndexes[k]) << "frame " << k;
        }
    }
    // The duration reaches the end of the last frame, and no further.
    EXPECT_NEAR(mDuration, mFrames.back().position + mMovie.FrameLength(), 0.002);
    // As it does at open.
    if (!GetParam().endKnownAtOpen) return;
    const fw::Ref<fw::EditableMovie> opened = OpenMovie(mPath);
    ASSERT_FALSE(opened.IsNil());
    EXPECT_NEAR(opened->Duration(), mFrames.back().position + mMovie.FrameLength(), 0.002) << "at open";
}

// Moves in random order on a fresh movie show what reading in order shows, each decoding at most
// three keyframe intervals and 16 frames, whatever moves came before.
TEST_P(Timeline, everyMoveShowsWhatReadingInOrderShowsAtABoundedCost) {
    ASSERT_GT(mFrames.size(), 1u);
    const std::uint64_t mostFrames = 3 * static_cast<std::uint64_t>(GetParam().gop) + 16;
    for (const unsigned seed : {1u, 2u, 3u}) {
        const fw::Ref<fw::EditableMovie> movie = OpenMovie(mPath);
        ASSERT_FALSE(movie.IsNil());
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> frame(0, mFrames.size() - 1);
        std::uniform_real_distribution<double> within(0.0, 0.999);
        for (int move = 0; move < 16; ++move) {
            const std::size_t k = frame(random);
            const double next = k + 1 < mFrames.size() ? mFrames[k + 1].position : mDuration;
            const double t = mFrames[k].position + within(random) * (next - mFrames[k].position);
            const std::uint64_t before = movie->FramesDecoded();
            movie->SetPosition(t);
            const std::string what = "seed " + std::to_string(seed) + ", move " + std::to_string(move) + " to frame " +
                                     std::to_string(k) + " at " + std::to_string(t) + " s";
            EXPECT_LE(movie->FramesDecoded() - before, mostFrames) << what;
            EXPECT_EQ(movie->Position(), mFrames[k].position) << what;
            EXPECT_TRUE(SamePixels(*movie->Picture(), *mFrames[k].picture)) << what;
        }
        // Past the end, the last frame.
        movie->SetPosition(mDuration + 1000);
        EXPECT_EQ(movie->Position(), mFrames.back().position) << "seed " << seed << ", past the end";
        // Back to the start after all that, the first frame as opening showed it.
        movie->SetPosition((mFrames[0].position + mFrames[1].position) / 2);
        EXPECT_EQ(movie->Position(), mFrames.front().position) << "seed " << seed << ", back to the start";
        EXPECT_TRUE(SamePixels(*movie->Picture(), *mFrames.front().picture)) << "seed " << seed << ", back to the start";
    }
}

// Moves aimed at the last frame of a clip and the first of the next, on fresh movies and one
// after the other both ways, then on to the last frame: each shows what reading in order shows.
TEST_P(Timeline, movesAtEachJoinShowTheFramesOnBothSides) {
    ASSERT_EQ(mFrames.size(), mIndexes.size());
    const auto expectMoveTo = [this](fw::EditableMovie& movie, std::size_t k, const std::string& what) {
        const double next = k + 1 < mFrames.size() ? mFrames[k + 1].position : mDuration;
        movie.SetPosition((mFrames[k].position + next) / 2);
        EXPECT_EQ(movie.Position(), mFrames[k].position) << what << ": frame " << k;
        EXPECT_TRUE(SamePixels(*movie.Picture(), *mFrames[k].picture)) << what << ": frame " << k;
    };
    for (const std::size_t first : mJoins) {
        const std::string join = "join at frame " + std::to_string(first);
        for (const std::size_t k : {first - 1, first}) {
            const fw::Ref<fw::EditableMovie> movie = OpenMovie(mPath);
            ASSERT_FALSE(movie.IsNil());
            expectMoveTo(*movie, k, join + ", fresh");
        }
        const fw::Ref<fw::EditableMovie> movie = OpenMovie(mPath);
        ASSERT_FALSE(movie.IsNil());
        for (const std::size_t k : {first, first - 1, first, mFrames.size() - 1}) expectMoveTo(*movie, k, join);
    }
}

// A move whose every way fails (the file emptied under the movie) leaves the picture where it
// was; once the file is back, moves land again, forward ones too.
TEST(TimelineMoves, landAgainAfterAMoveThatFoundNothingToLandOn) {
    Movie clip = fixtures::Movies().front();
    clip.args = kH264;
    clip.rateNum = 10;
    clip.rateDen = 1;
    std::string parts;
    for (const int frames : {60, 80}) {
        clip.frames = frames;
        parts += " \"" + fixtures::MakeMovie(clip, "lost-" + std::to_string(frames) + ".ts") + "\"";
    }
    const std::string path = fixtures::TempFolderPath() + "/lost.ts";
    fixtures::Run("cat" + parts + " > \"" + path + "\"");
    const fw::Ref<fw::EditableMovie> reference = OpenMovie(path);
    ASSERT_FALSE(reference.IsNil());
    const std::vector<Shown> frames = ReadInOrder(*reference);
    ASSERT_EQ(frames.size(), 140u);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const fw::Ref<fw::EditableMovie> movie = OpenMovie(path);
    ASSERT_FALSE(movie.IsNil());
    movie->SetPosition(frames[10].position);
    std::filesystem::resize_file(path, 0);
    movie->SetPosition(frames[100].position);
    EXPECT_EQ(movie->Position(), frames[10].position) << "with the file emptied";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    for (const std::size_t k : {70u, 90u, 139u}) {
        movie->SetPosition(frames[k].position);
        EXPECT_EQ(movie->Position(), frames[k].position) << "frame " << k;
        EXPECT_TRUE(SamePixels(*movie->Picture(), *frames[k].picture)) << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Movies, Timeline, ::testing::ValuesIn(kMovies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
