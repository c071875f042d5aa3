#pragma once

#include "framework/graphics/Picture.h"

#include <string>
#include <vector>

namespace fw::test {

// A small picture as rows of characters, so that expected pixels read as a drawing:
// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, '?' any other colour.
inline std::vector<std::string> PixelText(const Picture& picture) {
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        std::string row;
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            switch (picture.Pixel(x, y)) {
                case 0xFFFFFFu: row += '.'; break;
                case 0x000000u: row += '#'; break;
                case 0xFF0000u: row += 'r'; break;
                case 0x00FF00u: row += 'g'; break;
                case 0x0000FFu: row += 'b'; break;
                default: row += '?'; break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// The reverse: a picture painted from rows of the same characters ('?' is not allowed).
inline Ref<Picture> PictureFromText(const std::vector<std::string>& rows) {
    auto picture = NewPicture(static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size()),
                              static_cast<std::int32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            Color c = 0xFFFFFFu;
            switch (rows[y][x]) {
                case '#': c = 0x000000u; break;
                case 'r': c = 0xFF0000u; break;
                case 'g': c = 0x00FF00u; break;
                case 'b': c = 0x0000FFu; break;
                default: break;
            }
            picture->SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), c);
        }
    }
    return picture;
}

}  // namespace fw::test
