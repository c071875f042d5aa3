#include "framework/base/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ToInt32Case {
    double in;
    std::int32_t out;
};

TEST(ToInt32, dropsTheFractionAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    const ToInt32Case cases[] = {
        {2.5, 2},         {-2.5, -2},       {0.999, 0},         {-0.999, 0},
        {1e10, 2147483647}, {-1e10, -2147483647 - 1}, {std::nan(""), 0}, {inf, 2147483647},
        {-inf, -2147483647 - 1}, {2147483647.9, 2147483647}, {-2147483648.5, -2147483647 - 1},
        {-60.344827586206897, -60},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::ToInt32(c.in), c.out) << c.in;
}

TEST(Int32Arithmetic, wrapsLikeA32BitInteger) {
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
    const ValCase cases[] = {
        {"15 frames", 15}, {"", 0},     {"abc", 0},   {"-3x", -3},    {" 7", 7},   {"\t8", 8},
        {"2.5s", 2.5},     {".5", 0.5}, {"+4", 4},    {"inf", 0},     {"nan", 0},  {"- 3", 0},
        {"450 frames", 450},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fw::Val(c.in), c.out) << '"' << c.in << '"';
}

struct FormatCase {
    double in;
    const char* out;
};

TEST(Format, twoDigitsAtLeastRoundedToNearest) {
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

TEST(Min, returnsOneOfItsArgumentsExactly) {
    EXPECT_EQ(fw::Min(3, 1, 2), 1);
    EXPECT_DOUBLE_EQ(fw::Min(0.1, 0.3), 0.1);
    EXPECT_EQ(fw::Min(7), 7);
}

TEST(FloorCeilAbs, areTheRealFunctions) {
    EXPECT_EQ(fw::Floor(-0.5), -1.0);
    EXPECT_EQ(fw::Ceil(8.33), 9.0);
    EXPECT_EQ(fw::Abs(-2.0), 2.0);
}

TEST(Chr, encodesUtf8) {
    EXPECT_EQ(fw::Chr(13), "\r");
    EXPECT_EQ(fw::Chr(0x2022), "\xE2\x80\xA2");
    EXPECT_EQ(fw::Chr(0xE9), "\xC3\xA9");
    EXPECT_THROW(fw::Chr(0x110000), std::invalid_argument);
}

}  // namespace
