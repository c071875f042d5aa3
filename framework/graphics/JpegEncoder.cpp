// Compressing pictures into JPEG images with libjpeg-turbo, in parallel strips.
#include "JpegEncoder.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace fw {

namespace {

// Without chroma subsampling a block row (MCU row) is 8 pixel rows.
constexpr JDIMENSION kBlockRows = 8;
// A strip holds a multiple of eight block rows: restart markers are numbered 0 to 7 in turn, one
// after each block row, so that each strip's own markers are also the joined image's.
constexpr JDIMENSION kStripRowsStep = 8 * kBlockRows;
// Below this many pixels per strip, starting a thread costs more than it saves.
constexpr std::int64_t kPixelsPerStrip = std::int64_t{1} << 18;

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kStartOfFrame = 0xC0;  // baseline
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kLastRestart = 0xD7;   // RST7

// Error manager whose error_exit jumps back instead of ending the process. The library's
// struct comes first, so the pointer libjpeg hands to error_exit is also a pointer to this.
struct JpegErrors {
    jpeg_error_mgr library;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOnError(j_common_ptr common) {
    auto* errors = reinterpret_cast<JpegErrors*>(common->err);
    (*common->err->format_message)(common, errors->message);
    std::longjmp(errors->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

UINT16 Density(std::int32_t dpi) noexcept {
    return static_cast<UINT16>(std::clamp<std::int32_t>(dpi, 1, 65535));
}

// Rows firstRow to firstRow + rows - 1 of the picture, compressed as an image of their own.
struct StripJob {
    const std::uint32_t* pixels;
    JDIMENSION width;
    JDIMENSION firstRow;
    JDIMENSION rows;
    int quality;
    UINT16 xDensity;
    UINT16 yDensity;
    bool restartEachBlockRow;
};

// The compressed strip, in memory that libjpeg allocated with malloc.
struct StripImage {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    bool compressed = false;
    char message[JMSG_LENGTH_MAX] = {};

    StripImage() = default;
    ~StripImage() { std::free(data); }
    StripImage(const StripImage&) = delete;
    StripImage& operator=(const StripImage&) = delete;
};

// libjpeg reports errors by a longjmp to the setjmp below, so this frame holds nothing with a
// destructor, and neither may any frame between it and the library. The caller destroys cinfo,
// also after an error.
bool Compress(jpeg_compress_struct* cinfo, JpegErrors* errors, const StripJob* job, StripImage* out) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &out->data, &out->size);
    cinfo->image_width = job->width;
    cinfo->image_height = job->rows;
    // The 0x00RRGGBB words are read in place: B, G, R, X in memory on a little-endian machine.
    cinfo->input_components = 4;
    cinfo->in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, job->quality, TRUE);
    // No chroma subsampling: a one-pixel coloured line keeps its colour.
    for (int c = 0; c < cinfo->num_components; ++c) {
        cinfo->comp_info[c].h_samp_factor = 1;
        cinfo->comp_info[c].v_samp_factor = 1;
    }
    // The standard Huffman tables (libjpeg's default for 8-bit samples): every strip codes with
    // the same tables, which the joined image declares once.
    cinfo->optimize_coding = FALSE;
    cinfo->restart_in_rows = job->restartEachBlockRow ? 1 : 0;
    cinfo->write_JFIF_header = TRUE;
    cinfo->density_unit = 1;  // dots per inch
    cinfo->X_density = job->xDensity;
    cinfo->Y_density = job->yDensity;
    jpeg_start_compress(cinfo, TRUE);
    constexpr JDIMENSION kBatch = 16;
    JSAMPROW rows[kBatch];
    while (cinfo->next_scanline < cinfo->image_height) {
        const JDIMENSION count = std::min(kBatch, cinfo->image_height - cinfo->next_scanline);
        for (JDIMENSION i = 0; i < count; ++i) {
            const std::size_t row = std::size_t{job->firstRow} + cinfo->next_scanline + i;
            // libjpeg only reads input rows; its interface is not const-correct.
            rows[i] = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(job->pixels + row * job->width));
        }
        jpeg_write_scanlines(cinfo, rows, count);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

void CompressStrip(const StripJob& job, StripImage& out) noexcept {
    jpeg_compress_struct cinfo{};
    JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = &JumpOnError;
    errors.library.output_message = &IgnoreMessage;
    out.compressed = Compress(&cinfo, &errors, &job, &out);
    jpeg_destroy_compress(&cinfo);
    if (!out.compressed) std::memcpy(out.message, errors.message, sizeof out.message);
}

// Where a compressed strip's frame height is written and where its coded data begin (after the
// start-of-scan header) and end (before the end-of-image marker).
struct StripLayout {
    std::size_t heightAt = 0;
    std::size_t dataBegin = 0;
    std::size_t dataEnd = 0;
};

StripLayout LayoutOf(const StripImage& strip) {
    const unsigned char* d = strip.data;
    const std::size_t n = strip.size;
    const auto fail = [] { return JpegEncodeError("libjpeg wrote an image of an unexpected form"); };
    if (n < 4 || d[0] != kMarker || d[n - 2] != kMarker || d[n - 1] != kEndOfImage) throw fail();
    std::optional<std::size_t> heightAt;
    // Marker segments after the start-of-image marker: FF, a code, a 16-bit length that counts
    // itself and what follows.
    for (std::size_t p = 2; p + 4 <= n;) {
        if (d[p] != kMarker) throw fail();
        const std::size_t length = (std::size_t{d[p + 2]} << 8) | d[p + 3];
        // Start of frame: the length, 8 bits of sample precision, then the height.
        if (d[p + 1] == kStartOfFrame) heightAt = p + 5;
        if (d[p + 1] == kStartOfScan) {
            if (!heightAt || p + 2 + length > n - 2) throw fail();
            return StripLayout{*heightAt, p + 2 + length, n - 2};
        }
        p += 2 + length;
    }
    throw fail();
}

std::vector<std::uint8_t> Join(const std::vector<StripImage>& strips, JDIMENSION height) {
    std::vector<StripLayout> layouts;
    std::size_t total = 2;
    for (const StripImage& strip : strips) {
        layouts.push_back(LayoutOf(strip));
        total += layouts.back().dataEnd - layouts.back().dataBegin + 2;
    }
    total += layouts.front().dataBegin;
    std::vector<std::uint8_t> image;
    image.reserve(total);
    // The first strip's headers (tables, density, restart interval) stand for the whole image,
    // with the whole picture's height.
    image.insert(image.end(), strips.front().data, strips.front().data + layouts.front().dataBegin);
    image[layouts.front().heightAt] = static_cast<std::uint8_t>(height >> 8);
    image[layouts.front().heightAt + 1] = static_cast<std::uint8_t>(height & 0xFF);
    for (std::size_t k = 0; k < strips.size(); ++k) {
        if (k > 0) image.insert(image.end(), {kMarker, kLastRestart});
        image.insert(image.end(), strips[k].data + layouts[k].dataBegin, strips[k].data + layouts[k].dataEnd);
    }
    image.insert(image.end(), {kMarker, kEndOfImage});
    return image;
}

}  // namespace

int JpegStripsFor(const Picture& picture) {
    const std::int64_t pixels = std::int64_t{picture.Width()} * picture.Height();
    const auto cores = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    return static_cast<int>(std::clamp<std::int64_t>(pixels / kPixelsPerStrip, 1, cores));
}

std::vector<std::uint8_t> EncodeJPEG(const Picture& picture, int quality, int strips) {
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        throw std::invalid_argument("a picture of " + std::to_string(picture.Width()) + " x " +
                                    std::to_string(picture.Height()) + " pixels has no JPEG form");
    }
    const auto width = static_cast<JDIMENSION>(picture.Width());
    const auto height = static_cast<JDIMENSION>(picture.Height());
    // The rows of each strip: whole steps of eight block rows, as evenly shared as that allows.
    // A picture beyond what a JPEG header can declare goes to libjpeg whole, which refuses it;
    // below that, a block row's blocks also fit the 16-bit restart interval.
    JDIMENSION stripRows = height;
    if (strips > 1 && width <= JPEG_MAX_DIMENSION && height <= JPEG_MAX_DIMENSION) {
        const JDIMENSION share = (height + static_cast<JDIMENSION>(strips) - 1) / static_cast<JDIMENSION>(strips);
        stripRows = (share + kStripRowsStep - 1) / kStripRowsStep * kStripRowsStep;
    }
    const JDIMENSION count = (height + stripRows - 1) / stripRows;

    std::vector<StripJob> jobs;
    for (JDIMENSION k = 0; k < count; ++k) {
        const JDIMENSION first = k * stripRows;
        jobs.push_back(StripJob{picture.Pixels(), width, first, std::min(stripRows, height - first), quality,
                                Density(picture.HorizontalResolution()), Density(picture.VerticalResolution()),
                                count > 1});
    }
    std::vector<StripImage> images(count);
    {
        // The first strip on this thread, the others each on one of their own; all are joined
        // before the images go, also when starting a thread fails.
        std::vector<std::jthread> threads;
        for (JDIMENSION k = 1; k < count; ++k) {
            threads.emplace_back([&job = jobs[k], &image = images[k]] { CompressStrip(job, image); });
        }
        CompressStrip(jobs.front(), images.front());
    }
    for (const StripImage& image : images) {
        if (!image.compressed) throw JpegEncodeError(image.message);
    }
    if (count == 1) return std::vector<std::uint8_t>(images.front().data, images.front().data + images.front().size);
    return Join(images, height);
}

}  // namespace fw
