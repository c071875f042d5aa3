/*
 * Tests that Acquire gives blocks aligned to 2 MiB and that Release unmaps them, unless a
 * PixelMemoryReuse is alive: then a released block is kept and handed out again for the same byte
 * count, and kept blocks are unmapped when the reuse ends.
 */
#include "framework/graphics/Picture.h"
#include "framework/graphics/PixelMemory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>

#include <sys/mman.h>

namespace {

namespace memory = fw::pixel_memory;

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Whether the process still has this memory mapped.
bool Mapped(void* block, std::size_t bytes) { return ::msync(block, bytes, MS_ASYNC) == 0 || errno != ENOMEM; }

TEST(PixelMemory, blocksAreHugePageAlignedAndGoBackToTheSystemUnlessReused) {
    // Not a multiple of kHugePage, and the last byte is written to show the whole size is usable.
    const std::size_t bytes = 5 * kHugePage + 123;
    void* block = memory::Acquire(bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePage, 0u);
    static_cast<unsigned char*>(block)[bytes - 1] = 7;
    memory::Release(block, bytes);
    EXPECT_FALSE(Mapped(block, bytes));

    void* kept = nullptr;
    {
        const fw::PixelMemoryReuse reuse;
        kept = memory::Acquire(bytes);
        memory::Release(kept, bytes);
        EXPECT_TRUE(Mapped(kept, bytes));
        void* other = memory::Acquire(2 * bytes);
        EXPECT_NE(other, kept) << "only a block of the same size is used again";
        EXPECT_EQ(memory::Acquire(bytes), kept);
        memory::Release(other, 2 * bytes);
        memory::Release(kept, bytes);
    }
    EXPECT_FALSE(Mapped(kept, bytes)) << "kept blocks go back when reuse ends";
}

TEST(PixelMemory, aPictureInReusedMemoryIsNewAndWhite) {
    const fw::PixelMemoryReuse reuse;
    const std::uint32_t* first = nullptr;
    {
        // 2480 × 3507 pixels, filled with a colour other than white, then released into the reuse
        // at the end of this block.
        auto page = fw::NewPicture(2480, 3507);
        page->Fill(0x00123456u);
        first = page->Pixels();
    }
    auto page = fw::NewPicture(2480, 3507);
    EXPECT_EQ(page->Pixels(), first) << "the same memory";
    // Corners and middle are white again, so reused memory is cleared for the new picture.
    for (const auto& [x, y] : {std::pair{0, 0}, {1240, 1753}, {2479, 3506}}) EXPECT_EQ(page->Pixel(x, y), 0x00FFFFFFu);
}

}  // namespace
