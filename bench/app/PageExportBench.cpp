// The whole page export through the main window against the ffmpeg command line making the same
// pages, on three movies (30 fps, H.264 with a keyframe every 10 s), each over its whole length
// at 5 frames per second: 320 x 240 and 1280 x 720 for 60 s (300 frames, 5 and 75 pages), and
// 1920 x 1080 for 20 s (100 frames scaled down to 1865 x 1049 to fit the page, 34 pages).
//
// The movie is opened as the user opens it (scripted file answer), the export runs from File >
// Save with a scripted folder answer and scripted launches, and the progress window is drawn as
// in the program (offscreen). The two runs alternate, each time into an emptied folder; the
// first of each pair swaps from one repetition to the next, so that a change in the machine's
// load falls on both. Each movie is measured in a process of its own. Prints every wall time and
// processor time, the medians, their ratio (target <= 0.6) and each side's peak resident memory
// (target for the export: <= 150 MB on 320 x 240 and 1280 x 720).
//
//   bench_app [repetitions] [320|720|1080|all] [player] [export-only]
//
// "player" opens the movie as the user does, so that the player's own instance counts in the
// peak memory; "export-only" leaves out the ffmpeg runs, for a profiler.
#include "app/windows/Window1.h"

#include "tests/media/MovieFixtures.h"

#include "framework/base/Numbers.h"
#include "framework/base/Processors.h"
#include "framework/system/ScriptedSystemServices.h"
#include "framework/ui/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Job {
    const char* name;
    const char* size;
    // The ffmpeg filter that lays out the same grid: padded cells with their outline, tiled, then
    // the page padded to A4 at 300 dpi.
    const char* filter;
    int seconds;
    int frames;
    std::size_t pages;
};

constexpr Job kJobs[] = {
    {"320", "320x240", "fps=5,pad=425:240:105:0:white,drawbox=0:0:425:240:black:1,tile=5x14,pad=2480:3507:0:0:white",
     60, 300, 5},
    {"720", "1280x720",
     "fps=5,pad=1702:720:422:0:white,drawbox=0:0:1702:720:black:1,tile=1x4,pad=2480:3507:0:0:white", 60, 300,
     75},
    {"1080", "1920x1080",
     "fps=5,scale=1865:1049:flags=bicubic,format=yuvj444p,pad=2480:1049:615:0:white,drawbox=0:0:2480:1049:black:1,"
     "tile=1x3,pad=2480:3507:0:0:white",
     20, 100, 34},
};

struct Options {
    int repetitions = 5;
    std::string only;         // "320" or "720": that movie alone
    bool withPlayer = false;  // the movie opened as the user opens it, the player's instance too
    bool exportOnly = false;  // no ffmpeg runs: for a profiler
};

struct Run {
    double seconds = 0.0;
    double cpuSeconds = 0.0;  // user and system time of all threads
    double peakMB = 0.0;
};

double CpuSeconds(const rusage& usage) {
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double OwnCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

double MedianSeconds(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    const std::size_t n = runs.size();
    return n % 2 == 1 ? runs[n / 2].seconds : (runs[n / 2 - 1].seconds + runs[n / 2].seconds) / 2.0;
}

double MaxPeak(const std::vector<Run>& runs) {
    double peak = 0.0;
    for (const Run& run : runs) peak = std::max(peak, run.peakMB);
    return peak;
}

void EmptyFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// Starts measuring this process's peak resident memory afresh; false where the system cannot.
bool ResetPeakMemory() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

// This process's peak resident memory since the last reset, in MB.
double PeakMemoryMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0.0;
}

// Runs a program (no shell) and waits for it; its peak resident memory comes from the system's
// account of the child.
Run Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(args[0] + " failed");
    }
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = CpuSeconds(usage);
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

std::string MakeTestMovie(const Job& job) {
    const std::string path = fixtures::TempFolderPath() + "/m" + job.name + ".mp4";
    Spawn({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
           std::string("testsrc2=size=") + job.size + ":rate=30", "-t", std::to_string(job.seconds), "-c:v", "libx264", "-g", "300",
           "-pix_fmt", "yuv420p", path});
    return path;
}

Run RunFfmpeg(const Job& job, const std::string& movie, const fs::path& out) {
    EmptyFolder(out);
    const Run run = Spawn({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", movie, "-vf", job.filter, "-q:v", "2",
                           (out / "p%d.jpg").string()});
    std::size_t pages = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(out)) ++pages;
    if (pages != job.pages) throw std::runtime_error("ffmpeg made " + std::to_string(pages) + " pages");
    return run;
}

Run RunExport(const Job& job, class strobelle::Window1& window, fw::system::ScriptedSystemServices& services,
              const fs::path& folder, bool peakKnown) {
    // Between two exports the program is back in its event loop, which deletes the closed
    // progress window and repaints.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EmptyFolder(folder);
    services.launches.clear();
    services.folderAnswers.push_back(folder.string());
    if (peakKnown) ResetPeakMemory();
    const double cpuBefore = OwnCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    // What the "Make FlipBook" button and File > Save run once a movie is open.
    window.EnregistrerPagesFlipBook();
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = OwnCpuSeconds() - cpuBefore;
    run.peakMB = PeakMemoryMB();
    if (services.launches.size() != job.pages || window.NbPages != static_cast<std::int32_t>(job.pages)) {
        throw std::runtime_error("the export opened " + std::to_string(services.launches.size()) + " pages");
    }
    return run;
}

void Measure(const Job& job, const Options& options, fw::system::ScriptedSystemServices& services, bool peakKnown) {
    const std::string movie = MakeTestMovie(job);
    const fs::path base = fs::path(fixtures::TempFolderPath()) / job.name;
    const fs::path folder = base / "Flip";
    const fs::path out = base / "ffmpeg";

    // The stretch over the whole movie at 5 frames per second. By default only the export's own
    // instance of the movie is open; with `withPlayer` the movie is opened as the user opens it,
    // so that the player's instance counts in the peak memory too.
    strobelle::Window1Ref window = strobelle::Window1();
    if (options.withPlayer) {
        services.openFileAnswers.push_back(movie);
        window->OuvrirUnFilm();
    } else {
        window->FilmOriginal = fw::EditableMovie::Open(movie);
        window->StartMovie = 0;
        window->EndMovie = job.seconds;
        window->StaticTextNbImages()->SetText(std::to_string(job.frames) + " frames");
    }
    if (window->StaticTextNbImages()->Text() != std::to_string(job.frames) + " frames") {
        throw std::runtime_error("the movie opened with " + window->StaticTextNbImages()->Text());
    }
    window->CheckBoxAfficherMargeDroite()->SetValue(false);
    window->CheckBoxAfficherTemps()->SetValue(false);

    std::vector<Run> ours;
    std::vector<Run> theirs;
    std::printf("%s x %d frames, %zu pages\n", job.size, job.frames, job.pages);
    for (int k = 0; k < options.repetitions; ++k) {
        if (options.exportOnly) {
            ours.push_back(RunExport(job, *window, services, folder, peakKnown));
            std::printf("  run %d: export %6.2f s (cpu %6.2f s) %6.1f MB\n", k + 1, ours.back().seconds,
                        ours.back().cpuSeconds, ours.back().peakMB);
            continue;
        }
        if (k % 2 == 0) {
            ours.push_back(RunExport(job, *window, services, folder, peakKnown));
            theirs.push_back(RunFfmpeg(job, movie, out));
        } else {
            theirs.push_back(RunFfmpeg(job, movie, out));
            ours.push_back(RunExport(job, *window, services, folder, peakKnown));
        }
        std::printf("  run %d: export %6.2f s (cpu %6.2f s) %6.1f MB   ffmpeg %6.2f s (cpu %6.2f s) %6.1f MB\n", k + 1,
                    ours.back().seconds, ours.back().cpuSeconds, ours.back().peakMB, theirs.back().seconds,
                    theirs.back().cpuSeconds, theirs.back().peakMB);
        std::fflush(stdout);
    }
    if (options.exportOnly) {
        std::printf("  median: export %.2f s, peak memory %.1f MB\n", MedianSeconds(ours), MaxPeak(ours));
        window->Close();
        return;
    }
    const double ourMedian = MedianSeconds(ours);
    const double theirMedian = MedianSeconds(theirs);
    std::printf("  median: export %.2f s, ffmpeg %.2f s, ratio %.2f (target <= 0.6)\n", ourMedian, theirMedian,
                ourMedian / theirMedian);
    std::printf("  peak memory: export %.1f MB%s, ffmpeg %.1f MB\n", MaxPeak(ours),
                peakKnown ? "" : " (whole process: the system cannot reset its count)", MaxPeak(theirs));
    std::fflush(stdout);
    window->Close();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (argc > 1) options.repetitions = std::max(1, std::atoi(argv[1]));
    if (argc > 2 && std::strcmp(argv[2], "all") != 0) options.only = argv[2];
    for (int k = 3; k < argc; ++k) {
        options.withPlayer = options.withPlayer || std::strcmp(argv[k], "player") == 0;
        options.exportOnly = options.exportOnly || std::strcmp(argv[k], "export-only") == 0;
    }
    if (options.only.empty()) {
        // Each movie in a process of its own, so that each peak memory is its own job's.
        std::printf("page export against the ffmpeg command line, %u usable cores, %d runs each%s\n",
                    fw::UsableProcessors(), options.repetitions,
                    options.withPlayer ? ", the player's instance open" : "");
        std::fflush(stdout);
        try {
            for (const Job& job : kJobs) {
                std::vector<std::string> args = {"/proc/self/exe", std::to_string(options.repetitions), job.name};
                for (int k = 3; k < argc; ++k) args.emplace_back(argv[k]);
                Spawn(args);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_app: %s\n", error.what());
            return 1;
        }
        return 0;
    }

    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    fw::RuntimeInit(argc, argv);
    fw::SetQuitWhenLastWindowCloses(false);
    fw::system::ScopedScriptedServices services;
    services->executablePath = STROBELLE_BENCH_EXECUTABLE;
    const bool peakKnown = ResetPeakMemory();
    try {
        for (const Job& job : kJobs) {
            if (options.only == job.name) Measure(job, options, *services, peakKnown);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_app: %s\n", error.what());
        fw::RuntimeExit();
        return 1;
    }
    // Closes the main window and releases the progress windows, while Qt is still up.
    fw::RuntimeExit();
    return 0;
}
