#include "Graphics.h"

#include "Font.h"
#include "Picture.h"
#include "RasterMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace fw {

namespace {

// The part [begin, end) of a run of `length` pixels from `start` that lies inside 0..limit - 1.
// Coordinates are 64-bit so that start + length never overflows.
struct Span {
    std::int64_t begin;
    std::int64_t end;
    bool IsEmpty() const noexcept { return begin >= end; }
};

Span Clip(std::int64_t start, std::int64_t length, std::int64_t limit) noexcept {
    return {std::max<std::int64_t>(start, 0), std::min<std::int64_t>(start + length, limit)};
}

void FillClipped(Picture& target, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, Color c) {
    const Span cols = Clip(x, w, target.Width());
    const Span rows = Clip(y, h, target.Height());
    if (cols.IsEmpty() || rows.IsEmpty()) return;
    const auto stride = static_cast<std::size_t>(target.Width());
    for (std::int64_t row = rows.begin; row < rows.end; ++row) {
        std::uint32_t* line = target.Pixels() + static_cast<std::size_t>(row) * stride;
        std::fill(line + cols.begin, line + cols.end, c);
    }
}

// A line walked along its major axis: at step k (0..steps) the major coordinate is major0 + k
// and the minor one minor0 + k * rise / steps rounded to the nearest, halves upwards. With
// |rise| <= steps the minor coordinate moves by at most one per step, so the line has no gaps.
class LineWalk {
public:
    LineWalk(std::int64_t major0, std::int64_t minor0, std::int64_t steps, std::int64_t rise)
        : mMajor0(major0), mMinor0(minor0), mSteps(steps), mRise(rise) {}

    std::int64_t Minor(std::int64_t k) const noexcept {
        if (mSteps == 0) return mMinor0;
        return mMinor0 + static_cast<std::int64_t>(
                             FloorDiv(Wide{2} * k * mRise + mSteps, Wide{2} * mSteps));
    }

    // Plots the steps whose pixel lies inside majorLimit x minorLimit; the steps outside are
    // skipped by bisection, so the time spent follows the visible part only.
    template <class Plot>
    void Walk(std::int64_t majorLimit, std::int64_t minorLimit, Plot plot) const {
        std::int64_t first = std::max<std::int64_t>(0, -mMajor0);
        std::int64_t last = std::min<std::int64_t>(mSteps, majorLimit - 1 - mMajor0);
        if (first > last) return;
        // The minor coordinate is monotonic in k: those before the picture form a prefix of
        // the steps and those past it a suffix.
        const bool rising = mRise >= 0;
        first = FirstStep(first, last + 1, [&](std::int64_t m) { return rising ? m >= 0 : m < minorLimit; });
        last = FirstStep(first, last + 1, [&](std::int64_t m) { return rising ? m >= minorLimit : m < 0; }) - 1;
        if (first > last) return;

        // From the first visible step on, the minor coordinate follows incrementally as the
        // quotient q and remainder r of (2 k rise + steps) / (2 steps).
        const std::int64_t denominator = 2 * std::max<std::int64_t>(mSteps, 1);
        const Wide numerator = Wide{2} * first * mRise + mSteps;
        std::int64_t q = static_cast<std::int64_t>(FloorDiv(numerator, denominator));
        std::int64_t r = static_cast<std::int64_t>(numerator - Wide{q} * denominator);
        for (std::int64_t k = first;; ++k) {
            plot(mMajor0 + k, mMinor0 + q);
            if (k == last) break;
            r += 2 * mRise;
            if (r >= denominator) {
                r -= denominator;
                ++q;
            } else if (r < 0) {
                r += denominator;
                --q;
            }
        }
    }

private:
    // The first step in [lo, hi) whose minor coordinate satisfies `reached`, or hi.
    template <class Pred>
    std::int64_t FirstStep(std::int64_t lo, std::int64_t hi, Pred reached) const {
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (reached(Minor(mid))) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    }

    std::int64_t mMajor0;
    std::int64_t mMinor0;
    std::int64_t mSteps;
    std::int64_t mRise;
};

void LineClipped(Picture& target, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Color c) {
    const bool alongX = std::abs(x2 - x1) >= std::abs(y2 - y1);
    // Walking always from the lower end of the major axis makes the pixels independent of the
    // order in which the two ends were given.
    if (alongX ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (alongX) {
        LineWalk(x1, y1, x2 - x1, y2 - y1).Walk(target.Width(), target.Height(), [&](std::int64_t x, std::int64_t y) {
            target.SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), c);
        });
    } else {
        LineWalk(y1, x1, y2 - y1, x2 - x1).Walk(target.Height(), target.Width(), [&](std::int64_t y, std::int64_t x) {
            target.SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), c);
        });
    }
}

// One destination axis of a picture copy: for each visible destination coordinate, the source
// coordinate it takes its pixel from (nearest neighbour, sampled at pixel centres).
struct AxisMap {
    std::int64_t begin = 0;  // first visible destination coordinate
    std::vector<std::int32_t> source;

    bool IsIdentityShift() const noexcept {
        for (std::size_t i = 1; i < source.size(); ++i) {
            if (source[i] != source[0] + static_cast<std::int32_t>(i)) return false;
        }
        return true;
    }
};

// Destination coordinates from `at` over `length`, taking source coordinates from `from` over
// `sourceLength`; only those inside the destination limit and mapping inside the source are kept.
// The mapping is monotonic, so the kept ones are one run.
AxisMap MapAxis(std::int64_t at, std::int64_t length, std::int64_t from, std::int64_t sourceLength,
                std::int64_t destinationLimit, std::int64_t sourceLimit) {
    AxisMap map;
    const Span visible = Clip(at, length, destinationLimit);
    for (std::int64_t d = visible.begin; d < visible.end; ++d) {
        const std::int64_t offset = d - at;
        std::int64_t s = from + offset;
        if (length != sourceLength) {
            s = from + static_cast<std::int64_t>(FloorDiv((Wide{2} * offset + 1) * sourceLength, Wide{2} * length));
        }
        if (s < 0 || s >= sourceLimit) {
            if (map.source.empty()) continue;
            break;
        }
        if (map.source.empty()) map.begin = d;
        map.source.push_back(static_cast<std::int32_t>(s));
    }
    return map;
}

// The source of a copy, as plain pixel rows; `mask` is null when the source has none.
struct SourcePixels {
    const std::uint32_t* pixels;
    const std::uint32_t* mask;
    std::int32_t width;
    std::int32_t height;
};

void CopyRow(std::uint32_t* out, const std::uint32_t* in, const std::uint32_t* maskRow,
             const std::vector<std::int32_t>& columns, bool straight) {
    const std::size_t n = columns.size();
    if (maskRow == nullptr) {
        if (straight) {
            std::memmove(out, in + columns[0], n * sizeof(std::uint32_t));
        } else {
            for (std::size_t i = 0; i < n; ++i) out[i] = in[columns[i]];
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = BlendThroughMask(in[columns[i]], out[i], maskRow[columns[i]]);
}

void CopyPicture(Picture& target, const SourcePixels& src, std::int64_t x, std::int64_t y, std::int64_t w,
                 std::int64_t h, std::int64_t sx, std::int64_t sy, std::int64_t sw, std::int64_t sh) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const AxisMap cols = MapAxis(x, w, sx, sw, target.Width(), src.width);
    const AxisMap rows = MapAxis(y, h, sy, sh, target.Height(), src.height);
    if (cols.source.empty() || rows.source.empty()) return;
    const bool straight = cols.IsIdentityShift();
    const auto targetStride = static_cast<std::size_t>(target.Width());
    const auto sourceStride = static_cast<std::size_t>(src.width);
    for (std::size_t j = 0; j < rows.source.size(); ++j) {
        const std::size_t sourceOffset = static_cast<std::size_t>(rows.source[j]) * sourceStride;
        std::uint32_t* out = target.Pixels() + static_cast<std::size_t>(rows.begin + static_cast<std::int64_t>(j)) * targetStride +
                             static_cast<std::size_t>(cols.begin);
        CopyRow(out, src.pixels + sourceOffset, src.mask ? src.mask + sourceOffset : nullptr, cols.source, straight);
    }
}

// The lines of a text: broken at line feeds and, with a wrap width, between words before a
// word that would pass it (a word wider than the width keeps a line of its own).
std::vector<std::string> Lines(Font& font, const std::string& text, double size, std::int32_t wrapWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            std::size_t wordStart = 0;
            while (wordStart <= paragraph.size()) {
                std::size_t wordEnd = paragraph.find(' ', wordStart);
                if (wordEnd == std::string::npos) wordEnd = paragraph.size();
                const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
                std::string longer = line.empty() ? word : line + ' ' + word;
                if (!line.empty() && font.Width(longer, size) > wrapWidth) {
                    lines.push_back(line);
                    longer = word;
                }
                line = std::move(longer);
                wordStart = wordEnd + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

Graphics::Graphics(std::weak_ptr<Picture> target) : mTarget(std::move(target)) {}

std::shared_ptr<Picture> Graphics::Target() const {
    auto target = mTarget.lock();
    if (!target) throw NilObjectException("the picture of this drawing surface is gone");
    return target;
}

void Graphics::Drawn() const {
    if (mObserver) mObserver();
}

std::int32_t Graphics::Width() const { return Target()->Width(); }
std::int32_t Graphics::Height() const { return Target()->Height(); }

void Graphics::FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    FillClipped(*Target(), x, y, w, h, mForeColor);
    Drawn();
}

void Graphics::DrawRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    auto target = Target();
    if (w > 0 && h > 0) {
        const std::int64_t right = std::int64_t{x} + w - 1;
        const std::int64_t bottom = std::int64_t{y} + h - 1;
        FillClipped(*target, x, y, w, 1, mForeColor);
        FillClipped(*target, x, bottom, w, 1, mForeColor);
        FillClipped(*target, x, y, 1, h, mForeColor);
        FillClipped(*target, right, y, 1, h, mForeColor);
    }
    Drawn();
}

void Graphics::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    LineClipped(*Target(), x1, y1, x2, y2, mForeColor);
    Drawn();
}

void Graphics::DrawPicture(const Ref<Picture>& pic, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh) {
    auto target = Target();
    if (pic) {
        Picture& source = *pic;
        const Ref<Picture> mask = source.Mask(false);
        const std::int64_t sourceW = sw == kDrawDefault ? std::int64_t{source.Width()} - sx : sw;
        const std::int64_t sourceH = sh == kDrawDefault ? std::int64_t{source.Height()} - sy : sh;
        const std::int64_t destW = w == kDrawDefault ? sourceW : w;
        const std::int64_t destH = h == kDrawDefault ? sourceH : h;

        // Drawing a picture (or its mask) onto itself reads from a snapshot, so that no pixel is
        // read after it was overwritten.
        std::vector<std::uint32_t> pixelCopy;
        std::vector<std::uint32_t> maskCopy;
        SourcePixels src{source.Pixels(), mask ? mask->Pixels() : nullptr, source.Width(), source.Height()};
        if (&source == target.get() || (mask && mask.RawPointer() == target.get())) {
            pixelCopy.assign(src.pixels, src.pixels + static_cast<std::size_t>(source.Width()) * source.Height());
            src.pixels = pixelCopy.data();
            if (mask) {
                maskCopy.assign(src.mask, src.mask + pixelCopy.size());
                src.mask = maskCopy.data();
            }
        }
        CopyPicture(*target, src, x, y, destW, destH, sx, sy, sourceW, sourceH);
    }
    Drawn();
}

void Graphics::DrawString(const std::string& text, std::int32_t x, std::int32_t baselineY, std::int32_t wrapWidth,
                          bool /*condense*/) {
    auto target = Target();
    Font& font = Font::Default();
    const std::vector<std::string> lines = Lines(font, text, mTextSize, wrapWidth);
    const double lineHeight = lines.size() > 1 ? font.LineHeight(mTextSize) : 0.0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto baseline = std::int64_t{baselineY} + std::llround(static_cast<double>(i) * lineHeight);
        font.Draw(*target, lines[i], mTextSize, x, baseline, mForeColor);
    }
    Drawn();
}

double Graphics::StringWidth(const std::string& text) const { return Font::Default().Width(text, mTextSize); }

}  // namespace fw
