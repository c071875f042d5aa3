#pragma once

#include <cstdint>
#include <limits>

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

}  // namespace fw::media
