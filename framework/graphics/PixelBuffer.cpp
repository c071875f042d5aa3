#include "PixelBuffer.h"

#include "PixelMemory.h"

#include "framework/base/ParallelWork.h"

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

// Above this many pixels (a page), a fill is shared out over a few threads: one core alone
// cannot write memory as fast as the machine can.
constexpr std::size_t kSharedFillPixels = std::size_t{4} << 20;
constexpr std::size_t kFillParts = 4;

void Fill(std::uint32_t* data, std::size_t count, std::uint32_t value) {
    if (count < kSharedFillPixels) {
        std::fill_n(data, count, value);
        return;
    }
    const std::size_t share = (count + kFillParts - 1) / kFillParts;
    RunInParallel(kFillParts, [=](std::size_t k) {
        const std::size_t first = std::min(count, k * share);
        std::fill_n(data + first, std::min(share, count - first), value);
    });
}

}  // namespace

PixelBuffer::PixelBuffer(std::size_t count, std::uint32_t value) : mCount(count), mData(Allocate(count)) {
    try {
        Fill(mData, mCount, value);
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
