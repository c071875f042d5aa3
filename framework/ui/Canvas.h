#pragma once

#include "Control.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"

#include <cstdint>

namespace fw {

// A control that shows a picture of its own. A paint erases that picture to the window's
// background when EraseBackground is on, draws the Backdrop from the top-left corner through its
// mask (clipped), raises Paint with a surface on that picture, then shows it. Drawing on
// Graphics() changes the same picture and shows at once, without a Paint, also inside a long
// handler. The picture is kept: the canvas paints (and raises Paint) when it first shows, when
// its size changed, and at Refresh and SetBackdrop; otherwise the system's repaints show the
// picture as it stands.
//
// Mouse: a MouseDown that returns true is followed by MouseDrag while the button is held (at each
// move) and by one MouseUp; one that returns false by neither.
//
// Instance events (raised by the default class-level handlers below):
//   "Open" ( ), "Paint" (Ref<Graphics>), "MouseDown" (int32, int32) -> bool,
//   "MouseDrag" (int32, int32), "MouseUp" (int32, int32).
// A subclass that handles one of these itself overrides its On... handler; the instance event is
// then no longer raised unless the subclass raises it.
class Canvas : public Control {
public:
    Canvas();

    // The control's own drawing surface: one object at every request; what is drawn shows at once.
    Ref<fw::Graphics> Graphics();

    Ref<Picture> Backdrop() const { return mBackdrop; }
    void SetBackdrop(const Ref<Picture>& picture);  // shows at once

    bool EraseBackground() const noexcept { return mEraseBackground; }
    void SetEraseBackground(bool v) noexcept { mEraseBackground = v; }

protected:
    virtual void OnPaint(const Ref<fw::Graphics>& g) { RaiseEvent<void, Ref<fw::Graphics>>("Paint", g); }
    virtual bool OnMouseDown(std::int32_t x, std::int32_t y) {
        return RaiseEvent<bool, std::int32_t, std::int32_t>("MouseDown", x, y);
    }
    virtual void OnMouseDrag(std::int32_t x, std::int32_t y) {
        RaiseEvent<void, std::int32_t, std::int32_t>("MouseDrag", x, y);
    }
    virtual void OnMouseUp(std::int32_t x, std::int32_t y) {
        RaiseEvent<void, std::int32_t, std::int32_t>("MouseUp", x, y);
    }

    const PropertySetters& Setters() const override;
    static const PropertySetters& CanvasSetters();

    void RepaintNow(bool eraseBackground) override;

private:
    friend class CanvasWidget;
    template <class, class>
    friend class PressWidget;
    // The window's background, on which the canvas lies.
    Color ColorUnder() const;
    void EnsurePicture();
    void MakeOwnSurface();
    bool NeedsRender() const;
    void Render();
    void ShowNow();
    Ref<fw::Graphics> PaintSurface();

    Ref<Picture> mBackdrop;
    bool mEraseBackground = true;
    // The shown picture, of the control's size, and the two surfaces on it: the one that
    // Graphics() gives (shown at once) and the one handed to Paint.
    Ref<Picture> mPicture;
    std::shared_ptr<fw::Graphics> mOwnSurface;
    std::shared_ptr<fw::Graphics> mPaintSurface;
    bool mNeedsRender = true;
    bool mSkipErase = false;
    bool mPainting = false;
};

// The system's window fill colour (the background of a window without a colour of its own).
Color FillColor();

}  // namespace fw
