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

// An 8 x 4 full-range frame whose luma is luma(x, y).
template <class Luma>
Frame PaintedFrame(Luma luma) {
    Frame frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUVJ444P;
    frame->width = 8;
    frame->height = 4;
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            frame->data[0][y * frame->linesize[0] + x] = luma(x, y);
            frame->data[1][y * frame->linesize[1] + x] = 128;
            frame->data[2][y * frame->linesize[2] + x] = 128;
        }
    }
    return frame;
}

TEST(FrameConverter, scalesWithAFilterNotByDroppingColumns) {
    DisplayGeometry geometry;
    geometry.scaledWidth = 8;
    geometry.scaledHeight = 4;
    FrameConverter converter(geometry);
    // One-pixel columns, black and white in turn: dropping every other column would leave one
    // colour only, a filter mixes them.
    const Frame stripes = PaintedFrame([](int x, int) { return x % 2 == 0 ? 0 : 255; });
    const fw::Ref<fw::Picture> half = converter.Convert(*stripes, 4, 2);
    ASSERT_FALSE(half.IsNil());
    ASSERT_EQ(half->Width(), 4);
    ASSERT_EQ(half->Height(), 2);
    for (std::int32_t x = 1; x < 3; ++x) {
        EXPECT_NEAR(fw::Green(half->Pixel(x, 1)), 128, 40) << x;
    }
    // The display size again, after another size: the stripes come back.
    const fw::Ref<fw::Picture> full = converter.Convert(*stripes);
    ASSERT_EQ(full->Width(), 8);
    EXPECT_LE(fw::Green(full->Pixel(2, 1)), 10);
    EXPECT_GE(fw::Green(full->Pixel(3, 1)), 245);
}

TEST(FrameConverter, aTransposedFrameIsScaledToTheSizeThatTurnsUprightIntoTheOneAskedFor) {
    DisplayGeometry geometry;
    geometry.scaledWidth = 8;
    geometry.scaledHeight = 4;
    geometry.orientation.transpose = true;  // shown 4 x 8: source column x becomes shown row x
    FrameConverter converter(geometry);
    const Frame halves = PaintedFrame([](int x, int) { return x < 4 ? 0 : 255; });
    const fw::Ref<fw::Picture> picture = converter.Convert(*halves, 2, 4);
    ASSERT_FALSE(picture.IsNil());
    ASSERT_EQ(picture->Width(), 2);
    ASSERT_EQ(picture->Height(), 4);
    for (std::int32_t x = 0; x < 2; ++x) {
        EXPECT_LE(fw::Green(picture->Pixel(x, 0)), 40) << x;
        EXPECT_GE(fw::Green(picture->Pixel(x, 3)), 215) << x;
    }
}

}  // namespace
