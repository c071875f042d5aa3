#include "PixelMemory.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace fw {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The most that is kept while reuse is on: a page and a few frames beside it.
constexpr std::size_t kMostKeptBytes = std::size_t{96} << 20;

std::size_t Rounded(std::size_t bytes) noexcept { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

struct Kept {
    void* block;
    std::size_t bytes;
};

struct Keeper {
    std::mutex mutex;
    int reusers = 0;
    std::vector<Kept> kept;  // oldest first
    std::size_t keptBytes = 0;
};

Keeper& TheKeeper() {
    static Keeper keeper;
    return keeper;
}

void Unmap(void* block, std::size_t bytes) noexcept { ::munmap(block, Rounded(bytes)); }

}  // namespace

void* pixel_memory::Acquire(std::size_t bytes) {
    Keeper& keeper = TheKeeper();
    {
        const std::lock_guard lock(keeper.mutex);
        for (auto it = keeper.kept.begin(); it != keeper.kept.end(); ++it) {
            if (Rounded(it->bytes) == Rounded(bytes)) {
                void* block = it->block;
                keeper.keptBytes -= Rounded(it->bytes);
                keeper.kept.erase(it);
                return block;
            }
        }
    }
    // A huge page more than asked, so that a huge-page boundary lies inside; the ends around the
    // aligned block go back at once.
    const std::size_t size = Rounded(bytes);
    if (size < bytes || size + kHugePage < size) throw std::bad_alloc();
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) ::munmap(raw, aligned - start);
    if (const std::size_t tail = start + size + kHugePage - (aligned + size); tail > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    }
    // Only a hint: the memory is usable where the system refuses huge pages.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void pixel_memory::Release(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    Keeper& keeper = TheKeeper();
    std::vector<Kept> dropped;
    {
        const std::lock_guard lock(keeper.mutex);
        if (keeper.reusers > 0) {
            try {
                keeper.kept.push_back({block, bytes});
                keeper.keptBytes += Rounded(bytes);
                block = nullptr;
                while (keeper.keptBytes > kMostKeptBytes) {
                    dropped.push_back(keeper.kept.front());
                    keeper.keptBytes -= Rounded(keeper.kept.front().bytes);
                    keeper.kept.erase(keeper.kept.begin());
                }
            } catch (const std::bad_alloc&) {
                // No room to note it down: it goes back to the system below.
            }
        }
    }
    if (block != nullptr) Unmap(block, bytes);
    for (const Kept& k : dropped) Unmap(k.block, k.bytes);
}

PixelMemoryReuse::PixelMemoryReuse() {
    Keeper& keeper = TheKeeper();
    const std::lock_guard lock(keeper.mutex);
    ++keeper.reusers;
}

PixelMemoryReuse::~PixelMemoryReuse() {
    Keeper& keeper = TheKeeper();
    std::vector<Kept> dropped;
    {
        const std::lock_guard lock(keeper.mutex);
        if (--keeper.reusers == 0) {
            dropped.swap(keeper.kept);
            keeper.keptBytes = 0;
        }
    }
    for (const Kept& k : dropped) Unmap(k.block, k.bytes);
}

}  // namespace fw
