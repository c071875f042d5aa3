#pragma once

#include "framework/base/Color.h"
#include "framework/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {

class Picture;

// -10000 in a DrawPicture size or source argument means "the default": the source's own size,
// the whole source.
inline constexpr std::int32_t kDrawDefault = -10000;

// A drawing surface on a picture. Pen colour and text size persist between calls. Everything
// outside the picture is clipped. The surface refers to its picture weakly: once the picture is
// gone, drawing raises NilObjectException.
class Graphics {
public:
    explicit Graphics(std::weak_ptr<Picture> target);

    Color ForeColor() const noexcept { return mForeColor; }
    void SetForeColor(Color c) noexcept { mForeColor = c; }
    // Text size in pixels (points at 72 dpi).
    double TextSize() const noexcept { return mTextSize; }
    void SetTextSize(double size) noexcept { mTextSize = size; }

    std::int32_t Width() const;
    std::int32_t Height() const;

    // Fills w x h pixels from (x, y); nothing when w or h is 0 or less.
    void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    // Outlines the outermost pixels of the rectangle that FillRect would fill.
    void DrawRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    // A line including both end points, any slope; the same pixels whichever end comes first.
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Copies the source rectangle (sx, sy, sw, sh) of pic into (x, y, w, h), scaling when the
    // sizes differ, through the source's mask when it has one. kDrawDefault: own size, whole
    // source. A nil picture draws nothing.
    void DrawPicture(const Ref<Picture>& pic, std::int32_t x, std::int32_t y, std::int32_t w = kDrawDefault,
                     std::int32_t h = kDrawDefault, std::int32_t sx = 0, std::int32_t sy = 0,
                     std::int32_t sw = kDrawDefault, std::int32_t sh = kDrawDefault);
    // UTF-8 text in the pen colour at the text size (DejaVu Sans, antialiased), its baseline at
    // y. wrapWidth 0: no wrapping; above 0, lines break between words before passing that width,
    // and line feeds always break. condense is accepted and changes nothing: text is drawn at its
    // natural width. Throws FontError (Font.h) when no font can be loaded.
    void DrawString(const std::string& text, std::int32_t x, std::int32_t baselineY, std::int32_t wrapWidth = 0,
                    bool condense = false);
    // The advance width of a text at the current text size, in pixels.
    double StringWidth(const std::string& text) const;

    // Called after every drawing operation; a canvas uses it to show its surface at once.
    void SetDrawObserver(std::function<void()> observer) { mObserver = std::move(observer); }

private:
    // The picture drawn on, kept alive for the length of one operation.
    std::shared_ptr<Picture> Target() const;
    void Drawn() const;

    std::weak_ptr<Picture> mTarget;
    Color mForeColor = 0x000000u;
    double mTextSize = 12.0;
    std::function<void()> mObserver;
};

}  // namespace fw
