#include "framework/base/ParallelWork.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/JpegEncoder.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"

#include "tests/graphics/DecodedJpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using fw::test::DecodedJpeg;
using fw::test::DecodeJpeg;

// Smooth gradients, noise and one-pixel coloured lines, so that every block codes differently
// and the coded data hold every kind of byte, markers' 0xFF among them.
fw::Ref<fw::Picture> Busy(std::int32_t width, std::int32_t height) {
    auto picture = fw::NewPicture(width, height);
    picture->SetHorizontalResolution(300);
    picture->SetVerticalResolution(200);
    std::uint32_t seed = 12345;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const std::uint32_t noise = (seed >> 16) & 0x3F;
            picture->SetPixel(x, y, fw::RGB(static_cast<std::int32_t>((x * 7 + noise) & 0xFF),
                                            static_cast<std::int32_t>((y * 3 + noise) & 0xFF),
                                            static_cast<std::int32_t>(((x ^ y) + noise) & 0xFF)));
        }
    }
    auto g = picture->Graphics();
    g->SetForeColor(fw::RGB(255, 0, 0));
    for (std::int32_t x = 3; x < width; x += 37) g->DrawLine(x, 0, x, height - 1);
    g->SetForeColor(fw::RGB(0, 0, 0));
    for (std::int32_t y = 5; y < height; y += 61) g->DrawLine(0, y, width - 1, y);
    return picture;
}

bool DeclaresRestarts(const std::vector<std::uint8_t>& image) {
    for (std::size_t i = 0; i + 1 < image.size(); ++i) {
        if (image[i] == 0xFF && image[i + 1] == 0xDD) return true;  // DRI
    }
    return false;
}

TEST(EncodeJPEG, stripsDecodeToThePixelsOfOnePass) {
    struct Case {
        std::int32_t width, height;
    };
    // A page; odd sizes whose last strip is short and whose last block row is partial; a
    // picture just over one strip's 64 rows; one too small to share.
    for (const Case c : {Case{2480, 3507}, Case{333, 197}, Case{17, 65}, Case{40, 30}}) {
        const auto picture = Busy(c.width, c.height);
        const DecodedJpeg whole = DecodeJpeg(fw::EncodeJPEG(*picture, fw::kJpegQuality, 1));
        ASSERT_EQ(whole.warnings, 0);
        for (const int strips : {2, 3, 8, 1000}) {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " in " +
                         std::to_string(strips) + " strips");
            const std::vector<std::uint8_t> image = fw::EncodeJPEG(*picture, fw::kJpegQuality, strips);
            EXPECT_EQ(DeclaresRestarts(image), c.height > 64);
            const DecodedJpeg joined = DecodeJpeg(image);
            EXPECT_EQ(joined.warnings, 0) << "every restart marker in its place";
            EXPECT_EQ(joined.width, whole.width);
            EXPECT_EQ(joined.height, whole.height);
            EXPECT_EQ(joined.xDensity, 300);
            EXPECT_EQ(joined.yDensity, 200);
            EXPECT_TRUE(joined.rgb == whole.rgb);
        }
    }
}

// Memory running out while a strip grows its buffer, whether on its first growth or a later one,
// in one strip or all: the encoder throws what the growth threw and owns nothing after it (the
// sanitizer build finds any leak or double free).
TEST(EncodeJPEG, runningOutOfMemoryInTheMiddleOfAStripThrowsWhatTheAllocationThrew) {
    const auto picture = Busy(600, 1024);  // every strip of it codes to more than 128 KB
    struct Case {
        const char* name;
        int strips;
        std::size_t failFrom;  // every growth to this many bytes or more fails
        int failingCall;       // or only this growth, counted over all strips from 1
    };
    constexpr std::size_t kNever = SIZE_MAX;
    for (const Case c : {Case{"one pass, second growth", 1, 256 << 10, 0},
                         Case{"every strip, its second growth", 4, 256 << 10, 0},
                         Case{"every strip, its first growth", 4, 128 << 10, 0},
                         Case{"every strip, its first buffer", 3, 1, 0},
                         Case{"one strip alone, the others complete", 4, kNever, 6}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> calls{0};
        const fw::JpegBufferGrowth grow = [&c, &calls](std::vector<std::uint8_t>& buffer, std::size_t bytes) {
            if (bytes >= c.failFrom || ++calls == c.failingCall) throw std::bad_alloc();
            buffer.resize(bytes);
        };
        EXPECT_THROW(fw::EncodeJPEG(*picture, fw::kJpegQuality, c.strips, grow), std::bad_alloc);
    }
    // Any other exception of a growth comes out as it is, and a growth that runs to its end
    // gives the image of the plain vector.
    const fw::JpegBufferGrowth refuses = [](std::vector<std::uint8_t>&, std::size_t) {
        throw std::length_error("too long");
    };
    EXPECT_THROW(fw::EncodeJPEG(*picture, fw::kJpegQuality, 2, refuses), std::length_error);
    int growths = 0;
    const fw::JpegBufferGrowth counted = [&growths](std::vector<std::uint8_t>& buffer, std::size_t bytes) {
        ++growths;
        buffer.resize(bytes);
    };
    EXPECT_EQ(fw::EncodeJPEG(*picture, fw::kJpegQuality, 1, counted), fw::EncodeJPEG(*picture, fw::kJpegQuality, 1));
    EXPECT_GE(growths, 3) << "the buffer started and grew at least twice";
}

// A growth that gives the buffer another size than the one asked for, larger (whose bytes past
// the image would never be written) or smaller, fails the image, on its first growth or a later
// one, in one pass or in strips.
TEST(EncodeJPEG, aGrowthToAnotherSizeThanAskedForFails) {
    const auto picture = Busy(600, 1024);  // every strip of it codes to more than 128 KB
    struct Case {
        const char* name;
        std::size_t from;  // growths to fewer bytes give what is asked for
        std::function<std::size_t(std::size_t asked, std::size_t had)> given;  // what the others give
    };
    const Case cases[] = {
        {"one byte more, the first buffer", 0, [](std::size_t asked, std::size_t) { return asked + 1; }},
        {"twice as much, a later growth", 256 << 10, [](std::size_t asked, std::size_t) { return asked * 2; }},
        {"one byte less, the first buffer", 0, [](std::size_t asked, std::size_t) { return asked - 1; }},
        {"no growth, a later one", 256 << 10, [](std::size_t, std::size_t had) { return had; }},
    };
    for (const Case& c : cases) {
        for (const int strips : {1, 4}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(strips) + " strips");
            const fw::JpegBufferGrowth grow = [&c](std::vector<std::uint8_t>& buffer, std::size_t bytes) {
                buffer.resize(bytes < c.from ? bytes : c.given(bytes, buffer.size()));
            };
            EXPECT_THROW(fw::EncodeJPEG(*picture, fw::kJpegQuality, strips, grow), fw::JpegEncodeError);
        }
    }
}

TEST(SaveJPEG, aPageIsSavedInStripsThatDecodeAsOnePass) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("strobelle-strips-" + std::to_string(::getpid()))).string();
    const auto page = Busy(2480, 3507);
    fw::SaveJPEG(*page, path);
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    if (fw::ThreadBudget() > 1) {
        EXPECT_TRUE(DeclaresRestarts(bytes)) << "saved in strips";
    }
    const DecodedJpeg saved = DecodeJpeg(bytes);
    EXPECT_EQ(saved.warnings, 0);
    EXPECT_TRUE(saved.rgb == DecodeJpeg(fw::EncodeJPEG(*page, fw::kJpegQuality, 1)).rgb);
}

}  // namespace
