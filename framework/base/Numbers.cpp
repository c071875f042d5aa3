#include "Numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace fw {

std::int32_t ToInt32(double x) noexcept {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);  // truncates towards zero
}

namespace {

std::int32_t Wrap32(std::int64_t v) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Whether a decimal number that a double cannot hold is too large for it rather than too close to
// zero: its first significant digit stands at or above the units. The number is digits with at
// most one point, then an optional exponent, as from_chars read it.
bool BeyondTheLargest(std::string_view number) noexcept {
    // The power of ten of the first significant digit, plus one: 1 for "5", 0 for ".5", -1 for ".05".
    std::int64_t order = 0;
    bool significant = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
        if (number[i] == '.') {
            afterPoint = true;
        } else if (!afterPoint) {
            significant = significant || number[i] != '0';
            if (significant) ++order;
        } else if (!significant) {
            if (number[i] != '0') break;
            --order;
        }
    }
    while (i < number.size() && IsDigit(number[i])) ++i;
    std::int64_t exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        // Far beyond any double's range either way; the cap keeps the sum from overflowing.
        constexpr std::int64_t kCap = 1'000'000'000;
        for (; i < number.size() && IsDigit(number[i]); ++i) {
            exponent = std::min(kCap, exponent * 10 + (number[i] - '0'));
        }
        if (negative) exponent = -exponent;
    }
    return order + exponent > 0;
}

}  // namespace

std::int32_t Add32(std::int32_t a, std::int32_t b) noexcept { return Wrap32(std::int64_t{a} + b); }
std::int32_t Sub32(std::int32_t a, std::int32_t b) noexcept { return Wrap32(std::int64_t{a} - b); }
std::int32_t Mul32(std::int32_t a, std::int32_t b) noexcept { return Wrap32(std::int64_t{a} * b); }

std::string Str(std::int64_t n) { return std::to_string(n); }

double Val(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Only a digit, or a point followed by a digit, starts a number: "inf" and "nan" do not.
    const bool startsNumber =
        i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])));
    if (!startsNumber) return 0.0;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large is infinity; too close to zero is zero.
        const bool overflow = BeyondTheLargest(text.substr(i, static_cast<std::size_t>(end - (text.data() + i))));
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string Format(double x, std::string_view pattern) {
    if (pattern.empty() || pattern.find_first_not_of('0') != std::string_view::npos) {
        throw std::invalid_argument("Format: unsupported pattern \"" + std::string(pattern) + "\"");
    }
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    const double rounded = std::round(x);  // halves away from zero
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
    std::string body(digits);
    if (body.size() < pattern.size()) body.insert(0, pattern.size() - body.size(), '0');
    return (rounded < 0 ? "-" : "") + body;
}

std::string Chr(std::uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        throw std::invalid_argument("Chr: " + std::to_string(code) + " is not a Unicode code point");
    }
    return out;
}

}  // namespace fw
