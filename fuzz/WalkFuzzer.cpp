// libFuzzer harness for the page export's walk: any bytes, opened as a movie, are walked forward
// under a lookahead, from a start and at a rate the input's last bytes pick, taking pictures at
// the movie's size or at a smaller or odd one and passing over some frames; the walk ends with a
// picture of the last frame at another size and a move back. No crash, exception, hang, leak, or
// picture of another size than asked may come out.
//
// With STROBELLE_WALK_COMPARE=1 in the environment (run over files: `walk_fuzzer -runs=0 DIR`)
// every position and picture is also compared with a second instance of the movie moved to the
// same times without a lookahead, and with a third one read in order from its first frame, one
// frame after the other, which is what every move must show. That third one reads on to the last
// frame, and its frames are compared with ffmpeg's command line on the same file: as many frames,
// each within 2 ms of ffmpeg's time for it from ffmpeg's first frame (unless ffmpeg reports an
// error: damaged files are judged apart). Any difference aborts. fuzz/compare-corpus runs this
// over a folder file by file and classes the files that fail.
// Frame-threaded decoding of a damaged stream need not give the same picture twice, so the
// fuzzing run itself does not compare.
#include "FfmpegFrameTimes.h"
#include "TempMovieFile.h"

#include "framework/media/EditableMovie.h"
#include "framework/media/MovieLookAhead.h"
#include "framework/media/VideoDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

bool gCompare = false;

// The walk's settings, from the input's last bytes (the movie's header comes first and stays).
struct Walk {
    double start = 0;
    double rate = 1;
    std::size_t steps = 1;
    std::int32_t width = 1;
    std::int32_t height = 1;
    // Every this many steps a frame is passed over (0: never); the picture after the walk is
    // taken at the other size.
    std::size_t skipEvery = 0;
    std::int32_t otherWidth = 1;
    std::int32_t otherHeight = 1;
    double back = 0;
};

constexpr std::size_t kMostSteps = 40;

std::uint8_t ByteFromEnd(const std::uint8_t* data, std::size_t size, std::size_t i) {
    return i < size ? data[size - 1 - i] : 0;
}

std::pair<std::int32_t, std::int32_t> SizeOf(std::uint8_t choice, const fw::EditableMovie& movie) {
    const std::int32_t w = movie.MovieWidth();
    const std::int32_t h = movie.MovieHeight();
    switch (choice % 5) {
        case 0: return {w, h};
        case 1: return {std::max(w / 2, 1), std::max(h / 2, 1)};
        case 2: return {1, 1};
        case 3: return {3, 2};
        default: return {32, 24};
    }
}

Walk WalkFrom(const std::uint8_t* data, std::size_t size, const fw::EditableMovie& movie) {
    const double duration = movie.Duration();
    Walk walk;
    walk.start = duration * ByteFromEnd(data, size, 0) / 255.0;
    // One to thirty frames a second, as the export takes them.
    walk.rate = 1 + ByteFromEnd(data, size, 1) % 30;
    walk.steps = 1 + ByteFromEnd(data, size, 2) % kMostSteps;
    std::tie(walk.width, walk.height) = SizeOf(ByteFromEnd(data, size, 3), movie);
    walk.skipEvery = ByteFromEnd(data, size, 4) % 8;
    std::tie(walk.otherWidth, walk.otherHeight) = SizeOf(ByteFromEnd(data, size, 5), movie);
    walk.back = walk.start * ByteFromEnd(data, size, 6) / 255.0;
    return walk;
}

std::vector<double> TimesOf(const Walk& walk, double duration) {
    std::vector<double> times;
    for (std::size_t i = 0; i < walk.steps; ++i) {
        const double t = walk.start + static_cast<double>(i) / walk.rate;
        if (i > 0 && t > duration) break;
        times.push_back(t);
    }
    return times;
}

// What one step showed: the time asked for, the position reached and the picture.
struct Seen {
    double time;
    double position;
    fw::Ref<fw::Picture> picture;
};

void ExpectSize(const fw::Ref<fw::Picture>& picture, std::int32_t width, std::int32_t height) {
    if (picture && (picture->Width() != width || picture->Height() != height)) std::abort();
}

Seen Take(fw::EditableMovie& movie, double t, std::int32_t width, std::int32_t height) {
    movie.SetPosition(t);
    Seen seen{t, movie.Position(), movie.Picture(width, height)};
    ExpectSize(seen.picture, width, height);
    return seen;
}

bool SamePictures(const fw::Ref<fw::Picture>& a, const fw::Ref<fw::Picture>& b) {
    if (!a || !b) return !a && !b;
    if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
    const std::size_t count = static_cast<std::size_t>(a->Width()) * static_cast<std::size_t>(a->Height());
    return std::memcmp(a->Pixels(), b->Pixels(), count * sizeof(std::uint32_t)) == 0;
}

void Expect(bool same, const char* what, const char* reference, std::size_t step, double t) {
    if (same) return;
    std::fprintf(stderr, "walk: %s differs from %s at step %zu (t = %.6f)\n", what, reference, step, t);
    std::abort();
}

// Moves the movie read in order to where its next frame starts; false at the last frame, where
// the position stops growing (frames may lie past the duration the file declares).
bool StepInOrder(fw::EditableMovie& movie) {
    const double here = movie.Position();
    const double next = movie.NextFrameStart();
    if (next <= here) return false;
    movie.SetPosition(next);
    return movie.Position() > here;
}

// Reads the movie in order from its first frame to its last, moving each time to where the next
// frame starts, and checks each step's position and picture against the frame shown at its time.
// Returns the start of every frame read.
std::vector<double> CompareWithReadingInOrder(const char* path, const Walk& walk, const std::vector<Seen>& seen) {
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path);
    if (!movie) {
        std::fprintf(stderr, "walk: the movie does not open a third time\n");
        std::abort();
    }
    std::vector<std::size_t> byTime(seen.size());
    for (std::size_t i = 0; i < byTime.size(); ++i) byTime[i] = i;
    std::stable_sort(byTime.begin(), byTime.end(),
                     [&](std::size_t a, std::size_t b) { return seen[a].time < seen[b].time; });
    std::vector<double> frames{movie->Position()};
    bool atEnd = false;
    for (const std::size_t i : byTime) {
        while (!atEnd && movie->NextFrameStart() <= seen[i].time) {
            atEnd = !StepInOrder(*movie);
            if (!atEnd) frames.push_back(movie->Position());
        }
        const fw::Ref<fw::Picture>& picture = seen[i].picture;
        const std::int32_t width = picture ? picture->Width() : walk.width;
        const std::int32_t height = picture ? picture->Height() : walk.height;
        Expect(movie->Position() == seen[i].position, "the position", "reading in order", i, seen[i].time);
        Expect(SamePictures(movie->Picture(width, height), picture), "the picture", "reading in order", i,
               seen[i].time);
    }
    while (!atEnd) {
        atEnd = !StepInOrder(*movie);
        if (!atEnd) frames.push_back(movie->Position());
    }
    return frames;
}

// The frames read in order against ffmpeg's: as many, each within 2 ms of ffmpeg's time from its
// first frame. Skipped for a file ffmpeg reports an error in.
void CompareWithFfmpeg(const char* path, const std::vector<double>& frames) {
    constexpr double kTolerance = 0.002;
    std::string error;
    const std::unique_ptr<fw::media::VideoDecoder> decoder = fw::media::VideoDecoder::Open(path, error);
    if (!decoder) return;
    const fuzz::FfmpegRun run = fuzz::RunFfmpegFramemd5(path, decoder->Stream().index);
    if (!run.Clean()) return;
    const std::optional<std::vector<double>> reference = fuzz::Framemd5Times(run.out);
    if (!reference) {
        std::fprintf(stderr, "walk: ffmpeg's framemd5 lines cannot be read:\n%s", run.out.c_str());
        std::abort();
    }
    const std::vector<double>& times = *reference;
    const std::size_t common = std::min(frames.size(), times.size());
    for (std::size_t i = 0; i < common; ++i) {
        const double expected = times[i] - times[0];
        if (std::abs(frames[i] - expected) <= kTolerance) continue;
        std::fprintf(stderr,
                     "walk: frame %zu is at %.6f s read in order, at %.6f s in ffmpeg (%zu frames read in order, "
                     "%zu in ffmpeg)\n",
                     i, frames[i], expected, frames.size(), times.size());
        std::abort();
    }
    if (frames.size() != times.size()) {
        std::fprintf(stderr, "walk: %zu frames read in order, %zu in ffmpeg (the last common one, %zu, at %.6f s)\n",
                     frames.size(), times.size(), common == 0 ? 0 : common - 1,
                     common == 0 ? 0.0 : frames[common - 1]);
        std::abort();
    }
}

void WalkMovie(const char* path, const std::uint8_t* data, std::size_t size) {
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path);
    if (!movie) return;
    const Walk walk = WalkFrom(data, size, *movie);
    const std::vector<double> times = TimesOf(walk, movie->Duration());
    std::vector<Seen> seen;
    {
        fw::MovieLookAhead lookAhead(movie, times, walk.width, walk.height);
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Some frames are passed over, so that the next one is asked for out of order.
            if (walk.skipEvery != 0 && i % walk.skipEvery == walk.skipEvery - 1) continue;
            const fw::media::FetchedFrame frame = lookAhead.Frame(i);
            ExpectSize(frame.picture, walk.width, walk.height);
            if (frame.position != movie->Position()) std::abort();
            seen.push_back({times[i], frame.position, frame.picture});
        }
        if (lookAhead.Served() + lookAhead.Missed() != seen.size()) std::abort();
    }
    // The movie goes on from the last frame handed out: a picture of it at another size, then a
    // move back.
    Seen last{movie->Position(), movie->Position(), movie->Picture(walk.otherWidth, walk.otherHeight)};
    ExpectSize(last.picture, walk.otherWidth, walk.otherHeight);
    seen.push_back(last);
    seen.push_back(Take(*movie, walk.back, walk.width, walk.height));
    if (!gCompare) return;

    const fw::Ref<fw::EditableMovie> plain = fw::EditableMovie::Open(path);
    if (!plain) {
        std::fprintf(stderr, "walk: the movie does not open a second time\n");
        std::abort();
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const fw::Ref<fw::Picture>& picture = seen[i].picture;
        const std::int32_t width = picture ? picture->Width() : walk.width;
        const std::int32_t height = picture ? picture->Height() : walk.height;
        const Seen again = Take(*plain, seen[i].time, width, height);
        Expect(again.position == seen[i].position, "the position", "a move without a lookahead", i, seen[i].time);
        Expect(SamePictures(again.picture, picture), "the picture", "a move without a lookahead", i, seen[i].time);
    }
    CompareWithFfmpeg(path, CompareWithReadingInOrder(path, walk, seen));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    av_log_set_level(AV_LOG_QUIET);
    const char* compare = std::getenv("STROBELLE_WALK_COMPARE");
    gCompare = compare && std::strcmp(compare, "1") == 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempMovieFile file(data, size);
    // Nothing is caught: an exception out of the movie ends the run as a finding.
    if (file.Written()) WalkMovie(file.Path(), data, size);
    return 0;
}
