#include "FrameOrientation.h"

extern "C" {
#include <libavutil/display.h>
}

#include <cmath>
#include <cstring>

namespace fw::media {

FrameOrientation FrameOrientation::FromDisplayMatrix(const std::int32_t* matrix) noexcept {
    if (!matrix) return {};
    // av_display_rotation_get gives the counterclockwise angle the matrix applies; a player
    // turns the picture clockwise by the opposite of it.
    const double angle = av_display_rotation_get(matrix);
    if (std::isnan(angle)) return {};
    double clockwise = -std::round(angle);
    clockwise -= 360.0 * std::floor(clockwise / 360.0);
    const int quarter = static_cast<int>(std::lround(clockwise / 90.0)) % 4;
    // The signs of the matrix's terms tell a mirror from a turn (a mirrored matrix has a
    // negative determinant), as FFmpeg's own command line reads them.
    switch (quarter) {
        case 1:  // clockwise; with matrix[3] > 0 the counterclockwise turn of a mirrored picture
            return matrix[3] > 0 ? FrameOrientation{true, false, false} : FrameOrientation{true, false, true};
        case 2:
            return {false, matrix[0] < 0, matrix[4] < 0};
        case 3:  // counterclockwise; with matrix[3] < 0 the clockwise turn of a mirrored picture
            return matrix[3] < 0 ? FrameOrientation{true, true, true} : FrameOrientation{true, true, false};
        default:
            return {false, false, matrix[4] < 0};
    }
}

void ClearUnusedBytes(std::uint32_t* pixels, std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i) pixels[i] &= 0x00FFFFFFu;
}

void OrientPixels(const std::uint8_t* source, std::int32_t sourceStride, std::int32_t w, std::int32_t h,
                  FrameOrientation orientation, std::uint32_t* shown) {
    if (!orientation.transpose && !orientation.flipX) {
        // Rows stay rows: copy each whole, then clear the top bytes.
        for (std::int32_t y = 0; y < h; ++y) {
            const std::int32_t sy = orientation.flipY ? h - 1 - y : y;
            std::uint32_t* out = shown + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            std::memcpy(out, source + static_cast<std::size_t>(sy) * static_cast<std::size_t>(sourceStride),
                        static_cast<std::size_t>(w) * 4u);
            ClearUnusedBytes(out, static_cast<std::size_t>(w));
        }
        return;
    }
    const std::int32_t shownWidth = orientation.transpose ? h : w;
    const std::int32_t shownHeight = orientation.transpose ? w : h;
    for (std::int32_t y = 0; y < shownHeight; ++y) {
        std::uint32_t* out = shown + static_cast<std::size_t>(y) * static_cast<std::size_t>(shownWidth);
        for (std::int32_t x = 0; x < shownWidth; ++x) {
            const std::int32_t u = orientation.transpose ? y : x;
            const std::int32_t v = orientation.transpose ? x : y;
            const std::int32_t sx = orientation.flipX ? w - 1 - u : u;
            const std::int32_t sy = orientation.flipY ? h - 1 - v : v;
            std::uint32_t pixel;
            std::memcpy(&pixel, source + static_cast<std::size_t>(sy) * static_cast<std::size_t>(sourceStride) +
                                    static_cast<std::size_t>(sx) * 4u,
                        4);
            out[x] = pixel & 0x00FFFFFFu;
        }
    }
}

}  // namespace fw::media
