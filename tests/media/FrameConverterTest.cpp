#include "framework/media/FrameConverter.h"

#include "tests/support/Affinity.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Saturated colours in stripes and blocks whose edges fall on odd and even columns and rows, so
// that chroma shared by two pixels meets an edge: the hardest case for chroma interpolation.
Frame SharpColourEdges(int width, int height, AVColorSpace space) {
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int stripe = x / 3 + (y / 5) * 3 + ((x + y) % 7 == 0 ? 1 : 0);
            rgb[static_cast<std::size_t>(y) * width + x] = colours[stripe % 8];
        }
    }
    Frame frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    frame->colorspace = space;
    frame->color_range = AVCOL_RANGE_MPEG;
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_0RGB32, width, height, AV_PIX_FMT_YUV420P,
                                     SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    const int* matrix = sws_getCoefficients(space == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    sws_setColorspaceDetails(sws, matrix, 1, matrix, 0, 0, 1 << 16, 1 << 16);
    const std::uint8_t* source[4] = {reinterpret_cast<const std::uint8_t*>(rgb.data()), nullptr, nullptr, nullptr};
    const int sourceStride[4] = {width * 4, 0, 0, 0};
    sws_scale(sws, source, sourceStride, 0, height, frame->data, frame->linesize);
    sws_freeContext(sws);
    return frame;
}

// The frame as the conversion has always made it: libswscale on one thread, bicubic, exact
// rounding, chroma interpolated to every pixel, the frame's matrix, full-range output.
std::vector<std::uint32_t> ReferenceConversion(const AVFrame& frame) {
    const int width = frame.width;
    const int height = frame.height;
    SwsContext* sws = sws_getContext(width, height, static_cast<AVPixelFormat>(frame.format), width, height,
                                     AV_PIX_FMT_BGR0, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                     nullptr, nullptr);
    const int* matrix = sws_getCoefficients(frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    sws_setColorspaceDetails(sws, matrix, 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
    const int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(sws, frame.data, frame.linesize, 0, height, planes, strides);
    sws_freeContext(sws);
    for (std::uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
}

// Peak signal-to-noise ratio over the three colour components, in dB (infinite when equal).
double Psnr(const fw::Picture& picture, const std::vector<std::uint32_t>& reference) {
    double squares = 0.0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const std::uint32_t a = picture.Pixels()[i];
        const std::uint32_t b = reference[i];
        for (int shift : {0, 8, 16}) {
            const double d = static_cast<double>((a >> shift) & 0xFF) - static_cast<double>((b >> shift) & 0xFF);
            squares += d * d;
        }
    }
    if (squares == 0.0) return INFINITY;
    const double mse = squares / (3.0 * static_cast<double>(reference.size()));
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Pinned to one processor the scaler has one thread, a set-up in which libswscale loses memory
// when it is left to count the processors itself.
TEST(FrameConverter, sharpColourEdgesKeepTheQualityOfTheOneThreadConversionOnAllProcessorsOrOne) {
    struct Case {
        int width, height;
        AVColorSpace space;
    };
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "on one processor" : "on every processor it may use");
        const fw::test::AffinityGuard guard;
        if (pinned) {
            ASSERT_TRUE(guard.PinToOne());
        }
        // HD and SD matrices; a width whose rows are not a multiple of 16 bytes; a frame shorter
        // than there are cores to share its rows.
        for (const Case& c : {Case{1280, 720, AVCOL_SPC_BT709}, Case{320, 240, AVCOL_SPC_SMPTE170M},
                              Case{321, 243, AVCOL_SPC_BT470BG}, Case{34, 6, AVCOL_SPC_BT709}}) {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
            const Frame frame = SharpColourEdges(c.width, c.height, c.space);
            DisplayGeometry geometry;
            geometry.scaledWidth = c.width;
            geometry.scaledHeight = c.height;
            FrameConverter converter(geometry);
            const fw::Ref<fw::Picture> picture = converter.Convert(*frame);
            ASSERT_FALSE(picture.IsNil());
            ASSERT_EQ(picture->Width(), c.width);
            ASSERT_EQ(picture->Height(), c.height);
            const std::vector<std::uint32_t> reference = ReferenceConversion(*frame);
            EXPECT_GE(Psnr(*picture, reference), 45.0);
            for (std::size_t i = 0; i < reference.size(); ++i) {
                ASSERT_EQ(picture->Pixels()[i] >> 24, 0u) << "pixel " << i << " keeps its unused byte clear";
            }
        }
    }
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
