// Composes flip-book pages and saves them as JPEG, beside libjpeg-turbo's own cjpeg on the same
// pixels at the same quality and sampling. Prints milliseconds per page and megapixels per second.
//
//   bench_graphics [repetitions]
#include "framework/base/Numbers.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

// posix_spawnp needs an environment block to pass on, so this hands cjpeg the benchmark's own
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kPageWidth = 2480;
constexpr std::int32_t kPageHeight = 3507;
constexpr std::int32_t kFrameWidth = 320;
constexpr std::int32_t kFrameHeight = 240;
constexpr std::int32_t kMargin = 105;  // a third of the frame width, as pages are laid out
constexpr std::int32_t kCellWidth = kFrameWidth + kMargin;
// 2480 / 425 truncates to 5, because 5 cells take 2125 px and 355 px stay unused at the right.
constexpr std::int32_t kColumns = kPageWidth / kCellWidth;   // 5
// 3507 / 240 truncates to 14, because 14 rows take 3360 px. That gives 5 x 14 = 70 cells per page.
constexpr std::int32_t kRows = kPageHeight / kFrameHeight;   // 14

// Frames with smooth gradients and some detail, like video frames, each a little different.
std::vector<fw::Ref<fw::Picture>> MakeFrames(int count) {
    std::vector<fw::Ref<fw::Picture>> frames;
    for (int i = 0; i < count; ++i) {
        auto frame = fw::NewPicture(kFrameWidth, kFrameHeight);
        for (std::int32_t y = 0; y < kFrameHeight; ++y) {
            for (std::int32_t x = 0; x < kFrameWidth; ++x) {
                // Red rises across the frame and shifts by 3 per frame index. The & 255 wraps it:
                // at x = 319 in frame 1, 319 * 255 / 320 is 254, plus 3 is 257, which wraps to 1.
                const int r = (x * 255 / kFrameWidth + i * 3) & 255;
                const int g = (y * 255 / kFrameHeight) & 255;
                // The XOR of x and y adds fine, non-smooth detail, and the step of 11 per frame
                // makes each frame's blue channel differ from the others.
                const int b = ((x ^ y) * 4 + i * 11) & 255;
                frame->SetPixel(x, y, fw::RGB(r, g, b));
            }
        }
        frames.push_back(frame);
    }
    return frames;
}

// One page as the export draws it: per cell an outline, the frame and its number.
fw::Ref<fw::Picture> ComposePage(const std::vector<fw::Ref<fw::Picture>>& frames) {
    auto page = fw::NewPicture(kPageWidth, kPageHeight, 32);
    // At 300 per inch, 2480 x 3507 pixels come to about 8.27 x 11.69 inches.
    page->SetVerticalResolution(300);
    page->SetHorizontalResolution(300);
    page->Graphics()->SetTextSize(30);
    int i = 0;
    for (std::int32_t r = 0; r < kRows; ++r) {
        // i numbers the cells row by row, so frames must hold at least kColumns * kRows pictures,
        // which is exactly the count main makes.
        for (std::int32_t c = 0; c < kColumns; ++c, ++i) {
            const std::int32_t x0 = c * kCellWidth;
            const std::int32_t y0 = r * kFrameHeight;
            auto g = page->Graphics();
            g->SetForeColor(fw::RGB(0, 0, 0));
            g->DrawRect(x0, y0, kCellWidth, kFrameHeight);
            // The frame sits kMargin px right of the cell's left edge, so it ends exactly at the
            // cell's right edge (105 + 320 = 425).
            g->DrawPicture(frames[static_cast<std::size_t>(i)], x0 + kMargin, y0, fw::kDrawDefault, fw::kDrawDefault, 0, 0,
                           fw::kDrawDefault, fw::kDrawDefault);
            // The 1-based number goes in the margin strip left of the frame, at x0 + 30 and y0 +
            // 190.
            g->DrawString(fw::Str(i + 1), x0 + 30, y0 + kFrameHeight - 50, 0, false);
        }
    }
    return page;
}

// Writes a binary PPM (P6) of 8-bit R, G, B triples, one buffered row per fwrite, as input for
// cjpeg.
void WritePpm(const fw::Picture& picture, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + path);
    std::fprintf(out, "P6\n%d %d\n255\n", picture.Width(), picture.Height());
    std::vector<unsigned char> row(static_cast<std::size_t>(picture.Width()) * 3);
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const fw::Color c = picture.Pixel(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(fw::Red(c));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(fw::Green(c));
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(fw::Blue(c));
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    std::fclose(out);
}

// Runs cjpeg with the framework's own JPEG quality and no chroma subsampling (1x1), so both
// encoders get the same settings.
void RunCjpeg(const std::string& ppm, const std::string& jpeg) {
    const std::string quality = std::to_string(fw::kJpegQuality);
    std::vector<std::string> args = {"cjpeg", "-quality", quality, "-sample", "1x1", "-outfile", jpeg, ppm};
    std::vector<char*> argv;
    // The argv pointers point into args, which stays alive until waitpid returns below.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks up cjpeg on PATH. A nonzero return means it could not be started at all.
    if (posix_spawnp(&pid, "cjpeg", nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot run cjpeg (package libjpeg-turbo-progs)");
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash by signal and a nonzero exit code both count as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("cjpeg failed");
}

// The median wall time of a step, in milliseconds.
double MedianMs(int repetitions, const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // The result is the middle element after sorting; for the default 15 runs that is index 7. An
    // even count takes the upper of the two middle values.
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, and max raises that to 1, so times is never
    // empty.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // The process id in the name keeps parallel runs from sharing a folder.
    const fs::path folder = fs::temp_directory_path() / ("strobelle-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string ours = (folder / "Page1").string();
    const std::string theirs = (folder / "cjpeg.jpg").string();
    const std::string ppm = (folder / "page.ppm").string();

    const auto frames = MakeFrames(kColumns * kRows);
    fw::Ref<fw::Picture> page = ComposePage(frames);  // warms the font and glyph cache
    const double composeMs = MedianMs(repetitions, [&] { page = ComposePage(frames); });
    // The PPM is written once, outside any timing, so the cjpeg timings cover only starting the
    // process, reading the PPM and encoding.
    WritePpm(*page, ppm);
    // One untimed save by each encoder runs before the timed loops, so both start with their files
    // already present.
    fw::SaveJPEG(*page, ours);
    RunCjpeg(ppm, theirs);
    const double saveMs = MedianMs(repetitions, [&] { fw::SaveJPEG(*page, ours); });
    const double cjpegMs = MedianMs(repetitions, [&] { RunCjpeg(ppm, theirs); });

    // 2480 * 3507 = 8,697,360 pixels, about 8.70 MP.
    const double megapixels = static_cast<double>(kPageWidth) * kPageHeight / 1e6;
    std::printf("page %d x %d: %d frames of %d x %d, %d outlines, %d numbers at size 30; median of %d runs\n",
                kPageWidth, kPageHeight, kColumns * kRows, kFrameWidth, kFrameHeight, kColumns * kRows, kColumns * kRows,
                repetitions);
    std::printf("compose         %8.2f ms/page                  (target <= 15 ms)\n", composeMs);
    // MP/s is megapixels / ms * 1000, so 8.70 MP saved in 50 ms prints 174.0.
    std::printf("SaveJPEG        %8.2f ms/page  %7.1f MP/s  %8ju bytes\n", saveMs, megapixels / saveMs * 1000.0,
                static_cast<std::uintmax_t>(fs::file_size(ours)));
    std::printf("cjpeg           %8.2f ms/page  %7.1f MP/s  %8ju bytes  (-quality %d -sample 1x1, PPM input)\n", cjpegMs,
                megapixels / cjpegMs * 1000.0, static_cast<std::uintmax_t>(fs::file_size(theirs)), fw::kJpegQuality);
    // A ratio below 1 means SaveJPEG was faster than cjpeg.
    std::printf("SaveJPEG/cjpeg  %8.2f                           (target <= 1.2)\n", saveMs / cjpegMs);
    fs::remove_all(folder);
    return 0;
}
