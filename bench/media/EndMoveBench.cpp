// What a move to the end costs, on whole movies and on copies cut short.
//
// Makes a 20-minute 320 x 240 H.264 movie at 25 fps with a keyframe every 10 s with the ffmpeg
// command line, in MP4 with its index first (as movies made for the web are), in Matroska and in
// MPEG-TS, and a copy of each cut at half its bytes (a partial download), and the MPEG-TS movie
// joined to itself byte for byte (a recording split in clips and joined again, whose timestamps
// start again in the middle). On each it moves to 300 s, then past the end, three times over,
// each move followed by Picture(), and prints the wall-clock and processor time of each move to
// the end, the frames decoded for it, where it landed and the duration the movie declares.

#include "CpuTime.h"

#include "framework/media/EditableMovie.h"

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 3;

std::string TempPath(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// The movie in one container, made once and kept between runs.
std::string WholeMovie(const std::string& extension, const std::string& args) {
    const std::string path = TempPath("strobelle-bench-end." + extension);
    if (std::filesystem::exists(path)) return path;
    const std::string partial = TempPath("strobelle-bench-end.part." + extension);
    Shell("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=320x240:r=25:d=1200 -pix_fmt yuv420p "
          "-c:v libx264 -preset veryfast -g 250 -keyint_min 250 -sc_threshold 0 " +
          args + " " + partial);
    std::filesystem::rename(partial, path);
    return path;
}

std::string JoinedCopy(const std::string& whole) {
    const std::string path = TempPath("strobelle-bench-end-joined" + whole.substr(whole.rfind('.')));
    if (!std::filesystem::exists(path)) Shell("cat " + whole + " " + whole + " > " + path);
    return path;
}

std::string CutCopy(const std::string& whole) {
    const std::string path = TempPath("strobelle-bench-end-cut" + whole.substr(whole.rfind('.')));
    if (std::filesystem::exists(path)) return path;
    const auto half = std::filesystem::file_size(whole) / 2;
    std::ifstream in(whole, std::ios::binary);
    std::vector<char> bytes(half);
    in.read(bytes.data(), static_cast<std::streamsize>(half));
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(half));
    return path;
}

void Measure(const char* name, const std::string& path) {
    const auto openStart = std::chrono::steady_clock::now();
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path);
    if (!movie) throw std::runtime_error("cannot open " + path);
    const double openMs =
        1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - openStart).count();
    std::printf("%-16s open %7.1f ms, duration %8.2f s; to the end:", name, openMs, movie->Duration());
    for (int round = 0; round < kRounds; ++round) {
        movie->SetPosition(300);
        (void)movie->Picture();
        const std::uint64_t decoded = movie->FramesDecoded();
        const double cpu = bench::CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        movie->SetPosition(1e6);
        (void)movie->Picture();
        const double ms = 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("  %7.1f ms (cpu %7.1f, %5llu frames)", ms, 1000 * (bench::CpuSeconds() - cpu),
                    static_cast<unsigned long long>(movie->FramesDecoded() - decoded));
    }
    std::printf("  at %.2f s\n", movie->Position());
}

}  // namespace

int main() {
    av_log_set_level(AV_LOG_FATAL);
    std::printf("20 min, 320 x 240, 25 fps, keyframe every 10 s; moves from 300 s to past the end, %d times\n",
                kRounds);
    const struct {
        const char* name;
        const char* extension;
        const char* args;
    } kinds[] = {
        {"MP4", "mp4", "-movflags +faststart"},
        {"Matroska", "mkv", ""},
        {"MPEG-TS", "ts", ""},
    };
    for (const auto& kind : kinds) {
        const std::string whole = WholeMovie(kind.extension, kind.args);
        Measure((std::string(kind.name) + " whole").c_str(), whole);
        Measure((std::string(kind.name) + " cut").c_str(), CutCopy(whole));
        if (std::string(kind.extension) == "ts") Measure("MPEG-TS joined", JoinedCopy(whole));
    }
    return 0;
}
