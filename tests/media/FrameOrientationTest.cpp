/*
 * Tests two media helpers: how a display matrix becomes a FrameOrientation that OrientPixels
 * applies to a 3 x 2 grid of letters, and how MovieClock maps stream ticks to seconds counted from
 * an origin tick and back again. Each orientation case reads the output row by row, rows joined by
 * '/', and compares it with the expected text. The clock cases check round trips, clamping before
 * the origin, NaN input, flooring of times between ticks, and saturation of huge values and of
 * AddTicks and SubtractTicks at the int64 ends.
 */
#include "framework/media/FrameOrientation.h"
#include "framework/media/MovieClock.h"

extern "C" {
#include <libavutil/display.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using fw::media::FrameOrientation;
using fw::media::MovieClock;

// A 3 x 2 source, one letter per pixel (stored in the low byte, with junk in the top byte that
// the copy must clear).
//   a b c
//   d e f
std::vector<std::uint32_t> Source() {
    std::vector<std::uint32_t> pixels;
    // The 0xAB top byte is what lets Shown catch a copy that carries the top byte through.
    for (char c : std::string("abcdef")) pixels.push_back(0xAB000000u | static_cast<std::uint32_t>(c));
    return pixels;
}

std::string Shown(FrameOrientation orientation) {
    const std::vector<std::uint32_t> source = Source();
    std::vector<std::uint32_t> shown(6);
    // The stride 3 * 4 is in bytes: three pixels of four bytes each. The output is written
    // densely, so its row width follows from the orientation.
    fw::media::OrientPixels(reinterpret_cast<const std::uint8_t*>(source.data()), 3 * 4, 3, 2, orientation,
                            shown.data());
    // A transposed picture is 2 wide and 3 tall, so '/' goes after every second letter, as in
    // "da/eb/fc".
    const int width = orientation.transpose ? 2 : 3;
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if ((shown[i] & 0xFF000000u) != 0) return "top byte not cleared";
        text += static_cast<char>(shown[i]);
        if ((i + 1) % static_cast<std::size_t>(width) == 0 && i + 1 < shown.size()) text += '/';
    }
    return text;
}

struct MatrixCase {
    const char* what;
    std::vector<std::int32_t> matrix;  // empty: no display matrix
    const char* shown;
};

// Builds the nine-entry fixed-point matrix for the angle, then mirrors it, so the mirror applies
// on top of the rotation.
std::vector<std::int32_t> Rotation(double angle, bool hflip = false, bool vflip = false) {
    std::vector<std::int32_t> m(9);
    av_display_rotation_set(m.data(), angle);
    av_display_matrix_flip(m.data(), hflip, vflip);
    return m;
}

TEST(FrameOrientation, turnsAsFFmpegShowsEachDisplayMatrix) {
    const std::vector<MatrixCase> cases = {
        {"no matrix", {}, "abc/def"},
        {"identity", Rotation(0), "abc/def"},
        // The matrix of a phone held upright: shown a quarter turn clockwise.
        {"phone portrait", Rotation(90), "da/eb/fc"},
        // The matrix FFmpeg's own "rotate=90" tag writes: shown a quarter turn counterclockwise.
        {"ffmpeg rotate tag 90", Rotation(-90), "cf/be/ad"},
        {"half turn", Rotation(180), "fed/cba"},
        {"mirror left-right", Rotation(0, true, false), "cba/fed"},
        {"mirror top-bottom", Rotation(0, false, true), "def/abc"},
        {"mirrored quarter turn", {0, 65536, 0, 65536, 0, 0, 0, 0, 1 << 30}, "ad/be/cf"},
        {"nearly a quarter turn", Rotation(89.7), "da/eb/fc"},
    };
    // The hand-written mirrored quarter turn only swaps the axes, so its text is the source read
    // down its columns. 89.7 degrees must snap to the same result as 90.
    for (const MatrixCase& c : cases) {
        const FrameOrientation orientation =
            FrameOrientation::FromDisplayMatrix(c.matrix.empty() ? nullptr : c.matrix.data());
        EXPECT_EQ(Shown(orientation), c.shown) << c.what;
    }
}

TEST(FrameOrientation, aDegenerateMatrixShowsThePictureAsItIs) {
    const std::vector<std::int32_t> zero(9, 0);
    // An all-zero matrix gives no angle to read, so it must fall back to identity and not to some
    // turn.
    EXPECT_TRUE(FrameOrientation::FromDisplayMatrix(zero.data()).IsIdentity());
}

TEST(MovieClock, secondsCountFromTheFirstFrameAndReadBackToTheSameTick) {
    const struct {
        AVRational timeBase;
        std::int64_t origin;
    } clocks[] = {{{1, 12800}, 0}, {{1, 90000}, 756000}, {{1001, 30000}, 0}, {{1, 1000}, -33}, {{1, 25}, 7}};
    for (const auto& c : clocks) {
        const MovieClock clock(c.timeBase, c.origin);
        for (std::int64_t tick : {std::int64_t{0}, std::int64_t{1}, std::int64_t{511}, std::int64_t{123456789}}) {
            const std::int64_t t = c.origin + tick;
            // The round trip must be exact even far out: 123456789 ticks at 1001/30000 is about
            // 4.1 million seconds.
            EXPECT_EQ(clock.TicksAt(clock.SecondsAt(t)), t) << c.timeBase.den << " tick " << tick;
        }
        // Times before the origin clamp to 0 seconds rather than going negative.
        EXPECT_EQ(clock.SecondsAt(c.origin - 5), 0.0);
        EXPECT_EQ(clock.TicksAt(std::nan("")), c.origin);
    }
}

TEST(MovieClock, aTimeJustBeforeATickBelongsToTheTickBefore) {
    const MovieClock clock({1, 25}, 0);
    // At 1/25 s per tick, 0.04 is exactly tick 1 and 0.0399 floors to 0. Also -0.0001 gives -1, so
    // rounding goes toward negative infinity, not toward zero.
    EXPECT_EQ(clock.TicksAt(0.04), 1);
    EXPECT_EQ(clock.TicksAt(0.0399), 0);
    EXPECT_EQ(clock.TicksAt(0.0799999), 1);
    EXPECT_EQ(clock.TicksAt(-0.0001), -1);
}

TEST(MovieClock, hugeTimesSaturateInsteadOfOverflowing) {
    const MovieClock clock({1, 90000}, 1000);
    // 1e300 * 90000 is far past int64, yet the result stays a large positive value instead of
    // wrapping.
    EXPECT_GT(clock.TicksAt(1e300), std::int64_t{1} << 61);
    EXPECT_LT(clock.TicksAt(-1e300), -(std::int64_t{1} << 61));
    EXPECT_GT(clock.TicksAt(std::numeric_limits<double>::infinity()), std::int64_t{1} << 61);
    EXPECT_EQ(clock.LengthInTicks(0.5), 45000);
    // 0.5 * 90000 gives 45000, and a zero length still counts as one tick.
    EXPECT_EQ(clock.LengthInTicks(0.0), 1);
    // A hostile file's timestamps at the ends of the range.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(fw::media::AddTicks(kMax - 1, 5), kMax);
    EXPECT_EQ(fw::media::AddTicks(kMin + 1, -5), kMin);
    EXPECT_EQ(fw::media::SubtractTicks(kMax, -1), kMax);
    EXPECT_EQ(fw::media::SubtractTicks(kMin, 1), kMin);
    EXPECT_EQ(fw::media::SubtractTicks(10, 3), 7);
    // From kMin to kMax is about 1.8e19 ticks, roughly 2e14 seconds at 1/90000. The difference
    // must not overflow on the way.
    EXPECT_GT(MovieClock({1, 90000}, kMin).SecondsAt(kMax), 1e13);
}

}  // namespace
