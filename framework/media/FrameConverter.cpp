#include "FrameConverter.h"

#include "MediaLimits.h"
#include "StreamFields.h"

#include "framework/base/Processors.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace fw::media {

namespace {

// FFmpeg's colour matrices by the numbers libswscale knows them by.
struct MatrixName {
    AVColorSpace space;
    int sws;
};
constexpr MatrixName kMatrices[] = {
    {AVCOL_SPC_BT709, SWS_CS_ITU709},         {AVCOL_SPC_FCC, SWS_CS_FCC},
    {AVCOL_SPC_BT470BG, SWS_CS_ITU601},       {AVCOL_SPC_SMPTE170M, SWS_CS_SMPTE170M},
    {AVCOL_SPC_SMPTE240M, SWS_CS_SMPTE240M},  {AVCOL_SPC_BT2020_NCL, SWS_CS_BT2020},
    {AVCOL_SPC_BT2020_CL, SWS_CS_BT2020},
};

int SwsMatrix(int colorspace, int height) {
    for (const MatrixName& m : kMatrices) {
        if (m.space == colorspace) return m.sws;
    }
    // Undeclared: what players assume, BT.709 for HD and BT.601 below.
    return height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
}

// The full-range "J" formats are their plain counterparts at full range; libswscale wants them
// so, with the range given separately.
struct JpegFormat {
    AVPixelFormat jpeg;
    AVPixelFormat plain;
};
constexpr JpegFormat kJpegFormats[] = {
    {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P}, {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV422P},
    {AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV444P}, {AV_PIX_FMT_YUVJ440P, AV_PIX_FMT_YUV440P},
    {AV_PIX_FMT_YUVJ411P, AV_PIX_FMT_YUV411P},
};

std::pair<AVPixelFormat, bool> PlainFormat(AVPixelFormat format) {
    for (const JpegFormat& f : kJpegFormats) {
        if (f.jpeg == format) return {f.plain, true};
    }
    return {format, false};
}

const std::int32_t* DisplayMatrix(AVStream& stream, const AVFrame& frame) {
    constexpr std::size_t kMatrixBytes = 9 * sizeof(std::int32_t);
    std::size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (data && size >= kMatrixBytes) return reinterpret_cast<const std::int32_t*>(data);
    const AVFrameSideData* side = av_frame_get_side_data(&frame, AV_FRAME_DATA_DISPLAYMATRIX);
    if (side && side->size >= kMatrixBytes) return reinterpret_cast<const std::int32_t*>(side->data);
    return nullptr;
}

}  // namespace

std::optional<DisplayGeometry> DisplayGeometry::Of(AVFormatContext& format, AVStream& stream, AVFrame& firstFrame) {
    std::int64_t width = firstFrame.width;
    const std::int64_t height = firstFrame.height;
    const AVRational sar = av_guess_sample_aspect_ratio(&format, &stream, &firstFrame);
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den) {
        width = std::llround(static_cast<double>(width) * sar.num / sar.den);
    }
    if (width < 1 || height < 1 || width > kMaxShownSide || height > kMaxShownSide ||
        width * height > kMaxShownPixels) {
        return std::nullopt;
    }
    DisplayGeometry geometry;
    geometry.scaledWidth = static_cast<std::int32_t>(width);
    geometry.scaledHeight = static_cast<std::int32_t>(height);
    geometry.orientation = FrameOrientation::FromDisplayMatrix(DisplayMatrix(stream, firstFrame));
    return geometry;
}

bool FrameConverter::CanConvert(const AVFrame& frame) {
    const std::optional<AVPixelFormat> format = KnownPixelFormat(frame.format);
    return format && sws_isSupportedInput(PlainFormat(*format).first) > 0;
}

FrameConverter::FrameConverter(DisplayGeometry geometry) : mGeometry(geometry) {}

bool FrameConverter::Prepare(const Source& source, int targetWidth, int targetHeight) {
    if (mSws && source == mSource && targetWidth == mTargetWidth && targetHeight == mTargetHeight) return true;
    mSws.reset();
    if (targetWidth != mTargetWidth || targetHeight != mTargetHeight) {
        mScaled.reset();
        mTargetWidth = 0;
        mTargetHeight = 0;
        // Frames to be turned go through a buffer of their own first, rows aligned for
        // libswscale's vector code; upright ones are scaled straight into their picture. The
        // size was bounded by the caller.
        if (!mGeometry.orientation.IsIdentity()) {
            mScaledStride = (targetWidth * 4 + 63) / 64 * 64;
            mScaled.reset(static_cast<std::uint8_t*>(
                av_malloc(static_cast<std::size_t>(mScaledStride) * static_cast<std::size_t>(targetHeight))));
            if (!mScaled) throw std::bad_alloc();
        }
        mTargetWidth = targetWidth;
        mTargetHeight = targetHeight;
    }
    const std::optional<AVPixelFormat> known = KnownPixelFormat(source.format);
    if (!known) return false;
    const auto [format, fullRangeFormat] = PlainFormat(*known);
    // Refused before the context is set up: libswscale's threaded set-up leaks the row contexts
    // it has made when it finds the format unreadable only afterwards.
    if (sws_isSupportedInput(format) <= 0) return false;
    SwsContextPtr sws(sws_alloc_context());
    if (!sws) throw std::bad_alloc();
    // Exact rounding and chroma interpolated to every pixel keep one-pixel colour edges true;
    // libswscale has no vector code for that, so the rows are shared out over the processors
    // this process may use (each row is computed from the whole source, exactly as on one
    // thread). The count is always given: left at 0, FFmpeg 5.1 loses the two frames of every
    // context whose count comes out at one.
    const bool set = av_opt_set_int(sws.get(), "srcw", source.width, 0) >= 0 &&
                     av_opt_set_int(sws.get(), "srch", source.height, 0) >= 0 &&
                     av_opt_set_int(sws.get(), "src_format", format, 0) >= 0 &&
                     av_opt_set_int(sws.get(), "dstw", targetWidth, 0) >= 0 &&
                     av_opt_set_int(sws.get(), "dsth", targetHeight, 0) >= 0 &&
                     av_opt_set_int(sws.get(), "dst_format", AV_PIX_FMT_BGR0, 0) >= 0 &&
                     av_opt_set_int(sws.get(), "sws_flags", SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, 0) >= 0 &&
                     av_opt_set_int(sws.get(), "threads", UsableProcessors(), 0) >= 0;
    if (!set || sws_init_context(sws.get(), nullptr, nullptr) < 0) return false;
    mSws = std::move(sws);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    if (desc && !(desc->flags & AV_PIX_FMT_FLAG_RGB)) {
        const bool fullRange = fullRangeFormat || source.range == AVCOL_RANGE_JPEG;
        sws_setColorspaceDetails(mSws.get(), sws_getCoefficients(SwsMatrix(source.colorspace, source.height)),
                                 fullRange ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    }
    mSource = source;
    return true;
}

bool FrameConverter::Scale(const AVFrame& frame, std::uint8_t* data, int stride, std::size_t bytes) {
    // The frame that libswscale writes into: memory of ours, which the buffer reference marks as
    // provided (so that nothing is allocated) without owning it.
    FramePtr target = NewFrame();
    target->format = AV_PIX_FMT_BGR0;
    target->width = mTargetWidth;
    target->height = mTargetHeight;
    target->data[0] = data;
    target->linesize[0] = stride;
    target->buf[0] = av_buffer_create(data, bytes, [](void*, std::uint8_t*) {}, nullptr, 0);
    if (!target->buf[0]) throw std::bad_alloc();
    return sws_scale_frame(mSws.get(), target.get(), &frame) >= 0;
}

Ref<fw::Picture> FrameConverter::Convert(const AVFrame& frame) {
    return Convert(frame, mGeometry.Width(), mGeometry.Height());
}

Ref<fw::Picture> FrameConverter::Convert(const AVFrame& frame, std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1 || width > kMaxShownSide || height > kMaxShownSide ||
        std::int64_t{width} * height > kMaxShownPixels) {
        throw std::invalid_argument("a frame cannot be shown at " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels");
    }
    // libswscale scales before the picture is turned upright: a transposed picture is scaled to
    // the transposed size.
    const bool transpose = mGeometry.orientation.transpose;
    const int targetWidth = transpose ? height : width;
    const int targetHeight = transpose ? width : height;
    // Colour space and range as numbers: a value no enumerator names (straight from the file)
    // counts as undeclared.
    if (!Prepare(Source{frame.width, frame.height, frame.format, RawValue(frame.colorspace),
                        RawValue(frame.color_range)},
                 targetWidth, targetHeight)) {
        return nullptr;
    }
    Ref<fw::Picture> picture = NewPicture(width, height);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (mGeometry.orientation.IsIdentity()) {
        // Upright already: straight into the picture, whose rows are the frame's rows.
        auto* data = reinterpret_cast<std::uint8_t*>(picture->Pixels());
        if (!Scale(frame, data, width * 4, pixels * 4)) return nullptr;
        ClearUnusedBytes(picture->Pixels(), pixels);
        return picture;
    }
    if (!Scale(frame, mScaled.get(), mScaledStride,
               static_cast<std::size_t>(mScaledStride) * static_cast<std::size_t>(targetHeight))) {
        return nullptr;
    }
    OrientPixels(mScaled.get(), mScaledStride, targetWidth, targetHeight, mGeometry.orientation, picture->Pixels());
    return picture;
}

}  // namespace fw::media
