#pragma once

#include <cstddef>

namespace fw {

// Memory for large pixel buffers (a page is 35 MB), in whole huge pages straight from the
// system and given back to it on release. While a PixelMemoryReuse lives, released blocks are
// kept instead and handed out again for buffers of the same size: a run of pages and frames of
// one size then touches fresh memory, which the system must clear first, only once.
namespace pixel_memory {

// Buffers of at least this many bytes come from here.
inline constexpr std::size_t kLargeBytes = std::size_t{2} << 20;

// A block of at least `bytes` bytes, aligned on a huge page. Throws std::bad_alloc.
void* Acquire(std::size_t bytes);
// Gives back a block from Acquire of the same `bytes`.
void Release(void* block, std::size_t bytes) noexcept;

}  // namespace pixel_memory

// Keeps released large pixel blocks for reuse for its life (held by any thread; guards may
// nest); when the last one goes, the kept blocks go back to the system.
class PixelMemoryReuse {
public:
    PixelMemoryReuse();
    ~PixelMemoryReuse();
    PixelMemoryReuse(const PixelMemoryReuse&) = delete;
    PixelMemoryReuse& operator=(const PixelMemoryReuse&) = delete;
};

}  // namespace fw
