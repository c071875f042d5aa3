#pragma once

// The frame times ffmpeg's command line gives a movie, as an outside reference for the movie's
// timeline: `ffmpeg -nostdin -v error -i PATH -map 0:N -an -enc_time_base -1 -f framemd5 -`, run
// without a shell, and the presentation times of output stream 0 (the video) read from its lines.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fuzz {

// What ffmpeg printed and how it ended.
struct FfmpegRun {
    std::string out;
    std::string err;
    int status = 0;

    // ffmpeg at -v error prints nothing for a file it reads without fault.
    bool Clean() const { return err.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// The times in seconds of stream 0's frames in framemd5 text, in the order printed; nullopt when
// a frame line comes before the stream's "#tb 0: N/D" line or a line cannot be read.
inline std::optional<std::vector<double>> Framemd5Times(const std::string& text) {
    std::vector<double> times;
    long long num = 0;
    long long den = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("#tb 0:", 0) == 0) {
            if (std::sscanf(line.c_str(), "#tb 0: %lld/%lld", &num, &den) != 2 || num <= 0 || den <= 0) {
                return std::nullopt;
            }
            continue;
        }
        if (line.rfind("0,", 0) != 0) continue;
        // stream#, dts, pts, duration, size, hash
        long long dts = 0;
        long long pts = 0;
        if (den == 0 || std::sscanf(line.c_str(), "0, %lld, %lld,", &dts, &pts) != 2) return std::nullopt;
        times.push_back(static_cast<double>(pts) * static_cast<double>(num) / static_cast<double>(den));
    }
    return times;
}

namespace detail {

// Reads both pipes to their ends, in turn as they fill, so that neither blocks the child.
inline void DrainPipes(int outFd, int errFd, std::string& out, std::string& err) {
    std::array<pollfd, 2> fds{pollfd{outFd, POLLIN, 0}, pollfd{errFd, POLLIN, 0}};
    std::array<std::string*, 2> sinks{&out, &err};
    std::array<char, 65536> buffer{};
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t got = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                fds[i].fd = -1;
                --open;
                continue;
            }
            sinks[i]->append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
}

}  // namespace detail

// Runs ffmpeg's framemd5 of `path`, of its stream `stream` (the one the movie shows: ffmpeg
// would pick the largest picture among several). A file ffmpeg cannot be started for ends the
// run: the comparison would otherwise pass for want of a reference.
inline FfmpegRun RunFfmpegFramemd5(const char* path, int stream) {
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        std::perror("walk: pipe for ffmpeg");
        std::abort();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    std::vector<std::string> args{"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:" + std::to_string(stream)};
    for (const char* arg : {"-an", "-enc_time_base", "-1", "-f", "framemd5", "-"}) args.emplace_back(arg);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "walk: ffmpeg does not start (error %d); it is the reference for the timeline\n", spawned);
        std::abort();
    }
    FfmpegRun run;
    detail::DrainPipes(outPipe[0], errPipe[0], run.out, run.err);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    while (::waitpid(pid, &run.status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("walk: waiting for ffmpeg");
            std::abort();
        }
    }
    // The spawned child exits with 127 when it could not run ffmpeg after all.
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 127 && run.out.empty()) {
        std::fprintf(stderr, "walk: ffmpeg does not run (exit 127)\n");
        std::abort();
    }
    return run;
}

}  // namespace fuzz
