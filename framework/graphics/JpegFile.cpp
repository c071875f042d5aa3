// Writing JPEG files.
#include "PictureFiles.h"

#include "JpegEncoder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

std::string Cause(int error = errno) { return std::strerror(error); }

// The process's file creation mask, as the system reports it: umask() could only read it by
// changing it, for every thread at once. Where the system does not say, the usual 022.
mode_t FileCreationMask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            char* end = nullptr;
            const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
            if (end != line.c_str() + 6 && mask <= 0777) return static_cast<mode_t>(mask);
        }
    }
    return 022;
}

void RefuseProtected(const std::string& path) {
    if (IsProtectedFile(path)) throw PictureFileError(path, Cause(EACCES), EACCES);
}

// A file under a short temporary name in the folder of its final path. Unless committed, the
// temporary file is removed when this goes, so that a failed write leaves nothing behind. The
// name does not grow with the final one, so that every name the file system takes can be saved.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& finalPath) : mFinalPath(finalPath) {
        const std::size_t slash = finalPath.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : finalPath.substr(0, slash + 1);
        mPath = folder + ".saving-XXXXXX";
        const int fd = ::mkstemp(mPath.data());
        if (fd < 0) Fail();
        mFile = ::fdopen(fd, "wb");
        if (mFile == nullptr) {
            const int error = errno;
            ::close(fd);
            ::unlink(mPath.c_str());
            Fail(error);
        }
    }
    ~TemporaryFile() {
        if (mFile != nullptr) std::fclose(mFile);
        if (!mCommitted) ::unlink(mPath.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* File() const noexcept { return mFile; }

    // Flushes the data to the disk, gives the file the permissions of a newly created file and
    // renames it into place, replacing an earlier file only now that this one is complete.
    void Commit() {
        if (std::fflush(mFile) != 0 || ::fsync(::fileno(mFile)) != 0 || ::fchmod(::fileno(mFile), NewFileMode()) != 0) {
            Fail();
        }
        const int closed = std::fclose(mFile);
        mFile = nullptr;
        if (closed != 0) Fail();
        RefuseProtected(mFinalPath);
        if (::rename(mPath.c_str(), mFinalPath.c_str()) != 0) Fail();
        mCommitted = true;
    }

private:
    [[noreturn]] void Fail(int error = errno) const { throw PictureFileError(mFinalPath, Cause(error), error); }

    // mkstemp makes the file readable by its owner only; a page is a normal document.
    static mode_t NewFileMode() { return static_cast<mode_t>(0666 & ~FileCreationMask()); }

    std::string mFinalPath;
    std::string mPath;
    std::FILE* mFile = nullptr;
    bool mCommitted = false;
};

}  // namespace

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
    RefuseProtected(path);
    TemporaryFile file(path);
    std::vector<std::uint8_t> image;
    try {
        image = EncodeJPEG(picture, quality, JpegStripsFor(picture));
    } catch (const JpegEncodeError& error) {
        throw PictureFileError(path, error.what());
    }
    errno = 0;
    if (std::fwrite(image.data(), 1, image.size(), file.File()) != image.size() || std::ferror(file.File()) != 0) {
        const int error = errno != 0 ? errno : EIO;
        throw PictureFileError(path, Cause(error), error);
    }
    file.Commit();
}

}  // namespace fw
