/*
 * Tests the numeric helpers: truncating and saturating conversion to int32, wrapping 32-bit
 * arithmetic, decimal text, reading the leading number of a string, the "00" format, a Min that
 * keeps its arguments exact, and UTF-8 encoding of a code point.
 */
#include "framework/base/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>

namespace {

struct ToInt32Case {
    double in;
    std::int32_t out;
};

TEST(ToInt32, dropsTheFractionAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    // Truncation goes toward zero; NaN gives 0, and anything outside the int32 range, infinities
    // included, clamps to the nearest bound.
    const ToInt32Case cases[] = {
        {2.5, 2},         {-2.5, -2},       {0.999, 0},         {-0.999, 0},
        {1e10, 2147483647}, {-1e10, -2147483647 - 1}, {std::nan(""), 0}, {inf, 2147483647},
        {-inf, -2147483647 - 1}, {2147483647.9, 2147483647}, {-2147483648.5, -2147483647 - 1},
        {-60.344827586206897, -60},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::ToInt32(c.in), c.out) << c.in;
}

TEST(Int32Arithmetic, wrapsLikeA32BitInteger) {
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits.
    EXPECT_EQ(fw::Mul32(65536, 65536), 0);
    EXPECT_EQ(fw::Add32(2147483647, 1), -2147483647 - 1);
    EXPECT_EQ(fw::Sub32(-2147483647 - 1, 1), 2147483647);
    EXPECT_EQ(fw::Mul32(5, 90), 450);
}

TEST(Str, writesDecimalWithoutPadding) {
    EXPECT_EQ(fw::Str(0), "0");
    EXPECT_EQ(fw::Str(10), "10");
    EXPECT_EQ(fw::Str(-42), "-42");
}

struct ValCase {
    const char* in;
    double out;
};

TEST(Val, readsTheLeadingNumber) {
    // Leading spaces and tabs are skipped; a sign must touch its digits, the words inf and nan are
    // not read, and text with no number gives 0.
    const ValCase cases[] = {
        {"15 frames", 15}, {"", 0},     {"abc", 0},   {"-3x", -3},    {" 7", 7},   {"\t8", 8},
        {"2.5s", 2.5},     {".5", 0.5}, {"+4", 4},    {"inf", 0},     {"nan", 0},  {"- 3", 0},
        {"450 frames", 450},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fw::Val(c.in), c.out) << '"' << c.in << '"';
}

TEST(Val, sendsTooLargeToInfinityAndTooSmallToZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::string zeros(400, '0');
    // Underflow gives a zero that keeps its sign and overflow gives an infinity; "0.0001e400" is
    // 1e396 and "1000e-400" is 1e-397, so they fall on opposite sides.
    const std::string cases[] = {"1e-400", "-1e-400", "1e400", "-1e400", "2e-324",  "0." + zeros + "1",
                                 "1" + zeros, "0.0001e400", "1000e-400", "1e-99999999999999999999", "1e99999999999999999999"};
    const double expected[] = {0, -0.0, inf, -inf, 0, 0, inf, inf, 0, 0, inf};
    static_assert(std::size(cases) == std::size(expected));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const double value = fw::Val(cases[i]);
        EXPECT_EQ(value, expected[i]) << '"' << cases[i].substr(0, 30) << '"';
        // The sign is checked on its own because -0.0 and 0.0 compare equal.
        EXPECT_EQ(std::signbit(value), std::signbit(expected[i])) << '"' << cases[i].substr(0, 30) << '"';
    }
    // The smallest doubles still read as themselves.
    EXPECT_EQ(fw::Val("1e-310"), 1e-310);
    EXPECT_EQ(fw::Val("5e-324 frames"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(fw::Val("1.7976931348623157e308"), std::numeric_limits<double>::max());
}

struct FormatCase {
    double in;
    const char* out;
};

TEST(Format, twoDigitsAtLeastRoundedToNearest) {
    // Rounds to the nearest integer and pads to at least two digits: 59.5 becomes 60, 0.5 becomes
    // 01, 100 keeps its three digits, and -3 gets its padding after the sign.
    const FormatCase cases[] = {
        {0, "00"},   {5, "05"},     {59.5, "60"},    {100, "100"}, {1.0 / 3.0, "00"},
        {99.7, "100"}, {59.25, "59"}, {12, "12"},    {-3, "-03"},  {0.5, "01"},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::Format(c.in, "00"), c.out) << c.in;
}

TEST(Format, refusesPatternsItDoesNotKnow) {
    EXPECT_THROW(fw::Format(1, "#.##"), std::invalid_argument);
    EXPECT_THROW(fw::Format(1, ""), std::invalid_argument);
}

// True exactly when the call compiles, which lets the test check rejected argument mixes with
// static_assert.
template <class... T>
concept MinAccepts = requires(T... values) { fw::Min(values...); };

TEST(Min, returnsOneOfItsArgumentsExactly) {
    // Mixed arguments meet in the type that holds them all, not in the first one's.
    static_assert(std::is_same_v<decltype(fw::Min(3, 2.5)), double>);
    static_assert(std::is_same_v<decltype(fw::Min(3, 1, 2)), int>);
    EXPECT_EQ(fw::Min(3, 2.5), 2.5);
    EXPECT_EQ(fw::Min(2.5, 3), 2.5);
    EXPECT_EQ(fw::Min(3, 1, 2), 1);
    EXPECT_EQ(fw::Min(7), 7);
    EXPECT_EQ(fw::Min(0.1, 0.3), 0.1);
    // The int32 minimum converts to double exactly, so the result is still one of the arguments.
    EXPECT_EQ(fw::Min(-2147483647 - 1, 0.5), -2147483648.0);
    EXPECT_EQ(fw::Min(std::int64_t{1} << 62, 5), 5);
    // A tie gives the first.
    EXPECT_TRUE(std::signbit(fw::Min(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(fw::Min(0.0, -0.0)));
    // Arguments that the common type would change do not compile.
    static_assert(MinAccepts<int, double>);
    static_assert(MinAccepts<unsigned, std::int64_t>);
    // A negative int would change in unsigned, and a double cannot hold every int64, so these
    // mixes are rejected.
    static_assert(!MinAccepts<int, unsigned>);
    static_assert(!MinAccepts<std::int64_t, double>);
}

TEST(FloorCeilAbs, areTheRealFunctions) {
    EXPECT_EQ(fw::Floor(-0.5), -1.0);
    EXPECT_EQ(fw::Ceil(8.33), 9.0);
    EXPECT_EQ(fw::Abs(-2.0), 2.0);
}

TEST(Chr, encodesUtf8) {
    EXPECT_EQ(fw::Chr(13), "\r");
    // U+2022 takes three bytes and U+00E9 two; a code point past U+10FFFF throws.
    EXPECT_EQ(fw::Chr(0x2022), "\xE2\x80\xA2");
    EXPECT_EQ(fw::Chr(0xE9), "\xC3\xA9");
    EXPECT_THROW(fw::Chr(0x110000), std::invalid_argument);
}

}  // namespace
