// The map of a file's clips and the plan of each move, as plain data: where clips begin in a
// stream of packets, where they lie on the timeline, and which ways of reaching a target a move
// tries, in which order.
#include "framework/media/ClipMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using fw::media::Clip;
using fw::media::ClipMap;
using fw::media::Keyframe;
using fw::media::MoveLimits;
using fw::media::MoveWay;
using fw::media::PlanMove;
using fw::media::Reading;
using fw::media::RestartDetector;
using fw::media::RestartRule;
using fw::media::StreamTicks;

// Ticks of 1/90000 s, as MPEG-TS counts.
constexpr StreamTicks kSecond = 90000;
constexpr StreamTicks kFrame = kSecond / 25;
// A decoder holds two packets back before its first frame comes out.
const RestartRule kRule{kSecond / 10, 10 * kSecond, 2};

struct Packet {
    std::int64_t position;
    StreamTicks dts;
    StreamTicks length = kFrame;
};

struct DetectionCase {
    const char* name;
    std::vector<Packet> packets;
    // The clips found: where they begin, their first stamp and step.
    std::vector<Clip> expected;
    // The first packet is the file's first.
    bool fromFileStart = false;
};

void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.name; }

class Restarts : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(Restarts, areFoundWhereTheTimestampsStopFollowingOneAnother) {
    RestartDetector detector(kRule, GetParam().fromFileStart);
    std::vector<Clip> found;
    for (const Packet& packet : GetParam().packets) {
        if (const std::optional<Clip> clip = detector.Feed(packet.position, packet.dts, packet.dts, packet.length)) {
            found.push_back(*clip);
        }
    }
    ASSERT_EQ(found.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].begin, GetParam().expected[i].begin) << i;
        EXPECT_EQ(found[i].first, GetParam().expected[i].first) << i;
        EXPECT_EQ(found[i].step, GetParam().expected[i].step) << i;
    }
}

const DetectionCase kDetections[] = {
    {"GrowingTimes", {{0, 1000}, {100, 1000 + kFrame}, {200, 1000 + 2 * kFrame}}, {}},
    // Reordering and jitter: a step back of a tenth of a second or less from where the packet
    // before ends is no restart; a tick more is.
    {"SmallStepBack", {{0, 100 * kFrame}, {100, 101 * kFrame - kSecond / 10}}, {}},
    {"StepBackPastATenthFromWhereThePacketBeforeEnds",
     {{0, 100 * kFrame}, {100, 101 * kFrame - kSecond / 10 - 1}},
     {{100, 101 * kFrame - kSecond / 10 - 1, kSecond / 10 + 1}}},
    // Before the decoder's first frame comes out, the step back counts from the packet before's
    // decoding time: two frames, then a clip stamped a frame before them, is no restart there.
    {"ShortFirstClipBeforeAFrameComesOut", {{0, 35 * kFrame}, {100, 36 * kFrame}, {200, 34 * kFrame}}, {}, true},
    {"TheSameAfterASeek",
     {{0, 35 * kFrame}, {100, 36 * kFrame}, {200, 34 * kFrame}},
     {{200, 34 * kFrame, 3 * kFrame}}},
    {"StartingAgain", {{0, 100 * kFrame}, {100, 101 * kFrame}, {200, 5 * kFrame}}, {{200, 5 * kFrame, 97 * kFrame}}},
    {"OverlapOfHalfASecond",
     {{0, 100 * kFrame}, {100, 101 * kFrame}, {200, 102 * kFrame - kSecond / 2}},
     {{200, 102 * kFrame - kSecond / 2, kSecond / 2}}},
    {"JumpAheadOfTenSecondsOrLess", {{0, 0}, {100, kFrame + 10 * kSecond}}, {}},
    {"JumpAheadOfMoreThanTenSeconds",
     {{0, 0}, {100, kFrame}, {200, 2 * kFrame + 270 * kSecond}},
     {{200, 2 * kFrame + 270 * kSecond, -270 * kSecond}}},
    // A clip that begins with packets of no byte position (MPEG-PS) is placed at the next
    // packet that has one, moved by the step where its times began.
    {"BeginningWithoutAPosition",
     {{0, 50 * kFrame}, {-1, 51 * kFrame}, {-1, 3 * kFrame}, {-1, 4 * kFrame}, {700, 5 * kFrame}},
     {{700, 3 * kFrame, 49 * kFrame}}},
    // Two restarts before a packet with a byte position: the clip placed there moves by both.
    {"TwoRestartsWithoutAPosition",
     {{0, 50 * kFrame}, {-1, 3 * kFrame}, {-1, 900 * kFrame}, {700, 901 * kFrame}},
     {{700, 900 * kFrame, 48 * kFrame - 896 * kFrame}}},
    {"TwoRestartsInARow",
     {{0, 50 * kFrame}, {100, 3 * kFrame}, {200, 900 * kFrame}},
     {{100, 3 * kFrame, 48 * kFrame}, {200, 900 * kFrame, -896 * kFrame}}},
};

INSTANTIATE_TEST_SUITE_P(Packets, Restarts, ::testing::ValuesIn(kDetections),
                         [](const auto& info) { return std::string(info.param.name); });

// Clip 0: 60 s from 1.4 s. Clip 1 starts again at 1.4 s and lasts 30 s. Clip 2 jumps 270 s ahead
// of where clip 1 ends. Clip 3 starts half a second before clip 2 ends (clip 2 lasts 20 s).
constexpr StreamTicks kStart = 126000;
struct Joined {
    ClipMap map;
    Joined() {
        map.Add(3'000'000, kStart, 60 * kSecond);
        map.Add(4'000'000, kStart + 300 * kSecond, -270 * kSecond);
        map.Add(5'000'000, kStart + 300 * kSecond + 20 * kSecond - kSecond / 2, kSecond / 2);
    }
};

// What a reading of every packet before a byte found replaces what sampling found there, and the
// clips after it stay, moved by the steps before them.
TEST(ClipMap, takesTheClipsOfAnExactReadingBeforeAByte) {
    ClipMap sampled = Joined().map;
    ClipMap exact;
    exact.Add(2'000'000, kStart, 10 * kSecond);  // a short clip the samples missed
    exact.Add(3'000'000, kStart, 4 * kSecond);
    const std::uint64_t revision = sampled.Revision();
    ASSERT_TRUE(sampled.Adopt(exact, 3'500'000));
    EXPECT_NE(sampled.Revision(), revision);
    ASSERT_EQ(sampled.Count(), 5u);
    const std::int64_t begins[] = {0, 2'000'000, 3'000'000, 4'000'000, 5'000'000};
    const StreamTicks offsets[] = {0, 10 * kSecond, 14 * kSecond, 14 * kSecond - 270 * kSecond,
                                   14 * kSecond - 270 * kSecond + kSecond / 2};
    for (std::size_t i = 0; i < sampled.Count(); ++i) {
        EXPECT_EQ(sampled[i].begin, begins[i]) << i;
        EXPECT_EQ(sampled[i].offset, offsets[i]) << i;
    }
    // The same reading again changes nothing.
    EXPECT_FALSE(sampled.Adopt(exact, 3'500'000));
}

// Frames of a clip shown before the latest frame of the clip before come after it when reading
// on: a target there belongs to the clip before.
TEST(ClipMap, givesATargetBeforeTheLatestFrameOfTheClipBeforeToThatClip) {
    ClipMap map;
    // A 10 s clip from kStart whose last frame is shown a frame after its last decoding time
    // ends, then one that starts again and follows that decoding time.
    map.Add(1'000'000, kStart, 10 * kSecond, kStart + 10 * kSecond + kFrame);
    ASSERT_EQ(map.ShownBefore(1), kStart + 10 * kSecond + kFrame);
    EXPECT_EQ(map.ShownBefore(0), fw::media::kNoTime);
    const StreamTicks times[] = {kStart + 10 * kSecond, kStart + 10 * kSecond + kFrame,
                                 kStart + 10 * kSecond + kFrame + 1, kStart + 11 * kSecond};
    const std::size_t clips[] = {0, 0, 1, 1};
    for (std::size_t i = 0; i < std::size(times); ++i) EXPECT_EQ(map.IndexAtTime(times[i]), clips[i]) << i;
}

TEST(ClipMap, placesEachClipRightAfterTheOneBeforeOnTheTimeline) {
    const ClipMap map = Joined().map;
    ASSERT_EQ(map.Count(), 4u);
    // The first clip keeps the file's stamps.
    EXPECT_EQ(map[0].offset, 0);
    const StreamTicks starts[] = {kStart, kStart + 60 * kSecond, kStart + 90 * kSecond, kStart + 110 * kSecond};
    for (std::size_t i = 1; i < map.Count(); ++i) EXPECT_EQ(map[i].Start(), starts[i]) << i;
    // Bytes and times inside, at and either side of each clip's beginning.
    const std::int64_t bytes[] = {0,         2'999'999, 3'000'000,
                                  4'500'000, 5'000'000, std::numeric_limits<std::int64_t>::max()};
    const std::size_t byByte[] = {0, 0, 1, 2, 3, 3};
    for (std::size_t i = 0; i < std::size(bytes); ++i) EXPECT_EQ(map.IndexAtByte(bytes[i]), byByte[i]) << bytes[i];
    const StreamTicks times[] = {0, starts[1] - 1, starts[1], starts[2] + kSecond, starts[3], starts[3] * 100};
    for (std::size_t i = 0; i < std::size(times); ++i) EXPECT_EQ(map.IndexAtTime(times[i]), byByte[i]) << times[i];
    EXPECT_EQ(map.ToTimeline(4'100'000, kStart + 300 * kSecond), starts[2]);
    EXPECT_EQ(map.EndOf(1), 4'000'000);
    EXPECT_EQ(map.EndOf(3), std::numeric_limits<std::int64_t>::max());
}

// A clip that the open missed, found later by reading, moves the clips after it; one known
// already changes nothing.
TEST(ClipMap, aClipFoundLaterMovesTheClipsAfterIt) {
    ClipMap map;
    map.Add(4'000'000, kStart + 300 * kSecond, -270 * kSecond);
    EXPECT_EQ(map[1].Start(), kStart + 30 * kSecond);
    EXPECT_TRUE(map.Add(3'000'000, kStart, 60 * kSecond));
    EXPECT_FALSE(map.Add(3'000'000, kStart, 60 * kSecond));
    EXPECT_FALSE(map.Add(0, kStart, 5));
    ASSERT_EQ(map.Count(), 3u);
    EXPECT_EQ(map[1].Start(), kStart + 60 * kSecond);
    EXPECT_EQ(map[2].Start(), kStart + 90 * kSecond);
}

constexpr StreamTicks kLatest = std::numeric_limits<StreamTicks>::max();
const MoveLimits kLimits{kStart, 2 * kSecond};

struct PlanCase {
    const char* name;
    Reading reading;
    StreamTicks target;
    std::vector<Keyframe> known;
    std::vector<MoveWay> expected;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

namespace fw::media {
void PrintTo(const MoveWay& way, std::ostream* os) {
    const char* const names[] = {"StepOn", "LandOn", "SeekInClip", "OpenAgain"};
    *os << names[static_cast<int>(way.kind)] << "(clip " << way.clip << ", time " << way.time << ", keyframe at "
        << way.keyframe.position << ")";
}
}  // namespace fw::media

namespace {

class Plans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Plans, tryTheCheapestWayFirstAndEndWithOneThatAlwaysLands) {
    const PlanCase& c = GetParam();
    EXPECT_EQ(PlanMove(Joined().map, c.known, c.reading, c.target, kLimits), c.expected);
}

// Seconds on the timeline of the joined map above.
constexpr StreamTicks At(double seconds) { return kStart + static_cast<StreamTicks>(seconds * kSecond); }
const Keyframe kMetAt65{3'200'000, At(65)};

const PlanCase kPlans[] = {
    {"AheadWithinWhatDecodingOnCosts", {At(10), At(10.2), false}, At(12), {}, {MoveWay::StepOn()}},
    {"AheadOfTheLastFrame", {At(129), At(129), true}, At(5000), {}, {MoveWay::StepOn()}},
    {"FarAheadBeforeTheFirstRestart",
     {At(10), At(10.2), false},
     At(40),
     {},
     {MoveWay::SeekInClip(0, At(40)), MoveWay::OpenAgain()}},
    // Within a later clip the target is looked for in that clip's own stamps; its first frames,
    // before its first keyframe, show what reading on from the clip before shows.
    {"IntoAClipThatStartedAgain",
     {At(10), At(10.2), false},
     At(70),
     {},
     {MoveWay::SeekInClip(1, At(70) - 60 * kSecond), MoveWay::SeekInClip(0, kLatest), MoveWay::OpenAgain()}},
    {"PastAJump",
     {At(10), At(10.2), false},
     At(95),
     {},
     {MoveWay::SeekInClip(2, At(95) + 210 * kSecond), MoveWay::SeekInClip(1, kLatest), MoveWay::OpenAgain()}},
    {"IntoAnOverlappingClip",
     {At(10), At(10.2), false},
     At(111),
     {},
     {MoveWay::SeekInClip(3, At(111) + 209.5 * kSecond), MoveWay::SeekInClip(2, kLatest),
      MoveWay::OpenAgain()}},
    {"PastTheLastClip",
     {At(10), At(10.2), false},
     At(1e6),
     {},
     {MoveWay::SeekInClip(3, At(1e6) + 209.5 * kSecond), MoveWay::SeekInClip(2, kLatest),
      MoveWay::OpenAgain()}},
    // Back near the first frame: the file opened again shows it as opening did.
    {"BackNearTheStart", {At(30), At(30.2), false}, At(1), {}, {MoveWay::OpenAgain(), MoveWay::SeekInClip(0, At(1))}},
    {"BackNearAKeyframeMetBefore",
     {At(100), At(100.2), false},
     At(66),
     {kMetAt65},
     {MoveWay::LandOn(kMetAt65), MoveWay::SeekInClip(1, At(66) - 60 * kSecond),
      MoveWay::SeekInClip(0, kLatest), MoveWay::OpenAgain()}},
    {"BackFarFromAnyKeyframeMetBefore",
     {At(100), At(100.2), false},
     At(68),
     {kMetAt65},
     {MoveWay::SeekInClip(1, At(68) - 60 * kSecond), MoveWay::SeekInClip(0, kLatest), MoveWay::OpenAgain()}},
    {"AheadNearAKeyframeMetBeforeNotYetRead",
     {At(30), At(30.2), false},
     At(66),
     {kMetAt65},
     {MoveWay::LandOn(kMetAt65), MoveWay::SeekInClip(1, At(66) - 60 * kSecond),
      MoveWay::SeekInClip(0, kLatest), MoveWay::OpenAgain()}},
    // A keyframe that reading has passed is no better than decoding on.
    {"AheadOfAKeyframeReadAlready", {At(64.9), At(65.1), false}, At(66.5), {kMetAt65}, {MoveWay::StepOn()}},
    {"ToTheFrameShown", {At(70), At(70.2), false}, At(70), {kMetAt65}, {MoveWay::StepOn()}},
};

INSTANTIATE_TEST_SUITE_P(Moves, Plans, ::testing::ValuesIn(kPlans),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
