// libFuzzer harness: any bytes, written to a file, opened as a movie and read at a few
// positions, must give a movie or nil, and a picture or nil, without a crash, an exception, a
// hang or a leak.
#include "TempMovieFile.h"

#include "framework/media/EditableMovie.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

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
    const fuzz::TempMovieFile file(data, size);
    // Nothing is caught: an exception out of the movie ends the run as a finding.
    if (file.Written()) {
        if (fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(file.Path())) {
            ReadSomePositions(*movie, data, size);
        }
    }
    return 0;
}
