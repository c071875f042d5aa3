#include "Font.h"

#include "FontLookup.h"

#include "Picture.h"
#include "RasterMath.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace fw {

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const noexcept { FT_Done_FreeType(library); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;

struct FaceDeleter {
    void operator()(FT_Face face) const noexcept { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

constexpr char32_t kReplacement = 0xFFFD;

// The code points of UTF-8 text. A byte that does not start a well-formed sequence (overlong
// forms, surrogates and values past U+10FFFF included) becomes U+FFFD and decoding goes on
// with the next byte.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1, cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07u, least = 0x10000;
        }
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        valid = valid && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacement);
        i += valid ? length : 1;
    }
    return out;
}

// A rendered glyph: its coverage bitmap placed relative to the pen on the baseline.
struct Glyph {
    std::int32_t left = 0;  // from the pen to the bitmap's left column
    std::int32_t top = 0;   // from the baseline up to the bitmap's top row
    std::int32_t width = 0;
    std::int32_t rows = 0;
    FT_Pos advance = 0;  // 26.6 pixels
    std::vector<std::uint8_t> coverage;
};

// Only a handful of sizes and characters recur (frame numbers, times), so rendered glyphs are
// kept; the cache is simply emptied when it grows past this.
constexpr std::size_t kMaxCachedGlyphs = 2048;

FT_F26Dot6 SizeIn26Dot6(double size) {
    if (!(size > 0)) return 0;
    if (size > Font::kMaxSize) {
        throw std::invalid_argument("text size " + std::to_string(size) + " is larger than " +
                                    std::to_string(static_cast<int>(Font::kMaxSize)) + " pixels");
    }
    return static_cast<FT_F26Dot6>(std::lround(size * 64.0));
}

}  // namespace

struct Font::Impl {
    LibraryPtr library;
    FacePtr face;  // declared after the library, so destroyed before it
    std::mutex mutex;
    FT_F26Dot6 currentSize = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs;

    void SetSize(FT_F26Dot6 size) {
        if (size == currentSize) return;
        // Text sizes are pixels: points at 72 dpi.
        if (FT_Set_Char_Size(face.get(), 0, size, 72, 72) != 0) {
            throw std::invalid_argument("text size " + std::to_string(static_cast<double>(size) / 64.0) +
                                        " cannot be set on the font");
        }
        currentSize = size;
    }

    const Glyph& GlyphFor(FT_UInt index) {
        const std::uint64_t key = (std::uint64_t{index} << 32) | static_cast<std::uint32_t>(currentSize);
        if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
        if (glyphs.size() >= kMaxCachedGlyphs) glyphs.clear();
        Glyph glyph;
        // A glyph that FreeType cannot load or render is left out, with no advance.
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.advance = slot->advance.x;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256) {
                glyph.width = static_cast<std::int32_t>(bitmap.width);
                glyph.rows = static_cast<std::int32_t>(bitmap.rows);
                glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
                for (std::int32_t row = 0; row < glyph.rows; ++row) {
                    const unsigned char* in = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                    std::copy_n(in, glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
                }
            }
        }
        return glyphs.emplace(key, std::move(glyph)).first->second;
    }

    // Calls place(glyph, pen) for each character, the pen in 26.6 pixels from the line's start,
    // and returns the pen after the last one. The caller holds the mutex.
    template <class Place>
    FT_Pos Layout(std::string_view text, FT_F26Dot6 size, Place place) {
        SetSize(size);
        const bool kerning = FT_HAS_KERNING(face.get());
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        for (char32_t cp : DecodeUtf8(text)) {
            const FT_UInt index = FT_Get_Char_Index(face.get(), cp);
            if (kerning && previous != 0 && index != 0) {
                FT_Vector delta{};
                if (FT_Get_Kerning(face.get(), previous, index, FT_KERNING_DEFAULT, &delta) == 0) pen += delta.x;
            }
            const Glyph& glyph = GlyphFor(index);
            place(glyph, pen);
            pen += glyph.advance;
            previous = index;
        }
        return pen;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::vector<std::string>& candidates) {
    auto impl = std::make_unique<Impl>();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw FontError("no font could be loaded: FreeType did not start");
    impl->library.reset(library);
    std::string tried;
    for (const std::string& path : candidates) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
            impl->face.reset(face);
            return std::unique_ptr<Font>(new Font(std::move(impl)));
        }
        tried += (tried.empty() ? "" : ", ") + path;
    }
    throw FontError(tried.empty() ? std::string("no font could be loaded: no font file was found")
                                  : "no font could be loaded from " + tried);
}

namespace {

// The program's typeface, once loaded, and where it is looked for; one lock for both.
struct DefaultFont {
    std::mutex mutex;
    std::unique_ptr<Font> font;
    FontLookup lookup = &FindDefaultFontFiles;
};

DefaultFont& TheDefault() {
    static DefaultFont state;
    return state;
}

}  // namespace

Font& Font::Default() {
    DefaultFont& state = TheDefault();
    std::lock_guard lock(state.mutex);
    if (!state.font) state.font = Load(state.lookup ? state.lookup() : std::vector<std::string>{});
    return *state.font;
}

bool Font::DefaultAvailable() {
    try {
        Default();
        return true;
    } catch (const FontError&) {
        return false;
    }
}

FontLookup SetFontLookup(FontLookup lookup) {
    DefaultFont& state = TheDefault();
    std::lock_guard lock(state.mutex);
    FontLookup previous = std::exchange(state.lookup, std::move(lookup));
    state.font.reset();
    return previous;
}

double Font::Width(std::string_view text, double size) {
    const FT_F26Dot6 size26 = SizeIn26Dot6(size);
    if (size26 == 0) return 0.0;
    std::lock_guard lock(mImpl->mutex);
    return static_cast<double>(mImpl->Layout(text, size26, [](const Glyph&, FT_Pos) {})) / 64.0;
}

double Font::LineHeight(double size) {
    const FT_F26Dot6 size26 = SizeIn26Dot6(size);
    if (size26 == 0) return 0.0;
    std::lock_guard lock(mImpl->mutex);
    mImpl->SetSize(size26);
    return static_cast<double>(mImpl->face->size->metrics.height) / 64.0;
}

std::int32_t Font::InkAbove(std::string_view text, double size) {
    const FT_F26Dot6 size26 = SizeIn26Dot6(size);
    if (size26 == 0) return 0;
    std::lock_guard lock(mImpl->mutex);
    std::int32_t above = 0;
    mImpl->Layout(text, size26, [&above](const Glyph& glyph, FT_Pos) {
        if (glyph.rows > 0) above = std::max(above, glyph.top);
    });
    return above;
}

void Font::Draw(Picture& target, std::string_view text, double size, std::int64_t x, std::int64_t baselineY,
                Color pen) {
    const FT_F26Dot6 size26 = SizeIn26Dot6(size);
    if (size26 == 0) return;
    std::lock_guard lock(mImpl->mutex);
    mImpl->Layout(text, size26, [&](const Glyph& glyph, FT_Pos penX) {
        // The pen is rounded to a whole pixel: hinted glyphs are made to sit on the pixel grid.
        const std::int64_t left = x + ((penX + 32) >> 6) + glyph.left;
        const std::int64_t top = baselineY - glyph.top;
        const std::int64_t firstCol = std::max<std::int64_t>(0, -left);
        const std::int64_t endCol = std::min<std::int64_t>(glyph.width, target.Width() - left);
        const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
        const std::int64_t endRow = std::min<std::int64_t>(glyph.rows, target.Height() - top);
        if (firstCol >= endCol) return;
        for (std::int64_t row = firstRow; row < endRow; ++row) {
            const std::uint8_t* coverage = glyph.coverage.data() + row * glyph.width;
            // The row's start, not the glyph's: with the glyph past the left edge, a pointer to
            // its column 0 would lie before the pixels.
            std::uint32_t* line = target.Pixels() + (top + row) * target.Width();
            for (std::int64_t col = firstCol; col < endCol; ++col) {
                // Coverage 255 is all pen, 0 all background: the inverse of a mask value.
                if (coverage[col] == 0) continue;
                std::uint32_t& out = line[left + col];
                out = BlendThroughMask(pen, out, 0x010101u * (255u - coverage[col]));
            }
        }
    });
}

}  // namespace fw
