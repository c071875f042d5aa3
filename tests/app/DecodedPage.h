#pragma once

#include "framework/base/Color.h"
#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"

#include <cstdint>
#include <limits>
#include <string>

namespace strobelle::test {

// A page file read back with libjpeg: its pixels as a picture and its JFIF density.
struct DecodedPage {
    fw::Ref<fw::Picture> picture;
    int densityUnit = 0;  // 1: dots per inch
    int xDensity = 0;
    int yDensity = 0;
};

// Throws std::runtime_error when the file is missing or no JPEG image.
DecodedPage ReadJpegPage(const std::string& path);

// Colours after JPEG compression, with room for its ringing around thin lines.
inline bool IsBlack(fw::Color c) { return fw::Red(c) <= 70 && fw::Green(c) <= 70 && fw::Blue(c) <= 70; }
inline bool IsWhite(fw::Color c) { return fw::Red(c) >= 240 && fw::Green(c) >= 240 && fw::Blue(c) >= 240; }
inline bool IsRed(fw::Color c) { return fw::Red(c) >= 190 && fw::Green(c) <= 90 && fw::Blue(c) <= 90; }

// The part of a picture at (x, y), w x h, as a picture of its own.
fw::Ref<fw::Picture> Crop(const fw::Picture& picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

// How many pixels of the box whose baseline-left corner is (x, baseline) differ clearly from the
// same text drawn in black at size 30 on white: 0 or nearly so when the page shows that text.
// Rows of the box above `top` are not compared (a cell's outline, say).
int TextMismatch(const fw::Picture& page, const std::string& text, std::int32_t x, std::int32_t baseline,
                 std::int32_t top = std::numeric_limits<std::int32_t>::min());

}  // namespace strobelle::test
