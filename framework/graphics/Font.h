#pragma once

#include "framework/base/Color.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Picture;

// No typeface could be loaded; the message names the files tried, if any.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A typeface rendered with FreeType: antialiased glyphs of UTF-8 text at a size in pixels.
// Calls may come from any thread; they are serialised, FreeType faces being single-threaded.
class Font {
public:
    // The largest text size accepted, in pixels.
    static constexpr double kMaxSize = 2048.0;

    // The program's typeface, loaded on first use from the files that the font lookup gives
    // (DejaVu Sans through fontconfig, see FontLookup.h) and kept for the process. Throws
    // FontError while none can be loaded; the next call looks again.
    static Font& Default();
    // Whether the program's typeface can be had, loading it if need be; never throws FontError.
    static bool DefaultAvailable();
    // The first of the files that FreeType can open; throws FontError naming them all if none.
    static std::unique_ptr<Font> Load(const std::vector<std::string>& candidates);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The advance width of a line of text, in pixels. A size of 0 or less (or not a number)
    // gives 0; a size above kMaxSize throws std::invalid_argument.
    double Width(std::string_view text, double size);
    // The distance between two baselines.
    double LineHeight(double size);
    // How many rows of pixels the drawn text reaches above its baseline: the height of its ink
    // as Draw lays it down (0 for text without ink, or a size of 0 or less).
    std::int32_t InkAbove(std::string_view text, double size);
    // Blends one line of text in the pen colour onto the target, its baseline at baselineY and
    // its pen starting at x; everything outside the target is clipped.
    void Draw(Picture& target, std::string_view text, double size, std::int64_t x, std::int64_t baselineY,
              Color pen);

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

}  // namespace fw
