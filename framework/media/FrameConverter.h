#pragma once

#include "FFmpegHandles.h"
#include "FrameOrientation.h"

#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"

#include <cstdint>
#include <optional>

namespace fw::media {

// The size a frame is shown at: the coded size with the sample aspect ratio applied (the scaled
// size), then turned upright.
struct DisplayGeometry {
    std::int32_t scaledWidth = 0;
    std::int32_t scaledHeight = 0;
    FrameOrientation orientation;

    std::int32_t Width() const noexcept { return orientation.transpose ? scaledHeight : scaledWidth; }
    std::int32_t Height() const noexcept { return orientation.transpose ? scaledWidth : scaledHeight; }

    // The geometry of a stream as its first frame shows it; nullopt for an absurd size.
    static std::optional<DisplayGeometry> Of(AVFormatContext& format, AVStream& stream, AVFrame& firstFrame);
};

// Turns decoded frames into pictures of the display size, or of any other size scaled straight
// from the decoded frame, 0x00RRGGBB, with the colour matrix and range the frame declares.
class FrameConverter {
public:
    explicit FrameConverter(DisplayGeometry geometry);

    // Whether frames of this one's pixel format can be converted at all.
    static bool CanConvert(const AVFrame& frame);

    const DisplayGeometry& Geometry() const noexcept { return mGeometry; }
    // The frame as a new picture of the display size, or nil when this frame cannot be converted
    // (a stream may change its pixel format midway): one bad frame shows as no picture instead of
    // ending the program.
    Ref<fw::Picture> Convert(const AVFrame& frame);
    // The same at width x height, upright: the frame is scaled once, with a bicubic filter, from
    // its decoded size to the size that turns upright into width x height. Sizes below 1 or past
    // the limits of a shown picture raise std::invalid_argument.
    Ref<fw::Picture> Convert(const AVFrame& frame, std::int32_t width, std::int32_t height);

private:
    struct Source {
        int width = 0;
        int height = 0;
        int format = -1;
        int colorspace = -1;
        int range = -1;
        bool operator==(const Source&) const = default;
    };
    // The scaler, and for frames to be turned the buffer they are scaled into first, for frames
    // of that source scaled to targetWidth x targetHeight (before turning upright); false when
    // libswscale cannot do it.
    bool Prepare(const Source& source, int targetWidth, int targetHeight);
    bool Scale(const AVFrame& frame, std::uint8_t* data, int stride, std::size_t bytes);

    DisplayGeometry mGeometry;
    Source mSource;
    int mTargetWidth = 0;
    int mTargetHeight = 0;
    SwsContextPtr mSws;
    AvBuffer<std::uint8_t> mScaled;
    int mScaledStride = 0;
};

}  // namespace fw::media
