/*
 * Tests picture file reading and writing: PNG files are built with libpng (or forged byte by byte
 * with zlib) and read back through ReadPNG, and pictures saved by SaveJPEG are decoded again with
 * libjpeg. Each test works in its own TempFolder, which is removed afterwards even when a test has
 * locked some of its folders. The save tests repeat over every entry of kSaveWays, with a
 * SavingTheWay object kept alive for each pass. Failure tests compare a recursive Listing taken
 * before and after, so any leftover temporary file shows up. The tests that must act as another
 * user run that work in a child through RunBounded.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"

#include "tests/graphics/DecodedJpeg.h"
#include "tests/graphics/SaveWays.h"
#include "tests/support/BoundedChild.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include <png.h>
#include <zlib.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder with owner-only rights,
    // so the pattern must end in exactly those six characters and the string must be writable.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "strobelle-pictures-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    // Rights are restored first because remove_all cannot empty a folder that lacks write or
    // search rights; errors are dropped so the destructor never throws.
    ~TempFolder() {
        std::error_code ignored;
        UnlockAll();
        fs::remove_all(mPath, ignored);
    }
    // Gives the owner every right on the folder and the folders inside, as a test may lock some.
    void UnlockAll() const {
        std::error_code ignored;
        // The top folder is unlocked before the walk, as the iterator could not enter it
        // otherwise; perm_options::add keeps every other bit as it was.
        fs::permissions(mPath, fs::perms::owner_all, fs::perm_options::add, ignored);
        // The error_code overloads let the walk go on past entries it cannot read instead of
        // throwing.
        for (auto it = fs::recursive_directory_iterator(mPath, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored)) {
            if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    // Gives a string rather than a path, so results pass straight to ReadPNG, SaveJPEG and string
    // comparisons.
    std::string operator/(const std::string& name) const { return (mPath / name).string(); }
    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

// Full paths of everything below the folder, nested entries included, in a set so the order of
// listing does not matter.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.insert(entry.path().string());
    return names;
}

// A file that cannot be opened reads as an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next line runs.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// ---- PNG ----------------------------------------------------------------------------------

// A PNG file as the test writes it with libpng, and the picture and mask it must read back as.
struct PngCase {
    const char* name;
    int colorType;
    int bitDepth;
    png_uint_32 width, height;
    std::vector<png_byte> rows;  // packed rows, as libpng takes them (16-bit samples big-endian)
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;  // tRNS of a palette
    std::vector<png_uint_16> transparentColour;  // tRNS of grey (1 value) or RGB (3 values)
    bool interlaced;
    // Expected colours are 0xRRGGBB, e.g. samples 0x12, 0x34, 0x56 give 0x123456; the mask holds
    // 255 minus the alpha in each channel, so opaque is 0x000000, fully transparent 0xFFFFFF and
    // alpha 128 gives 0x7F7F7F.
    std::vector<fw::Color> pixels;
    std::vector<fw::Color> mask;  // empty: no mask
};

// libpng reports errors by longjmp: this C-style frame holds nothing with a destructor.
bool WritePng(const PngCase* c, std::FILE* out, bool headerOnly) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns again, nonzero, when libpng jumps back on an error; the structures are freed
    // there and false reports the failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Writes to the caller's stream; the caller opens and closes it.
    png_init_io(png, out);
    png_set_IHDR(png, info, c->width, c->height, c->bitDepth, c->colorType,
                 c->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!c->palette.empty()) png_set_PLTE(png, info, c->palette.data(), static_cast<int>(c->palette.size()));
    if (!c->paletteAlpha.empty()) {
        // A palette's tRNS gives the alpha of the first entries only and leaves the rest opaque:
        // with {255, 0}, entry 1 is transparent and entry 2 stays opaque.
        png_set_tRNS(png, info, c->paletteAlpha.data(), static_cast<int>(c->paletteAlpha.size()), nullptr);
    }
    if (!c->transparentColour.empty()) {
        png_color_16 colour{};
        // One value is taken as the transparent grey, three as the transparent red, green and
        // blue.
        if (c->transparentColour.size() == 1) {
            colour.gray = c->transparentColour[0];
        } else {
            colour.red = c->transparentColour[0];
            colour.green = c->transparentColour[1];
            colour.blue = c->transparentColour[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // Writes the signature and header chunks; with headerOnly the file ends there, with no image
    // data and no end chunk.
    png_write_info(png, info);
    if (!headerOnly) {
        // The bytes of one row follow from the packed rows: kRgb holds 12 bytes over 2 rows, so 6
        // per row.
        const std::size_t rowBytes = c->rows.size() / c->height;
        std::vector<png_bytep> rows;
        for (png_uint_32 y = 0; y < c->height; ++y) rows.push_back(const_cast<png_bytep>(c->rows.data() + y * rowBytes));
        // png_write_image turns on interlace handling itself, so interlaced cases pass the same
        // full rows as the others.
        png_write_image(png, rows.data());
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    return true;
}

// The stream is closed before the result is asserted, so a failed write does not leave it open; an
// ASSERT here leaves only this helper, not the calling test.
void WritePngFile(const PngCase& c, const std::string& path, bool headerOnly = false) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const bool written = WritePng(&c, out, headerOnly);
    std::fclose(out);
    ASSERT_TRUE(written) << c.name;
}

// The one round trip of the PNG tests: written by libpng, read back by ReadPNG.
fw::Ref<fw::Picture> PngRoundTrip(const PngCase& c, const TempFolder& folder) {
    // Every case writes to the same name, overwriting the one before.
    const std::string path = folder / "picture.png";
    WritePngFile(c, path);
    return fw::ReadPNG(path);
}

// Copies width times height colours starting at Pixels(); the product is taken in size_t so large
// pictures do not overflow int.
std::vector<fw::Color> PixelsOf(const fw::Picture& picture) {
    return {picture.Pixels(), picture.Pixels() + static_cast<std::size_t>(picture.Width()) * picture.Height()};
}

// The 8-bit value that libpng's 16-to-8 scaling gives: the nearest.
png_byte Scaled(png_uint_16 v) { return static_cast<png_byte>((v * 255u + 32767u) / 65535u); }

// A 2 by 2 RGB picture of 6-byte rows; other tests copy it and change only what they need.
const PngCase kRgb = {"rgb 8", PNG_COLOR_TYPE_RGB, 8, 2, 2,
                      {255, 0, 0, 0, 255, 0, /**/ 0, 0, 255, 0x12, 0x34, 0x56}, {}, {}, {}, false,
                      {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x123456u}, {}};

// Builds one case for each colour type and bit depth, with and without transparency and
// interlacing.
std::vector<PngCase> PngCases() {
    // Worked examples: "grey 1 bit" packs 0xA0, bits 1, 0, 1 giving white, black, white; "palette
    // 2 bits" packs 0x18 as indices 0, 1, 2 giving red, green, blue; in "rgba 16" alpha 0x8000
    // scales to 128, so the mask is 0x7F7F7F; 0xFFFF and 0x8080 scale to 0xFF and 0x80.
    return {
        kRgb,
        {"rgba 8", PNG_COLOR_TYPE_RGBA, 8, 2, 2, {255, 0, 0, 255, 0, 255, 0, 0, /**/ 0, 0, 255, 128, 1, 2, 3, 1}, {}, {}, {}, false,
         {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x010203u}, {0x000000u, 0xFFFFFFu, 0x7F7F7Fu, 0xFEFEFEu}},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, 2, 2, {0x00, 0x40, /**/ 0x80, 0xFF}, {}, {}, {}, false,
         {0x000000u, 0x404040u, 0x808080u, 0xFFFFFFu}, {}},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 1, {0x40, 255, 0x40, 0}, {}, {}, {}, false,
         {0x404040u, 0x404040u}, {0x000000u, 0xFFFFFFu}},
        {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, 3, 1, {0xA0}, {}, {}, {}, false, {0xFFFFFFu, 0x000000u, 0xFFFFFFu}, {}},
        {"grey 8 with a transparent grey", PNG_COLOR_TYPE_GRAY, 8, 2, 1, {0x80, 0x40}, {}, {}, {0x80}, false,
         {0x808080u, 0x404040u}, {0xFFFFFFu, 0x000000u}},
        {"palette 8 with transparency", PNG_COLOR_TYPE_PALETTE, 8, 2, 2, {0, 1, /**/ 2, 0},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {255, 0}, {}, false,
         {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFF0000u}, {0x000000u, 0xFFFFFFu, 0x000000u, 0x000000u}},
        {"palette 2 bits", PNG_COLOR_TYPE_PALETTE, 2, 3, 1, {0x18}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {}, {}, false,
         {0xFF0000u, 0x00FF00u, 0x0000FFu}, {}},
        {"rgb 16", PNG_COLOR_TYPE_RGB, 16, 2, 1, {0xFF, 0xFF, 0x80, 0x80, 0, 0, /**/ 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {}, {}, {}, false,
         {0xFF8000u, fw::RGB(Scaled(0x1234), Scaled(0x5678), Scaled(0x9ABC))}, {}},
        {"rgba 16", PNG_COLOR_TYPE_RGBA, 16, 1, 1, {0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x00}, {}, {}, {}, false,
         {0xFF0000u}, {(255u - Scaled(0x8000)) * 0x010101u}},
        {"rgb 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, 2, 1, {1, 2, 3, 4, 5, 6}, {}, {}, {4, 5, 6}, false,
         {0x010203u, 0x040506u}, {0x000000u, 0xFFFFFFu}},
        {"rgb 8 interlaced", PNG_COLOR_TYPE_RGB, 8, 3, 3,
         {1, 0, 0, 2, 0, 0, 3, 0, 0, /**/ 4, 0, 0, 5, 0, 0, 6, 0, 0, /**/ 7, 0, 0, 8, 0, 0, 9, 0, 0}, {}, {}, {}, true,
         {0x010000u, 0x020000u, 0x030000u, 0x040000u, 0x050000u, 0x060000u, 0x070000u, 0x080000u, 0x090000u}, {}},
    };
}

TEST(ReadPNG, readsEveryColourTypeWithAlphaAsTheMask) {
    TempFolder folder;
    for (const PngCase& c : PngCases()) {
        auto picture = PngRoundTrip(c, folder);
        // The first case that fails to read stops the whole test, as the checks below would
        // dereference nil.
        ASSERT_FALSE(picture.IsNil()) << c.name;
        EXPECT_EQ(picture->Width(), static_cast<std::int32_t>(c.width)) << c.name;
        EXPECT_EQ(picture->Height(), static_cast<std::int32_t>(c.height)) << c.name;
        EXPECT_EQ(PixelsOf(*picture), c.pixels) << c.name;
        EXPECT_EQ(picture->HasMask(), !c.mask.empty()) << c.name;
        if (!c.mask.empty()) {
            EXPECT_EQ(PixelsOf(*picture->Mask(false)), c.mask) << c.name;
        }
    }
}

TEST(ReadPNG, givesNilForAnythingButAWholePng) {
    TempFolder folder;
    const std::string good = folder / "good.png";
    WritePngFile(kRgb, good);
    const std::string bytes = Contents(good);
    // Keeps each cut below a true prefix that stops inside the file, not at or after its end.
    ASSERT_GT(bytes.size(), 60u);

    std::vector<std::pair<std::string, std::string>> files = {
        {"empty", ""},
        {"text", "this is not a picture\n"},
        {"signature only", bytes.substr(0, 8)},
        {"cut in the header", bytes.substr(0, 20)},
        {"cut in the data", bytes.substr(0, bytes.size() / 2)},
        {"cut before the end", bytes.substr(0, bytes.size() - 1)},
    };
    std::string damaged = bytes;
    // XOR with the nonzero 0x5A always changes the byte in the middle of the file.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
    files.emplace_back("damaged data", damaged);
    for (const auto& [name, content] : files) {
        WriteBytes(folder / name, content);
        EXPECT_TRUE(fw::ReadPNG(folder / name).IsNil()) << name;
    }
    EXPECT_TRUE(fw::ReadPNG(folder / "missing.png").IsNil());
    // A folder's path, like a missing file, must give nil rather than throw.
    EXPECT_TRUE(fw::ReadPNG(folder.Path().string()).IsNil());
    EXPECT_FALSE(fw::ReadPNG(good).IsNil());
}

TEST(ReadPNG, givesNilForASizeBeyondThePictureLimit) {
    TempFolder folder;
    PngCase huge = kRgb;
    huge.width = 100000;
    huge.height = 100000;
    // Only the header is written: refusing the picture must not depend on reading any image data.
    WritePngFile(huge, folder / "huge.png", /*headerOnly=*/true);
    EXPECT_TRUE(fw::ReadPNG(folder / "huge.png").IsNil());
}

void AppendBigEndian(std::string& out, std::uint32_t v) {
    // Shifts of 24, 16, 8 and 0 write the highest byte first; 68 becomes 00 00 00 44, and the cast
    // keeps the low 8 bits of each shift.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

// A chunk is its data length, four type letters, the data and a CRC-32 over type and data
// together; an empty IEND chunk is 12 bytes.
std::string PngChunk(const char* type, const std::string& data) {
    std::string chunk;
    AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += type;
    chunk += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    AppendBigEndian(chunk, static_cast<std::uint32_t>(crc));
    return chunk;
}

// A well-formed PNG whose header claims a size and whose data holds 16 zero bytes: 68 bytes.
std::string ForgedPng(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType) {
    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // Bit depth, colour type, then zero for compression, filter and interlace: 13 header bytes.
    header += {static_cast<char>(bitDepth), static_cast<char>(colorType), 0, 0, 0};
    const Bytef zeros[16] = {};
    // compressBound gives room for the worst case; the string is cut to the size compress reports.
    std::string data(compressBound(sizeof zeros), '\0');
    uLongf size = data.size();
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(data.data()), &size, zeros, sizeof zeros), Z_OK);
    data.resize(size);
    // The file totals 68 bytes as 8 of signature, 25 of IHDR, 12 plus the compressed data of IDAT,
    // and 12 of IEND, which puts the 16 zeros at 11 bytes.
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", data) +
           PngChunk("IEND", "");
}

TEST(ReadPNG, aHeaderClaimingMoreThanTheFileCanHoldGivesNilBeforeAllocatingThePicture) {
    TempFolder folder;
    struct Claim {
        const char* what;
        std::uint32_t width, height;
        int bitDepth, colorType;
    };
    const Claim claims[] = {
        {"rgb 16000 x 16000: 1 GB of pixels", 16000, 16000, 8, PNG_COLOR_TYPE_RGB},
        {"rgba 8000 x 6000: 192 MB, within the child's limit", 8000, 6000, 8, PNG_COLOR_TYPE_RGBA},
        {"grey 1 bit 16000 x 16000", 16000, 16000, 1, PNG_COLOR_TYPE_GRAY},
    };
    for (const Claim& c : claims) {
        const std::string path = folder / "forged.png";
        WriteBytes(path, ForgedPng(c.width, c.height, c.bitDepth, c.colorType));
        EXPECT_EQ(Contents(path).size(), 68u) << c.what;
        // Runs in a bounded child, so an attempt to allocate the claimed picture ends the child,
        // not this test; it passes only if ReadPNG gives nil there.
        const auto end = fw::test::RunBounded([&] { return fw::ReadPNG(path).IsNil(); }, 512, 64);
        EXPECT_STREQ(fw::test::Describe(end), "passed") << c.what;
    }
    // A real picture that deflate packs nearly as tightly as it can (all zero, 1 bit) still reads.
    PngCase flat = kRgb;
    flat.colorType = PNG_COLOR_TYPE_GRAY;
    flat.bitDepth = 1;
    flat.width = 8000;
    flat.height = 1000;
    // Each 1-bit row of 8000 pixels packs into 1000 bytes, 1000000 in all, which deflate packs
    // below the 2000 bytes checked next.
    flat.rows.assign(std::size_t{flat.width} / 8 * flat.height, 0);
    WritePngFile(flat, folder / "flat.png");
    ASSERT_LT(Contents(folder / "flat.png").size(), 2000u);
    const fw::Ref<fw::Picture> picture = fw::ReadPNG(folder / "flat.png");
    ASSERT_FALSE(picture.IsNil());
    EXPECT_EQ(picture->Width(), 8000);
    // Zero bits read as black in greyscale, up to the last pixel.
    EXPECT_EQ(picture->Pixel(7999, 999), 0x000000u);
}

// ---- JPEG ---------------------------------------------------------------------------------

using fw::test::DecodedJpeg;

// The one round trip of the JPEG tests: saved by SaveJPEG, decoded back by libjpeg.
DecodedJpeg JpegRoundTrip(const fw::Picture& picture, const std::string& path) {
    fw::SaveJPEG(picture, path);
    return fw::test::ReadJpeg(path);
}

// The bounds leave room for the colour shifts of lossy JPEG compression.
bool IsBlack(fw::Color c) { return fw::Red(c) <= 60 && fw::Green(c) <= 60 && fw::Blue(c) <= 60; }
bool IsWhite(fw::Color c) { return fw::Red(c) >= 245 && fw::Green(c) >= 245 && fw::Blue(c) >= 245; }
bool IsRed(fw::Color c) { return fw::Red(c) >= 200 && fw::Green(c) <= 80 && fw::Blue(c) <= 80; }

TEST(SaveJPEG, pageKeepsSizeDensityAndTrueColours) {
    TempFolder folder;
    // 2480 by 3507 is an A4 page at 300 dots per inch.
    auto page = fw::NewPicture(2480, 3507);
    page->SetHorizontalResolution(300);
    page->SetVerticalResolution(300);
    auto g = page->Graphics();
    g->SetForeColor(fw::RGB(0, 0, 0));
    g->DrawRect(0, 0, 425, 240);
    g->DrawRect(425, 240, 425, 240);
    g->SetForeColor(fw::RGB(255, 0, 0));
    g->DrawLine(1448, 0, 1448, 480);
    g->DrawLine(427, 240, 427, 480);

    const DecodedJpeg jpeg = JpegRoundTrip(*page, folder / "Dance1");
    EXPECT_EQ(jpeg.width, 2480u);
    EXPECT_EQ(jpeg.height, 3507u);
    EXPECT_EQ(jpeg.densityUnit, 1);  // dots per inch
    EXPECT_EQ(jpeg.xDensity, 300);
    EXPECT_EQ(jpeg.yDensity, 300);
    for (std::uint32_t y : {0u, 100u, 239u, 240u, 300u, 479u}) {
        // y modulo 240 keeps each point on the left edge of the first rectangle.
        EXPECT_TRUE(IsBlack(jpeg.At(0, y % 240))) << std::hex << jpeg.At(0, y % 240);
        EXPECT_TRUE(IsBlack(jpeg.At(425, y < 240 ? 240 : y))) << y;
        EXPECT_TRUE(IsRed(jpeg.At(1448, y))) << y << ' ' << std::hex << jpeg.At(1448, y);
        EXPECT_TRUE(IsRed(jpeg.At(427, y < 241 ? 241 : y))) << y << ' ' << std::hex << jpeg.At(427, y);
    }
    // The bottom edge at y 239 shows DrawRect draws an outline; (200, 120) inside it is checked
    // white below.
    for (std::uint32_t x : {1u, 200u, 424u}) EXPECT_TRUE(IsBlack(jpeg.At(x, 239))) << x;
    // (1446, 100) and (1450, 100) stay white, so the red line is not smeared two pixels out.
    for (auto [x, y] : {std::pair{2000u, 3000u}, {1000u, 100u}, {2479u, 3506u}, {1446u, 100u}, {1450u, 100u}, {200u, 120u}}) {
        EXPECT_TRUE(IsWhite(jpeg.At(x, y))) << x << ',' << y << ' ' << std::hex << jpeg.At(x, y);
    }
}

TEST(SaveJPEG, writesEachResolutionAsItsDensity) {
    TempFolder folder;
    auto picture = fw::NewPicture(16, 8);
    // Different values per axis show each resolution is written to its own density, not one copied
    // to both.
    picture->SetHorizontalResolution(150);
    picture->SetVerticalResolution(72);
    const DecodedJpeg jpeg = JpegRoundTrip(*picture, folder / "small.jpg");
    EXPECT_EQ(jpeg.width, 16u);
    EXPECT_EQ(jpeg.height, 8u);
    EXPECT_EQ(jpeg.xDensity, 150);
    EXPECT_EQ(jpeg.yDensity, 72);
    EXPECT_TRUE(IsWhite(jpeg.At(7, 3)));
}

using fw::test::kSaveWays;
using fw::test::SavingTheWay;

TEST(SaveJPEG, replacesAnExistingFileWithAReadableOne) {
    for (const auto& way : kSaveWays) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        TempFolder folder;
        const std::string path = folder / "page";
        WriteBytes(path, "old");
        ::chmod(path.c_str(), 0600);
        // The file takes the permissions of a new file under the process's mask, which is left
        // as it was.
        const mode_t before = ::umask(022);
        for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{0}}) {
            SCOPED_TRACE(mask);
            ::umask(mask);
            const DecodedJpeg jpeg = JpegRoundTrip(*fw::NewPicture(4, 4), path);
            EXPECT_EQ(jpeg.width, 4u);
            struct stat status {};
            ASSERT_EQ(::stat(path.c_str(), &status), 0);
            // With mask 027 the file must be 0640, that is 0666 without the masked bits.
            EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
            // umask returns the mask in force, so this checks the save left the process's mask
            // unchanged.
            EXPECT_EQ(::umask(mask), mask);
        }
        ::umask(before);
        // Only the page remains: no temporary name outlives a save.
        EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{path});
    }
}

// Each case, saved each way.
template <class Case, std::size_t n>
std::vector<std::pair<fw::test::SaveWay, Case>> EveryWayOf(const Case (&cases)[n]) {
    // Pairs are ordered by way first, then by case, with each case copied.
    std::vector<std::pair<fw::test::SaveWay, Case>> all;
    for (const auto& way : kSaveWays) {
        for (const Case& c : cases) all.emplace_back(way, c);
    }
    return all;
}

// Every failed write raises an error naming the file, leaves the folder as it was and an
// existing file under that name untouched.
TEST(SaveJPEG, failedWriteLeavesNothingBehind) {
    struct FailureCase {
        const char* name;
        std::function<std::string(const TempFolder&)> prepare;  // gives the path to write
        std::int32_t width, height;
        const char* cause;  // part of the message
        bool needsPermissions;
    };
    const FailureCase cases[] = {
        {"missing folder", [](const TempFolder& f) { return f / "missing/Dance1"; }, 8, 8, "No such file", false},
        {"read-only folder",
         [](const TempFolder& f) {
             fs::create_directory(f / "locked");
             WriteBytes(f / "locked/Dance1", "earlier page");
             fs::permissions(f / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return f / "locked/Dance1";
         },
         8, 8, "Permission denied", true},
        {"a folder in the way",
         [](const TempFolder& f) {
             fs::create_directories(f / "Dance1/inside");
             return f / "Dance1";
         },
         8, 8, "directory", false},
        {"too wide for JPEG, over an earlier page",
         [](const TempFolder& f) {
             WriteBytes(f / "Dance1", "earlier page");
             return f / "Dance1";
         },
         70000, 1, "65500", false},
        {"too tall for JPEG", [](const TempFolder& f) { return f / "Dance1"; }, 1, 70000, "65500", false},
        {"empty picture over an earlier page",
         [](const TempFolder& f) {
             WriteBytes(f / "Dance1", "earlier page");
             return f / "Dance1";
         },
         0, 5, "0 x 5", false},
        {"an earlier page that its owner may not write",
         [](const TempFolder& f) {
             WriteBytes(f / "Dance1", "earlier page");
             fs::permissions(f / "Dance1", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return f / "Dance1";
         },
         8, 8, "Permission denied", false},
        {"a name longer than the file system takes",
         [](const TempFolder& f) { return f / std::string(256, 'n'); }, 8, 8, "File name too long", false},
    };
    for (const auto& [way, c] : EveryWayOf(cases)) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        // Root passes the folder's permission checks, so that case could not fail for it.
        if (c.needsPermissions && ::geteuid() == 0) {
            std::cout << "skipped '" << c.name << "': permissions do not bind root\n";
            continue;
        }
        TempFolder folder;
        const std::string path = c.prepare(folder);
        const auto before = Listing(folder.Path());
        std::error_code noFile;  // a name too long is no file either
        // The error_code overload reports a name too long as no file instead of throwing.
        const std::string earlier = fs::is_regular_file(path, noFile) ? Contents(path) : "";
        try {
            fw::SaveJPEG(*fw::NewPicture(c.width, c.height), path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const fw::PictureFileError& e) {
            EXPECT_EQ(e.Path(), path) << c.name;
            EXPECT_NE(e.Reason().find(c.cause), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << c.name << ": " << e.what();
            // The system's causes come with their error number, the others with none.
            const bool fromTheSystem = std::string(c.cause) != "65500" && std::string(c.cause) != "0 x 5";
            EXPECT_EQ(e.Error() != 0, fromTheSystem) << c.name;
            if (e.Error() != 0) {
                EXPECT_EQ(e.Reason(), std::strerror(e.Error())) << c.name;
            }
        }
        // The locked folder is opened again so the listing can enter it.
        folder.UnlockAll();
        EXPECT_EQ(Listing(folder.Path()), before) << c.name;
        if (fs::is_regular_file(path, noFile)) {
            EXPECT_EQ(Contents(path), earlier) << c.name;
        }
    }
}

// The one rule for a file that a save never replaces, which the page export also asks before it
// starts: files that their owner may not write; a link (even to such a file, or to nothing) and a
// folder are no such files.
TEST(IsProtectedFile, isAFileItsOwnerMayNotWriteNeverALinkOrAFolder) {
    TempFolder folder;
    WriteBytes(folder / "file", "page");
    WriteBytes(folder / "protected", "page");
    // The owner may only read while others may write, so only the owner's write bit decides here.
    fs::permissions(folder / "protected", fs::perms::owner_read | fs::perms::others_write);
    fs::create_directory(folder / "folder");
    fs::permissions(folder / "folder", fs::perms::owner_read | fs::perms::owner_exec);
    // The link leads to a protected file, yet counts as not protected, so links are not followed.
    fs::create_symlink(folder / "protected", folder / "link");
    fs::create_symlink(folder / "nowhere", folder / "broken link");
    const struct {
        const char* name;
        bool isProtected;
    } cases[] = {{"file", false},   {"protected", true},     {"folder", false},
                 {"link", false},   {"broken link", false}, {"missing", false}};
    for (const auto& c : cases) EXPECT_EQ(fw::IsProtectedFile(folder / c.name), c.isProtected) << c.name;
}

// Another user's file that this user may not write is not replaced either, although the folder
// would let it be; one that this user may write is. Run as the unprivileged user "nobody", which
// only root can become.
TEST(SaveJPEG, anotherUsersFileIsReplacedOnlyWhereThisUserMayWriteIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to save as another user";
    TempFolder folder;
    // Anyone may create and rename in the folder, so only the file's own rights can stop the
    // replacement.
    fs::permissions(folder.Path(), fs::perms::all);
    WriteBytes(folder / "readable", "earlier page");
    fs::permissions(folder / "readable", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    WriteBytes(folder / "writable", "earlier page");
    fs::permissions(folder / "writable", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_write);
    const auto asNobody = [&folder] {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
        // As nobody, "readable" counts as protected although its owner, root, may write it: the
        // check answers for the calling user.
        if (!fw::IsProtectedFile(folder / "readable") || fw::IsProtectedFile(folder / "writable")) return false;
        try {
            fw::SaveJPEG(*fw::NewPicture(4, 4), folder / "readable");
            return false;
        } catch (const fw::PictureFileError& e) {
            if (e.Error() != EACCES) return false;
        }
        fw::SaveJPEG(*fw::NewPicture(4, 4), folder / "writable");
        return true;
    };
    // The user change happens only inside the child, so the test process keeps its rights.
    EXPECT_STREQ(fw::test::Describe(fw::test::RunBounded(asNobody)), "passed");
    EXPECT_EQ(Contents(folder / "readable"), "earlier page");
    EXPECT_EQ(fw::test::ReadJpeg(folder / "writable").width, 4u);
    EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{folder / "readable", folder / "writable"}));
}

}  // namespace

namespace {

// The longest names a folder takes are saved: the temporary file's name does not grow with them.
TEST(SaveJPEG, namesUpToTheFileSystemsLimitAreSaved) {
    // 255 bytes is the longest name the common Linux file systems take; 251 leaves too little room
    // to add a suffix of several characters.
    for (const auto& [way, length] : EveryWayOf({251u, 255u})) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        TempFolder folder;
        const std::string path = folder / std::string(length, 'p');
        const DecodedJpeg jpeg = JpegRoundTrip(*fw::NewPicture(6, 4), path);
        EXPECT_EQ(jpeg.width, 6u) << length;
        EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{path}) << length;
    }
}

using fw::test::FileSizeLimit;

TEST(SaveJPEG, aWriteStoppedMidwayGivesTheSystemsReasonAndLeavesTheEarlierFile) {
    // Noise compresses badly: far more than the limit.
    const fw::Ref<fw::Picture> noisy = fw::NewPicture(600, 600);
    // A linear congruential step gives the same noise on every run; the top 24 bits of the seed
    // serve as the colour.
    std::uint32_t seed = 12345;
    for (std::int32_t y = 0; y < 600; ++y) {
        for (std::int32_t x = 0; x < 600; ++x) {
            seed = seed * 1664525u + 1013904223u;
            noisy->SetPixel(x, y, seed >> 8);
        }
    }
    for (const auto& way : kSaveWays) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        TempFolder folder;
        const std::string path = folder / "Dance1";
        WriteBytes(path, "earlier page");
        std::string reason;
        {
            // The limit holds only inside this block, so the reads and listing below are not cut
            // short.
            FileSizeLimit limit(20000);
            try {
                fw::SaveJPEG(*noisy, path);
            } catch (const fw::PictureFileError& e) {
                reason = e.Reason();
            }
        }
        // The system's text for EFBIG, the error a write past the size limit gets.
        EXPECT_EQ(reason, "File too large");
        EXPECT_EQ(Contents(path), "earlier page");
        EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{path});
    }
}

}  // namespace
