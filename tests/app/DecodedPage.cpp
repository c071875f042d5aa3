#include "DecodedPage.h"

#include "framework/graphics/Graphics.h"

#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace strobelle::test {

namespace {

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

// libjpeg reports errors by longjmp, so nothing with a destructor lives in this frame.
bool Decode(const std::vector<unsigned char>& bytes, DecodedPage& page, std::vector<unsigned char>& rgb,
            JDIMENSION& width, JDIMENSION& height) {
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &JumpOnError;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    page.densityUnit = info.density_unit;
    page.xDensity = info.X_density;
    page.yDensity = info.Y_density;
    const std::size_t stride = std::size_t{info.output_width} * 3;
    rgb.assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    width = info.output_width;
    height = info.output_height;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

DecodedPage ReadJpegPage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("no page file " + path);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    DecodedPage page;
    std::vector<unsigned char> rgb;
    JDIMENSION width = 0, height = 0;
    if (!Decode(bytes, page, rgb, width, height)) throw std::runtime_error("not a JPEG image: " + path);
    page.picture = fw::NewPicture(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    fw::Picture& picture = *page.picture;
    const unsigned char* p = rgb.data();
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x, p += 3) picture.SetPixel(x, y, fw::RGB(p[0], p[1], p[2]));
    }
    return page;
}

fw::Ref<fw::Picture> Crop(const fw::Picture& picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const fw::Ref<fw::Picture> part = fw::NewPicture(w, h);
    for (std::int32_t j = 0; j < h; ++j) {
        for (std::int32_t i = 0; i < w; ++i) {
            if (picture.Contains(x + i, y + j)) part->SetPixel(i, j, picture.Pixel(x + i, y + j));
        }
    }
    return part;
}

int TextMismatch(const fw::Picture& page, const std::string& text, std::int32_t x, std::int32_t baseline) {
    // The box holds the text's advance and ascent with a little room on every side, and nothing
    // more, so that what lies next to the text on the page does not count.
    constexpr std::int32_t kRoom = 4, kAbove = 34, kBelow = 8;
    const fw::Ref<fw::Picture> expected = fw::NewPicture(1, 1);
    expected->Graphics()->SetTextSize(30);
    const std::int32_t width = static_cast<std::int32_t>(expected->Graphics()->StringWidth(text)) + 2 * kRoom;
    const fw::Ref<fw::Picture> drawn = fw::NewPicture(width, kAbove + kBelow);
    drawn->Graphics()->SetTextSize(30);
    drawn->Graphics()->DrawString(text, kRoom, kAbove);
    const fw::Ref<fw::Picture> shown = Crop(page, x - kRoom, baseline - kAbove, width, kAbove + kBelow);
    int differing = 0;
    for (std::int32_t y = 0; y < drawn->Height(); ++y) {
        for (std::int32_t i = 0; i < drawn->Width(); ++i) {
            if (std::abs(fw::Green(drawn->Pixel(i, y)) - fw::Green(shown->Pixel(i, y))) > 96) ++differing;
        }
    }
    return differing;
}

}  // namespace strobelle::test
