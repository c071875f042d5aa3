// Frame-accurate stepping against a plain sequential decode.
//
// Makes a 60 s 1280 x 720 H.264 movie (30 fps, a keyframe every 10 s) with the ffmpeg command
// line, then measures, each phase in its own child process (so that each has its own peak
// memory):
//   sequential  one plain decode of the whole movie through FFmpeg, same thread settings,
//               converting the 300 frames the positions below show;
//   increasing  EditableMovie at 300 positions spread evenly over the movie, each followed by
//               Picture();
//   shuffled    the same 300 positions in shuffled order.
// Prints the times (wall clock, and processor time, which other work on the machine disturbs
// less), the ratio increasing / sequential (target <= 1.1), the time per shuffled position and
// each phase's peak resident memory (target <= 100 MB).

#include "framework/media/EditableMovie.h"
#include "framework/media/FFmpegHandles.h"
#include "framework/media/FrameConverter.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPositions = 300;
constexpr double kSeconds = 60.0;
constexpr int kFps = 30;

std::vector<double> Positions() {
    std::vector<double> positions;
    for (int i = 0; i < kPositions; ++i) positions.push_back(i * kSeconds / kPositions);
    return positions;
}

std::string MakeMovie() {
    const std::string path = (std::filesystem::temp_directory_path() / "strobelle-bench-720p60s.mp4").string();
    if (std::filesystem::exists(path)) return path;
    const std::string partial = path + ".part.mp4";
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:r=30:d=60 "
                                "-c:v libx264 -preset veryfast -pix_fmt yuv420p -g 300 -keyint_min 300 "
                                "-sc_threshold 0 " + partial;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg failed");
    std::filesystem::rename(partial, path);
    return path;
}

double Elapsed(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every frame decoded in order; the frames shown at the positions (every sixth, at 30 fps and
// 0.2 s apart) converted to pictures.
void DecodeSequentially(const std::string& path) {
    using namespace fw::media;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("open");
    FormatContextPtr format(raw);
    avformat_find_stream_info(format.get(), nullptr);
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVStream& stream = *format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    CodecContextPtr context(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(context.get(), stream.codecpar);
    context->pkt_timebase = stream.time_base;
    context->thread_count = 0;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) throw std::runtime_error("codec");
    PacketPtr packet = NewPacket();
    FramePtr frame = NewFrame();
    std::optional<FrameConverter> converter;
    int decoded = 0;
    int converted = 0;
    auto receive = [&] {
        while (avcodec_receive_frame(context.get(), frame.get()) == 0) {
            if (decoded++ % (kFps * static_cast<int>(kSeconds) / kPositions) == 0) {
                if (!converter) converter.emplace(*DisplayGeometry::Of(*format, stream, *frame));
                converter->Convert(*frame);
                ++converted;
            }
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) avcodec_send_packet(context.get(), packet.get());
        av_packet_unref(packet.get());
        receive();
    }
    avcodec_send_packet(context.get(), nullptr);
    receive();
    if (converted != kPositions) throw std::runtime_error("converted " + std::to_string(converted) + " frames");
}

void VisitPositions(const std::string& path, const std::vector<double>& positions) {
    fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path);
    for (const double t : positions) {
        movie->SetPosition(t);
        if (movie->Picture()->Width() != 1280) throw std::runtime_error("picture size");
    }
}

struct Figures {
    double seconds;     // wall clock
    double cpuSeconds;  // user and system time of all threads
    double peakMegabytes;
};

double CpuSeconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs one phase in a child process: its time, and its peak resident memory.
Figures InChild(const std::function<void()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        double seconds = -1;
        try {
            seconds = Elapsed(work);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "phase failed: %s\n", e.what());
        }
        if (::write(channel[1], &seconds, sizeof seconds) != sizeof seconds) ::_exit(2);
        ::_exit(0);
    }
    ::close(channel[1]);
    double seconds = -1;
    if (::read(channel[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    ::close(channel[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (seconds < 0) throw std::runtime_error("a phase failed");
    return {seconds, CpuSeconds(usage), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    av_log_set_level(AV_LOG_ERROR);
    const std::string path = MakeMovie();
    const std::vector<double> increasing = Positions();
    std::vector<double> shuffled = increasing;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(2024));

    const char* names[3] = {"sequential", "increasing", "shuffled"};
    Figures best[3] = {{1e9, 1e9, 0}, {1e9, 1e9, 0}, {1e9, 1e9, 0}};
    for (int round = 0; round < rounds; ++round) {
        const Figures figures[3] = {
            InChild([&] { DecodeSequentially(path); }),
            InChild([&] { VisitPositions(path, increasing); }),
            InChild([&] { VisitPositions(path, shuffled); }),
        };
        std::printf("round %d:", round + 1);
        for (int i = 0; i < 3; ++i) {
            std::printf(" %s %.3f s (cpu %.3f s, %.1f MB)%s", names[i], figures[i].seconds, figures[i].cpuSeconds,
                        figures[i].peakMegabytes, i < 2 ? "," : "");
            best[i].seconds = std::min(best[i].seconds, figures[i].seconds);
            best[i].cpuSeconds = std::min(best[i].cpuSeconds, figures[i].cpuSeconds);
            best[i].peakMegabytes = std::max(best[i].peakMegabytes, figures[i].peakMegabytes);
        }
        std::printf("; increasing / sequential %.2f (cpu %.2f)\n", figures[1].seconds / figures[0].seconds,
                    figures[1].cpuSeconds / figures[0].cpuSeconds);
    }
    std::printf("\nmovie: 60 s, 1280 x 720, H.264, 30 fps, keyframe every 10 s; %d positions; best of %d rounds\n",
                kPositions, rounds);
    std::printf("sequential decode + %d conversions: %.3f s (cpu %.3f s)\n", kPositions, best[0].seconds,
                best[0].cpuSeconds);
    std::printf("increasing positions + Picture():    %.3f s (cpu %.3f s) = %.2f x sequential, cpu %.2f x "
                "(target <= 1.10)\n",
                best[1].seconds, best[1].cpuSeconds, best[1].seconds / best[0].seconds,
                best[1].cpuSeconds / best[0].cpuSeconds);
    std::printf("shuffled positions + Picture():      %.3f s = %.1f ms per position\n", best[2].seconds,
                1000.0 * best[2].seconds / kPositions);
    std::printf("peak resident memory: sequential %.1f MB, increasing %.1f MB, shuffled %.1f MB (target <= 100)\n",
                best[0].peakMegabytes, best[1].peakMegabytes, best[2].peakMegabytes);
    return 0;
}
