#pragma once

#include <cstdint>

namespace fw {

// A colour as 0x00RRGGBB, 8 bits per component.
using Color = std::uint32_t;

constexpr int Red(Color c) noexcept { return static_cast<int>((c >> 16) & 255u); }
constexpr int Green(Color c) noexcept { return static_cast<int>((c >> 8) & 255u); }
constexpr int Blue(Color c) noexcept { return static_cast<int>(c & 255u); }

// Components from 0 to 255; values outside are held at the nearer bound.
Color RGB(int r, int g, int b) noexcept;

// Hue, saturation and value as fractions from 0 to 1 (hue wraps around, the others are held
// inside 0..1); each component is rounded to the nearest of 0..255.
Color HSV(double h, double s, double v) noexcept;

// The HSV value of a colour, from 0 to 1: its largest component over 255.
double ColorValue(Color c) noexcept;

}  // namespace fw
