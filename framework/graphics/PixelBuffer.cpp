#include "PixelBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include <sys/mman.h>

namespace fw {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The largest count whose size in bytes, rounded up to whole huge pages, still fits a size_t.
constexpr std::size_t kMaxCount = (std::numeric_limits<std::size_t>::max() - kHugePage) / sizeof(std::uint32_t);

std::uint32_t* Allocate(std::size_t count) {
    if (count == 0) return nullptr;
    if (count > kMaxCount) {
        throw std::length_error("a pixel buffer of " + std::to_string(count) + " pixels is too large");
    }
    const std::size_t bytes = count * sizeof(std::uint32_t);
    if (bytes < kHugePage) return static_cast<std::uint32_t*>(::operator new(bytes));
    // Aligned on a huge page and a whole number of them, so that the system can back all of it
    // with huge pages; madvise is only a hint, and memory stays usable where it is refused.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (memory == nullptr) throw std::bad_alloc();
    ::madvise(memory, rounded, MADV_HUGEPAGE);
    return static_cast<std::uint32_t*>(memory);
}

void Release(std::uint32_t* data, std::size_t count) noexcept {
    if (data == nullptr) return;
    if (count * sizeof(std::uint32_t) < kHugePage) {
        ::operator delete(data);
    } else {
        std::free(data);
    }
}

}  // namespace

PixelBuffer::PixelBuffer(std::size_t count, std::uint32_t value) : mCount(count), mData(Allocate(count)) {
    std::fill_n(mData, mCount, value);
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
