#pragma once

#include "framework/base/Color.h"
#include "framework/base/Ref.h"
#include "framework/graphics/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace fw {

class Graphics;

// An off-screen picture of depth 32: pixels 0x00RRGGBB, row-major, no padding. A new picture is
// white in every pixel and has no mask until Mask(true) is asked for. Always owned by a Ref
// (made with NewPicture), so that its drawing surface can refer back to it.
class Picture : public std::enable_shared_from_this<Picture> {
public:
    // The largest picture accepted, in pixels (a page is about 8.7 million).
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

    // Throws std::invalid_argument for a negative size and std::length_error for a size whose
    // pixel buffer would exceed kMaxPixels; a width or height of 0 makes an empty picture.
    Picture(std::int32_t width, std::int32_t height);

    std::int32_t Width() const noexcept { return mWidth; }
    std::int32_t Height() const noexcept { return mHeight; }

    // The one drawing surface of this picture: the same object at every request, so that pen
    // colour and text size set through one request hold for the next.
    Ref<fw::Graphics> Graphics();

    // The mask: with create true it is made on the first request (same size, every pixel black,
    // i.e. opaque) and the same picture is returned afterwards; with create false it is nil until
    // made. Black is opaque, white transparent, a grey lets the source through in proportion.
    Ref<Picture> Mask(bool create = true);
    bool HasMask() const noexcept { return mMask != nullptr; }

    std::int32_t HorizontalResolution() const noexcept { return mHorizontalResolution; }
    std::int32_t VerticalResolution() const noexcept { return mVerticalResolution; }
    void SetHorizontalResolution(std::int32_t dpi) noexcept { mHorizontalResolution = dpi; }
    void SetVerticalResolution(std::int32_t dpi) noexcept { mVerticalResolution = dpi; }

    std::uint32_t* Pixels() noexcept { return mPixels.Data(); }
    const std::uint32_t* Pixels() const noexcept { return mPixels.Data(); }
    Color Pixel(std::int32_t x, std::int32_t y) const noexcept {
        return mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)];
    }
    void SetPixel(std::int32_t x, std::int32_t y, Color c) noexcept {
        mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)] = c;
    }
    bool Contains(std::int32_t x, std::int32_t y) const noexcept {
        return x >= 0 && y >= 0 && x < mWidth && y < mHeight;
    }

    // Fills every pixel with one colour.
    void Fill(Color c) noexcept;

private:
    std::int32_t mWidth;
    std::int32_t mHeight;
    PixelBuffer mPixels;
    std::shared_ptr<Picture> mMask;
    std::shared_ptr<fw::Graphics> mGraphics;
    std::int32_t mHorizontalResolution = 72;
    std::int32_t mVerticalResolution = 72;
};

// A new picture of the given size. Only depth 32 exists; any other depth throws
// std::invalid_argument.
Ref<Picture> NewPicture(std::int32_t width, std::int32_t height, std::int32_t depth = 32);

}  // namespace fw
