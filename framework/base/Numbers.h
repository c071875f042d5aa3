#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

// The one conversion of a real number to a 32-bit integer: the fraction is dropped (towards
// zero), NaN gives 0, and values beyond the 32-bit range give the nearest bound.
std::int32_t ToInt32(double x) noexcept;

// Signed 32-bit arithmetic with two's complement wrap-around, as the integer type of the
// program behaves; plain C++ overflow would be undefined.
std::int32_t Add32(std::int32_t a, std::int32_t b) noexcept;
std::int32_t Sub32(std::int32_t a, std::int32_t b) noexcept;
std::int32_t Mul32(std::int32_t a, std::int32_t b) noexcept;

// An integer as decimal text: "-12", "0", "450".
std::string Str(std::int64_t n);

// The number at the start of a text, after leading blanks and tabs: "15 frames" gives 15,
// "-3x" gives -3, a text that does not start with a number gives 0.
double Val(std::string_view text) noexcept;

// A number written with a pattern of zeros: the number is rounded to the nearest whole number
// (halves away from zero) and written with at least as many digits as the pattern has zeros.
// Format(5, "00") is "05", Format(100, "00") is "100". Throws std::invalid_argument for a pattern
// that is not made of zeros only.
std::string Format(double x, std::string_view pattern);

inline double Floor(double x) noexcept { return std::floor(x); }
inline double Ceil(double x) noexcept { return std::ceil(x); }
inline double Abs(double x) noexcept { return std::fabs(x); }

// The smallest of its arguments, returned exactly as given (the first one on a tie).
template <class T>
T Min(T first) noexcept {
    return first;
}
template <class T, class... Rest>
T Min(T first, Rest... rest) noexcept {
    const T others = Min<T>(static_cast<T>(rest)...);
    return others < first ? others : first;
}

// The character of a Unicode code point, as UTF-8 text; Chr(13) is a carriage return.
std::string Chr(std::uint32_t code);

}  // namespace fw
