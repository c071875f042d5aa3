#include "Canvas.h"

#include "ControlWidget.h"
#include "EventGuard.h"
#include "PictureImage.h"
#include "Window.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace fw {

class CanvasWidget : public PressWidget<QWidget, Canvas> {
public:
    explicit CanvasWidget(Canvas* owner) : PressWidget(owner) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    Canvas* Owner() const { return OwnerControl(); }

    // The canvas keeps what it shows: a paint of the system shows the picture as it stands, and
    // the picture is made again (erase, backdrop, Paint) only when it is new or was refreshed.
    void paintEvent(QPaintEvent*) override {
        Canvas* canvas = Owner();
        if (canvas == nullptr) return;
        if (canvas->NeedsRender()) {
            canvas->mPainting = true;
            RunGuarded([canvas] { canvas->Render(); });
            canvas = Owner();  // the Paint handler may have closed the window
            if (canvas == nullptr) return;
            canvas->mPainting = false;
        }
        if (canvas->mPicture) {
            QPainter painter(this);
            painter.drawImage(0, 0, PictureView(*canvas->mPicture));
        }
    }
};

Canvas::Canvas() : Control(new CanvasWidget(this)) {
    DeclareEvent<void(Ref<fw::Graphics>)>("Paint");
    DeclareEvent<bool(std::int32_t, std::int32_t)>("MouseDown");
    DeclareEvent<void(std::int32_t, std::int32_t)>("MouseDrag");
    DeclareEvent<void(std::int32_t, std::int32_t)>("MouseUp");
}

namespace {

// A surface on the picture that keeps the pen of the surface it replaces.
std::shared_ptr<Graphics> SurfaceOn(const Ref<Picture>& picture, const std::shared_ptr<Graphics>& previous) {
    auto surface = std::make_shared<Graphics>(std::weak_ptr<Picture>(picture.Shared()));
    if (previous) {
        surface->SetForeColor(previous->ForeColor());
        surface->SetTextSize(previous->TextSize());
    }
    return surface;
}

}  // namespace

Color Canvas::ColorUnder() const {
    const Ref<fw::Window> window = Window();
    return window ? window->BackgroundColor() : FillColor();
}

void Canvas::EnsurePicture() {
    const std::int32_t w = std::max(0, Width());
    const std::int32_t h = std::max(0, Height());
    if (mPicture && mPicture->Width() == w && mPicture->Height() == h) return;
    Ref<Picture> picture = NewPicture(w, h);
    // A canvas that does not erase shows what lies under it where nothing has been drawn yet.
    picture->Fill(ColorUnder());
    if (mPicture) {
        // What was shown stays where it was, as far as it still fits.
        const std::int32_t cw = std::min(w, mPicture->Width());
        for (std::int32_t y = 0; y < std::min(h, mPicture->Height()); ++y) {
            std::memcpy(picture->Pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                        mPicture->Pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mPicture->Width()),
                        static_cast<std::size_t>(cw) * sizeof(std::uint32_t));
        }
    }
    mPicture = picture;
    if (mOwnSurface) MakeOwnSurface();
    if (mPaintSurface) mPaintSurface = SurfaceOn(mPicture, mPaintSurface);
}

// The surface that Graphics() gives, on the current picture: what is drawn on it shows at once.
void Canvas::MakeOwnSurface() {
    mOwnSurface = SurfaceOn(mPicture, mOwnSurface);
    std::weak_ptr<Control> self = weak_from_this();
    mOwnSurface->SetDrawObserver([self] {
        if (auto control = self.lock()) static_cast<Canvas&>(*control).ShowNow();
    });
}

Ref<fw::Graphics> Canvas::Graphics() {
    EnsurePicture();
    if (!mOwnSurface) MakeOwnSurface();
    return Ref<fw::Graphics>(mOwnSurface);
}

Ref<fw::Graphics> Canvas::PaintSurface() {
    EnsurePicture();
    if (!mPaintSurface) mPaintSurface = SurfaceOn(mPicture, nullptr);
    return Ref<fw::Graphics>(mPaintSurface);
}

void Canvas::SetBackdrop(const Ref<Picture>& picture) {
    mBackdrop = picture;
    RepaintNow(true);
}

bool Canvas::NeedsRender() const {
    return mNeedsRender || !mPicture || mPicture->Width() != std::max(0, Width()) ||
           mPicture->Height() != std::max(0, Height());
}

void Canvas::Render() {
    mNeedsRender = false;
    EnsurePicture();
    if (mEraseBackground && !mSkipErase) mPicture->Fill(ColorUnder());
    const Ref<fw::Graphics> surface = PaintSurface();
    if (mBackdrop) surface->DrawPicture(mBackdrop, 0, 0);
    OnPaint(surface);
}

void Canvas::ShowNow() {
    QWidget* widget = Widget();
    // Inside a paint of this canvas the picture is shown when the paint ends.
    if (widget == nullptr || mPainting) return;
    widget->repaint();
}

void Canvas::RepaintNow(bool eraseBackground) {
    QWidget* widget = Widget();
    if (widget == nullptr || mPainting) return;
    mNeedsRender = true;
    mSkipErase = !eraseBackground;
    widget->repaint();
    mSkipErase = false;
}

const PropertySetters& Canvas::Setters() const { return CanvasSetters(); }

const PropertySetters& Canvas::CanvasSetters() {
    static const PropertySetters setters = [] {
        PropertySetters s(&ControlSetters());
        s.Add("EraseBackground", &Canvas::SetEraseBackground)
            .Ignore<bool>("DoubleBuffer")
            .Ignore<bool>("UseFocusRing")
            .Add("AcceptFocus", &Canvas::SetAcceptFocus)
            .Ignore<bool>("AcceptTabs");
        return s;
    }();
    return setters;
}

Color FillColor() {
    const QColor c = QApplication::palette().color(QPalette::Window);
    return RGB(c.red(), c.green(), c.blue());
}

}  // namespace fw
