// Writing JPEG files with libjpeg-turbo.
#include "PictureFiles.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace fw {

namespace {

// Error manager whose error_exit jumps back instead of ending the process. The library's
// struct comes first, so the pointer libjpeg hands to error_exit is also a pointer to this.
struct JpegErrors {
    jpeg_error_mgr library;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOnError(j_common_ptr common) {
    auto* errors = reinterpret_cast<JpegErrors*>(common->err);
    (*common->err->format_message)(common, errors->message);
    std::longjmp(errors->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

struct JpegJob {
    const std::uint32_t* pixels;
    JDIMENSION width;
    JDIMENSION height;
    int quality;
    UINT16 xDensity;
    UINT16 yDensity;
    std::FILE* out;
};

// Compresses the whole picture into job->out. libjpeg reports errors by a longjmp to the
// setjmp below, so this frame holds nothing with a destructor, and neither may any frame
// between it and the library. The caller destroys cinfo, also after an error.
bool Compress(jpeg_compress_struct* cinfo, JpegErrors* errors, const JpegJob* job) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_stdio_dest(cinfo, job->out);
    cinfo->image_width = job->width;
    cinfo->image_height = job->height;
    // The 0x00RRGGBB words are read in place: B, G, R, X in memory on a little-endian machine.
    cinfo->input_components = 4;
    cinfo->in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, job->quality, TRUE);
    // No chroma subsampling: a one-pixel coloured line keeps its colour.
    for (int c = 0; c < cinfo->num_components; ++c) {
        cinfo->comp_info[c].h_samp_factor = 1;
        cinfo->comp_info[c].v_samp_factor = 1;
    }
    cinfo->write_JFIF_header = TRUE;
    cinfo->density_unit = 1;  // dots per inch
    cinfo->X_density = job->xDensity;
    cinfo->Y_density = job->yDensity;
    jpeg_start_compress(cinfo, TRUE);
    constexpr JDIMENSION kBatch = 16;
    JSAMPROW rows[kBatch];
    while (cinfo->next_scanline < cinfo->image_height) {
        const JDIMENSION count = std::min(kBatch, cinfo->image_height - cinfo->next_scanline);
        for (JDIMENSION i = 0; i < count; ++i) {
            // libjpeg only reads input rows; its interface is not const-correct.
            rows[i] = reinterpret_cast<JSAMPROW>(
                const_cast<std::uint32_t*>(job->pixels + std::size_t{cinfo->next_scanline + i} * job->width));
        }
        jpeg_write_scanlines(cinfo, rows, count);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

UINT16 Density(std::int32_t dpi) noexcept {
    return static_cast<UINT16>(std::clamp<std::int32_t>(dpi, 1, 65535));
}

std::string Cause(int error = errno) { return std::strerror(error); }

// An earlier file that its owner may not write is protected: it is not replaced, even by root,
// for whom the folder's permissions alone would allow it.
bool IsProtected(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode) && (status.st_mode & S_IWUSR) == 0;
}

void RefuseProtected(const std::string& path) {
    if (IsProtected(path)) throw PictureFileError(path, Cause(EACCES));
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
    [[noreturn]] void Fail(int error = errno) const { throw PictureFileError(mFinalPath, Cause(error)); }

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
        throw PictureFileError(path, "a picture of " + std::to_string(picture.Width()) + " x " +
                                         std::to_string(picture.Height()) + " pixels has no JPEG form");
    }
    RefuseProtected(path);
    TemporaryFile file(path);
    const JpegJob job{picture.Pixels(),
                      static_cast<JDIMENSION>(picture.Width()),
                      static_cast<JDIMENSION>(picture.Height()),
                      quality,
                      Density(picture.HorizontalResolution()),
                      Density(picture.VerticalResolution()),
                      file.File()};
    jpeg_compress_struct cinfo{};
    JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = &JumpOnError;
    errors.library.output_message = &IgnoreMessage;
    errno = 0;
    const bool compressed = Compress(&cinfo, &errors, &job);
    // A write that failed (a full disk) stops libjpeg with a message of its own; the system's
    // reason is the one that tells the user what happened.
    const int writeError = std::ferror(file.File()) != 0 && errno != 0 ? errno : 0;
    jpeg_destroy_compress(&cinfo);
    if (writeError != 0) throw PictureFileError(path, Cause(writeError));
    if (!compressed) throw PictureFileError(path, errors.message);
    if (std::ferror(file.File()) != 0) throw PictureFileError(path, Cause(EIO));
    file.Commit();
}

}  // namespace fw
