// What a backward move costs, container by container.
//
// Makes a 30 s 640 x 360 movie at 30 fps with a keyframe every 2 s, in H.264 (MP4, Matroska,
// MPEG-TS) and in HEVC (MP4, MPEG-TS), with the ffmpeg command line, then moves each from its
// end back to its start in 24 steps of 1.2 s, each followed by Picture(), after a first move to
// the end. Prints, best of the rounds, the wall-clock and processor time per backward move.

#include "CachedMovie.h"
#include "CpuTime.h"

#include "framework/media/EditableMovie.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kMoves = 24;
constexpr double kStep = 1.2;

struct Kind {
    const char* name;
    const char* file;
    const char* args;
};

const Kind kKinds[] = {
    {"H.264 in MP4", "strobelle-bench-back.mp4", "-c:v libx264 -preset veryfast -g 60 -keyint_min 60 -sc_threshold 0"},
    {"H.264 in Matroska", "strobelle-bench-back.mkv", "-c:v libx264 -preset veryfast -g 60 -keyint_min 60 -sc_threshold 0"},
    {"H.264 in MPEG-TS", "strobelle-bench-back.ts", "-c:v libx264 -preset veryfast -g 60 -keyint_min 60 -sc_threshold 0"},
    {"HEVC in MP4", "strobelle-bench-back-hevc.mp4",
     "-c:v libx265 -preset veryfast -x265-params log-level=none:keyint=60:min-keyint=60:scenecut=0"},
    {"HEVC in MPEG-TS", "strobelle-bench-back-hevc.ts",
     "-c:v libx265 -preset veryfast -x265-params log-level=none:keyint=60:min-keyint=60:scenecut=0"},
};

std::string MakeMovie(const Kind& kind) { return CachedMovie(kind.file, "testsrc2=s=640x360:r=30:d=30", kind.args); }

struct Cost {
    double seconds;
    double cpuSeconds;
};

// The backward moves of one round, on a movie opened and moved to its end beforehand.
Cost MoveBack(const std::string& path) {
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path);
    if (!movie) throw std::runtime_error("cannot open " + path);
    movie->SetPosition(1000);
    (void)movie->Picture();
    const double cpu = bench::CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kMoves; ++i) {
        movie->SetPosition(30.0 - i * kStep);
        if (movie->Picture()->Width() != 640) throw std::runtime_error("picture size");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds / kMoves, (bench::CpuSeconds() - cpu) / kMoves};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // Decoders complain about frames decoded after a seek between keyframes, which are not shown.
    av_log_set_level(AV_LOG_FATAL);
    std::printf("30 s, 640 x 360, 30 fps, keyframe every 2 s; %d backward moves of %.1f s; best of %d rounds\n",
                kMoves, kStep, rounds);
    for (const Kind& kind : kKinds) {
        const std::string path = MakeMovie(kind);
        Cost best{1e9, 1e9};
        for (int round = 0; round < rounds; ++round) {
            const Cost cost = MoveBack(path);
            best.seconds = std::min(best.seconds, cost.seconds);
            best.cpuSeconds = std::min(best.cpuSeconds, cost.cpuSeconds);
        }
        std::printf("%-18s %6.1f ms per backward move (cpu %6.1f ms)\n", kind.name, 1000 * best.seconds,
                    1000 * best.cpuSeconds);
    }
    return 0;
}
