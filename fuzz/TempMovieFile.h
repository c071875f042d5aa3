#pragma once

// The fuzzers' input written to a temporary file, which the movie is opened from, removed when
// it goes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

class TempMovieFile {
public:
    TempMovieFile(const std::uint8_t* data, std::size_t size) {
        const int fd = ::mkstemp(mPath);
        if (fd < 0) {
            mPath[0] = '\0';
            return;
        }
        mWritten = WriteAll(fd, data, size);
        ::close(fd);
    }
    ~TempMovieFile() {
        if (mPath[0] != '\0') ::unlink(mPath);
    }
    TempMovieFile(const TempMovieFile&) = delete;
    TempMovieFile& operator=(const TempMovieFile&) = delete;

    // Whether the whole input reached the file.
    bool Written() const noexcept { return mWritten; }
    const char* Path() const noexcept { return mPath; }

private:
    static bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written <= 0) return false;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    char mPath[32] = "/tmp/strobelle-fuzz-XXXXXX";
    bool mWritten = false;
};

}  // namespace fuzz
