#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// The pixel memory of a picture: count 32-bit pixels, all set to one value when made. A page
// (2480 x 3507) is 35 MB; such buffers are placed on huge pages where the system offers them,
// since touching fresh memory 4 KB at a time costs more than all the drawing on a page, and are
// used again while a PixelMemoryReuse lives (see PixelMemory.h).
class PixelBuffer {
public:
    // Throws std::length_error for a count whose size in bytes would not fit a size_t.
    PixelBuffer(std::size_t count, std::uint32_t value);
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);

    std::uint32_t* Data() noexcept { return mData; }
    const std::uint32_t* Data() const noexcept { return mData; }
    std::size_t Size() const noexcept { return mCount; }
    std::uint32_t& operator[](std::size_t i) noexcept { return mData[i]; }
    const std::uint32_t& operator[](std::size_t i) const noexcept { return mData[i]; }

private:
    std::size_t mCount = 0;
    std::uint32_t* mData = nullptr;
};

}  // namespace fw
