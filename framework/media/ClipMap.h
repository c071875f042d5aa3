#pragma once

// The timeline of a file whose timestamps may start again or jump inside it (MPEG-TS and MPEG-PS
// recordings joined end to end), and the choice of how to reach a time on it. Plain data and pure
// functions: the movie carries the plans out with FFmpeg.
//
// The timeline is the one ffmpeg's command line reads: where a packet's decoding time lies more
// than a tenth of a second before where the packet before it ends (its decoding time and length;
// its decoding time alone while the file's first frame has not come out of the decoder), or more
// than ten seconds after, a new clip begins, and it is moved so that its first packet
// follows the packet before it by that packet's own length. A file without such a step keeps its
// times exactly.

#include "Ticks.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace fw::media {

// When one packet does not follow the one before it.
struct RestartRule {
    StreamTicks stepBack;  // a decoding time this far before where the previous packet ends starts a clip
    StreamTicks jump;      // a decoding time this far past it does too
    // The packets at the start of the file that a decoder takes in before its first frame comes
    // out (those it holds back for reordering): until then, the step back is measured from the
    // previous packet's decoding time.
    int warmUp = 0;

    // reference: where the step back is measured from; previousEnd: where the previous packet ends.
    bool IsRestart(StreamTicks reference, StreamTicks previousEnd, StreamTicks dts) const noexcept;
};

constexpr StreamTicks kNoTime = std::numeric_limits<StreamTicks>::min();

// A stretch of the file whose timestamps grow.
struct Clip {
    std::int64_t begin = 0;  // byte where its first video packet starts
    StreamTicks first = 0;   // that packet's decoding time as the file stamps it
    // Where the clip before it ended minus `first`, in the clip before's own stamps: how far this
    // clip moves relative to the one before (0 for the first clip).
    StreamTicks step = 0;
    // Added to the file's stamps to place them on the timeline: the sum of the steps so far.
    StreamTicks offset = 0;
    // The latest display time of the clip before, in that clip's stamps (kNoTime for none): frames
    // of this clip shown at or before it come after it when reading on, or not at all.
    StreamTicks lastBefore = kNoTime;

    StreamTicks Start() const noexcept;  // where the clip begins on the timeline
};

// The clips of a file, in byte order. There is always one, from byte 0, as the file stamps it;
// the others are added as they are found, at open or while reading.
class ClipMap {
public:
    ClipMap();

    std::size_t Count() const noexcept { return mClips.size(); }
    // Grows with every change of the map.
    std::uint64_t Revision() const noexcept { return mRevision; }
    const Clip& operator[](std::size_t index) const { return mClips[index]; }
    // The clip that holds the packet starting at that byte.
    std::size_t IndexAtByte(std::int64_t position) const noexcept;
    // The clip whose frames reading on shows at t: the last that begins on the timeline at or
    // before t, after the latest frame of the clip before it.
    std::size_t IndexAtTime(StreamTicks t) const noexcept;
    // Where the latest frame before clip `index` is shown on the timeline (kNoTime where unknown):
    // reading on shows no frame of that clip at or before it in its own place.
    StreamTicks ShownBefore(std::size_t index) const noexcept;
    // Where the clip's bytes end: where the next one begins (the largest int64 for the last).
    std::int64_t EndOf(std::size_t index) const noexcept;
    // A file stamp of the packet at that byte, placed on the timeline.
    StreamTicks ToTimeline(std::int64_t position, StreamTicks stamp) const noexcept;

    // A clip found to begin at that byte, with its first stamp and step; the clips after it move
    // along. false where a clip begins there already.
    bool Add(std::int64_t begin, StreamTicks first, StreamTicks step, StreamTicks lastBefore = kNoTime);
    // The clips that a reading of every packet before byte `upTo` found (`exact`), in place of
    // those the map had there; the clips after it stay. Whether the map changed.
    bool Adopt(const ClipMap& exact, std::int64_t upTo);

private:
    void PlaceClips() noexcept;

    std::vector<Clip> mClips;
    std::uint64_t mRevision = 0;
};

// Finds where clips begin in packets read one after the other (in byte order, without a gap).
// Some packets carry no byte position (MPEG-PS): a clip that begins with one is placed at the
// next packet that does.
class RestartDetector {
public:
    // fromFileStart: the first packet fed is the file's first.
    explicit RestartDetector(RestartRule rule, bool fromFileStart = false) noexcept
        : mRule(rule), mWarming(fromFileStart) {}

    // The next packet read: its byte (negative where unknown), decoding and display times and
    // length. The clip that begins at or before it, once a packet with a byte position says where.
    std::optional<Clip> Feed(std::int64_t position, StreamTicks dts, StreamTicks pts, StreamTicks length) noexcept;
    // Whether a packet of that decoding time, fed next, would begin a clip.
    bool Restarts(StreamTicks dts) const noexcept {
        const bool warming = mWarming && mFed <= mRule.warmUp;
        return mHasPrevious && mRule.IsRestart(warming ? mPrevious : mPreviousEnd, mPreviousEnd, dts);
    }
    // The step of a clip found to begin that has no byte yet (0 for none): the packets fed since
    // it began are moved by it too.
    StreamTicks PendingStep() const noexcept { return mPending ? mPending->step : 0; }
    // The next packet fed follows none (after a seek).
    void Reset() noexcept {
        mWarming = false;
        mHasPrevious = false;
        mLatestShown = kNoTime;
        mPending.reset();
    }

private:
    RestartRule mRule;
    bool mWarming;
    int mFed = 0;
    bool mHasPrevious = false;
    StreamTicks mPrevious = 0;
    StreamTicks mPreviousEnd = 0;
    // The latest display time fed since the last clip began.
    StreamTicks mLatestShown = kNoTime;
    std::optional<Clip> mPending;
};

// A keyframe that decodes whole: the byte where its packet starts, and when it is shown on the
// timeline.
struct Keyframe {
    std::int64_t position = 0;
    StreamTicks stamp = 0;

    bool operator==(const Keyframe&) const = default;
};

// Where the decoder stands, on the timeline.
struct Reading {
    StreamTicks shown = 0;  // the frame shown now
    StreamTicks read = 0;   // the decoding time of the last packet read (at least `shown`)
    bool ended = false;     // no frame comes after the one shown
};

struct MoveLimits {
    StreamTicks origin = 0;  // the first frame
    // How far ahead of what has been read decoding on costs no more than landing on a keyframe:
    // a few frames, or the keyframe interval once known.
    StreamTicks stepOn = 0;
};

// One way of reaching a target.
struct MoveWay {
    enum class Kind {
        kStepOn,     // decode on from where the decoder stands
        kLandOn,     // seek to a keyframe met before and decode on from it
        kSeekInClip, // find the last keyframe at or before `time` in clip `clip` and land on it
        kOpenAgain,  // open the file again and decode on from its first frame
    };
    Kind kind = Kind::kStepOn;
    std::size_t clip = 0;  // kSeekInClip
    StreamTicks time = 0;  // kSeekInClip: the target in the clip's own stamps
    Keyframe keyframe;     // kLandOn

    static MoveWay StepOn() noexcept { return MoveWay{}; }
    static MoveWay LandOn(Keyframe keyframe) noexcept { return MoveWay{Kind::kLandOn, 0, 0, keyframe}; }
    static MoveWay SeekInClip(std::size_t clip, StreamTicks time) noexcept {
        return MoveWay{Kind::kSeekInClip, clip, time, Keyframe{}};
    }
    static MoveWay OpenAgain() noexcept { return MoveWay{Kind::kOpenAgain, 0, 0, Keyframe{}}; }

    bool operator==(const MoveWay&) const = default;
};

// The ways of reaching the frame shown at `target` (on the timeline), to be tried in order until
// one lands at or before it; the last always does. `known` are keyframes met before, by stamp.
std::vector<MoveWay> PlanMove(const ClipMap& map, const std::vector<Keyframe>& known, const Reading& reading,
                              StreamTicks target, const MoveLimits& limits);

}  // namespace fw::media
