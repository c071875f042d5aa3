// What opening a movie costs, container by container and length by length.
//
// Makes H.264 movies with the ffmpeg command line (MP4 with and without B-frames, Matroska,
// MPEG-TS), 1 minute and 30 minutes long at 640 x 360, 25 fps, a keyframe every 2 s, and one
// MP4 at 1920 x 1080 with a keyframe every 10 s. Opens each again and again and prints, best of
// the rounds, the wall-clock and processor time per open, and the duration it declares.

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

namespace {

constexpr int kOpensPerRound = 20;

struct Kind {
    const char* name;
    const char* file;
    const char* source;
    const char* args;
};

const Kind kKinds[] = {
    {"MP4, 1 min", "strobelle-bench-open-1.mp4", "testsrc2=s=640x360:r=25:d=60",
     "-c:v libx264 -preset ultrafast -g 50 -bf 0"},
    {"MP4, B-frames, 1 min", "strobelle-bench-open-1b.mp4", "testsrc2=s=640x360:r=25:d=60",
     "-c:v libx264 -preset veryfast -g 50 -bf 3"},
    {"MP4, 30 min", "strobelle-bench-open-30.mp4", "testsrc2=s=640x360:r=25:d=1800",
     "-c:v libx264 -preset ultrafast -g 50 -bf 0"},
    {"MP4, B-frames, 30 min", "strobelle-bench-open-30b.mp4", "testsrc2=s=640x360:r=25:d=1800",
     "-c:v libx264 -preset veryfast -g 50 -bf 3"},
    {"MP4 1080p, 10 s GOP, 2 min", "strobelle-bench-open-hd.mp4", "testsrc2=s=1920x1080:r=25:d=120",
     "-c:v libx264 -preset ultrafast -g 250 -bf 0 -b:v 8M"},
    {"Matroska, 30 min", "strobelle-bench-open-30.mkv", "testsrc2=s=640x360:r=25:d=1800",
     "-c:v libx264 -preset ultrafast -g 50 -bf 0"},
    {"MPEG-TS, 1 min", "strobelle-bench-open-1.ts", "testsrc2=s=640x360:r=25:d=60",
     "-c:v libx264 -preset ultrafast -g 50 -bf 0"},
};

std::string MakeMovie(const Kind& kind) {
    const std::string path = (std::filesystem::temp_directory_path() / kind.file).string();
    if (std::filesystem::exists(path)) return path;
    const std::string partial = path + ".part" + path.substr(path.rfind('.'));
    const std::string command = std::string("ffmpeg -nostdin -v error -y -f lavfi -i ") + kind.source +
                                " -pix_fmt yuv420p " + kind.args + " " + partial;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg failed");
    std::filesystem::rename(partial, path);
    return path;
}

struct Cost {
    double seconds;
    double cpuSeconds;
    double duration;
};

Cost Opens(const std::string& path) {
    double duration = 0;
    const double cpu = bench::CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kOpensPerRound; ++i) {
        const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path);
        if (!movie) throw std::runtime_error("cannot open " + path);
        duration = movie->Duration();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds / kOpensPerRound, (bench::CpuSeconds() - cpu) / kOpensPerRound, duration};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    av_log_set_level(AV_LOG_FATAL);
    std::printf("%d opens a round, best of %d rounds\n", kOpensPerRound, rounds);
    for (const Kind& kind : kKinds) {
        const std::string path = MakeMovie(kind);
        Cost best{1e9, 1e9, 0};
        for (int round = 0; round < rounds; ++round) {
            const Cost cost = Opens(path);
            best.seconds = std::min(best.seconds, cost.seconds);
            best.cpuSeconds = std::min(best.cpuSeconds, cost.cpuSeconds);
            best.duration = cost.duration;
        }
        std::printf("%-28s %7.2f ms per open (cpu %7.2f ms), duration %.3f s\n", kind.name, 1000 * best.seconds,
                    1000 * best.cpuSeconds, best.duration);
    }
    return 0;
}
