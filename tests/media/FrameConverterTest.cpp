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
    // A hardware surface format libswscale cannot read (as for a stream that switches to it
    // midway), no format, and a number no pixel format has.
    for (const int format : {int{AV_PIX_FMT_VDPAU}, int{AV_PIX_FMT_NONE}, int{AV_PIX_FMT_NB} + 1000}) {
        Frame foreign(av_frame_alloc());
        foreign->format = format;
        foreign->width = 4;
        foreign->height = 4;
        EXPECT_FALSE(FrameConverter::CanConvert(*foreign)) << format;
        EXPECT_TRUE(converter.Convert(*foreign).IsNil()) << format;
        const Frame frame = GreyFrame(50);
        EXPECT_FALSE(converter.Convert(*frame).IsNil()) << format;
    }
}

// A 4 x 4 frame of one limited-range colour, its colour fields undeclared.
Frame ColourFrame() {
    Frame frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 4;
    frame->height = 4;
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    const std::uint8_t levels[3] = {100, 90, 180};
    for (int plane = 0; plane < 3; ++plane) {
        const int side = plane == 0 ? 4 : 2;
        for (int y = 0; y < side; ++y) std::memset(frame->data[plane] + y * frame->linesize[plane], levels[plane], side);
    }
    return frame;
}

// Stores any number in an enum-typed field, as FFmpeg does with what a file declares.
template <class Enum>
void Forge(Enum& field, int value) {
    std::memcpy(&field, &value, sizeof value);
}

TEST(FrameConverter, colourFieldsNoEnumeratorNamesConvertAsUndeclared) {
    FrameConverter converter(FourByFour());
    const fw::Color undeclared = converter.Convert(*ColourFrame())->Pixel(1, 1);
    // The colour depends on the fields at all: declared BT.709 at full range looks different.
    const Frame declared = ColourFrame();
    declared->colorspace = AVCOL_SPC_BT709;
    declared->color_range = AVCOL_RANGE_JPEG;
    EXPECT_NE(converter.Convert(*declared)->Pixel(1, 1), undeclared);

    struct Case {
        const char* what;
        int colorspace;
        int range;
    };
    const Case cases[] = {
        {"colour space 177", 177, AVCOL_RANGE_UNSPECIFIED},
        {"range 177", AVCOL_SPC_UNSPECIFIED, 177},
        {"both negative", -3, -3},
        {"both just past the last", AVCOL_SPC_NB, AVCOL_RANGE_NB},
    };
    for (const Case& c : cases) {
        const Frame frame = ColourFrame();
        Forge(frame->colorspace, c.colorspace);
        Forge(frame->color_range, c.range);
        const fw::Ref<fw::Picture> picture = converter.Convert(*frame);
        ASSERT_FALSE(picture.IsNil()) << c.what;
        EXPECT_EQ(picture->Pixel(1, 1), undeclared) << c.what;
    }
}

}  // namespace
