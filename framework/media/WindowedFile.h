#pragma once

#include "FFmpegHandles.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fw::media {

// A file that a demuxer reads through a window whose end can be moved: past the end the file
// seems to end, so a read bounded in bytes ends as a read to the end of the file does, with
// every packet the demuxer still holds handed out (an MPEG-TS demuxer hands out a video packet
// only once the next one starts, or the file ends).
class WindowedFile {
public:
    // The file opened for reading, or nullptr.
    static std::unique_ptr<WindowedFile> Open(const std::string& path);
    ~WindowedFile();
    WindowedFile(const WindowedFile&) = delete;
    WindowedFile& operator=(const WindowedFile&) = delete;

    // What the demuxer reads through; it stays this object's.
    AVIOContext* Context() const noexcept { return mContext; }
    std::int64_t Size() const noexcept { return mSize; }
    // Reads stop at byte `end` (at most the file's size) until it moves again. Takes effect for
    // what the demuxer reads after its next seek.
    void SetEnd(std::int64_t end) noexcept;

private:
    WindowedFile(int descriptor, std::int64_t size);
    static int Read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    int mDescriptor;
    std::int64_t mSize;
    std::int64_t mPosition = 0;
    std::int64_t mEnd;
    AVIOContext* mContext = nullptr;
};

}  // namespace fw::media
