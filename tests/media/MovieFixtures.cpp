/*
 * Builds the fixture movies with the ffmpeg command line in one temporary folder, and reads back
 * which frame a decoded picture shows. Each movie is a black source run through the index pattern,
 * so every frame carries its number as two grey levels. DigitAt and FrameIndexOf turn sampled
 * levels back into that number. TempFolderPath creates the folder on first use and removes it at
 * exit. Folder also encodes every table movie in parallel on its first call, so PathOf names files
 * that already exist.
 */
#include "MovieFixtures.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <stdexcept>

namespace fixtures {

namespace {

// Left half luma is 16 + 18 * (N mod 12) and right half is 16 + 18 * floor(N / 12), in limited
// range with neutral chroma. Frame 29, say, gets 16 + 18 * 5 = 106 on the left and 16 + 18 * 2 =
// 52 on the right.
const char* const kIndexPattern =
    "geq=lum='16+18*if(lt(X,W/2),mod(N,12),floor(N/12))':cb=128:cr=128";

// Steps of 18 limited-range levels become steps of 18 * 255 / 219 full-range levels.
constexpr double kLevelStep = 18.0 * 255.0 / 219.0;

// Owns the temporary folder. It is held as a function-local static in TempFolderPath, so it is
// made on the first call and removed when statics are destroyed at exit.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp fills in the trailing XXXXXX in place, which is why a mutable string's data is
        // passed to it.
        std::string pattern = (std::filesystem::temp_directory_path() / "strobelle-movies-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        mPath = pattern;
        // The decoder's own complaints about damaged fixtures are expected here.
        av_log_set_level(AV_LOG_FATAL);
    }
    ~TempFolder() {
        std::error_code ignored;
        // Errors go into the error_code, so a destructor run at exit never throws.
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// Our own arguments only: no double quote, dollar or backquote inside.
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Averages the green byte of the 0x00RRGGBB pixels in a 5 x 5 square around the point, skipping
// any outside the picture, and divides by kLevelStep. For digit 1 the limited level 34 reads back
// near 21 in full range, and 21 / 20.96 rounds to 1. A level further than 0.3 from a whole step
// gives -1, and so does a square lying wholly outside the picture.
int DigitAt(const fw::Picture& picture, Point p) {
    const int cx = static_cast<int>(p.x * picture.Width());
    const int cy = static_cast<int>(p.y * picture.Height());
    double sum = 0;
    int count = 0;
    for (int y = cy - 2; y <= cy + 2; ++y) {
        for (int x = cx - 2; x <= cx + 2; ++x) {
            if (!picture.Contains(x, y)) continue;
            sum += (picture.Pixel(x, y) >> 8) & 0xFF;
            ++count;
        }
    }
    if (count == 0) return -1;
    const double level = sum / count / kLevelStep;
    const double digit = std::round(level);
    return std::fabs(level - digit) < 0.3 ? static_cast<int>(digit) : -1;
}

Movie Kind(std::string name, std::string file, std::string args, int frames, int rateNum, int rateDen, int width,
           int height) {
    Movie m;
    m.name = std::move(name);
    m.file = std::move(file);
    m.args = std::move(args);
    m.frames = frames;
    m.rateNum = rateNum;
    m.rateDen = rateDen;
    m.width = width;
    m.height = height;
    return m;
}

// Rows are name, file, encoder arguments, frame count, rate as numerator and denominator, and
// expected display width and height. The fields Kind leaves alone keep the header's defaults and
// are patched below.
std::vector<Movie> MakeTable() {
    std::vector<Movie> movies = {
        Kind("H264InMp4WithBFrames", "h264.mp4",
             "-c:v libx264 -crf 10 -g 50 -keyint_min 50 -sc_threshold 0 -bf 2 -b_strategy 0", 120, 25, 1, 160, 120),
        Kind("Mpeg4InAvi", "mpeg4.avi", "-c:v mpeg4 -q:v 2 -bf 2 -g 25", 60, 25, 1, 160, 120),
        Kind("Vp9InWebm", "vp9.webm", "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -crf 10 -b:v 0 -g 25", 50, 25,
             1, 160, 120),
        Kind("MjpegInMov", "mjpeg.mov", "-c:v mjpeg -q:v 2 -pix_fmt yuvj420p", 40, 25, 1, 160, 120),
        Kind("OddSize", "odd.mkv", "-c:v libx264 -crf 10 -pix_fmt yuv444p -g 10", 30, 25, 1, 321, 241),
        Kind("SampleAspect4To3", "sar.mp4", "-vf setsar=4/3 -c:v libx264 -crf 10 -g 10", 30, 25, 1, 213, 120),
        Kind("Rotated90", "rotated.mp4", "-c:v libx264 -crf 10 -g 10", 30, 25, 1, 120, 160),
        Kind("ShortClip", "short.mp4", "-c:v libx264 -crf 10", 10, 25, 1, 160, 120),
        Kind("FirstTimestampNotZero", "offset.ts", "-c:v libx264 -crf 10 -g 10 -output_ts_offset 7", 40, 25, 1, 160,
             120),
        Kind("NtscRate", "ntsc.mp4", "-c:v libx264 -crf 10 -g 30", 90, 30000, 1001, 160, 120),
    };
    for (Movie& m : movies) {
        // Only OddSize encodes at a size other than 160x120. Rotated90 still encodes 160x120 and
        // is expected at 120 x 160 through the rotate tag.
        if (m.name == "OddSize") m.size = "321x241";
        if (m.name == "Rotated90") {
            // FFmpeg's "rotate" tag of 90 turns the picture a quarter counterclockwise for
            // display: the left half (low digit) comes to the bottom.
            m.remux = "-metadata:s:v:0 rotate=90";
            m.low = {0.5, 0.75};
            m.high = {0.5, 0.25};
        }
    }
    return movies;
}

}  // namespace

const std::vector<Movie>& Movies() {
    static const std::vector<Movie> movies = MakeTable();
    return movies;
}

const std::string& TempFolderPath() {
    static const TempFolder folder;
    return folder.Path();
}

const std::string& Folder() {
    // The lambda runs once, under the static's thread-safe initialisation. Each movie is encoded
    // on its own thread, and get() rethrows a failure from Run, checking jobs in table order. The
    // captured reference points into the static table, so it outlives the jobs.
    static const bool made = [] {
        std::vector<std::future<void>> jobs;
        for (const Movie& movie : Movies()) {
            jobs.push_back(std::async(std::launch::async, [&movie] { MakeMovie(movie, movie.file); }));
        }
        for (auto& job : jobs) job.get();
        return true;
    }();
    (void)made;
    return TempFolderPath();
}

std::string PathOf(const std::string& file) { return Folder() + "/" + file; }

void Run(const std::string& command) {
    // Any nonzero status from the shell throws, with the command in the message; this includes a
    // command that is not found.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

std::string Output(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("command failed: " + command);
    std::string text;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    if (::pclose(pipe) != 0) throw std::runtime_error("command failed: " + command);
    return text;
}

std::string MakeMovie(const Movie& movie, const std::string& file, const std::string& extraArgs) {
    const std::string folder = TempFolderPath();
    const std::string path = folder + "/" + file;
    // With a remux pass, the encoder writes to a side file that keeps the target's extension, so
    // the same container is chosen. For example, rotated.mp4 is encoded as rotated.mp4.encoded.mp4
    // and then copied to rotated.mp4 with the metadata.
    const std::string encoded = movie.remux.empty() ? path : path + ".encoded." + file.substr(file.rfind('.') + 1);
    std::string args = movie.args;
    std::string filter = kIndexPattern;
    // A filter of the movie's own (the aspect ratio) follows the index pattern.
    if (const auto vf = args.find("-vf "); vf != std::string::npos) {
        // For "-vf setsar=4/3 -c:v ...", the filter becomes the pattern followed by ",setsar=4/3".
        // The -vf option is then cut from the arguments, leaving a single -vf on the command.
        const auto end = args.find(' ', vf + 4);
        filter += "," + args.substr(vf + 4, end - vf - 4);
        args.erase(vf, end - vf);
    }
    const std::string rate = std::to_string(movie.rateNum) + "/" + std::to_string(movie.rateDen);
    // The pattern is drawn on a yuv444p source and the output is yuv420p. extraArgs comes after
    // the movie's own arguments, so options such as -movflags +faststart apply to this one file
    // only.
    Run("ffmpeg -nostdin -v error -y -f lavfi -i color=black:s=" + movie.size + ":r=" + rate +
        ",format=yuv444p -vf " + Quote(filter) + " -frames:v " + std::to_string(movie.frames) + " -pix_fmt yuv420p " +
        args + " " + extraArgs + " " + Quote(encoded));
    if (!movie.remux.empty()) {
        Run("ffmpeg -nostdin -v error -y -i " + Quote(encoded) + " -c copy " + movie.remux + " " + Quote(path));
    }
    return path;
}

bool SamePixels(const fw::Picture& a, const fw::Picture& b) {
    // Once the sizes agree, compares Width * Height pixels from the start of each buffer.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + std::size_t(a.Width()) * a.Height(), b.Pixels());
}

int FrameIndexOf(const fw::Picture& picture, const Movie& movie) {
    const int low = DigitAt(picture, movie.low);
    const int high = DigitAt(picture, movie.high);
    // A low digit of 12 or more cannot come from the pattern, so it counts as unreadable.
    // Otherwise low 5 and high 2 give 5 + 12 * 2 = 29.
    if (low < 0 || high < 0 || low >= 12) return -1;
    return low + 12 * high;
}

}  // namespace fixtures
