// Writing JPEG files.
#include "PictureFiles.h"

#include "JpegEncoder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

std::string Cause() { return std::strerror(errno); }

// A file under a temporary name beside its final path. Unless committed, the temporary file is
// removed when this goes, so that a failed write leaves nothing behind.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& finalPath) : mFinalPath(finalPath) {
        const std::size_t slash = finalPath.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : finalPath.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
        mPath = folder + "." + name + ".XXXXXX";
        const int fd = ::mkstemp(mPath.data());
        if (fd < 0) throw PictureFileError("cannot write " + finalPath + ": " + Cause());
        mFile = ::fdopen(fd, "wb");
        if (mFile == nullptr) {
            const std::string cause = Cause();
            ::close(fd);
            ::unlink(mPath.c_str());
            throw PictureFileError("cannot write " + finalPath + ": " + cause);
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
        if (::rename(mPath.c_str(), mFinalPath.c_str()) != 0) Fail();
        mCommitted = true;
    }

private:
    [[noreturn]] void Fail() const { throw PictureFileError("cannot write " + mFinalPath + ": " + Cause()); }

    // mkstemp makes the file readable by its owner only; a page is a normal document.
    static mode_t NewFileMode() {
        // umask can only be read by setting it; it is set back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }

    std::string mFinalPath;
    std::string mPath;
    std::FILE* mFile = nullptr;
    bool mCommitted = false;
};

}  // namespace

void SaveJPEG(const Picture& picture, const std::string& path, int quality) {
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        throw PictureFileError("cannot write " + path + ": a picture of " + std::to_string(picture.Width()) + " x " +
                               std::to_string(picture.Height()) + " pixels has no JPEG form");
    }
    TemporaryFile file(path);
    std::vector<std::uint8_t> image;
    try {
        image = EncodeJPEG(picture, quality, JpegStripsFor(picture));
    } catch (const JpegEncodeError& error) {
        throw PictureFileError("cannot write " + path + ": " + error.what());
    }
    if (std::fwrite(image.data(), 1, image.size(), file.File()) != image.size() || std::ferror(file.File()) != 0) {
        throw PictureFileError("cannot write " + path + ": " + Cause());
    }
    file.Commit();
}

}  // namespace fw
