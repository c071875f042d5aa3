#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include "Ticks.h"

#include <cstdint>

namespace fw::media {

// The one place where stream ticks and seconds meet. Seconds count from the stream's first frame
// (its origin), whatever the stream's first timestamp.
class MovieClock {
public:
    MovieClock(AVRational timeBase, StreamTicks origin) noexcept : mTimeBase(timeBase), mOrigin(origin) {}

    AVRational TimeBase() const noexcept { return mTimeBase; }
    StreamTicks Origin() const noexcept { return mOrigin; }

    // Seconds from the first frame to the moment t; never negative.
    double SecondsAt(StreamTicks t) const noexcept;
    // The last tick at or before a time in seconds from the first frame. A time read back from
    // SecondsAt gives its tick again. NaN gives the origin; huge values saturate.
    StreamTicks TicksAt(double seconds) const noexcept;
    // A length in seconds as a whole number of ticks (rounded up, at least one tick).
    StreamTicks LengthInTicks(double seconds) const noexcept;
    // A length in ticks as seconds.
    double SecondsIn(StreamTicks length) const noexcept;

private:
    AVRational mTimeBase;
    StreamTicks mOrigin;
};

}  // namespace fw::media
