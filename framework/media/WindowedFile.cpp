/*
 * Serves a regular file to FFmpeg through an AVIOContext whose read and seek callbacks work on a
 * position this object keeps itself. Reads go through pread at that position and stop at a movable
 * end, so the file seems shorter, while size queries and seeks from the end still use the file's
 * real size.
 */
#include "WindowedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace fw::media {

namespace {

constexpr int kBufferBytes = 64 << 10;

}  // namespace

std::unique_ptr<WindowedFile> WindowedFile::Open(const std::string& path) {
    // Not blocking, should a pipe have taken the file's place since it was found regular.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return nullptr;
    struct stat info {};
    // Checked on the open descriptor, so the file examined is the one that will be read.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<WindowedFile>(new WindowedFile(descriptor, info.st_size));
}

WindowedFile::WindowedFile(int descriptor, std::int64_t size) : mDescriptor(descriptor), mSize(size), mEnd(size) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    // Write flag 0 and no write callback make the context read-only; `this` is the opaque pointer
    // through which Read and Seek find the object.
    if (buffer) mContext = avio_alloc_context(buffer, kBufferBytes, 0, this, &Read, nullptr, &Seek);
    // A throwing constructor runs no destructor, so the descriptor is closed here.
    if (!mContext) {
        av_free(buffer);
        ::close(mDescriptor);
        throw std::bad_alloc();
    }
}

WindowedFile::~WindowedFile() {
    // The demuxer may have replaced the buffer it was given.
    av_freep(&mContext->buffer);
    avio_context_free(&mContext);
    ::close(mDescriptor);
}

// For example, an end of 10000 on a 4000-byte file becomes 4000.
void WindowedFile::SetEnd(std::int64_t end) noexcept { mEnd = std::clamp<std::int64_t>(end, 0, mSize); }

int WindowedFile::Read(void* opaque, std::uint8_t* buffer, int size) {
    auto& file = *static_cast<WindowedFile*>(opaque);
    const std::int64_t left = file.mEnd - file.mPosition;
    if (left <= 0 || size <= 0) return AVERROR_EOF;
    // A read is cut to what is left of the window: at position 900 with end 1000, a 65536-byte
    // request reads at most 100 bytes.
    const ssize_t got = ::pread(file.mDescriptor, buffer, static_cast<std::size_t>(std::min<std::int64_t>(size, left)),
                                file.mPosition);
    if (got < 0) return AVERROR(errno);
    if (got == 0) return AVERROR_EOF;
    file.mPosition += got;
    return static_cast<int>(got);
}

std::int64_t WindowedFile::Seek(void* opaque, std::int64_t offset, int whence) {
    auto& file = *static_cast<WindowedFile*>(opaque);
    std::int64_t position = 0;
    // A forced seek is handled as a plain one, and AVSEEK_SIZE reports the whole file rather than
    // the window.
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return file.mSize;
        case SEEK_SET: position = offset; break;
        case SEEK_CUR: position = file.mPosition + offset; break;
        case SEEK_END: position = file.mSize + offset; break;
        default: return AVERROR(EINVAL);
    }
    // Positions past the end are accepted; reads from there return AVERROR_EOF.
    if (position < 0) return AVERROR(EINVAL);
    file.mPosition = position;
    return position;
}

}  // namespace fw::media
