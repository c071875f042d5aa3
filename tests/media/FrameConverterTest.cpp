#include "framework/media/FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <gtest/gtest.h>

#include <cstring>

namespace {

using fw::media::DisplayGeometry;
using fw::media::FrameConverter;

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

DisplayGeometry FourByFour() {
    DisplayGeometry geometry;
    geometry.scaledWidth = 4;
    geometry.scaledHeight = 4;
    return geometry;
}

// A 4 x 4 full-range grey frame of the given luma.
Frame GreyFrame(std::uint8_t luma) {
    Frame frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUVJ420P;
    frame->width = 4;
    frame->height = 4;
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    for (int y = 0; y < 4; ++y) std::memset(frame->data[0] + y * frame->linesize[0], luma, 4);
    for (int plane = 1; plane < 3; ++plane) {
        for (int y = 0; y < 2; ++y) std::memset(frame->data[plane] + y * frame->linesize[plane], 128, 2);
    }
    return frame;
}

TEST(FrameConverter, convertsAFrameToAPictureOfTheDisplaySize) {
    FrameConverter converter(FourByFour());
    const Frame frame = GreyFrame(200);
    const fw::Ref<fw::Picture> picture = converter.Convert(*frame);
    ASSERT_FALSE(picture.IsNil());
    EXPECT_EQ(picture->Width(), 4);
    EXPECT_EQ(picture->Height(), 4);
    const fw::Color c = picture->Pixel(2, 2);
    EXPECT_NEAR(fw::Red(c), 200, 2);
    EXPECT_NEAR(fw::Green(c), 200, 2);
    EXPECT_NEAR(fw::Blue(c), 200, 2);
}

TEST(FrameConverter, aFrameItCannotConvertGivesNoPictureAndTheNextOneStillConverts) {
    FrameConverter converter(FourByFour());
    // A hardware surface format: libswscale cannot read it, as for a stream that switches to a
    // format it does not know midway.
    Frame foreign(av_frame_alloc());
    foreign->format = AV_PIX_FMT_VDPAU;
    foreign->width = 4;
    foreign->height = 4;
    EXPECT_TRUE(converter.Convert(*foreign).IsNil());
    const Frame frame = GreyFrame(50);
    EXPECT_FALSE(converter.Convert(*frame).IsNil());
}

}  // namespace
