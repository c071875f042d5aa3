/*
 * Tests colour packing into 0xRRGGBB, HSV conversion with hue given as a fraction of a full turn,
 * and ColorValue, the brightness used to derive lighter greys.
 */
#include "framework/base/Color.h"

#include <gtest/gtest.h>

namespace {

TEST(Color, rgbPacksAndClamps) {
    EXPECT_EQ(fw::RGB(0x12, 0x34, 0x56), 0x123456u);
    // Each component is clamped into 0 to 255 before packing: 300 becomes FF and -5 becomes 00.
    EXPECT_EQ(fw::RGB(300, -5, 255), 0xFF00FFu);
    EXPECT_EQ(fw::Red(0x123456u), 0x12);
    EXPECT_EQ(fw::Green(0x123456u), 0x34);
    EXPECT_EQ(fw::Blue(0x123456u), 0x56);
}

struct HsvCase {
    double h, s, v;
    fw::Color out;
};

TEST(Color, hsvGivesTheExpectedComponents) {
    const HsvCase cases[] = {
        {0, 0, 0.5, 0x808080u},       // the grey of the slider frames
        {0, 0.9, 0.8, fw::RGB(204, 20, 20)},  // progress bar red
        {2.0 / 9.0, 0.9, 0.8, fw::RGB(143, 204, 20)},  // progress bar yellow-green
        {0, 1, 1, 0xFF0000u},         {1.0 / 3.0, 1, 1, 0x00FF00u}, {2.0 / 3.0, 1, 1, 0x0000FFu},
        {1.0, 1, 1, 0xFF0000u},       {0, 0, 1.3, 0xFFFFFFu},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::HSV(c.h, c.s, c.v), c.out) << c.h << ' ' << c.s << ' ' << c.v;
}

TEST(Color, valueOfWindowGreyIsOneFifth) {
    // The brightest component divided by 255: 0x33 is 51, and 51 / 255 = 0.2.
    EXPECT_DOUBLE_EQ(fw::ColorValue(0x333333u), 0.2);
    // 0.2 + 0.3 = 0.5, and 0.5 x 255 = 127.5 comes out as 0x80, the frame grey of the progress
    // bar.
    EXPECT_EQ(fw::HSV(0, 0, fw::ColorValue(0x333333u) + 0.3), 0x808080u);
    EXPECT_DOUBLE_EQ(fw::ColorValue(0x00FF00u), 1.0);
    EXPECT_DOUBLE_EQ(fw::ColorValue(0), 0.0);
}

}  // namespace
