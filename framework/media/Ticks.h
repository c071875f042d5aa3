#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace fw::media {

// A moment of a stream in its own time base ("ticks"), as FFmpeg stamps packets and frames.
using StreamTicks = std::int64_t;

// Sums and differences of ticks that stop at the int64 bounds: a hostile file's timestamps may
// lie anywhere in the range.
inline StreamTicks AddTicks(StreamTicks a, StreamTicks b) noexcept {
    StreamTicks sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<StreamTicks>::max() : std::numeric_limits<StreamTicks>::min();
}

inline StreamTicks SubtractTicks(StreamTicks a, StreamTicks b) noexcept {
    StreamTicks difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<StreamTicks>::max() : std::numeric_limits<StreamTicks>::min();
}

// A length n times over, stopping at the int64 bounds: a hostile rate and time base can make a
// frame last nearly anything.
inline StreamTicks MultiplyTicks(StreamTicks length, std::int64_t n) noexcept {
    StreamTicks product;
    if (!__builtin_mul_overflow(length, n, &product)) return product;
    return (length < 0) != (n < 0) ? std::numeric_limits<StreamTicks>::min() : std::numeric_limits<StreamTicks>::max();
}

// The largest distance between two keyframes read one after the other: how far before a target
// the keyframe to decode from may lie.
class KeyframeGap {
public:
    void Note(StreamTicks keyframe) noexcept {
        if (mLast && keyframe > *mLast) mLargest = std::max(mLargest, SubtractTicks(keyframe, *mLast));
        mLast = keyframe;
    }
    // The next keyframe follows none read before (after a seek, or where timestamps start again).
    void Break() noexcept { mLast.reset(); }
    StreamTicks Largest() const noexcept { return mLargest; }

private:
    std::optional<StreamTicks> mLast;
    StreamTicks mLargest = 0;
};

}  // namespace fw::media
