// Compressing pictures into JPEG images with libjpeg-turbo, in parallel strips.
#include "JpegEncoder.h"

#include "framework/base/ParallelWork.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace fw {

namespace {

// Without chroma subsampling a block row (MCU row) is 8 pixel rows.
constexpr JDIMENSION kBlockRows = 8;
// A strip holds a multiple of eight block rows: restart markers are numbered 0 to 7 in turn, one
// after each block row, so that each strip's own markers are also the joined image's.
constexpr JDIMENSION kStripRowsStep = 8 * kBlockRows;
// Below this many pixels per strip, handing it to another thread costs more than it saves.
constexpr std::int64_t kPixelsPerStrip = std::int64_t{1} << 18;

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kStartOfFrame = 0xC0;  // baseline
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kLastRestart = 0xD7;   // RST7

// Error manager whose error_exit jumps back instead of ending the process. The library's
// struct comes first in a standard-layout struct, so the pointer libjpeg hands to error_exit is
// also a pointer to this.
struct JpegErrors {
    jpeg_error_mgr library;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};
static_assert(std::is_standard_layout_v<JpegErrors>);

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

// A destination that writes into a vector, doubling it whenever it is full. libjpeg's
// callbacks find it through the compressor's client_data. What growing throws is kept and
// reported to libjpeg as running out of memory, which unwinds to Compress's setjmp: no exception
// passes through the library.
struct VectorDestination {
    jpeg_destination_mgr library;
    std::vector<std::uint8_t> buffer;
    const JpegBufferGrowth* grow;
    std::exception_ptr error;
};

constexpr std::size_t kFirstBufferBytes = std::size_t{64} << 10;

VectorDestination& DestinationOf(j_compress_ptr cinfo) noexcept {
    return *static_cast<VectorDestination*>(cinfo->client_data);
}

// Makes the buffer `bytes` long and points libjpeg past the `used` bytes written so far; on
// failure, ends the compression through the error manager.
void Grow(j_compress_ptr cinfo, std::size_t used, std::size_t bytes) {
    VectorDestination& destination = DestinationOf(cinfo);
    try {
        (*destination.grow)(destination.buffer, bytes);
        // The image ends where libjpeg's count of free bytes says: bytes beyond those asked for
        // would be kept without ever being written.
        if (destination.buffer.size() != bytes) {
            throw JpegEncodeError("the compressed image's buffer grew to " + std::to_string(destination.buffer.size()) +
                                  " bytes instead of " + std::to_string(bytes));
        }
    } catch (...) {
        destination.error = std::current_exception();
    }
    // Outside the handler: the jump must not leave a handled exception behind.
    if (destination.error) {
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        cinfo->err->msg_parm.i[0] = 0;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    destination.library.next_output_byte = destination.buffer.data() + used;
    destination.library.free_in_buffer = bytes - used;
}

void StartBuffer(j_compress_ptr cinfo) { Grow(cinfo, 0, kFirstBufferBytes); }

boolean GrowFullBuffer(j_compress_ptr cinfo) {
    const std::size_t used = DestinationOf(cinfo).buffer.size();
    Grow(cinfo, used, used * 2);
    return TRUE;
}

void EndBuffer(j_compress_ptr cinfo) {
    VectorDestination& destination = DestinationOf(cinfo);
    destination.buffer.resize(destination.buffer.size() - destination.library.free_in_buffer);
}

void ResizeVector(std::vector<std::uint8_t>& buffer, std::size_t bytes) { buffer.resize(bytes); }

// libjpeg reports errors by a longjmp to the setjmp below, so this frame holds nothing with a
// destructor, and neither may any frame between it and the library.
bool Compress(jpeg_compress_struct* cinfo, JpegErrors* errors, VectorDestination* destination, const StripJob* job) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_compress(cinfo);
    cinfo->client_data = destination;
    cinfo->dest = &destination->library;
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

// The one owner of a libjpeg compressor: its struct, its error manager and the buffer that the
// compressed image is written into. Made for one image.
class JpegCompressor {
public:
    explicit JpegCompressor(const JpegBufferGrowth& grow) {
        mInfo.err = jpeg_std_error(&mErrors.library);
        mErrors.library.error_exit = &JumpOnError;
        mErrors.library.output_message = &IgnoreMessage;
        mDestination.library.init_destination = &StartBuffer;
        mDestination.library.empty_output_buffer = &GrowFullBuffer;
        mDestination.library.term_destination = &EndBuffer;
        mDestination.grow = &grow;
    }
    // Nothing to release for a struct that libjpeg never set up: it leaves mem null.
    ~JpegCompressor() { jpeg_destroy_compress(&mInfo); }
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;

    // The compressed image. Rethrows what growing its buffer threw; throws JpegEncodeError
    // for any other failure.
    std::vector<std::uint8_t> Run(const StripJob& job) {
        if (!Compress(&mInfo, &mErrors, &mDestination, &job)) {
            if (mDestination.error) std::rethrow_exception(mDestination.error);
            throw JpegEncodeError(mErrors.message);
        }
        return std::move(mDestination.buffer);
    }

private:
    jpeg_compress_struct mInfo{};
    JpegErrors mErrors{};
    VectorDestination mDestination{};
};

// Where a compressed strip's frame height is written and where its coded data begin (after the
// start-of-scan header) and end (before the end-of-image marker).
struct StripLayout {
    std::size_t heightAt = 0;
    std::size_t dataBegin = 0;
    std::size_t dataEnd = 0;
};

StripLayout LayoutOf(const std::vector<std::uint8_t>& strip) {
    const std::uint8_t* d = strip.data();
    const std::size_t n = strip.size();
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

// The strips as one image: the first strip's headers (tables, density, restart interval) stand
// for the whole image, with the whole picture's height; the strips' coded data follow one
// another, each after a restart marker. The first strip's buffer becomes the image's.
std::vector<std::uint8_t> Join(std::vector<std::vector<std::uint8_t>>& strips, JDIMENSION height) {
    std::vector<StripLayout> layouts;
    std::size_t total = 2;
    for (const std::vector<std::uint8_t>& strip : strips) {
        layouts.push_back(LayoutOf(strip));
        total += layouts.back().dataEnd - layouts.back().dataBegin + 2;
    }
    total += layouts.front().dataBegin;
    std::vector<std::uint8_t> image = std::move(strips.front());
    image.resize(layouts.front().dataEnd);
    image.reserve(total);
    image[layouts.front().heightAt] = static_cast<std::uint8_t>(height >> 8);
    image[layouts.front().heightAt + 1] = static_cast<std::uint8_t>(height & 0xFF);
    for (std::size_t k = 1; k < strips.size(); ++k) {
        image.insert(image.end(), {kMarker, kLastRestart});
        image.insert(image.end(), strips[k].begin() + static_cast<std::ptrdiff_t>(layouts[k].dataBegin),
                     strips[k].begin() + static_cast<std::ptrdiff_t>(layouts[k].dataEnd));
    }
    image.insert(image.end(), {kMarker, kEndOfImage});
    return image;
}

}  // namespace

int JpegStripsFor(const Picture& picture) {
    const std::int64_t pixels = std::int64_t{picture.Width()} * picture.Height();
    return static_cast<int>(std::clamp<std::int64_t>(pixels / kPixelsPerStrip, 1, ThreadBudget()));
}

std::vector<std::uint8_t> EncodeJPEG(const Picture& picture, int quality, int strips) {
    return EncodeJPEG(picture, quality, strips, &ResizeVector);
}

std::vector<std::uint8_t> EncodeJPEG(const Picture& picture, int quality, int strips, const JpegBufferGrowth& grow) {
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
    if (count == 1) return JpegCompressor(grow).Run(jobs.front());
    std::vector<std::vector<std::uint8_t>> images(count);
    RunInParallel(count, [&](std::size_t k) { images[k] = JpegCompressor(grow).Run(jobs[k]); });
    return Join(images, height);
}

}  // namespace fw
