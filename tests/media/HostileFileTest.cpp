#include "framework/media/EditableMovie.h"

#include "MovieFixtures.h"

#include "tests/support/BoundedChild.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace {

using fixtures::Movie;

std::string Folder() { return fixtures::TempFolderPath(); }

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of a file cut after a number of its bytes.
std::string Truncated(const std::string& source, const std::string& file, std::size_t bytes) {
    const std::string path = Folder() + "/" + file;
    WriteFile(path, ReadFile(source).substr(0, bytes));
    return path;
}

// Where the video packet of a given number (in file order) starts.
std::size_t PacketOffset(const std::string& path, int packet) {
    const std::string offsets =
        fixtures::Output("ffprobe -v error -select_streams v -show_entries packet=pos -of csv=p=0 " + path);
    std::size_t line = 0;
    for (int i = 0; i < packet; ++i) line = offsets.find('\n', line) + 1;
    return std::stoul(offsets.substr(line));
}

Movie H264Kind(int frames) {
    Movie m = fixtures::Movies().front();
    m.frames = frames;
    m.args = "-c:v libx264 -crf 10 -g 10";
    return m;
}

// A raw grey AVI with the frame size written in its stream header replaced.
std::string AviClaiming(const std::string& file, std::uint32_t width, std::uint32_t height) {
    const std::string source = Folder() + "/raw16.avi";
    if (!std::filesystem::exists(source)) {
        fixtures::Run("ffmpeg -nostdin -v error -y -f lavfi -i color=gray:s=16x16:r=5 -frames:v 3 -c:v rawvideo "
                      "-pix_fmt gray " + source);
    }
    std::string bytes = ReadFile(source);
    const std::size_t strf = bytes.find("strf");
    if (strf == std::string::npos) return "";
    // "strf", chunk size, then BITMAPINFOHEADER: biSize, biWidth, biHeight (little-endian).
    std::memcpy(&bytes[strf + 12], &width, 4);
    std::memcpy(&bytes[strf + 16], &height, 4);
    const std::string path = Folder() + "/" + file;
    WriteFile(path, bytes);
    return path;
}

// The bits of an H.264 parameter set, most significant first.
class BitReader {
public:
    explicit BitReader(const std::string& bytes) : mBytes(bytes) {}
    unsigned Bit() {
        const unsigned bit = (static_cast<unsigned char>(mBytes.at(mPos / 8)) >> (7 - mPos % 8)) & 1u;
        ++mPos;
        return bit;
    }
    unsigned Bits(int n) {
        unsigned v = 0;
        while (n-- > 0) v = v << 1 | Bit();
        return v;
    }
    unsigned Golomb() {
        int zeros = 0;
        while (Bit() == 0) ++zeros;
        return (1u << zeros) - 1 + Bits(zeros);
    }
    std::size_t Position() const { return mPos; }

private:
    const std::string& mBytes;
    std::size_t mPos = 0;
};

class BitWriter {
public:
    void Bit(unsigned bit) {
        if (mUsed % 8 == 0) mBytes += '\0';
        if (bit) mBytes.back() = static_cast<char>(mBytes.back() | (0x80 >> (mUsed % 8)));
        ++mUsed;
    }
    void Bits(unsigned v, int n) {
        while (n-- > 0) Bit((v >> n) & 1u);
    }
    void Golomb(unsigned v) {
        const int width = std::bit_width(v + 1);
        Bits(0, width - 1);
        Bits(v + 1, width);
    }
    const std::string& Bytes() const { return mBytes; }

private:
    std::string mBytes;
    std::size_t mUsed = 0;
};

// A NAL unit's payload without (Unescaped) or with (Escaped) the 0x03 bytes that keep start
// codes out of it.
std::string Unescaped(const std::string& nal) {
    std::string out;
    int zeros = 0;
    for (const char c : nal) {
        if (zeros >= 2 && c == 3) {
            zeros = 0;
            continue;
        }
        out += c;
        zeros = c == 0 ? zeros + 1 : 0;
    }
    return out;
}

std::string Escaped(const std::string& payload) {
    std::string out;
    int zeros = 0;
    for (const char c : payload) {
        if (zeros >= 2 && static_cast<unsigned char>(c) <= 3) {
            out += '\3';
            zeros = 0;
        }
        out += c;
        zeros = c == 0 ? zeros + 1 : 0;
    }
    return out;
}

// A baseline H.264 sequence parameter set with its size in macroblocks replaced.
std::string WithFrameSize(const std::string& sps, unsigned width, unsigned height) {
    BitReader in(sps);
    BitWriter out;
    const unsigned head = in.Bits(32);  // NAL header, profile, constraint flags, level
    if ((head >> 16 & 0xFF) != 66) return "";
    out.Bits(head, 32);
    out.Golomb(in.Golomb());  // parameter set id
    out.Golomb(in.Golomb());  // frame number bits
    const unsigned order = in.Golomb();
    out.Golomb(order);
    if (order == 1) return "";
    if (order == 0) out.Golomb(in.Golomb());
    out.Golomb(in.Golomb());  // reference frames
    out.Bit(in.Bit());
    in.Golomb();
    in.Golomb();
    out.Golomb(width / 16 - 1);
    out.Golomb(height / 16 - 1);
    // The rest as it was, up to the stop bit (the last bit set), then a new stop bit.
    std::size_t stop = sps.size() * 8;
    while (stop > in.Position() && !((static_cast<unsigned char>(sps[(stop - 1) / 8]) >> (7 - (stop - 1) % 8)) & 1u)) {
        --stop;
    }
    while (in.Position() + 1 < stop) out.Bit(in.Bit());
    out.Bit(1);
    return out.Bytes();
}

// A 16 x 16 H.264 movie in MPEG-TS whose parameter set claims another frame size: a few KB.
std::string ForgedH264(const std::string& file, unsigned width, unsigned height) {
    const std::string raw = Folder() + "/" + file + ".h264";
    fixtures::Run("ffmpeg -nostdin -v error -y -f lavfi -i color=gray:s=16x16:r=5 -frames:v 3 -c:v libx264 "
                  "-profile:v baseline -f h264 " + raw);
    std::string bytes = ReadFile(raw);
    const std::size_t start = bytes.find(std::string("\0\0\1\x67", 4));
    if (start == std::string::npos) return "";
    const std::size_t begin = start + 3;
    std::size_t end = bytes.find(std::string("\0\0\1", 3), begin);
    if (end == std::string::npos) return "";
    if (bytes[end - 1] == 0) --end;
    const std::string sps = WithFrameSize(Unescaped(bytes.substr(begin, end - begin)), width, height);
    if (sps.empty()) return "";
    WriteFile(raw, bytes.substr(0, begin) + Escaped(sps) + bytes.substr(end));
    // The command line's own probing keeps to a tiny frame while it copies the stream.
    const std::string path = Folder() + "/" + file;
    fixtures::Run("ffmpeg -nostdin -v quiet -y -max_pixels 256 -f h264 -i " + raw + " -c copy " + path);
    return path;
}

struct NotAMovie {
    const char* what;
    std::function<std::string()> make;  // returns the path to open
};

TEST(HostileFiles, whatHoldsNoReadableVideoGivesNil) {
    const std::vector<NotAMovie> cases = {
        {"an empty file",
         [] {
             WriteFile(Folder() + "/empty.mov", "");
             return Folder() + "/empty.mov";
         }},
        {"a text file named .mov",
         [] {
             WriteFile(Folder() + "/text.mov", "These are the notes for the flip book, not a movie.\n");
             return Folder() + "/text.mov";
         }},
        {"an audio-only file",
         [] {
             fixtures::Run("ffmpeg -nostdin -v error -y -f lavfi -i sine=d=1 -c:a aac " + Folder() + "/audio.m4a");
             return Folder() + "/audio.m4a";
         }},
        {"a still picture named .mp4",
         [] {
             fixtures::Run("ffmpeg -nostdin -v error -y -f lavfi -i color=red:s=32x32 -frames:v 1 -f image2 -c:v png " +
                           Folder() + "/picture.mp4");
             return Folder() + "/picture.mp4";
         }},
        {"an MP4 cut inside its header",
         [] {
             const std::string whole = fixtures::MakeMovie(H264Kind(20), "header.mp4", "-movflags +faststart");
             return Truncated(whole, "header-cut.mp4", 200);
         }},
        {"an MP4 cut before its index at the end",
         [] {
             const std::string whole = fixtures::MakeMovie(H264Kind(20), "index-at-end.mp4");
             return Truncated(whole, "index-lost.mp4", PacketOffset(whole, 10));
         }},
        {"a frame size of 100000 x 100000", [] { return AviClaiming("huge.avi", 100000, 100000); }},
        {"a frame 9000 pixels wide", [] { return AviClaiming("wide.avi", 9000, 16); }},
        {"a folder", [] { return Folder(); }},
        {"a missing file", [] { return Folder() + "/missing.mp4"; }},
        {"a FIFO named .mp4",
         [] {
             const std::string path = Folder() + "/pipe.mp4";
             ::mkfifo(path.c_str(), 0600);
             return path;
         }},
    };
    for (const NotAMovie& c : cases) {
        const std::string path = c.make();
        std::string error;
        EXPECT_TRUE(fw::EditableMovie::Open(path, error).IsNil()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The raw AVI the size cases are cut from is itself a movie.
    EXPECT_FALSE(fw::EditableMovie::Open(AviClaiming("raw-unchanged.avi", 16, 16)).IsNil());
}

// A list that names another file. Each names a FIFO: opening it would block until a writer
// comes, so a refused list returns at once and leaves the FIFO without a reader.
struct Playlist {
    const char* what;
    const char* file;
    std::function<std::string(const std::string& named)> text;
};

TEST(HostileFiles, playlistsAreRefusedAndWhatTheyNameIsNeverOpened) {
    const std::vector<Playlist> cases = {
        {"an HLS playlist named .avi", "playlist.avi",
         [](const std::string& named) {
             return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n" + named +
                    "\n#EXT-X-ENDLIST\n";
         }},
        {"an ffconcat list named .mp4", "concat.mp4",
         [](const std::string& named) { return "ffconcat version 1.0\nfile '" + named + "'\n"; }},
        {"a DASH manifest named .mov", "manifest.mov",
         [](const std::string& named) {
             return "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
                    "mediaPresentationDuration=\"PT1S\" profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">"
                    "<Period><AdaptationSet mimeType=\"video/mp4\"><Representation id=\"1\" bandwidth=\"1000\" "
                    "width=\"16\" height=\"16\"><BaseURL>" +
                    named + "</BaseURL></Representation></AdaptationSet></Period></MPD>\n";
         }},
    };
    for (const Playlist& c : cases) {
        const std::string named = Folder() + "/named-by-" + c.file + ".ts";
        ASSERT_EQ(::mkfifo(named.c_str(), 0600), 0) << std::strerror(errno);
        const std::string path = Folder() + "/" + c.file;
        WriteFile(path, c.text(named));

        auto opened = std::async(std::launch::async, [path] { return fw::EditableMovie::Open(path); });
        if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Blocked on the FIFO: release it so the test can end.
            const int writer = ::open(named.c_str(), O_WRONLY);
            if (writer >= 0) ::close(writer);
            ADD_FAILURE() << c.what << ": opened the file it names";
            opened.wait();
            continue;
        }
        EXPECT_TRUE(opened.get().IsNil()) << c.what;
        // No reader holds the FIFO open.
        const int writer = ::open(named.c_str(), O_WRONLY | O_NONBLOCK);
        EXPECT_EQ(writer, -1) << c.what;
        EXPECT_EQ(errno, ENXIO) << c.what;
        if (writer >= 0) ::close(writer);
    }
}

struct Cut {
    const char* what;
    const char* file;
    const char* extraArgs;
};

TEST(HostileFiles, aMovieCutInTheMiddleGivesTheFramesItHas) {
    const std::vector<Cut> cases = {
        {"MP4 with its index first", "cut.mp4", "-movflags +faststart"},
        {"Matroska", "cut.mkv", ""},
        {"AVI", "cut.avi", ""},
    };
    const Movie kind = H264Kind(100);
    for (const Cut& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string whole = fixtures::MakeMovie(kind, c.file, c.extraArgs);
        // Cut inside the packet of frame 50 in decoding order.
        const std::string path = Truncated(whole, std::string("half-") + c.file, PacketOffset(whole, 50) + 10);
        std::string error;
        const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path, error);
        ASSERT_FALSE(movie.IsNil()) << error;

        // Frames well before the cut are all there; around it, frames whose references were
        // lost are missing (the ones before stay on screen); past the end, the last one held.
        int previous = 0;
        for (int k = 0; k < kind.frames; ++k) {
            movie->SetPosition(kind.FrameStart(k));
            const int shown = fixtures::FrameIndexOf(*movie->Picture(), kind);
            if (k <= 40) {
                EXPECT_EQ(shown, k);
            }
            EXPECT_GE(shown, previous) << "at frame " << k;
            previous = shown;
        }
        EXPECT_GE(previous, 44);
        EXPECT_LE(previous, 56);
        movie->SetPosition(1000);
        EXPECT_EQ(fixtures::FrameIndexOf(*movie->Picture(), kind), previous);
        // And back again.
        for (int k : {0, 33, 7}) {
            movie->SetPosition(kind.FrameStart(k));
            EXPECT_EQ(fixtures::FrameIndexOf(*movie->Picture(), kind), k);
            EXPECT_NEAR(movie->Position(), kind.FrameStart(k), 0.001);
        }
    }
}

// An MPEG-4 AVI whose header declares colour space 177, a number no colour space has: the movie
// opens, moves everywhere and gives pictures of its size (or nil), never an exception.
TEST(HostileFiles, aColourSpaceOfNoKnownValueIsReadAsUndeclared) {
    const std::string path = std::string(STROBELLE_MEDIA_FIXTURES) + "/colorspace-out-of-range.avi";
    std::string error;
    const fw::Ref<fw::EditableMovie> movie = fw::EditableMovie::Open(path, error);
    ASSERT_FALSE(movie.IsNil()) << error;
    int pictures = 0;
    const auto look = [&] {
        const fw::Ref<fw::Picture> picture = movie->Picture();
        if (picture.IsNil()) return;
        ++pictures;
        EXPECT_EQ(picture->Width(), movie->MovieWidth());
        EXPECT_EQ(picture->Height(), movie->MovieHeight());
    };
    // Every frame forward, then jumps back and past both ends.
    double previous = -1;
    for (int step = 0; step < 100 && movie->Position() > previous; ++step) {
        previous = movie->Position();
        look();
        movie->SetPosition(movie->NextFrameStart());
    }
    const double duration = movie->Duration();
    for (const double t : {duration / 2, 0.0, duration + 1, -1.0, duration / 3}) {
        movie->SetPosition(t);
        EXPECT_LE(movie->Position(), std::max(duration, 0.0));
        look();
    }
    EXPECT_GT(pictures, 5);
}

// A few KB of H.264 whose parameter set claims 16384 x 8192: reading the streams must not make
// the probing decoders allocate for frames of that size (nearly 1 GB).
TEST(HostileFiles, aForgedFrameSizeIsRefusedWithoutAllocatingForIt) {
    const std::string forged = ForgedH264("forged-size.ts", 16384, 8192);
    ASSERT_FALSE(forged.empty());
    std::string error;
    const auto end = fw::test::RunBounded([&] { return fw::EditableMovie::Open(forged, error).IsNil(); });
    EXPECT_STREQ(fw::test::Describe(end), "passed");
    // The forging keeps the stream readable: claiming its true size, it is a movie.
    const std::string honest = ForgedH264("honest-size.ts", 16, 16);
    EXPECT_FALSE(fw::EditableMovie::Open(honest).IsNil());
}

}  // namespace
