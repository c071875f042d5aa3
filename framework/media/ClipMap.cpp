#include "ClipMap.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace fw::media {

namespace {

constexpr StreamTicks kLatest = std::numeric_limits<StreamTicks>::max();

}  // namespace

bool RestartRule::IsRestart(StreamTicks reference, StreamTicks previousEnd, StreamTicks dts) const noexcept {
    return AddTicks(dts, stepBack) < reference || SubtractTicks(dts, previousEnd) > jump;
}

StreamTicks Clip::Start() const noexcept { return AddTicks(first, offset); }

ClipMap::ClipMap() : mClips{Clip{}} {}

std::size_t ClipMap::IndexAtByte(std::int64_t position) const noexcept {
    const auto after = std::upper_bound(mClips.begin(), mClips.end(), position,
                                        [](std::int64_t p, const Clip& clip) { return p < clip.begin; });
    return after == mClips.begin() ? 0 : static_cast<std::size_t>(std::distance(mClips.begin(), after) - 1);
}

std::size_t ClipMap::IndexAtTime(StreamTicks t) const noexcept {
    // Clips follow one another on the timeline as they do in the file.
    std::size_t index = 0;
    for (std::size_t i = 1; i < mClips.size(); ++i) {
        const StreamTicks before = ShownBefore(i);
        if (mClips[i].Start() <= t && (before == kNoTime || before < t)) index = i;
    }
    return index;
}

StreamTicks ClipMap::ShownBefore(std::size_t index) const noexcept {
    if (index == 0 || index >= mClips.size() || mClips[index].lastBefore == kNoTime) return kNoTime;
    return AddTicks(mClips[index].lastBefore, mClips[index - 1].offset);
}

std::int64_t ClipMap::EndOf(std::size_t index) const noexcept {
    return index + 1 < mClips.size() ? mClips[index + 1].begin : std::numeric_limits<std::int64_t>::max();
}

StreamTicks ClipMap::ToTimeline(std::int64_t position, StreamTicks stamp) const noexcept {
    return AddTicks(stamp, mClips[IndexAtByte(position)].offset);
}

bool ClipMap::Add(std::int64_t begin, StreamTicks first, StreamTicks step, StreamTicks lastBefore) {
    if (begin <= 0) return false;
    const auto at = std::lower_bound(mClips.begin(), mClips.end(), begin,
                                     [](const Clip& clip, std::int64_t p) { return clip.begin < p; });
    if (at != mClips.end() && at->begin == begin) return false;
    mClips.insert(at, Clip{begin, first, step, 0, lastBefore});
    PlaceClips();
    return true;
}

bool ClipMap::Adopt(const ClipMap& exact, std::int64_t upTo) {
    std::vector<Clip> clips;
    for (const Clip& clip : exact.mClips) {
        if (clip.begin < upTo) clips.push_back(clip);
    }
    for (const Clip& clip : mClips) {
        if (clip.begin >= upTo) clips.push_back(clip);
    }
    const auto same = [](const Clip& a, const Clip& b) {
        return a.begin == b.begin && a.first == b.first && a.step == b.step && a.lastBefore == b.lastBefore;
    };
    if (std::equal(clips.begin(), clips.end(), mClips.begin(), mClips.end(), same)) return false;
    mClips = std::move(clips);
    PlaceClips();
    return true;
}

// Offsets are sums of steps: a clip found later moves every clip after it and nothing else.
void ClipMap::PlaceClips() noexcept {
    ++mRevision;
    StreamTicks offset = 0;
    for (Clip& clip : mClips) {
        offset = AddTicks(offset, clip.step);
        clip.offset = offset;
    }
}

std::optional<Clip> RestartDetector::Feed(std::int64_t position, StreamTicks dts, StreamTicks pts,
                                          StreamTicks length) noexcept {
    if (Restarts(dts)) {
        // A second restart before the first has a byte: both move the packets from here on.
        const StreamTicks before = PendingStep();
        mPending = Clip{-1, dts, AddTicks(before, SubtractTicks(mPreviousEnd, dts)), 0, mLatestShown};
        mLatestShown = kNoTime;
    }
    mLatestShown = std::max(mLatestShown, pts);
    mHasPrevious = true;
    if (mFed < std::numeric_limits<int>::max()) ++mFed;
    mPrevious = dts;
    mPreviousEnd = AddTicks(dts, length);
    if (!mPending || position < 0) return std::nullopt;
    Clip found = *mPending;
    found.begin = position;
    mPending.reset();
    return found;
}

std::vector<MoveWay> PlanMove(const ClipMap& map, const std::vector<Keyframe>& known, const Reading& reading,
                              StreamTicks target, const MoveLimits& limits) {
    const bool forward = target >= reading.shown;
    // Ahead, and no further than decoding on is worth: nothing to look up.
    if (forward && (reading.ended || target <= AddTicks(reading.read, limits.stepOn))) return {MoveWay::StepOn()};

    std::vector<MoveWay> ways;
    // A keyframe met before, at or before the target and near it: the cheapest landing.
    const auto after = std::upper_bound(known.begin(), known.end(), target,
                                        [](StreamTicks t, const Keyframe& keyframe) { return t < keyframe.stamp; });
    // (Ahead, one that reading has passed lies within decoding on's reach, taken above.)
    if (after != known.begin()) {
        const Keyframe& keyframe = *std::prev(after);
        if (SubtractTicks(target, keyframe.stamp) <= limits.stepOn) ways.push_back(MoveWay::LandOn(keyframe));
    }
    // Back to near the start: the file's first frame, as opening it shows it.
    if (!forward && SubtractTicks(target, limits.origin) <= limits.stepOn) ways.push_back(MoveWay::OpenAgain());
    const std::size_t clip = map.IndexAtTime(target);
    ways.push_back(MoveWay::SeekInClip(clip, SubtractTicks(target, map[clip].offset)));
    // A target among a clip's first frames, before its first keyframe, shows what reading on from
    // the clip before shows there.
    if (clip > 0) ways.push_back(MoveWay::SeekInClip(clip - 1, kLatest));
    if (forward || SubtractTicks(target, limits.origin) > limits.stepOn) ways.push_back(MoveWay::OpenAgain());
    return ways;
}

}  // namespace fw::media
