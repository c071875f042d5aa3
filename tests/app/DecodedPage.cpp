/*
 * Reads a JPEG page into a Picture with its density fields, crops pictures, and counts how far
 * text drawn at size 30 differs from the same text on a page. TextMismatch draws the text itself
 * and crops the page with a box of the same size and placement. It then counts the pixels whose
 * green values are far apart.
 */
#include "DecodedPage.h"

#include "framework/graphics/Graphics.h"

#include "tests/graphics/DecodedJpeg.h"

#include <cstdlib>

namespace strobelle::test {

DecodedPage ReadJpegPage(const std::string& path) {
    const fw::test::DecodedJpeg jpeg = fw::test::ReadJpeg(path);
    DecodedPage page;
    page.densityUnit = jpeg.densityUnit;
    page.xDensity = jpeg.xDensity;
    page.yDensity = jpeg.yDensity;
    page.picture = fw::NewPicture(static_cast<std::int32_t>(jpeg.width), static_cast<std::int32_t>(jpeg.height));
    fw::Picture& picture = *page.picture;
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            picture.SetPixel(x, y, jpeg.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
        }
    }
    return page;
}

fw::Ref<fw::Picture> Crop(const fw::Picture& picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const fw::Ref<fw::Picture> part = fw::NewPicture(w, h);
    for (std::int32_t j = 0; j < h; ++j) {
        for (std::int32_t i = 0; i < w; ++i) {
            // Pixels falling outside the source keep whatever NewPicture gave them.
            if (picture.Contains(x + i, y + j)) part->SetPixel(i, j, picture.Pixel(x + i, y + j));
        }
    }
    return part;
}

int TextMismatch(const fw::Picture& page, const std::string& text, std::int32_t x, std::int32_t baseline,
                 std::int32_t top) {
    // The box holds the text's advance and ascent with a little room on every side, and nothing
    // more, so that what lies next to the text on the page does not count.
    constexpr std::int32_t kRoom = 4, kAbove = 34, kBelow = 8;
    // A 1×1 picture used only to measure the text; a width of 100 gives a 108×42 box.
    const fw::Ref<fw::Picture> expected = fw::NewPicture(1, 1);
    expected->Graphics()->SetTextSize(30);
    const std::int32_t width = static_cast<std::int32_t>(expected->Graphics()->StringWidth(text)) + 2 * kRoom;
    const fw::Ref<fw::Picture> drawn = fw::NewPicture(width, kAbove + kBelow);
    drawn->Graphics()->SetTextSize(30);
    drawn->Graphics()->DrawString(text, kRoom, kAbove);
    // The crop's top left is at the page's (x−4, baseline−34), so the page's baseline lands on the
    // drawn text's baseline at row 34.
    const fw::Ref<fw::Picture> shown = Crop(page, x - kRoom, baseline - kAbove, width, kAbove + kBelow);
    int differing = 0;
    for (std::int32_t y = 0; y < drawn->Height(); ++y) {
        // Rows above top are skipped, so anything above the text's line on the page is not
        // counted.
        if (baseline - kAbove + y < top) continue;
        for (std::int32_t i = 0; i < drawn->Width(); ++i) {
            if (std::abs(fw::Green(drawn->Pixel(i, y)) - fw::Green(shown->Pixel(i, y))) > 96) ++differing;
        }
    }
    return differing;
}

}  // namespace strobelle::test
