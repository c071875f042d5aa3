// Reading PNG files with libpng.
#include "PictureFiles.h"

#include <png.h>
#include <sys/stat.h>

#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace fw {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Owns a libpng read struct and its info struct.
class PngReadStructs {
public:
    PngReadStructs() {
        mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpOnError, &IgnoreWarning);
        if (mPng != nullptr) mInfo = png_create_info_struct(mPng);
    }
    ~PngReadStructs() { png_destroy_read_struct(&mPng, mInfo != nullptr ? &mInfo : nullptr, nullptr); }
    PngReadStructs(const PngReadStructs&) = delete;
    PngReadStructs& operator=(const PngReadStructs&) = delete;

    bool IsValid() const noexcept { return mPng != nullptr && mInfo != nullptr; }
    png_structp Png() const noexcept { return mPng; }
    png_infop Info() const noexcept { return mInfo; }

private:
    // libpng must not return from an error: back to the setjmp of the reading step.
    [[noreturn]] static void JumpOnError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
    static void IgnoreWarning(png_structp, png_const_charp) {}

    png_structp mPng = nullptr;
    png_infop mInfo = nullptr;
};

struct PngLayout {
    png_uint_32 width;
    png_uint_32 height;
    int fileBitsPerPixel;  // as stored, before any transformation
    bool hasAlpha;  // an alpha channel or a transparent colour (tRNS)
};

// Reads the header and sets the transformations that turn every colour type and bit depth into
// 8-bit pixels laid out as one 32-bit 0xAARRGGBB word each (the filler gives A = 0 when the
// file has no transparency). libpng reports errors by a longjmp to the setjmp below: between
// the two, only these plain C-style frames and libpng's own may exist, never an object with a
// destructor.
bool ReadHeader(png_structp png, png_infop info, PngLayout* layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const png_byte colorType = png_get_color_type(png, info);
    layout->width = png_get_image_width(png, info);
    layout->height = png_get_image_height(png, info);
    layout->fileBitsPerPixel = png_get_bit_depth(png, info) * png_get_channels(png, info);
    layout->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (!layout->hasAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);  // bytes B, G, R, A
    } else {
        png_set_swap_alpha(png);  // bytes A, R, G, B
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == std::size_t{layout->width} * 4;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// Whether the file has bytes enough for the rows its header claims: deflate packs at most 1032
// bytes into one, so a small file claiming a huge picture is forged, and would fail on its first
// rows only after the whole picture was allocated and filled. The size is already within
// Picture::kMaxPixels, so nothing here overflows.
bool FileCanHoldRows(std::FILE* file, const PngLayout& layout) {
    constexpr std::uint64_t kMaxDeflateRatio = 1032;
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || info.st_size < 0) return false;
    const std::uint64_t rowBytes =
        (std::uint64_t{layout.width} * static_cast<std::uint64_t>(layout.fileBitsPerPixel) + 7) / 8;
    return rowBytes * layout.height <= static_cast<std::uint64_t>(info.st_size) * kMaxDeflateRatio;
}

// The alpha held in each pixel's top byte becomes the mask (255 - alpha: opaque is black).
void MoveAlphaToMask(Picture& picture) {
    std::uint32_t* pixels = picture.Pixels();
    std::uint32_t* mask = picture.Mask(true)->Pixels();
    const std::size_t count = static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t transparency = 255u - (pixels[i] >> 24);
        mask[i] = transparency * 0x010101u;
        pixels[i] &= 0xFFFFFFu;
    }
}

Ref<Picture> DecodePng(std::FILE* file) {
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
        return nullptr;
    }
    PngReadStructs structs;
    if (!structs.IsValid()) return nullptr;
    png_init_io(structs.Png(), file);
    png_set_sig_bytes(structs.Png(), 8);

    PngLayout layout{};
    if (!ReadHeader(structs.Png(), structs.Info(), &layout)) return nullptr;
    // A hostile header can claim any size: refuse it before allocating anything.
    if (std::uint64_t{layout.width} * layout.height > static_cast<std::uint64_t>(Picture::kMaxPixels)) return nullptr;
    if (!FileCanHoldRows(file, layout)) return nullptr;
    auto picture = NewPicture(static_cast<std::int32_t>(layout.width), static_cast<std::int32_t>(layout.height));

    std::vector<png_bytep> rows(layout.height);
    for (png_uint_32 y = 0; y < layout.height; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(picture->Pixels() + std::size_t{y} * layout.width);
    }
    if (!ReadRows(structs.Png(), structs.Info(), rows.data())) return nullptr;
    if (layout.hasAlpha) MoveAlphaToMask(*picture);
    return picture;
}

}  // namespace

Ref<Picture> ReadPNG(const std::string& path) noexcept {
    try {
        FilePtr file(std::fopen(path.c_str(), "rb"));
        if (!file) return nullptr;
        return DecodePng(file.get());
    } catch (...) {
        // Out of memory, or a picture size that Picture refuses: the file cannot be read.
        return nullptr;
    }
}

}  // namespace fw
