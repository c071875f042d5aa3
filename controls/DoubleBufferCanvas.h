#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"

#include "framework/base/Ref.h"

// A canvas that takes the framework canvas's Open and Paint itself and passes them on as events
// of its own. On systems older than version 10.0 it paints through an off-screen back buffer, so
// that its subclass draws into a picture that is then copied to the screen in one step; elsewhere
// (and wherever the system-version query fails, as on Linux) the subclass paints straight onto
// the surface that the framework hands over.
//
// Its own events reach a subclass through the hooks OpenEvent() and PaintEvent(g). By default they
// raise the instance events "Open" ( ) and "Paint" (Ref<Graphics>) to the window.
class DoubleBufferCanvas : public fw::Canvas {
public:
    DoubleBufferCanvas();

    // Repaints the control without erasing its background.
    virtual void Redraw();

protected:
    void OnOpen() override { Event_Open(); }
    void OnPaint(const fw::Ref<fw::Graphics>& g) override { Event_Paint(g); }

    // Raised once when the control opens, after the double-buffering decision.
    virtual void OpenEvent();
    // Raised at every paint with the surface to draw the whole control on.
    virtual void PaintEvent(const fw::Ref<fw::Graphics>& g);

    // What the control decided and holds, for subclasses and tests that look at it.
    bool DoubleBuffered() const noexcept { return mDoubleBuffer; }
    const fw::Ref<fw::Picture>& BackBuffer() const noexcept { return mBackBuffer; }

private:
    void Event_Open();
    void Event_Paint(const fw::Ref<fw::Graphics>& g);
    void CheckBackBuffer();

    bool mDoubleBuffer = false;
    fw::Ref<fw::Picture> mBackBuffer;
};
