#pragma once

#include "Picture.h"

#include <stdexcept>
#include <string>

namespace fw {

// A picture file that could not be written. The message names the file and the cause; both are
// also kept apart, the cause in the system's own words ("Permission denied"), with the system's
// error number when the system gave the cause (0 otherwise).
class PictureFileError : public std::runtime_error {
public:
    PictureFileError(const std::string& path, const std::string& reason, int error = 0)
        : std::runtime_error("cannot write " + path + ": " + reason), mPath(path), mReason(reason), mError(error) {}

    const std::string& Path() const noexcept { return mPath; }
    const std::string& Reason() const noexcept { return mReason; }
    int Error() const noexcept { return mError; }

private:
    std::string mPath;
    std::string mReason;
    int mError;
};

// Reads a PNG file of any colour type; its alpha channel, if any, becomes the picture's mask.
// A missing, unreadable, truncated or non-PNG file gives nil.
Ref<Picture> ReadPNG(const std::string& path) noexcept;

// JPEG quality of every saved picture; with no chroma subsampling, a one-pixel coloured line
// keeps its colour.
inline constexpr int kJpegQuality = 92;

// Whether the file at that path is one that a saved picture never replaces: a file that its
// owner may not write, whoever runs the program (root included), or that this user may not write.
// A link is not (the link would be replaced, not what it leads to), nor a folder, nor nothing.
bool IsProtectedFile(const std::string& path);

// Writes the picture as a JPEG file whose JFIF density is the picture's resolution. The image is
// made in memory, then written into a file that takes the path only once it is complete and
// synced (PendingFile), so that a failed or killed write leaves neither a partial file, nor a
// damaged earlier file, nor a stray one; any name the file system takes can be written. A
// protected file (IsProtectedFile) is never replaced. Throws PictureFileError.
void SaveJPEG(const Picture& picture, const std::string& path, int quality = kJpegQuality);

}  // namespace fw
