#pragma once

#include "Picture.h"

#include <stdexcept>
#include <string>

namespace fw {

// A picture file that could not be written; the message names the file and the cause.
class PictureFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a PNG file of any colour type; its alpha channel, if any, becomes the picture's mask.
// A missing, unreadable, truncated or non-PNG file gives nil.
Ref<Picture> ReadPNG(const std::string& path) noexcept;

// JPEG quality of every saved picture; with no chroma subsampling, a one-pixel coloured line
// keeps its colour.
inline constexpr int kJpegQuality = 92;

// Writes the picture as a JPEG file whose JFIF density is the picture's resolution. The file is
// written under a temporary name in the same folder and renamed into place, so a failed write
// leaves neither a partial file nor a damaged earlier file. Throws PictureFileError.
void SaveJPEG(const Picture& picture, const std::string& path, int quality = kJpegQuality);

}  // namespace fw
