// Writing JPEG files.
#include "PictureFiles.h"

#include "JpegEncoder.h"
#include "PendingFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fw {

bool IsProtectedFile(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode) || S_ISLNK(status.st_mode)) return false;
    // The owner's write permission counts for everyone: root may write any file, but never
    // replaces one that its owner protected. Only a refusal counts: a read-only disk is no
    // property of the file, and the write itself reports it.
    return (status.st_mode & S_IWUSR) == 0 || (::access(path.c_str(), W_OK) != 0 && errno == EACCES);
}

void SaveJPEG(const Picture& picture, const std::string& path, int quality) {
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        throw PictureFileError(path, "a picture of " + std::to_string(picture.Width()) + " x " +
                                         std::to_string(picture.Height()) + " pixels has no JPEG form");
    }
    if (IsProtectedFile(path)) throw PictureFileError(path, std::strerror(EACCES), EACCES);
    // The image is made in memory first: the file exists only while it is written and synced.
    std::vector<std::uint8_t> image;
    try {
        image = EncodeJPEG(picture, quality, JpegStripsFor(picture));
    } catch (const JpegEncodeError& error) {
        throw PictureFileError(path, error.what());
    }
    PendingFile file(path);
    file.Write(image);
    file.Commit();
}

}  // namespace fw
