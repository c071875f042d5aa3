#pragma once

// FFmpeg copies several enum-typed fields of streams and frames (colour space, range, codec,
// media type, ...) from the bytes of the file, so such a field may hold a number that no
// enumerator names. Loading that as the enum is undefined behaviour; these read the field's
// integer value instead, and give it back as the enum only when it is a value the code knows.

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstring>
#include <optional>
#include <type_traits>

namespace fw::media {

// The field's value as an int, read without loading the enum type.
template <class Enum>
int RawValue(const Enum& field) noexcept {
    static_assert(std::is_enum_v<Enum> && sizeof(Enum) == sizeof(int));
    int value;
    std::memcpy(&value, &field, sizeof value);
    return value;
}

// A frame's pixel format (an int in AVFrame) as the enum, when it is one of this FFmpeg's.
inline std::optional<AVPixelFormat> KnownPixelFormat(int format) noexcept {
    if (format < 0 || format >= AV_PIX_FMT_NB) return std::nullopt;
    return static_cast<AVPixelFormat>(format);
}

}  // namespace fw::media
