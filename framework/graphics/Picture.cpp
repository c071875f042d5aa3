/*
 * Builds pictures: the size is checked and turned into a pixel count, the buffer starts white, and
 * the drawing surface and mask are made on first request and kept, so later requests return the
 * same objects.
 */
#include "Picture.h"

#include "Graphics.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fw {

namespace {

std::size_t CheckedPixelCount(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is negative");
    }
    // Multiplied in 64 bits: 65536 x 65536 gives 2^32, which would overflow 32 bits but is caught
    // here against kMaxPixels (2^28).
    const std::int64_t pixels = std::int64_t{width} * std::int64_t{height};
    if (pixels > Picture::kMaxPixels) {
        throw std::length_error("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                                " is too large");
    }
    return static_cast<std::size_t>(pixels);
}

}  // namespace

Picture::Picture(std::int32_t width, std::int32_t height)
    : mWidth(width), mHeight(height), mPixels(CheckedPixelCount(width, height), 0x00FFFFFFu) {}

Ref<fw::Graphics> Picture::Graphics() {
    // weak_from_this is empty unless a shared_ptr owns this picture, hence the rule that pictures
    // come from NewPicture.
    if (!mGraphics) mGraphics = std::make_shared<fw::Graphics>(weak_from_this());
    return Ref<fw::Graphics>(mGraphics);
}

Ref<Picture> Picture::Mask(bool create) {
    if (!mMask && create) {
        mMask = std::make_shared<Picture>(mWidth, mHeight);
        // Overrides the white that every new picture starts with, so a fresh mask is opaque.
        mMask->Fill(0x000000u);
    }
    return Ref<Picture>(mMask);
}

void Picture::Fill(Color c) noexcept { std::fill_n(mPixels.Data(), mPixels.Size(), c); }

Ref<Picture> NewPicture(std::int32_t width, std::int32_t height, std::int32_t depth) {
    if (depth != 32) throw std::invalid_argument("picture depth " + std::to_string(depth) + " is not supported");
    return New<Picture>(width, height);
}

}  // namespace fw
