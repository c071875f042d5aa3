/*
 * Checks Graphics::DrawPicture, the mask mixing behind it and MixComponent. Most cases build a
 * source and an optional mask from rows of characters with PictureFromText, draw into a new blank
 * target and compare PixelText of the result with the expected rows. The destination rectangle x,
 * y, w, h and the source rectangle sx, sy, sw, sh may use kDrawDefault for sizes. Other tests
 * check the rounding of every mask mix exhaustively, that the target's own mask is never drawn
 * into, and that a picture drawn onto itself reads its original pixels.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/RasterMath.h"
#include "PixelText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using fw::kDrawDefault;
using fw::test::PictureFromText;
using fw::test::PixelText;
using Rows = std::vector<std::string>;

// Short name for the default marker, used where a size is left for DrawPicture to choose.
constexpr std::int32_t D = kDrawDefault;
// The largest 32-bit coordinate, used to push the rectangle arithmetic to its edge.
constexpr std::int32_t kMax = INT32_MAX;

struct CopyCase {
    const char* name;
    Rows source;
    Rows mask;  // empty: the source has no mask
    // The destination rectangle, then the source rectangle.
    std::int32_t x, y, w, h, sx, sy, sw, sh;
    Rows expected;
};

// A 3 x 2 source drawn by most cases.
const Rows kSource = {"rgb", "#bg"};
// The 6 x 4 target as it is when nothing has been drawn.
const Rows kBlank = {"......", "......", "......", "......"};

TEST(DrawPicture, copiesScalesAndClipsTheSourceRectangle) {
    // Traced examples: at -1, -1 only the source's bottom right "bg" lands on the target at 0, 0;
    // scaled to 6 x 4, each source pixel becomes a 2 x 2 block; a source rectangle reaching past
    // the source keeps only "bg" at its own size; one source pixel stretched over kMax from -5
    // fills the whole target.
    const CopyCase cases[] = {
        {"own size by default", kSource, {}, 1, 1, D, D, 0, 0, D, D, {"......", ".rgb..", ".#bg..", "......"}},
        {"negative offsets", kSource, {}, -1, -1, D, D, 0, 0, D, D, {"bg....", "......", "......", "......"}},
        {"clipped right and bottom", kSource, {}, 4, 3, D, D, 0, 0, D, D, {"......", "......", "......", "....rg"}},
        {"clipped on every side", kSource, {}, -1, -1, 8, 6, 0, 0, D, D, {"rrggbb", "rrggbb", "##bbgg", "##bbgg"}},
        {"source offset, rest by default", kSource, {}, 0, 0, D, D, 1, 0, D, D, {"gb....", "bg....", "......", "......"}},
        {"one source pixel", kSource, {}, 2, 2, D, D, 1, 1, 1, 1, {"......", "......", "..b...", "......"}},
        {"source size sets the default size", kSource, {}, 0, 0, D, D, 0, 0, 2, 1, {"rg....", "......", "......", "......"}},
        {"scaled up", kSource, {}, 0, 0, 6, 4, 0, 0, D, D, {"rrggbb", "rrggbb", "##bbgg", "##bbgg"}},
        {"scaled down, whole source", {"rgbr", "#bg#"}, {}, 0, 0, 2, 1, 0, 0, D, D, {"b#....", "......", "......", "......"}},
        {"scaled into a smaller box", kSource, {}, 0, 0, 3, 1, 0, 0, D, D, {"#bg...", "......", "......", "......"}},
        {"source rectangle starting left of the source", kSource, {}, 0, 0, D, D, -1, 0, D, D, {".rgb..", ".#bg..", "......", "......"}},
        {"source rectangle past the source", kSource, {}, 0, 1, D, D, 1, 1, 5, 3, {"......", "bg....", "......", "......"}},
        {"zero width", kSource, {}, 0, 0, 0, D, 0, 0, D, D, kBlank},
        {"negative height", kSource, {}, 0, 0, D, -2, 0, 0, D, D, kBlank},
        {"zero source width", kSource, {}, 0, 0, D, D, 0, 0, 0, D, kBlank},
        {"source offset at its width", kSource, {}, 0, 0, D, D, 3, 0, D, D, kBlank},
        {"outside on the right", kSource, {}, 6, 0, D, D, 0, 0, D, D, kBlank},
        {"at the 32-bit edge", kSource, {}, kMax, kMax, kMax, kMax, 0, 0, D, D, kBlank},
        {"one pixel over the whole 32-bit range", kSource, {}, -5, -5, kMax, kMax, 1, 1, 1, 1,
         {"bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"}},
        {"through a mask", {"rgb", "rgb"}, {"#.#", ".#."}, 0, 0, D, D, 0, 0, D, D, {"r.b...", ".g....", "......", "......"}},
        {"through a mask at negative offsets", {"rgb", "rgb"}, {"#.#", ".#."}, -1, 0, D, D, 0, 0, D, D,
         {".b....", "g.....", "......", "......"}},
        {"through a mask, scaled", {"rg"}, {"#."}, 0, 0, 4, 2, 0, 0, D, D, {"rr....", "rr....", "......", "......"}},
        {"through a mask, source offset", {"rgb"}, {".##"}, 0, 0, D, D, 1, 0, D, D, {"gb....", "......", "......", "......"}},
    };
    for (const auto& c : cases) {
        // A new blank target for each case, so nothing carries over between cases.
        auto target = fw::NewPicture(6, 4);
        auto source = PictureFromText(c.source);
        if (!c.mask.empty()) {
            auto mask = PictureFromText(c.mask);
            // Mask(true) gives the source a mask, and drawing the mask rows onto it copies them
            // in.
            auto g = source->Mask(true)->Graphics();
            g->DrawPicture(mask, 0, 0);
        }
        target->Graphics()->DrawPicture(source, c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh);
        EXPECT_EQ(PixelText(*target), c.expected) << c.name;
    }
}

TEST(DrawPicture, nilPictureDrawsNothing) {
    auto target = fw::NewPicture(3, 2);
    // A nil reference and a null pointer both draw nothing and raise nothing, in either argument
    // form.
    EXPECT_NO_THROW(target->Graphics()->DrawPicture(fw::Ref<fw::Picture>(), 0, 0));
    EXPECT_NO_THROW(target->Graphics()->DrawPicture(nullptr, 0, 0, 3, 2, 0, 0, D, D));
    EXPECT_EQ(PixelText(*target), (Rows{"...", "..."}));
}

struct MixCase {
    fw::Color source, destination, mask, expected;
};

TEST(DrawPicture, greyMaskMixesEachComponentInProportion) {
    // Each component gives s * (255 - m) / 255 + d * m / 255, rounded; in the fifth case blue is
    // (48 * 127 + 208 * 128) / 255 = 128.31, which gives 0x80.
    const MixCase cases[] = {
        {0xFF0000u, 0x0000FFu, 0x000000u, 0xFF0000u},  // black: the source
        {0xFF0000u, 0x0000FFu, 0xFFFFFFu, 0x0000FFu},  // white: the destination
        {0xFF0000u, 0x0000FFu, 0x808080u, 0x7F0080u},  // 127.498 and 128.498 round down
        {0xFFFFFFu, 0x000000u, 0x010101u, 0xFEFEFEu},  // 254.0
        {0x102030u, 0xF0E0D0u, 0x00FF80u, 0x10E080u},  // each component through its own mask value
        {0x000000u, 0xFFFFFFu, 0x7F7F7Fu, 0x7F7F7Fu},
    };
    for (const auto& c : cases) {
        auto target = fw::NewPicture(1, 1);
        target->SetPixel(0, 0, c.destination);
        auto source = fw::NewPicture(1, 1);
        source->SetPixel(0, 0, c.source);
        source->Mask(true)->SetPixel(0, 0, c.mask);
        target->Graphics()->DrawPicture(source, 0, 0);
        EXPECT_EQ(target->Pixel(0, 0), c.expected) << std::hex << c.source << ' ' << c.destination << ' ' << c.mask;
    }
}

TEST(DrawPicture, maskMixIsRoundedToTheNearestForEveryValue) {
    for (std::uint32_t m = 0; m < 256; ++m) {
        for (std::uint32_t s = 0; s < 256; ++s) {
            for (std::uint32_t d = 0; d < 256; ++d) {
                // std::lround rounds halves away from zero; the loops make 16,777,216 calls, and
                // ASSERT_EQ stops at the first mismatch.
                const double exact = (s * (255.0 - m) + d * m) / 255.0;
                ASSERT_EQ(fw::MixComponent(s, d, m), static_cast<std::uint32_t>(std::lround(exact))) << s << ' ' << d << ' ' << m;
            }
        }
    }
}

TEST(DrawPicture, leavesTheTargetMaskAlone) {
    auto target = fw::NewPicture(3, 1);
    auto targetMask = target->Mask(true);
    // The white pixel in the source mask keeps source pixel 2 off the target; the target's mask
    // must read "#.#" after the draw as it did before.
    targetMask->SetPixel(1, 0, 0xFFFFFFu);
    auto source = PictureFromText({"rgb"});
    source->Mask(true)->SetPixel(2, 0, 0xFFFFFFu);
    target->Graphics()->DrawPicture(source, 0, 0);
    EXPECT_EQ(PixelText(*target), (Rows{"rg."}));
    EXPECT_EQ(PixelText(*targetMask), (Rows{"#.#"}));
}

// A picture drawn onto itself reads every pixel before any is overwritten.
TEST(DrawPicture, ontoItselfReadsTheOriginalPixels) {
    for (bool masked : {false, true}) {
        auto picture = PictureFromText({"rgb#", "bgr#"});
        if (masked) picture->Mask(true);
        // Shifting right by one gives "rrgb" only if every pixel is read before any is written;
        // reading as it goes would copy "r" across the whole row.
        picture->Graphics()->DrawPicture(picture, 1, 0, D, D, 0, 0, D, D);
        EXPECT_EQ(PixelText(*picture), (Rows{"rrgb", "bbgr"})) << masked;
        // The 4 x 2 picture shrunk into 2 x 1 reads the picture as the first draw left it.
        picture->Graphics()->DrawPicture(picture, 0, 0, 2, 1, 0, 0, 4, 2);
        EXPECT_EQ(PixelText(*picture), (Rows{"brgb", "bbgr"})) << masked;
    }
}

}  // namespace
