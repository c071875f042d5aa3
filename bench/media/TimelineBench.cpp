// What the movie timeline costs in MPEG-TS and MPEG-PS files (clips joined end to end, timestamps
// that start again or jump) next to plain files, through EditableMovie's public calls only, so
// that one program measures any version of the movie layer.
//
// Usage: bench_timeline CACHE_FOLDER [--budget=SECONDS] [SECTION...]
//
// The movies are made with the ffmpeg command line (lavfi testsrc2, 25 fps unless a section says
// otherwise) into CACHE_FOLDER and kept there: a later run reuses them, so its figures compare and
// the big files are made once.
// SECTION is a letter or a name (below); without one every section runs. Each case runs in a
// child process of its own (its own processor time, nothing cached from the case before); a step
// (an open, a move, a read in order) that takes longer than the budget (60 s unless given, 0 for
// none) is reported as such and ends its case. The tables of A to F print the wall-clock time,
// the processor time of all threads, and the frames decoded (FramesDecoded) that the step cost;
// G prints the frames decoded alone.
//
//   A table   the timeline of small joined, jumping and plain files: ffmpeg's frame count and
//             last frame end (framemd5 with the demuxer's time base, times from its first
//             frame) against our Duration after opening, the frames that reading in order gives
//             (SetPosition(NextFrameStart()) until the position stops growing) and how many of
//             them start more than 2 ms from ffmpeg's frame of the same index.
//   B plain   forward moves after far moves in a 60-min and a 10-min 720p H.264 MPEG-TS.
//   C joined  a move deep into joined clips (10 min + 30 min), and past a +270 s jump.
//   D cut     opening a file twice in a row (two instances, as the main window does), whole and
//             cut at half its bytes: 1080p H.264, 1080p HEVC and 4K H.264 MP4 (median of 5).
//   E small   300 steps in order across a join; three VOB clips read in order; opening a TS whose
//             video stops after 10 s while its sound goes on for 20 min, against its video alone.
//   F open    opening a 60-min MPEG-TS made of two 30-min clips against a plain one (median of 5).
//   G joins   small joined files (rate and B-frame changes, short clips, jumps, padded files):
//             ffmpeg's frames against reading in order as in A, our Duration after opening and
//             after reading, then moves on fresh instances (three seeds of 16 random moves, and
//             both sides of each join, alone and in turn): how many show another frame than
//             reading in order does there (its start or its pixels), and the most frames one
//             move decoded.
//
// A move is SetPosition followed by Picture(), as a player shows it; steps in order are
// SetPosition(NextFrameStart()) alone.

#include "CpuTime.h"

#include "framework/media/EditableMovie.h"

extern "C" {
#include <libavutil/log.h>
}

#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kEnd = 1e9;          // a position past the end of every movie
constexpr double kTolerance = 0.002;  // how far a frame may start from ffmpeg's time for it
constexpr int kOpenRounds = 5;
constexpr int kStoppedExit = 3;  // a child's exit status after a step over the budget

// ---------------------------------------------------------------------------------------------
// Making the movies

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

void Ffmpeg(const std::string& args) { Shell("ffmpeg -nostdin -v error -y " + args); }

// testsrc2 at 25 fps.
std::string TestPattern(int width, int height, double seconds) {
    return "-f lavfi -i testsrc2=s=" + std::to_string(width) + "x" + std::to_string(height) +
           ":r=25:d=" + std::to_string(seconds);
}

std::string Sound(double seconds) {
    return "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + std::to_string(seconds);
}

// H.264 with a keyframe every 2 s and no B-frames, encoded fast.
const std::string kH264 = "-pix_fmt yuv420p -c:v libx264 -preset ultrafast -g 50 -keyint_min 50 -sc_threshold 0";
// The same with two B-frames between references.
const std::string kH264BFrames =
    "-pix_fmt yuv420p -c:v libx264 -preset veryfast -bf 2 -g 50 -keyint_min 50 -sc_threshold 0";
// 720p at a low bit rate, so that an hour stays a few hundred megabytes.
const std::string kH264Hd = kH264 + " -b:v 800k";
// A keyframe every 10 s, the index at the start (a movie made for the web).
const std::string kH264Web =
    "-pix_fmt yuv420p -c:v libx264 -preset ultrafast -crf 28 -g 250 -keyint_min 250 -sc_threshold 0 "
    "-movflags +faststart";
const std::string kHevcWeb =
    "-pix_fmt yuv420p -c:v libx265 -preset ultrafast "
    "-x265-params log-level=none:keyint=250:min-keyint=250:scenecut=0 -movflags +faststart";

// The movies of a run, made once into a folder and reused by later runs.
class Cache {
public:
    explicit Cache(fs::path folder) : mFolder(std::move(folder)) { fs::create_directories(mFolder); }

    // The file `name`, made by `make` when missing. `make` writes a partial file first, renamed
    // once complete, so an interrupted run leaves nothing that looks whole.
    std::string File(const std::string& name, const std::function<void(const std::string& partial)>& make) {
        const fs::path path = mFolder / name;
        if (fs::exists(path)) return path.string();
        const fs::path partial = mFolder / (path.stem().string() + ".part" + path.extension().string());
        std::fprintf(stderr, "making %s ...\n", name.c_str());
        const auto start = std::chrono::steady_clock::now();
        make(partial.string());
        fs::rename(partial, path);
        std::fprintf(stderr, "made %s in %.0f s (%.1f MB)\n", name.c_str(),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                     static_cast<double>(fs::file_size(path)) / 1e6);
        return path.string();
    }

    // An encoded movie: ffmpeg `args` then the partial file as output.
    std::string Encoded(const std::string& name, const std::string& args) {
        return File(name, [&](const std::string& partial) { Ffmpeg(args + " " + Quoted(partial)); });
    }

    // Files joined byte for byte, as `cat` joins clips.
    std::string Joined(const std::string& name, const std::vector<std::string>& parts) {
        return File(name, [&](const std::string& partial) {
            std::string command = "cat";
            for (const std::string& part : parts) command.append(" ").append(Quoted(part));
            Shell(command + " > " + Quoted(partial));
        });
    }

    // The first half of a file's bytes: a download that stopped halfway.
    std::string CutAtHalf(const std::string& name, const std::string& whole) {
        return File(name, [&](const std::string& partial) {
            const auto half = fs::file_size(whole) / 2;
            std::ifstream in(whole, std::ios::binary);
            std::vector<char> bytes(half);
            in.read(bytes.data(), static_cast<std::streamsize>(half));
            std::ofstream(partial, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(half));
        });
    }

    // A small 320 x 240 MPEG-TS clip.
    std::string SmallTs(const std::string& name, double seconds, const std::string& extra = "") {
        return Encoded(name, TestPattern(320, 240, seconds) + " " + kH264 + " " + extra + " -f mpegts");
    }

    // A 720p MPEG-TS clip.
    std::string HdTs(const std::string& name, double seconds, const std::string& extra = "") {
        return Encoded(name, TestPattern(1280, 720, seconds) + " " + kH264Hd + " " + extra + " -f mpegts");
    }

    // A small DVD-style MPEG-PS clip: MPEG-2 video, AC-3 sound, navigation packets.
    std::string Vob(const std::string& name, double seconds) {
        return Encoded(name, TestPattern(320, 240, seconds) + " " + Sound(seconds) +
                                 " -target pal-dvd -s 320x240 -b:v 1500k -f vob");
    }

private:
    fs::path mFolder;
};

// ---------------------------------------------------------------------------------------------
// What ffmpeg's command line reads from a file

struct Reference {
    std::vector<double> starts;  // each frame's start, seconds from the first frame
    double end = 0.0;            // the end of the last frame
};

// The frames ffmpeg decodes from the file, with the times it gives them (its own handling of
// timestamps that start again or jump), in the demuxer's time base.
Reference FfmpegFrames(const std::string& path) {
    const std::string command = "ffmpeg -nostdin -v error -i " + Quoted(path) + " -an -enc_time_base -1 -f framemd5 -";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("failed: " + command);
    Reference reference;
    double timeBase = 0.0;
    long long first = 0;
    long long lastEnd = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        long long num = 0;
        long long den = 0;
        long long dts = 0;
        long long pts = 0;
        long long duration = 0;
        if (std::sscanf(line, "#tb 0: %lld/%lld", &num, &den) == 2) {
            timeBase = static_cast<double>(num) / static_cast<double>(den);
        } else if (std::sscanf(line, "0, %lld, %lld, %lld,", &dts, &pts, &duration) == 3) {
            if (reference.starts.empty()) first = pts;
            reference.starts.push_back(static_cast<double>(pts - first) * timeBase);
            lastEnd = pts + duration - first;
        }
    }
    if (::pclose(pipe) != 0 || reference.starts.empty()) throw std::runtime_error("failed: " + command);
    reference.end = static_cast<double>(lastEnd) * timeBase;
    return reference;
}

// ---------------------------------------------------------------------------------------------
// Measuring, inside a case's child process

double gBudgetSeconds = 60.0;
char gStopRow[512];
std::size_t gStopRowLength = 0;

extern "C" void StopOverBudget(int) {
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, gStopRow, gStopRowLength);
    ::_exit(kStoppedExit);
}

// Ends the process with `stopRow` printed if the step about to run outlasts the budget.
void ArmBudget(const std::string& stopRow) {
    std::fflush(stdout);
    if (gBudgetSeconds <= 0) return;
    gStopRowLength = std::min(stopRow.size(), sizeof gStopRow);
    std::memcpy(gStopRow, stopRow.data(), gStopRowLength);
    std::signal(SIGALRM, StopOverBudget);
    ::alarm(static_cast<unsigned>(std::ceil(gBudgetSeconds)));
}

void DisarmBudget() { ::alarm(0); }

std::string BudgetSeconds() { return std::to_string(static_cast<int>(std::ceil(gBudgetSeconds))); }

std::string OverBudgetRow(const std::string& name, const std::string& step) {
    return "| " + name + " | " + step + " | > " + BudgetSeconds() + "000 | | | stopped over the budget of " +
           BudgetSeconds() + " s; the case's later steps not run |\n";
}

class Stopwatch {
public:
    double WallMs() const {
        return 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    }
    double CpuMs() const { return 1000 * (bench::CpuSeconds() - mCpu); }

private:
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
    double mCpu = bench::CpuSeconds();
};

struct Cost {
    double wallMs = 0.0;
    double cpuMs = 0.0;
    double frames = 0.0;
};

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

void PrintRow(const std::string& name, const std::string& step, const Cost& cost, const std::string& note) {
    std::printf("| %s | %s | %.1f | %.1f | %.0f | %s |\n", name.c_str(), step.c_str(), cost.wallMs, cost.cpuMs,
                cost.frames, note.c_str());
    std::fflush(stdout);
}

void PrintMovesHeader() {
    std::printf("| case | step | wall ms | cpu ms | frames decoded | notes |\n|---|---|---:|---:|---:|---|\n");
}

fw::Ref<fw::EditableMovie> OpenOrThrow(const std::string& path) {
    std::string error;
    fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path, error);
    if (!movie) throw std::runtime_error("cannot open " + path + ": " + error);
    return movie;
}

// Runs one case in a child process: its own processor time, and a budget that can end it.
void RunCase(const std::string& name, const std::function<void()>& work) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        int status = 0;
        try {
            work();
        } catch (const std::exception& e) {
            std::printf("| %s | | | | | failed: %s |\n", name.c_str(), e.what());
            status = 1;
        }
        std::fflush(stdout);
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) std::printf("| %s | | | | | crashed with signal %d |\n", name.c_str(), WTERMSIG(status));
}

struct Move {
    std::string label;
    double seconds;
};

// Opens the movie, then makes each move in turn, each followed by Picture().
void MeasureMoves(const std::string& name, const std::string& path, const std::vector<Move>& moves) {
    RunCase(name, [&] {
        ArmBudget(OverBudgetRow(name, "open"));
        const Stopwatch openWatch;
        const fw::Ref<fw::EditableMovie> movie = OpenOrThrow(path);
        Cost open{openWatch.WallMs(), openWatch.CpuMs(), static_cast<double>(movie->FramesDecoded())};
        DisarmBudget();
        PrintRow(name, "open", open, "Duration " + Seconds(movie->Duration()) + " s");
        for (const Move& move : moves) {
            ArmBudget(OverBudgetRow(name, move.label));
            const std::uint64_t decoded = movie->FramesDecoded();
            const Stopwatch watch;
            movie->SetPosition(move.seconds);
            (void)movie->Picture();
            Cost cost{watch.WallMs(), watch.CpuMs(), static_cast<double>(movie->FramesDecoded() - decoded)};
            DisarmBudget();
            PrintRow(name, move.label, cost, "at " + Seconds(movie->Position()) + " s");
        }
    });
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Opens the file `instances` times in a row, all kept open, kOpenRounds times; prints the
// medians of the time for all of them and of the frames they decoded in opening.
void MeasureOpens(const std::string& name, const std::string& path, int instances) {
    RunCase(name, [&] {
        std::vector<double> wall, cpu, frames, firstWall;
        double duration = 0.0;
        for (int round = 0; round < kOpenRounds; ++round) {
            ArmBudget(OverBudgetRow(name, "open " + std::to_string(round + 1)));
            std::vector<fw::Ref<fw::EditableMovie>> movies;
            const Stopwatch watch;
            double decoded = 0.0;
            for (int i = 0; i < instances; ++i) {
                movies.push_back(OpenOrThrow(path));
                decoded += static_cast<double>(movies.back()->FramesDecoded());
                if (i == 0) firstWall.push_back(watch.WallMs());
            }
            wall.push_back(watch.WallMs());
            cpu.push_back(watch.CpuMs());
            DisarmBudget();
            frames.push_back(decoded);
            duration = movies.front()->Duration();
        }
        std::string note = "Duration " + Seconds(duration) + " s";
        if (instances > 1) {
            char first[64];
            std::snprintf(first, sizeof first, "; first instance %.1f ms", Median(firstWall));
            note += first;
        }
        const std::string step = instances > 1
                                     ? std::to_string(instances) + " opens, median of " + std::to_string(kOpenRounds)
                                     : "open, median of " + std::to_string(kOpenRounds);
        PrintRow(name, step, {Median(wall), Median(cpu), Median(frames)}, note);
    });
}

struct Reading {
    std::vector<double> starts;  // the position after opening, then after each step
    Cost cost;
    bool capped = false;
};

// Steps from the first frame with SetPosition(NextFrameStart()) until the position stops
// growing (or `cap` frames, against a loop that never ends). With `pictures`, keeps Picture() of
// every frame there, in the order of `starts` (its cost then counts in the reading's).
Reading ReadInOrder(fw::EditableMovie& movie, std::size_t cap, std::vector<fw::Ref<fw::Picture>>* pictures = nullptr) {
    Reading reading;
    const std::uint64_t decoded = movie.FramesDecoded();
    const Stopwatch watch;
    reading.starts.push_back(movie.Position());
    if (pictures != nullptr) pictures->push_back(movie.Picture());
    while (!(reading.capped = reading.starts.size() >= cap)) {
        movie.SetPosition(movie.NextFrameStart());
        if (movie.Position() <= reading.starts.back()) break;
        reading.starts.push_back(movie.Position());
        if (pictures != nullptr) pictures->push_back(movie.Picture());
    }
    reading.cost = {watch.WallMs(), watch.CpuMs(), static_cast<double>(movie.FramesDecoded() - decoded)};
    return reading;
}

std::size_t ReadingCap(const Reference& reference) { return 4 * reference.starts.size() + 1000; }

// ---------------------------------------------------------------------------------------------
// The sections

std::string JoinedSmallTs(Cache& cache) {
    return cache.Joined("a-joined-20s-12s.ts",
                        {cache.SmallTs("a-plain-20s.ts", 20), cache.SmallTs("a-clip-12s.ts", 12)});
}

std::string JoinedVobs(Cache& cache) {
    return cache.Joined("a-vob-joined.vob",
                        {cache.Vob("a-clip-8s.vob", 8), cache.Vob("a-clip-5s.vob", 5), cache.Vob("a-clip-7s.vob", 7)});
}

// How many frames read in order start more than kTolerance from ffmpeg's frame of the same
// index; the first of them is added to `note`.
std::size_t FramesOff(const Reading& reading, const Reference& reference, std::string& note) {
    std::size_t off = 0;
    for (std::size_t i = 0; i < std::min(reading.starts.size(), reference.starts.size()); ++i) {
        if (std::abs(reading.starts[i] - reference.starts[i]) <= kTolerance) continue;
        if (off++ == 0)
            note += "first off at frame " + std::to_string(i) + ": " + Seconds(reading.starts[i]) + " s, ffmpeg " +
                    Seconds(reference.starts[i]) + " s";
    }
    return off;
}

// One row of the timeline table: ffmpeg's frames against ours, read in order from the start.
void MeasureTimeline(const std::string& name, const std::string& path) {
    const Reference reference = FfmpegFrames(path);
    RunCase(name, [&] {
        ArmBudget("| " + name + " | | | | | | > " + BudgetSeconds() + "000 | | | stopped over the budget |\n");
        const fw::Ref<fw::EditableMovie> movie = OpenOrThrow(path);
        const double duration = movie->Duration();
        const Reading reading = ReadInOrder(*movie, ReadingCap(reference));
        DisarmBudget();
        std::string note = reading.capped ? "stopped after " + std::to_string(reading.starts.size()) + " frames; " : "";
        if (movie->Duration() != duration) note += "Duration after reading " + Seconds(movie->Duration()) + " s; ";
        const std::size_t off = FramesOff(reading, reference, note);
        std::printf("| %s | %zu | %.3f | %.3f | %zu | %zu | %.1f | %.1f | %.0f | %s |\n", name.c_str(),
                    reference.starts.size(), reference.end, duration, reading.starts.size(), off, reading.cost.wallMs,
                    reading.cost.cpuMs, reading.cost.frames, note.c_str());
    });
}

void TimelineTable(Cache& cache) {
    const std::string clip10 = cache.SmallTs("a-clip-10s.ts", 10);
    const std::string bFrames = TestPattern(320, 240, 10) + " " + kH264BFrames;
    const std::string bFramesEarly = cache.Encoded("a-bframes-10s.ts", bFrames + " -f mpegts");
    const std::string bFramesLate =
        cache.Encoded("a-bframes-10s-at9.5.ts", bFrames + " -output_ts_offset 9.5 -f mpegts");
    const struct {
        const char* name;
        std::string path;
    } movies[] = {
        {"TS plain, keyframes 2 s apart", cache.SmallTs("a-plain-20s.ts", 20)},
        {"TS 20 s + 12 s joined", JoinedSmallTs(cache)},
        {"TS 3 s + 30 s joined",
         cache.Joined("a-joined-3s-30s.ts", {cache.SmallTs("a-clip-3s.ts", 3), cache.SmallTs("a-clip-30s.ts", 30)})},
        {"TS 10 s + 10 s, +270 s jump",
         cache.Joined("a-jump-270s.ts", {clip10, cache.SmallTs("a-clip-10s-at280.ts", 10, "-output_ts_offset 280")})},
        {"TS 10 s + 10 s, 0.5 s overlap, B-frames", cache.Joined("a-overlap-bframes.ts", {bFramesEarly, bFramesLate})},
        {"VOB 8 s + 5 s + 7 s joined", JoinedVobs(cache)},
        {"TS 10 s + 10 s at 95440 s (2^33 wrap)",
         cache.Joined("a-wrap.ts", {clip10, cache.SmallTs("a-clip-10s-at95440.ts", 10, "-output_ts_offset 95440")})},
        {"MP4",
         cache.Encoded("a-plain-20s.mp4", TestPattern(320, 240, 20) + " " + kH264 + " -movflags +faststart -f mp4")},
        {"Matroska", cache.Encoded("a-plain-20s.mkv", TestPattern(320, 240, 20) + " " + kH264 + " -f matroska")},
        {"AVI (MPEG-4 part 2, B-frames)",
         cache.Encoded("a-plain-20s.avi", TestPattern(320, 240, 20) + " -c:v mpeg4 -q:v 4 -g 50 -bf 2 -f avi")},
    };
    std::printf(
        "| movie | ffmpeg frames | ffmpeg end s | our Duration s, after opening | our frames in order "
        "| frames > 2 ms off | wall ms | cpu ms | frames decoded | notes |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const auto& movie : movies) MeasureTimeline(movie.name, movie.path);
}

void PlainMoves(Cache& cache) {
    PrintMovesHeader();
    MeasureMoves("TS 60 min", cache.HdTs("b-720p-60min.ts", 3600),
                 {{"to the end", kEnd}, {"to 600 s", 600}, {"to 2400 s", 2400}});
    MeasureMoves("TS 10 min", cache.HdTs("b-720p-10min.ts", 600),
                 {{"to 590 s", 590}, {"to 10 s", 10}, {"to 500 s", 500}});
}

void JoinedMoves(Cache& cache) {
    PrintMovesHeader();
    MeasureMoves("TS 10 min + 30 min joined",
                 cache.Joined("c-joined-10min-30min.ts",
                              {cache.HdTs("b-720p-10min.ts", 600), cache.HdTs("c-720p-30min.ts", 1800)}),
                 {{"to 1800 s", 1800}});
    // The second clip starts 270 s after the first ends: 300 s, then 570 s on its own clock.
    MeasureMoves("TS 5 min + 5 min, +270 s jump",
                 cache.Joined("c-jump-270s.ts", {cache.HdTs("c-720p-5min.ts", 300),
                                                 cache.HdTs("c-720p-5min-at570.ts", 300, "-output_ts_offset 570")}),
                 {{"to 450 s (after the jump)", 450}});
}

void CutOpens(Cache& cache) {
    PrintMovesHeader();
    const struct {
        const char* name;
        const char* file;
        std::string args;
    } movies[] = {
        {"1080p H.264 MP4 30 s", "d-1080p-30s.mp4", TestPattern(1920, 1080, 30) + " " + kH264Web + " -f mp4"},
        {"1080p HEVC MP4 10 min", "d-1080p-hevc-10min.mp4", TestPattern(1920, 1080, 600) + " " + kHevcWeb + " -f mp4"},
        {"2160p H.264 MP4 30 s", "d-2160p-30s.mp4", TestPattern(3840, 2160, 30) + " " + kH264Web + " -f mp4"},
    };
    for (const auto& movie : movies) {
        const std::string whole = cache.Encoded(movie.file, movie.args);
        const std::string cut = cache.CutAtHalf(fs::path(movie.file).stem().string() + "-cut.mp4", whole);
        MeasureOpens(std::string(movie.name) + ", whole", whole, 2);
        MeasureOpens(std::string(movie.name) + ", cut at half", cut, 2);
    }
}

void SmallCosts(Cache& cache) {
    PrintMovesHeader();
    const std::string joined = JoinedSmallTs(cache);
    const std::string name = "TS 20 s + 12 s joined";
    const Reference joinedReference = FfmpegFrames(joined);
    RunCase(name, [&] {
        const fw::Ref<fw::EditableMovie> movie = OpenOrThrow(joined);
        movie->SetPosition(14.0);  // 150 frames before the join
        const double from = movie->Position();
        // Where ffmpeg puts the frame 300 after the one shown now.
        const auto shown =
            std::lower_bound(joinedReference.starts.begin(), joinedReference.starts.end(), from - kTolerance);
        const std::size_t target = static_cast<std::size_t>(shown - joinedReference.starts.begin()) + 300;
        const std::string expected =
            target < joinedReference.starts.size() ? Seconds(joinedReference.starts[target]) + " s" : "past the end";
        ArmBudget(OverBudgetRow(name, "300 steps from 14 s"));
        const std::uint64_t decoded = movie->FramesDecoded();
        const Stopwatch watch;
        int advanced = 0;
        for (int i = 0; i < 300; ++i) {
            const double before = movie->Position();
            movie->SetPosition(movie->NextFrameStart());
            advanced += movie->Position() > before;
        }
        const Cost cost{watch.WallMs(), watch.CpuMs(), static_cast<double>(movie->FramesDecoded() - decoded)};
        DisarmBudget();
        PrintRow(name, "300 steps from 14 s", cost,
                 "from " + Seconds(from) + " s to " + Seconds(movie->Position()) + " s (ffmpeg " + expected + "), " +
                     std::to_string(advanced) + " steps moved on");
    });

    const std::string vob = JoinedVobs(cache);
    const Reference reference = FfmpegFrames(vob);
    const std::string vobName = "VOB 8 s + 5 s + 7 s joined";
    RunCase(vobName, [&] {
        ArmBudget(OverBudgetRow(vobName, "read in order"));
        const fw::Ref<fw::EditableMovie> movie = OpenOrThrow(vob);
        const Reading reading = ReadInOrder(*movie, ReadingCap(reference));
        DisarmBudget();
        PrintRow(vobName, "read in order", reading.cost,
                 std::to_string(reading.starts.size()) + " frames shown (ffmpeg " +
                     std::to_string(reference.starts.size()) + ")");
    });

    const std::string withSound =
        cache.Encoded("e-video-10s-sound-20min.ts", TestPattern(640, 360, 10) + " " + Sound(1200) + " -ac 2 " + kH264 +
                                                        " -c:a ac3 -b:a 640k -f mpegts");
    const std::string videoOnly = cache.File("e-video-10s-alone.ts", [&](const std::string& partial) {
        Ffmpeg("-i " + Quoted(withSound) + " -map 0:v -c copy -f mpegts " + Quoted(partial));
    });
    MeasureOpens("TS video 10 s, sound 20 min", withSound, 1);
    MeasureOpens("TS video 10 s alone", videoOnly, 1);
}

void JoinedOpens(Cache& cache) {
    PrintMovesHeader();
    const std::string clip = cache.HdTs("c-720p-30min.ts", 1800);
    MeasureOpens("TS 30 min + 30 min joined", cache.Joined("f-joined-30min-30min.ts", {clip, clip}), 1);
    MeasureOpens("TS 60 min plain", cache.HdTs("b-720p-60min.ts", 3600), 1);
}

// Small joined files, each clip made on its own and joined with cat: how the frames read in order
// compare with ffmpeg's, and whether moves on fresh instances land where reading in order does.

// How a clip is encoded and muxed.
struct ClipEncoding {
    const char* args;
    const char* format;
    const char* extension;
};

// H.264, a keyframe every 20 frames, two B-frames, in MPEG-TS.
const ClipEncoding kJoinTs{"-pix_fmt yuv420p -c:v libx264 -g 20 -keyint_min 20 -sc_threshold 0 -bf 2", "mpegts", "ts"};
// MPEG-2, a keyframe every 12 frames, two B-frames, in MPEG-PS (DVD flavour).
const ClipEncoding kJoinVob{"-pix_fmt yuv420p -c:v mpeg2video -g 12 -bf 2 -q:v 4", "vob", "vob"};

struct JoinClip {
    int frames;
    double offset = -1;      // where its timestamps start (-output_ts_offset, s); below 0 the muxer's own
    int rate = 0;            // frames a second; 0 for the file's
    const char* extra = "";  // further ffmpeg arguments for this clip alone
};

struct JoinedFile {
    const char* name;
    int rate;
    std::vector<JoinClip> clips;
    const char* extra = "";  // further ffmpeg arguments for every clip
    const ClipEncoding* encoding = &kJoinTs;
};

const JoinedFile kJoinedFiles[] = {
    // A one-frame clip whose stamps start again, between clips padded to 4 Mbit/s (about 10 MB).
    {"ShortClipMissedBySamples", 10, {{100, 0}, {1, 3}, {100, 10}}, "-muxrate 4000000"},
    {"OneFrameBeforeAJump", 10, {{1, 100}, {100, 200}}},
    {"ThreeFramesBeforeAJump", 10, {{3, 100}, {100, 200}}},
    {"JumpOf12SecondsInAPaddedFile", 10, {{300, 0}, {300, 42}}, "-muxrate 3000000"},
    {"RateFrom25To30To25", 25, {{50}, {60, -1, 30}, {50}}},
    {"RateFrom50To25To50", 50, {{100}, {50, -1, 25}, {100}}},
    {"RateFrom10To25", 25, {{20, -1, 10}, {50}}},
    {"BFramesTwoThenNone", 10, {{60}, {60, -1, 0, "-bf 0"}}},
    {"BFramesNoneThenTwo", 10, {{60, -1, 0, "-bf 0"}, {60}}},
    // Short clips whose stamps start where the first clip's do.
    {"TwoFramesBetweenLongOnes", 25, {{100}, {2}, {100}}},
    {"ThreeFramesWithTheStampsOfTheClipBefore", 25, {{200}, {3}, {200}}},
    // Stamped less than a frame before the last frame of the clip before.
    {"ClipStampedJustBeforeTheLastFrame", 25, {{50, 0}, {50, 1.94}}},
    {"VobRateFrom24To30", 24, {{48}, {60, -1, 30}}, "", &kJoinVob},
};

// Makes the clips of `file` and joins them; `joins` gets the index of each clip's first frame
// from the second clip on, counted in the frames made.
std::string MakeJoinedFile(Cache& cache, const JoinedFile& file, std::vector<std::size_t>& joins) {
    const ClipEncoding& encoding = *file.encoding;
    std::vector<std::string> parts;
    std::size_t frames = 0;
    for (std::size_t i = 0; i < file.clips.size(); ++i) {
        const JoinClip& clip = file.clips[i];
        std::string args = "-f lavfi -i testsrc2=s=160x120:r=" + std::to_string(clip.rate > 0 ? clip.rate : file.rate) +
                           " -frames:v " + std::to_string(clip.frames) + " " + encoding.args + " " + file.extra + " " +
                           clip.extra;
        if (clip.offset >= 0) args += " -output_ts_offset " + std::to_string(clip.offset);
        args += " -f " + std::string(encoding.format);
        parts.push_back(cache.Encoded(
            "g-" + std::string(file.name) + "-" + std::to_string(i) + "." + encoding.extension, args));
        if (i > 0) joins.push_back(frames);
        frames += static_cast<std::size_t>(clip.frames);
    }
    return cache.Joined("g-" + std::string(file.name) + "." + encoding.extension, parts);
}

bool SamePixels(const fw::Ref<fw::Picture>& a, const fw::Ref<fw::Picture>& b) {
    if (a.IsNil() || b.IsNil()) return a.IsNil() && b.IsNil();
    return a->Width() == b->Width() && a->Height() == b->Height() &&
           std::equal(a->Pixels(), a->Pixels() + static_cast<std::size_t>(a->Width()) * a->Height(), b->Pixels());
}

// One row of the joins table: ffmpeg's frames against ours read in order, then moves on fresh
// instances, each checked against the frame that reading in order shows there.
void MeasureJoins(const std::string& name, const std::string& path, const std::vector<std::size_t>& joins) {
    const Reference reference = FfmpegFrames(path);
    RunCase(name, [&] {
        const auto stopRow = [&](const std::string& step) {
            return "| " + name + " | | | | | | | | | stopped over the budget of " + BudgetSeconds() + " s in " + step +
                   "; the case's later steps not run |\n";
        };
        ArmBudget(stopRow("open and read in order"));
        const fw::Ref<fw::EditableMovie> movie = OpenOrThrow(path);
        const double durationAtOpen = movie->Duration();
        std::vector<fw::Ref<fw::Picture>> pictures;
        const Reading reading = ReadInOrder(*movie, ReadingCap(reference), &pictures);
        DisarmBudget();
        const double duration = movie->Duration();
        const std::vector<double>& starts = reading.starts;
        std::string note = reading.capped ? "stopped after " + std::to_string(starts.size()) + " frames; " : "";
        const std::size_t off = FramesOff(reading, reference, note);

        // A move to `seconds`, right when it shows frame `k` of reading in order, pixel for pixel.
        std::size_t made = 0;
        std::size_t wrong = 0;
        std::uint64_t most = 0;
        std::string firstWrong;
        const auto move = [&](fw::EditableMovie& on, std::size_t k, double seconds, const std::string& what) {
            ArmBudget(stopRow(what));
            const std::uint64_t decoded = on.FramesDecoded();
            on.SetPosition(seconds);
            const fw::Ref<fw::Picture> picture = on.Picture();
            most = std::max(most, on.FramesDecoded() - decoded);
            DisarmBudget();
            ++made;
            const bool placed = on.Position() == starts[k];
            if (placed && SamePixels(picture, pictures[k])) return;
            if (wrong++ > 0) return;
            firstWrong = what + " to frame " + std::to_string(k) + " at " + Seconds(seconds) + " s: " +
                         (placed ? "its pixels differ" : "shows " + Seconds(on.Position()) + " s");
        };
        const auto fresh = [&](const std::string& what) {
            ArmBudget(stopRow("the open for " + what));
            fw::Ref<fw::EditableMovie> opened = OpenOrThrow(path);
            DisarmBudget();
            return opened;
        };
        const auto end = [&](std::size_t k) { return k + 1 < starts.size() ? starts[k + 1] : duration; };
        const auto middle = [&](std::size_t k) { return (starts[k] + end(k)) / 2; };

        // Random moves, drawn as the timeline test draws them.
        for (const unsigned seed : {1u, 2u, 3u}) {
            const std::string moves = "seed " + std::to_string(seed);
            const fw::Ref<fw::EditableMovie> seeded = fresh(moves);
            std::mt19937 random(seed);
            std::uniform_int_distribution<std::size_t> frame(0, starts.size() - 1);
            std::uniform_real_distribution<double> within(0.0, 0.999);
            for (int i = 0; i < 16; ++i) {
                const std::size_t k = frame(random);
                const double t = starts[k] + within(random) * (end(k) - starts[k]);
                move(*seeded, k, t, moves + " move " + std::to_string(i + 1));
            }
        }
        // At each join: the frames on both sides, each on a fresh instance, then on one instance
        // after, before, after again and on to the last frame.
        for (const std::size_t first : joins) {
            const std::string join = "join at frame " + std::to_string(first);
            if (first >= starts.size()) {
                note += "; " + join + " past the frames read";
                continue;
            }
            for (const std::size_t k : {first - 1, first}) move(*fresh(join), k, middle(k), join + ", fresh");
            const fw::Ref<fw::EditableMovie> one = fresh(join);
            int step = 0;
            for (const std::size_t k : {first, first - 1, first, starts.size() - 1})
                move(*one, k, middle(k), join + ", in turn " + std::to_string(++step));
        }
        if (wrong > 0) note += std::string(note.empty() ? "" : "; ") + "first wrong: " + firstWrong;
        std::printf("| %s | %zu | %.3f | %zu | %zu | %.3f | %.3f | %zu / %zu | %llu | %s |\n", name.c_str(),
                    reference.starts.size(), reference.end, starts.size(), off, durationAtOpen, duration, wrong, made,
                    static_cast<unsigned long long>(most), note.c_str());
    });
}

void JoinTable(Cache& cache) {
    std::printf(
        "| movie | ffmpeg frames | ffmpeg end s | our frames in order | frames > 2 ms off | our Duration s, after "
        "opening | after reading in order | moves wrong / made | most frames decoded by a move | notes |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const JoinedFile& file : kJoinedFiles) {
        std::vector<std::size_t> joins;
        const std::string path = MakeJoinedFile(cache, file, joins);
        MeasureJoins(file.name, path, joins);
    }
}

struct Section {
    const char* letter;
    const char* name;
    const char* title;
    const char* movies;  // how the section's movies are made
    void (*run)(Cache&);
};

const Section kSections[] = {
    {"A", "table", "the timeline of joined, jumping and plain files",
     "testsrc2 320 x 240, 25 fps; H.264 (x264 ultrafast, keyframe every 2 s; veryfast with 2 B-frames for the "
     "overlap); VOB: -target pal-dvd at 320 x 240 with AC-3 sound; AVI: MPEG-4 part 2 with 2 B-frames; clips "
     "joined with cat, jumps made with -output_ts_offset",
     TimelineTable},
    {"B", "plain", "forward moves after far moves, plain MPEG-TS",
     "testsrc2 1280 x 720, 25 fps, H.264 (x264 ultrafast, 800 kb/s, keyframe every 2 s)", PlainMoves},
    {"C", "joined", "moves in joined MPEG-TS clips",
     "testsrc2 1280 x 720, 25 fps, H.264 (x264 ultrafast, 800 kb/s, keyframe every 2 s), joined with cat; the jump "
     "made with -output_ts_offset 570 on the second 5-min clip",
     JoinedMoves},
    {"D", "cut", "opening twice, whole MP4 against cut at half its bytes",
     "testsrc2, 25 fps, keyframe every 10 s, index first (+faststart); H.264 x264 ultrafast crf 28, HEVC x265 "
     "ultrafast",
     CutOpens},
    {"E", "small", "steps across a join, VOB read in order, a long sound track",
     "the 320 x 240 files of A; a 640 x 360 H.264 MPEG-TS with 10 s of video and 20 min of AC-3 640 kb/s sound, "
     "and its video alone (stream copy)",
     SmallCosts},
    {"F", "open", "opening a joined 60-min MPEG-TS against a plain one",
     "the 30-min clip of C joined to itself with cat; the 60-min file of B", JoinedOpens},
    {"G", "joins", "reading in order and moves in small joined files",
     "testsrc2 160 x 120; H.264 (x264, keyframe every 20 frames, 2 B-frames) in MPEG-TS, MPEG-2 (keyframe every 12 "
     "frames, 2 B-frames, q 4) in VOB; each clip made on its own with the rate, -output_ts_offset, -muxrate and "
     "B-frames its movie names, joined with cat",
     JoinTable},
};

bool Names(const Section& section, const std::string& word) {
    return strcasecmp(word.c_str(), section.letter) == 0 || strcasecmp(word.c_str(), section.name) == 0;
}

void PrintLoad() {
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) == 3) std::printf("load average %.2f %.2f %.2f\n\n", load[0], load[1], load[2]);
}

int Usage() {
    std::fprintf(stderr, "usage: bench_timeline CACHE_FOLDER [--budget=SECONDS] [SECTION...]\nsections:\n");
    for (const Section& section : kSections)
        std::fprintf(stderr, "  %s %-7s %s\n", section.letter, section.name, section.title);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return Usage();
    std::vector<const Section*> chosen;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.starts_with("--budget=")) {
            gBudgetSeconds = std::atof(word.c_str() + 9);
            continue;
        }
        const auto found = std::find_if(std::begin(kSections), std::end(kSections),
                                        [&](const Section& section) { return Names(section, word); });
        if (found == std::end(kSections)) return Usage();
        chosen.push_back(&*found);
    }
    if (chosen.empty())
        for (const Section& section : kSections) chosen.push_back(&section);

    // Decoders complain about frames decoded after a seek between keyframes, which are not shown.
    av_log_set_level(AV_LOG_FATAL);
    Cache cache(argv[1]);
    for (const Section* section : chosen) {
        std::printf("## %s. %s\n\nmovies: %s\n\n", section->letter, section->title, section->movies);
        if (gBudgetSeconds > 0) std::printf("budget %.0f s per step; ", gBudgetSeconds);
        PrintLoad();
        const auto start = std::chrono::steady_clock::now();
        section->run(cache);
        std::printf("\nsection %s took %.0f s; ", section->letter,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        PrintLoad();
    }
    return 0;
}
