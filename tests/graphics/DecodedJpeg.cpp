/*
 * Decodes JPEG data with libjpeg for the tests, into the image's size, JFIF density, RGB rows and
 * warning count. ReadJpeg loads a file's bytes and DecodeJpeg takes bytes from memory. Both pass
 * them to Decode, which turns any fatal libjpeg error into a false return through setjmp and
 * longjmp. Both throw std::runtime_error when Decode fails.
 */
#include "tests/graphics/DecodedJpeg.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

namespace fw::test {

namespace {

// The manager comes first, so the pointer libjpeg keeps to it in info->err can be cast back to the
// whole struct to reach the jump buffer.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// Stands in for libjpeg's default error_exit, which would end the program; it returns to the
// setjmp in Decode instead.
[[noreturn]] void JumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

// libjpeg reports errors by longjmp, so nothing with a destructor lives in this frame.
bool Decode(const std::vector<unsigned char>& bytes, DecodedJpeg& out) {
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &JumpOnError;
    // Warnings print nothing, but libjpeg still counts them in num_warnings.
    errors.manager.output_message = [](j_common_ptr) {};
    // A nonzero return means a jump from JumpOnError: the decompressor is torn down and out may be
    // left half filled.
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // RGB output is asked for whatever the stored colour space is, so every pixel takes three
    // bytes.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = info.output_width;
    out.height = info.output_height;
    out.densityUnit = info.density_unit;
    out.xDensity = info.X_density;
    out.yDensity = info.Y_density;
    // For example, a width of 40 gives 120 bytes per row.
    const std::size_t stride = std::size_t{info.output_width} * 3;
    out.rgb.assign(stride * info.output_height, 0);
    // One scanline per call, each written into its own row of the buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgb.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // Read after finish_decompress, so the count covers the data up to the end of the image.
    out.warnings = errors.manager.num_warnings;
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

Color DecodedJpeg::At(std::uint32_t x, std::uint32_t y) const {
    // For example, x 2 and y 1 in a 40-wide image give (1 * 40 + 2) * 3 = 126, the red byte of
    // that pixel.
    const std::size_t i = (std::size_t{y} * width + x) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
}

DecodedJpeg ReadJpeg(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("no file " + path);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    DecodedJpeg decoded;
    if (!Decode(bytes, decoded)) throw std::runtime_error("not a JPEG image: " + path);
    return decoded;
}

DecodedJpeg DecodeJpeg(const std::vector<unsigned char>& bytes) {
    DecodedJpeg decoded;
    if (!Decode(bytes, decoded)) throw std::runtime_error("not a JPEG image");
    return decoded;
}

}  // namespace fw::test
