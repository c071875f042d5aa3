#include "PixelBuffer.h"

#include "PixelMemory.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace fw {

namespace {

// The largest count whose size in bytes, rounded up to whole huge pages with one more to align
// them, still fits a size_t.
constexpr std::size_t kMaxCount =
    (std::numeric_limits<std::size_t>::max() - 2 * pixel_memory::kLargeBytes) / sizeof(std::uint32_t);

std::uint32_t* Allocate(std::size_t count) {
    if (count == 0) return nullptr;
    if (count > kMaxCount) {
        throw std::length_error("a pixel buffer of " + std::to_string(count) + " pixels is too large");
    }
    const std::size_t bytes = count * sizeof(std::uint32_t);
    if (bytes < pixel_memory::kLargeBytes) return static_cast<std::uint32_t*>(::operator new(bytes));
    return static_cast<std::uint32_t*>(pixel_memory::Acquire(bytes));
}

void Release(std::uint32_t* data, std::size_t count) noexcept {
    if (data == nullptr) return;
    const std::size_t bytes = count * sizeof(std::uint32_t);
    if (bytes < pixel_memory::kLargeBytes) {
        ::operator delete(data);
    } else {
        pixel_memory::Release(data, bytes);
    }
}

}  // namespace

PixelBuffer::PixelBuffer(std::size_t count, std::uint32_t value) : mCount(count), mData(Allocate(count)) {
    try {
        // One thread: memory reused from a page before is written as fast as several would.
        std::fill_n(mData, mCount, value);
    } catch (...) {
        Release(mData, mCount);
        throw;
    }
}

PixelBuffer::~PixelBuffer() { Release(mData, mCount); }

PixelBuffer::PixelBuffer(const PixelBuffer& other) : mCount(other.mCount), mData(Allocate(other.mCount)) {
    std::copy_n(other.mData, mCount, mData);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    if (this != &other) {
        std::uint32_t* data = Allocate(other.mCount);
        std::copy_n(other.mData, other.mCount, data);
        Release(mData, mCount);
        mData = data;
        mCount = other.mCount;
    }
    return *this;
}

}  // namespace fw
