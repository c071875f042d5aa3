#include "MovieClock.h"

#include <cmath>
#include <limits>

namespace fw::media {

namespace {

// Ticks kept well inside int64 so that sums of a few of them never overflow.
constexpr long double kTickLimit = 4.0e18L;

StreamTicks Saturate(long double ticks) noexcept {
    if (std::isnan(ticks)) return 0;
    if (ticks > kTickLimit) return static_cast<StreamTicks>(kTickLimit);
    if (ticks < -kTickLimit) return -static_cast<StreamTicks>(kTickLimit);
    return static_cast<StreamTicks>(ticks);
}

}  // namespace

double MovieClock::SecondsAt(StreamTicks t) const noexcept {
    if (t <= mOrigin) return 0.0;
    return SecondsIn(SubtractTicks(t, mOrigin));
}

double MovieClock::SecondsIn(StreamTicks length) const noexcept {
    return static_cast<double>(static_cast<long double>(length) * mTimeBase.num / mTimeBase.den);
}

StreamTicks MovieClock::TicksAt(double seconds) const noexcept {
    if (std::isnan(seconds)) return mOrigin;
    const long double ticks = static_cast<long double>(seconds) * mTimeBase.den / mTimeBase.num;
    // A time read back from SecondsAt lands a hair below its tick after the double round trip;
    // the tolerance, far below one tick, keeps it on that tick.
    const long double tolerance = 1e-6L + std::fabs(ticks) * 1e-12L;
    return Saturate(std::floor(ticks + tolerance) + static_cast<long double>(mOrigin));
}

StreamTicks MovieClock::LengthInTicks(double seconds) const noexcept {
    const StreamTicks ticks = Saturate(std::ceil(static_cast<long double>(seconds) * mTimeBase.den / mTimeBase.num));
    return ticks < 1 ? 1 : ticks;
}

}  // namespace fw::media
