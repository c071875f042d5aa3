/*
 * Tests text drawing and measuring by drawing into a fresh Picture through its Graphics and
 * scanning the pixels, then checking where the ink landed against what StringWidth and
 * Font::InkAbove report. InkOf sorts every non-white pixel by its row relative to a baseline and
 * by its colour, so one pass checks vertical placement, solid and antialiased pixels, and the
 * rightmost inked column. Font loading is tested through the lookup that SetFontLookup installs.
 * The fixture puts the desktop lookup back afterwards so later tests see the default font again.
 */
#include "framework/graphics/Font.h"
#include "framework/graphics/FontLookup.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts of pixels that differ from white, in bands of rows relative to a baseline.
struct Ink {
    int aboveBaseline = 0;   // the 3 rows just above it
    int farBelow = 0;        // rows more than a third of the size below it
    int penColoured = 0;     // pixels exactly the pen colour
    int other = 0;           // neither white nor the pen colour
    // Stays -1 when no pixel differs from white; the no-font test relies on that to prove nothing
    // was drawn.
    std::int32_t right = -1; // the rightmost column with ink
};

// Scans every pixel once and counts only pixels that are not white. For example, with baseline 50
// and size 30, aboveBaseline counts rows 47 to 49 and farBelow counts rows 61 and down.
Ink InkOf(const fw::Picture& picture, std::int32_t baseline, double size, fw::Color pen) {
    Ink ink;
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const fw::Color c = picture.Pixel(x, y);
            // The tests treat a fresh picture as all white, so any other colour counts as drawn
            // ink.
            if (c == 0xFFFFFFu) continue;
            ink.right = std::max(ink.right, x);
            if (y >= baseline - 3 && y < baseline) ++ink.aboveBaseline;
            // The bound is a double, so with baseline 30 and size 20 the first row counted is 37.
            // Descenders within a third of the size never count.
            if (y > baseline + size / 3) ++ink.farBelow;
            if (c == pen) {
                ++ink.penColoured;
            } else {
                ++ink.other;
            }
        }
    }
    return ink;
}

// Each case draws at x 10 with its baseline on row 50, then compares the ink with what StringWidth
// predicts for the same size.
TEST(DrawString, inksJustAboveTheBaselineInThePenColour) {
    struct Case {
        const char* text;
        double size;
        fw::Color pen;
    };
    const Case cases[] = {{"123", 30, 0x000000u}, {"00:01:05", 30, 0xFF0000u}, {"Hello", 12, 0x0000FFu}};
    for (const auto& c : cases) {
        auto picture = fw::NewPicture(200, 80);
        auto g = picture->Graphics();
        g->SetForeColor(c.pen);
        g->SetTextSize(c.size);
        // A fourth argument of 0 draws on one line; the wrap test passes 60 to get line breaks.
        g->DrawString(c.text, 10, 50, 0, false);
        const Ink ink = InkOf(*picture, 50, c.size, c.pen);
        EXPECT_GT(ink.aboveBaseline, 3) << c.text;
        EXPECT_EQ(ink.farBelow, 0) << c.text;
        EXPECT_GT(ink.penColoured, 3) << c.text;   // solid stems
        EXPECT_GT(ink.other, 0) << c.text;         // antialiased edges
        // The ink may overshoot the measured width by at most one column. For "123" at size 30
        // with width W, the rightmost ink must be below column 12 + W.
        EXPECT_LT(ink.right, 10 + static_cast<std::int32_t>(g->StringWidth(c.text)) + 2) << c.text;
        // The ink must also reach within half the size of the measured end. At size 30 that is a
        // margin of 15 columns, which allows for trailing side bearing.
        EXPECT_GT(ink.right, 10 + static_cast<std::int32_t>(g->StringWidth(c.text)) - static_cast<int>(c.size / 2)) << c.text;
    }
}

TEST(DrawString, widthGrowsWithTextAndSize) {
    auto g = fw::NewPicture(1, 1)->Graphics();
    g->SetTextSize(30);
    EXPECT_EQ(g->StringWidth(""), 0.0);
    const double one = g->StringWidth("1");
    EXPECT_GT(one, 10.0);
    EXPECT_LT(one, 30.0);
    EXPECT_GT(g->StringWidth("1111"), 3.5 * one);
    EXPECT_GT(g->StringWidth("70"), one);
    g->SetTextSize(60);
    // Doubling the size from 30 to 60 roughly doubles the width, within 2 pixels of rounding.
    EXPECT_NEAR(g->StringWidth("1"), 2 * one, 2.0);
    g->SetTextSize(0);
    // A size of 0 measures as zero width rather than failing.
    EXPECT_EQ(g->StringWidth("1"), 0.0);
    g->SetTextSize(1e9);
    // An absurd size is rejected with invalid_argument instead of returning a width.
    EXPECT_THROW(g->StringWidth("1"), std::invalid_argument);
}

// The height measured is the height drawn: the topmost row with ink lies exactly that far above
// the baseline.
TEST(Font, inkAboveIsTheHeightOfTheTextAsDrawn) {
    // The cases include digits only, a single digit at two sizes, and "Hg", whose ascender must
    // decide the top while its descender is ignored.
    const struct {
        const char* text;
        double size;
    } cases[] = {{"0123456789", 30}, {"1", 30}, {"7", 12}, {"Hg", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto picture = fw::NewPicture(400, 120);
        picture->Graphics()->SetTextSize(c.size);
        picture->Graphics()->DrawString(c.text, 10, 90, 0, false);
        std::int32_t top = -1;
        // The outer loop stops once top is set, so top is the first row from the top that holds
        // any ink.
        for (std::int32_t y = 0; y < picture->Height() && top < 0; ++y) {
            for (std::int32_t x = 0; x < picture->Width(); ++x) {
                if (picture->Pixel(x, y) != 0xFFFFFFu) {
                    top = y;
                    break;
                }
            }
        }
        const std::int32_t above = fw::Font::Default().InkAbove(c.text, c.size);
        EXPECT_GT(above, static_cast<std::int32_t>(c.size / 3));
        // The match must be exact. For example, if InkAbove returns 22 for a baseline at row 90,
        // the first inked row must be 68.
        EXPECT_EQ(top, 90 - above);
    }
    // Empty text, a blank, and a zero size all have no ink above the baseline.
    EXPECT_EQ(fw::Font::Default().InkAbove("", 30), 0);
    EXPECT_EQ(fw::Font::Default().InkAbove(" ", 30), 0);
    EXPECT_EQ(fw::Font::Default().InkAbove("1", 0), 0);
}

TEST(DrawString, isClippedAtEveryEdgeAndAcceptsAnyBytes) {
    auto picture = fw::NewPicture(20, 20);
    auto g = picture->Graphics();
    g->SetTextSize(30);
    // The positions cover cases partly off each edge, fully below, and near the int32 limits, so
    // coordinate arithmetic must not throw there. This uses the three-argument DrawString
    // overload.
    const std::int32_t positions[][2] = {{-15, 10}, {15, 10}, {5, 2}, {5, 45}, {-2000000000, 2000000000}, {2147483647, -2147483647}};
    for (const auto& p : positions) EXPECT_NO_THROW(g->DrawString("888", p[0], p[1]));
    // Malformed UTF-8 and a character that the font lacks still draw (a replacement box).
    EXPECT_NO_THROW(g->DrawString(std::string("\xff\xc3(\xe2\x82\x00", 6), 0, 15));
    // A four-byte UTF-8 sequence still gets a positive width.
    EXPECT_GT(g->StringWidth("\xf0\x9f\x98\x80"), 0.0);
    // A two-byte UTF-8 sequence measures as one character. Widths add up per character, so this
    // string equals twice é plus t.
    EXPECT_EQ(g->StringWidth("\xc3\xa9t\xc3\xa9"), g->StringWidth("\xc3\xa9") * 2 + g->StringWidth("t"));
}

TEST(DrawString, wrapsBetweenWordsOnlyWhenAsked) {
    auto single = fw::NewPicture(300, 120);
    auto wrapped = fw::NewPicture(300, 120);
    // Loops over pointers to the two Refs to give both pictures the same text size.
    for (auto* p : {&single, &wrapped}) (*p)->Graphics()->SetTextSize(20);
    single->Graphics()->DrawString("one two three", 0, 30, 0, false);
    wrapped->Graphics()->DrawString("one two three", 0, 30, 60, false);
    EXPECT_EQ(InkOf(*single, 30, 20, 0).farBelow, 0);
    // At a wrap width of 60, "one two three" breaks into lines below the baseline, and the wrapped
    // lines end further left than the single line.
    EXPECT_GT(InkOf(*wrapped, 30, 20, 0).farBelow, 0);
    EXPECT_LT(InkOf(*wrapped, 30, 20, 0).right, InkOf(*single, 30, 20, 0).right);
}

TEST(Font, missingFontRaisesAnErrorNamingTheFiles) {
    try {
        // /etc/hostname exists but is no font. Both paths must appear in the error, whether
        // missing or unreadable as a font.
        fw::Font::Load({"/nonexistent/DejaVuSans.ttf", "/etc/hostname"});
        FAIL() << "no error";
    } catch (const fw::FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/etc/hostname"), std::string::npos) << e.what();
    }
}

TEST(FontLookup, findsDejaVuSansThroughTheDesktopsFontLookupFirst) {
    const std::vector<std::string> files = fw::FindDefaultFontFiles();
    // Needs a font to be installed on the machine running the tests, with DejaVuSans.ttf first in
    // the list.
    ASSERT_FALSE(files.empty());
    EXPECT_TRUE(files.front().ends_with("/DejaVuSans.ttf")) << files.front();
}

// Puts the desktop's lookup back after a test that scripts its own.
class ScriptedFontLookup : public ::testing::Test {
protected:
    // Without this restore, a scripted lookup would leak into later tests that need the real
    // default font.
    void TearDown() override { fw::SetFontLookup(&fw::FindDefaultFontFiles); }
};

TEST_F(ScriptedFontLookup, withNoFontTextRaisesAnErrorUntilAFontCanBeHad) {
    // An empty lookup leaves no font. Both Default and DrawString then throw FontError, and the
    // picture keeps no ink.
    fw::SetFontLookup([] { return std::vector<std::string>{}; });
    EXPECT_FALSE(fw::Font::DefaultAvailable());
    EXPECT_THROW(fw::Font::Default(), fw::FontError);
    auto picture = fw::NewPicture(100, 40);
    picture->Graphics()->SetTextSize(20);
    EXPECT_THROW(picture->Graphics()->DrawString("12", 5, 30, 0, false), fw::FontError);
    EXPECT_EQ(InkOf(*picture, 30, 20, 0).right, -1) << "nothing drawn";

    // Files that are no fonts are passed over for the next one.
    const std::string dejaVu = fw::FindDefaultFontFiles().front();
    // The failure above is not kept: once the new lookup is set, the non-font file is skipped and
    // the DejaVu file after it is loaded.
    fw::SetFontLookup([dejaVu] { return std::vector<std::string>{"/etc/hostname", dejaVu}; });
    EXPECT_TRUE(fw::Font::DefaultAvailable());
    picture->Graphics()->DrawString("12", 5, 30, 0, false);
    EXPECT_GT(InkOf(*picture, 30, 20, 0).right, 5);
}

}  // namespace
