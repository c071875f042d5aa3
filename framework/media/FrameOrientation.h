#pragma once

#include <cstddef>
#include <cstdint>

namespace fw::media {

// How a decoded frame is turned to be shown upright: an optional transpose, then mirrors.
// The shown pixel (x, y) comes from the source pixel (sx, sy) where (u, v) is (y, x) when
// transposed and (x, y) otherwise, sx = flipX ? w - 1 - u : u, sy = flipY ? h - 1 - v : v.
struct FrameOrientation {
    bool transpose = false;
    bool flipX = false;
    bool flipY = false;

    bool IsIdentity() const noexcept { return !transpose && !flipX && !flipY; }
    bool operator==(const FrameOrientation&) const = default;

    // The orientation a player applies for a display matrix (nine 32-bit values as stored in
    // the stream's side data); nullptr gives no turn. Only quarter turns and mirrors exist for
    // pixels: other angles are taken to the nearest quarter turn.
    static FrameOrientation FromDisplayMatrix(const std::int32_t* matrix) noexcept;
};

// Clears the unused top byte of every pixel, which libswscale sets to 0xFF.
void ClearUnusedBytes(std::uint32_t* pixels, std::size_t count) noexcept;

// Copies a w x h source of 32-bit pixels (rows of sourceStride bytes) into the shown picture,
// which is h x w when transposed and w x h otherwise, turning it as the orientation says and
// clearing the unused top byte of every pixel.
void OrientPixels(const std::uint8_t* source, std::int32_t sourceStride, std::int32_t w, std::int32_t h,
                  FrameOrientation orientation, std::uint32_t* shown);

}  // namespace fw::media
