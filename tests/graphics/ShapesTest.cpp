/*
 * Tests that DrawLine, FillRect and DrawRect set the expected pixels on a small picture, through
 * table cases read as PixelText drawings and a seeded random comparison. The cases reach far past
 * the picture and up to the 32-bit limits, so the expected drawings hold only what survives
 * clipping. The random test draws each line three times, clipped, reversed and whole on a larger
 * picture, and requires the same pixels from all three.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "PixelText.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>

namespace {

using fw::test::PixelText;
using Rows = std::vector<std::string>;

// The extreme cases use these so that spans such as kMax - kMin exceed what a 32-bit int holds.
constexpr std::int32_t kMin = INT32_MIN;
constexpr std::int32_t kMax = INT32_MAX;

struct LineCase {
    const char* name;
    std::int32_t x1, y1, x2, y2;
    Rows expected;
};

// Each call draws in black on a fresh white 7 × 5 picture, so cases cannot affect each other.
Rows DrawnLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    auto picture = fw::NewPicture(7, 5);
    picture->Graphics()->SetForeColor(0x000000u);
    picture->Graphics()->DrawLine(x1, y1, x2, y2);
    return PixelText(*picture);
}

TEST(DrawLine, drawsTheExpectedPixelsWithBothEnds) {
    // Halfway points land the same way for either end order: steep from (1,0) to (2,4) has x = 1 +
    // y/4, so y = 2 gives 1.5 and lands on column 2, as in the reversed case; billion long through
    // the middle lies on y = x - 2, which crosses row 0 at column 2.
    const LineCase cases[] = {
        {"horizontal", 1, 2, 5, 2, {".......", ".......", ".#####.", ".......", "......."}},
        {"horizontal reversed", 5, 2, 1, 2, {".......", ".......", ".#####.", ".......", "......."}},
        {"vertical", 3, 0, 3, 4, {"...#...", "...#...", "...#...", "...#...", "...#..."}},
        {"vertical reversed", 3, 3, 3, 1, {".......", "...#...", "...#...", "...#...", "......."}},
        {"diagonal", 0, 0, 4, 4, {"#......", ".#.....", "..#....", "...#...", "....#.."}},
        {"diagonal reversed", 4, 4, 0, 0, {"#......", ".#.....", "..#....", "...#...", "....#.."}},
        {"anti-diagonal", 2, 4, 6, 0, {"......#", ".....#.", "....#..", "...#...", "..#...."}},
        {"shallow", 0, 0, 6, 2, {"##.....", "..###..", ".....##", ".......", "......."}},
        {"shallow reversed", 6, 2, 0, 0, {"##.....", "..###..", ".....##", ".......", "......."}},
        {"steep", 1, 0, 2, 4, {".#.....", ".#.....", "..#....", "..#....", "..#...."}},
        {"steep reversed", 2, 4, 1, 0, {".#.....", ".#.....", "..#....", "..#....", "..#...."}},
        {"single point", 3, 3, 3, 3, {".......", ".......", ".......", "...#...", "......."}},
        {"clipped left and right", -3, 1, 10, 1, {".......", "#######", ".......", ".......", "......."}},
        {"clipped top and bottom", 6, -8, 6, 20, {"......#", "......#", "......#", "......#", "......#"}},
        {"clipped diagonal", -2, -2, 8, 8, {"#......", ".#.....", "..#....", "...#...", "....#.."}},
        {"leaving at the bottom edge", 4, 7, 6, 3, {".......", ".......", ".......", "......#", "......#"}},
        {"outside above", -5, -1, 10, -1, {".......", ".......", ".......", ".......", "......."}},
        {"outside past a corner", 5, -3, 9, 1, {".......", ".......", ".......", ".......", "......."}},
        {"outside right", 7, 0, 7, 4, {".......", ".......", ".......", ".......", "......."}},
        {"full 32-bit width", kMin, 2, kMax, 2, {".......", ".......", "#######", ".......", "......."}},
        {"full 32-bit diagonal", kMin, kMin, kMax, kMax,
         {"#......", ".#.....", "..#....", "...#...", "....#.."}},
        {"billion long steep", -1000000000, -2000000000, 1000000000, 2000000000,
         {"#......", ".#.....", ".#.....", "..#....", "..#...."}},
        {"billion long through the middle", -1000000000, -1000000002, 1000000000, 999999998,
         {"..#....", "...#...", "....#..", ".....#.", "......#"}},
    };
    // The case name is printed with any mismatch, since the whole table is checked in one test.
    for (const auto& c : cases) EXPECT_EQ(DrawnLine(c.x1, c.y1, c.x2, c.y2), c.expected) << c.name;
}

// Lines with random ends around and inside a small picture must give the same pixels as the
// same lines on a large picture that holds them whole (clipping changes nothing but what is
// kept), the same pixels whichever end comes first, both ends when inside, and no gaps.
TEST(DrawLine, clippingAndEndOrderDoNotChangeThePixels) {
    constexpr std::int32_t kSmall = 12;
    // Ends range over -30..40; shifted by 40 they become 10..80, inside the 92 × 92 large picture,
    // so its lines are never clipped.
    constexpr std::int32_t kShift = 40;
    // Fixed seed, so every run draws the same 500 lines and a failure repeats.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> coordinate(-30, 40);
    auto small = fw::NewPicture(kSmall, kSmall);
    auto reversed = fw::NewPicture(kSmall, kSmall);
    auto large = fw::NewPicture(kSmall + 2 * kShift, kSmall + 2 * kShift);
    for (int i = 0; i < 500; ++i) {
        const std::int32_t x1 = coordinate(random), y1 = coordinate(random);
        const std::int32_t x2 = coordinate(random), y2 = coordinate(random);
        // All three are wiped each round, so only the current line is compared.
        for (auto* p : {&small, &reversed, &large}) (*p)->Fill(0xFFFFFFu);
        small->Graphics()->DrawLine(x1, y1, x2, y2);
        reversed->Graphics()->DrawLine(x2, y2, x1, y1);
        large->Graphics()->DrawLine(x1 + kShift, y1 + kShift, x2 + kShift, y2 + kShift);

        std::set<std::pair<int, int>> pixels;
        for (std::int32_t y = 0; y < kSmall; ++y) {
            for (std::int32_t x = 0; x < kSmall; ++x) {
                // ASSERT stops at the first differing pixel and prints the line's ends.
                ASSERT_EQ(small->Pixel(x, y), large->Pixel(x + kShift, y + kShift)) << x1 << ',' << y1 << ' ' << x2 << ',' << y2;
                ASSERT_EQ(small->Pixel(x, y), reversed->Pixel(x, y)) << x1 << ',' << y1 << ' ' << x2 << ',' << y2;
            }
        }
        // On the large picture: both ends, one pixel per step along the major axis, 8-connected.
        const bool alongX = std::abs(x2 - x1) >= std::abs(y2 - y1);
        int count = 0;
        for (std::int32_t y = 0; y < large->Height(); ++y) {
            for (std::int32_t x = 0; x < large->Width(); ++x) count += large->Pixel(x, y) == 0x000000u;
        }
        // One black pixel per step on the longer axis, ends included: from (0,0) to (5,2) that is
        // 6 pixels, so a gap or a doubled pixel changes the count.
        EXPECT_EQ(count, 1 + (alongX ? std::abs(x2 - x1) : std::abs(y2 - y1)));
        // Both ends must be drawn, the one given first and the one given last.
        EXPECT_EQ(large->Pixel(x1 + kShift, y1 + kShift), 0x000000u);
        EXPECT_EQ(large->Pixel(x2 + kShift, y2 + kShift), 0x000000u);
    }
}

enum class Shape { Fill, Outline };

struct RectCase {
    const char* name;
    Shape shape;
    std::int32_t x, y, w, h;
    Rows expected;
};

// Rectangles cover x to x + w - 1 and y to y + h - 1: fill clipped top left runs x -2..1 and y
// -3..1, leaving a 2 × 2 corner; outline from far away has its bottom edge at -5 + 8 - 1 = 2, the
// only edge inside, so row 2 is full; fill beyond every edge ends at kMin + kMax - 1 = -2 and
// shows nothing.
TEST(Rectangles, fillAndOutlineTheExpectedPixels) {
    const Rows blank = {".......", ".......", ".......", ".......", "......."};
    // Outline around the picture has its edges at x -1 and 7 and y -1 and 5, all outside, and the
    // inside is not filled, so nothing shows.
    const RectCase cases[] = {
        {"fill", Shape::Fill, 1, 1, 3, 2, {".......", ".###...", ".###...", ".......", "......."}},
        {"fill 1x1", Shape::Fill, 6, 4, 1, 1, {".......", ".......", ".......", ".......", "......#"}},
        {"fill zero width", Shape::Fill, 1, 1, 0, 3, blank},
        {"fill zero height", Shape::Fill, 1, 1, 3, 0, blank},
        {"fill negative", Shape::Fill, 4, 4, -2, -2, blank},
        {"fill clipped top left", Shape::Fill, -2, -3, 4, 5, {"##.....", "##.....", ".......", ".......", "......."}},
        {"fill clipped bottom right", Shape::Fill, 5, 3, 10, 10, {".......", ".......", ".......", ".....##", ".....##"}},
        {"fill beyond every edge", Shape::Fill, kMin, kMin, kMax, kMax, blank},
        {"fill from far left to the right", Shape::Fill, -kMax, 2, kMax, 1, blank},
        {"fill the whole 32-bit plane", Shape::Fill, -1000000000, -1000000000, 2000000000, 2000000000,
         {"#######", "#######", "#######", "#######", "#######"}},
        {"outline", Shape::Outline, 1, 1, 5, 3, {".......", ".#####.", ".#...#.", ".#####.", "......."}},
        {"outline 1x1", Shape::Outline, 2, 2, 1, 1, {".......", ".......", "..#....", ".......", "......."}},
        {"outline 2x2", Shape::Outline, 0, 0, 2, 2, {"##.....", "##.....", ".......", ".......", "......."}},
        {"outline one wide", Shape::Outline, 3, 1, 1, 3, {".......", "...#...", "...#...", "...#...", "......."}},
        {"outline one high", Shape::Outline, 1, 4, 4, 1, {".......", ".......", ".......", ".......", ".####.."}},
        {"outline zero width", Shape::Outline, 1, 1, 0, 3, blank},
        {"outline zero height", Shape::Outline, 1, 1, 3, 0, blank},
        {"outline negative", Shape::Outline, 5, 4, -3, -2, blank},
        {"outline around the picture", Shape::Outline, -1, -1, 9, 7, blank},
        {"outline of the picture", Shape::Outline, 0, 0, 7, 5, {"#######", "#.....#", "#.....#", "#.....#", "#######"}},
        {"outline clipped left", Shape::Outline, -1, 1, 4, 3, {".......", "###....", "..#....", "###....", "......."}},
        {"outline clipped right and bottom", Shape::Outline, 4, 3, 4, 4, {".......", ".......", ".......", "....###", "....#.."}},
        {"outline clipped top", Shape::Outline, 2, -2, 3, 4, {"..#.#..", "..###..", ".......", ".......", "......."}},
        {"outline at the 32-bit edge", Shape::Outline, kMax - 1, 0, kMax, 5, blank},
        {"outline from far away", Shape::Outline, -5, -5, kMax, 8, {".......", ".......", "#######", ".......", "......."}},
    };
    // Each case gets a fresh white picture, so earlier cases leave no pixels behind.
    for (const auto& c : cases) {
        auto picture = fw::NewPicture(7, 5);
        auto g = picture->Graphics();
        g->SetForeColor(0x000000u);
        if (c.shape == Shape::Fill) {
            g->FillRect(c.x, c.y, c.w, c.h);
        } else {
            g->DrawRect(c.x, c.y, c.w, c.h);
        }
        EXPECT_EQ(PixelText(*picture), c.expected) << c.name;
    }
}

TEST(Rectangles, useThePenColourAndLeaveTheMaskAlone) {
    auto picture = fw::NewPicture(4, 3);
    // Made before drawing; it must still be all black after all three shapes.
    auto mask = picture->Mask(true);
    auto g = picture->Graphics();
    g->SetForeColor(0xFF0000u);
    g->FillRect(0, 0, 2, 3);
    g->SetForeColor(0x0000FFu);
    g->DrawRect(2, 0, 2, 3);
    g->SetForeColor(0x00FF00u);
    g->DrawLine(0, 1, 3, 1);
    // Each shape takes the colour set just before it, and later shapes overwrite earlier ones: the
    // green line crosses row 1 over the red fill and the blue outline, whose 2 × 3 size leaves no
    // inside.
    EXPECT_EQ(PixelText(*picture), (Rows{"rrbb", "gggg", "rrbb"}));
    EXPECT_EQ(PixelText(*mask), (Rows{"####", "####", "####"}));
}

}  // namespace
