// libFuzzer harness: any bytes, written to a file, opened as a movie and read at a few
// positions, must give a movie or nil, and a picture or nil, without a crash, an exception, a
// hang or a leak.
#include "framework/media/EditableMovie.h"

extern "C" {
#include <libavutil/log.h>
}

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void ReadSomePositions(fw::EditableMovie& movie, const std::uint8_t* data, std::size_t size) {
    const double duration = movie.Duration();
    // Forward, backward, past both ends, and a few places the input itself picks.
    double positions[8] = {duration / 2, duration / 4, duration + 1, -1, 0, 0, 0, duration};
    for (std::size_t i = 0; i < 3 && i < size; ++i) positions[4 + i] = duration * data[size - 1 - i] / 255.0;
    for (const double t : positions) {
        movie.SetPosition(t);
        (void)movie.Position();
        const fw::Ref<fw::Picture> picture = movie.Picture();
        if (picture && (picture->Width() != movie.MovieWidth() || picture->Height() != movie.MovieHeight())) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char path[] = "/tmp/strobelle-fuzz-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return 0;
    const bool written = WriteAll(fd, data, size);
    ::close(fd);
    // Nothing is caught: an exception out of the movie ends the run as a finding.
    if (written) {
        if (fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path)) ReadSomePositions(*movie, data, size);
    }
    ::unlink(path);
    return 0;
}
