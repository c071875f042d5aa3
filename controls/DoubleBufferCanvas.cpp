#include "DoubleBufferCanvas.h"

#include "framework/base/Color.h"
#include "framework/system/SystemServices.h"

#include <cstdint>

namespace {

// The system reports its version with one decimal digit per hexadecimal digit: 10.0.0 is 0x1000.
constexpr std::int32_t kVersion10 = 0x1000;

}  // namespace

DoubleBufferCanvas::DoubleBufferCanvas() {
    DeclareEvent<void(fw::Ref<fw::Graphics>)>("Paint");
    DeclareEvent<void()>("Open");
}

void DoubleBufferCanvas::Redraw() { Refresh(false); }

void DoubleBufferCanvas::OpenEvent() { RaiseEvent("Open"); }

void DoubleBufferCanvas::PaintEvent(const fw::Ref<fw::Graphics>& g) {
    RaiseEvent<void, fw::Ref<fw::Graphics>>("Paint", g);
}

void DoubleBufferCanvas::Event_Open() {
    std::int32_t version = 0;
    if (fw::Gestalt("sysv", version)) {
        // Signed comparison: a value with its top bit set counts as an older system.
        mDoubleBuffer = version < kVersion10;
    }
    if (mDoubleBuffer) SetEraseBackground(false);
    OpenEvent();
}

void DoubleBufferCanvas::Event_Paint(const fw::Ref<fw::Graphics>& g) {
    if (!mDoubleBuffer) {
        PaintEvent(g);
        return;
    }
    CheckBackBuffer();
    fw::Ref<fw::Graphics> buffer = mBackBuffer->Graphics();
    buffer->SetForeColor(fw::FillColor());
    buffer->FillRect(0, 0, Width(), Height());
    buffer->SetForeColor(fw::RGB(255, 0, 0));
    PaintEvent(buffer);
    g->DrawPicture(mBackBuffer, 0, 0, Width(), Height(), 0, 0, fw::kDrawDefault, fw::kDrawDefault);
}

// The buffer grows with the control and never shrinks: a larger one is kept and drawn whole
// into the smaller rectangle.
void DoubleBufferCanvas::CheckBackBuffer() {
    if (!mBackBuffer || mBackBuffer->Width() < Width() || mBackBuffer->Height() < Height()) {
        mBackBuffer = fw::NewPicture(Width(), Height(), 32);
    }
}
