#pragma once

#include "framework/base/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw::test {

// A JPEG file as libjpeg itself decodes it: size, JFIF density and RGB pixels, row by row.
struct DecodedJpeg {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int densityUnit = 0;  // 1: dots per inch
    int xDensity = 0;
    int yDensity = 0;
    std::vector<unsigned char> rgb;
    // Damage libjpeg read past (a restart marker out of its place, data cut short).
    long warnings = 0;

    Color At(std::uint32_t x, std::uint32_t y) const;
};

// Throws std::runtime_error when the file is missing or holds no JPEG image.
DecodedJpeg ReadJpeg(const std::string& path);
// The same for an image in memory.
DecodedJpeg DecodeJpeg(const std::vector<unsigned char>& bytes);

}  // namespace fw::test
