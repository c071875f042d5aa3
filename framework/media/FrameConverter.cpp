#include "FrameConverter.h"

#include "MediaLimits.h"
#include "StreamFields.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <new>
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

FrameConverter::FrameConverter(DisplayGeometry geometry) : mGeometry(geometry) {
    // Rows aligned for libswscale's vector code; the size was bounded by DisplayGeometry::Of.
    mScaledStride = (mGeometry.scaledWidth * 4 + 63) / 64 * 64;
    mScaled.reset(static_cast<std::uint8_t*>(
        av_malloc(static_cast<std::size_t>(mScaledStride) * static_cast<std::size_t>(mGeometry.scaledHeight))));
    if (!mScaled) throw std::bad_alloc();
}

bool FrameConverter::Prepare(const Source& source) {
    if (mSws && source == mSource) return true;
    mSws.reset();
    const std::optional<AVPixelFormat> known = KnownPixelFormat(source.format);
    if (!known) return false;
    const auto [format, fullRangeFormat] = PlainFormat(*known);
    mSws.reset(sws_getContext(source.width, source.height, format, mGeometry.scaledWidth, mGeometry.scaledHeight,
                              AV_PIX_FMT_BGR0, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
                              nullptr));
    if (!mSws) return false;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    if (desc && !(desc->flags & AV_PIX_FMT_FLAG_RGB)) {
        const bool fullRange = fullRangeFormat || source.range == AVCOL_RANGE_JPEG;
        sws_setColorspaceDetails(mSws.get(), sws_getCoefficients(SwsMatrix(source.colorspace, source.height)),
                                 fullRange ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    }
    mSource = source;
    return true;
}

Ref<fw::Picture> FrameConverter::Convert(const AVFrame& frame) {
    // Colour space and range as numbers: a value no enumerator names (straight from the file)
    // counts as undeclared.
    if (!Prepare(Source{frame.width, frame.height, frame.format, RawValue(frame.colorspace),
                        RawValue(frame.color_range)})) {
        return nullptr;
    }
    std::uint8_t* planes[4] = {mScaled.get(), nullptr, nullptr, nullptr};
    int strides[4] = {mScaledStride, 0, 0, 0};
    const int rows = sws_scale(mSws.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    if (rows <= 0) return nullptr;
    Ref<fw::Picture> picture = NewPicture(mGeometry.Width(), mGeometry.Height());
    OrientPixels(mScaled.get(), mScaledStride, mGeometry.scaledWidth, mGeometry.scaledHeight, mGeometry.orientation,
                 picture->Pixels());
    return picture;
}

}  // namespace fw::media
