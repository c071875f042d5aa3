#pragma once

#include "Picture.h"

#include <cstdint>
#include <functional>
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
// strip, horizontal bands of the picture are compressed at once (RunInParallel) and joined by
// restart markers into one image; every block is coded as in a single pass, so that any decoder
// gives the same pixels either way. Throws JpegEncodeError, std::bad_alloc when memory runs
// out, or std::invalid_argument for an empty picture.
std::vector<std::uint8_t> EncodeJPEG(const Picture& picture, int quality, int strips);

// How the buffer that an image (or a strip) is compressed into grows: to exactly `bytes` bytes,
// keeping what it holds; called on the threads that compress the strips, several at once.
// EncodeJPEG resizes the vector; what a growth throws, EncodeJPEG throws once every strip has
// stopped, and a growth to any other size throws JpegEncodeError.
using JpegBufferGrowth = std::function<void(std::vector<std::uint8_t>& buffer, std::size_t bytes)>;
std::vector<std::uint8_t> EncodeJPEG(const Picture& picture, int quality, int strips, const JpegBufferGrowth& grow);

// The strips a picture is compressed in: one per thread of the budget (ThreadBudget), each at
// least 64 rows.
int JpegStripsFor(const Picture& picture);

}  // namespace fw
