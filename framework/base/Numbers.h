#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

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

namespace detail {

// Whether every value of From is a value of To, so a conversion keeps it exactly.
template <class From, class To>
constexpr bool KeepsEveryValue() {
    using F = std::numeric_limits<From>;
    using T = std::numeric_limits<To>;
    if constexpr (std::is_same_v<From, To>) {
        return true;
    } else if constexpr (F::is_integer && T::is_integer) {
        return (!F::is_signed || T::is_signed) && F::digits <= T::digits;
    } else if constexpr (F::is_integer) {
        return F::digits <= T::digits;
    } else {
        return !T::is_integer && F::digits <= T::digits && F::max_exponent <= T::max_exponent &&
               F::min_exponent >= T::min_exponent;
    }
}

}  // namespace detail

// The smallest of its arguments, returned exactly as given (the first one on a tie), in the type
// that holds them all: Min(3, 2.5) is 2.5. Arguments that type could not hold exactly (an
// int64_t beside a double, a negative int beside an unsigned) do not compile.
template <class First, class... Rest>
    requires(std::is_arithmetic_v<First> && (std::is_arithmetic_v<Rest> && ...) &&
             detail::KeepsEveryValue<First, std::common_type_t<First, Rest...>>() &&
             (detail::KeepsEveryValue<Rest, std::common_type_t<First, Rest...>>() && ...))
std::common_type_t<First, Rest...> Min(First first, Rest... rest) noexcept {
    using Result = std::common_type_t<First, Rest...>;
    Result smallest = first;
    ((smallest = static_cast<Result>(rest) < smallest ? static_cast<Result>(rest) : smallest), ...);
    return smallest;
}

// The character of a Unicode code point, as UTF-8 text; Chr(13) is a carriage return.
std::string Chr(std::uint32_t code);

}  // namespace fw
