#pragma once

#include "Picture.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fw {

// libjpeg could not compress a picture; the message is libjpeg's own.
class JpegEncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One standard baseline JPEG image of the picture: no chroma subsampling, the quality's standard
// tables, the picture's resolution as its JFIF density in dots per inch. With more than one
// strip, horizontal bands of the picture are compressed at once on threads of their own and
// joined by restart markers into one image; every block is coded as in a single pass, so that
// any decoder gives the same pixels either way. Throws JpegEncodeError, or std::invalid_argument
// for an empty picture.
std::vector<std::uint8_t> EncodeJPEG(const Picture& picture, int quality, int strips);

// The strips a picture is compressed in on this machine: one per core, each at least 64 rows.
int JpegStripsFor(const Picture& picture);

}  // namespace fw
