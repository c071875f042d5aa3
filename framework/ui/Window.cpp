/*
 * Builds and runs top-level windows. A WindowWidget frame holds a fixed-size content widget in a
 * layout with no margins, while the Window object owns the controls, the menu view and the flags
 * that Construct, Show and Close act on. Construct marks the window open, registers it, runs the
 * build steps and may show it; a failure during the build closes it again. Close only hides and
 * unregisters the window, and the destructor tears down the Qt widgets after cutting the widget's
 * pointer back to the object. Several list properties are stored in fields and take effect only
 * when the window is next shown.
 */
#include "Window.h"

#include "Canvas.h"
#include "EventGuard.h"
#include "MenuBarView.h"
#include "PictureImage.h"
#include "WindowRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <stdexcept>

namespace fw {

// The top-level widget of a window: its close box closes the window object.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window* owner) : mOwner(owner) {}
    // After this, closeEvent no longer reaches the Window object.
    void CutLink() noexcept { mOwner = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override {
        Window* owner = mOwner;
        // Only an open window is closed. The event is accepted in every case, so Qt hides the
        // widget either way.
        if (owner != nullptr && owner->IsOpen()) {
            RunGuarded([owner] { owner->Close(); });
        }
        event->accept();
    }

private:
    Window* mOwner;
};

namespace {

// A window is drawn on screen only once the system has exposed it. A handler that shows a window
// and then works on without returning to the event loop (a progress window) relies on its
// repaints reaching the screen, so Show waits for the exposure, briefly and without user input.
void WaitUntilExposed(QWidget& top) {
    // Waits at most 500 ms in total. Each round processes events for up to 10 ms and leaves user
    // input queued.
    constexpr int kMaxWaitMs = 500;
    QElapsedTimer timer;
    timer.start();
    while (top.windowHandle() != nullptr && !top.windowHandle()->isExposed() && timer.elapsed() < kMaxWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
}

}  // namespace

Window::Window(std::string className) : mClassName(std::move(className)) {
    auto* top = new WindowWidget(this);
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The top-level widget takes the layout's size as its fixed size, so the window size follows
    // the content size set by SetWidth and SetHeight, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* content = new QWidget(top);
    content->setFixedSize(0, 0);
    layout->addWidget(content);
    mWidget = top;
    mContent = content;
    ApplyBackground();
}

Window::~Window() {
    // The controls and the menu view are released before the widget is deleted.
    mControlsByName.clear();
    mControls.clear();
    mMenuView.reset();
    if (QWidget* top = mWidget.data()) {
        // The cast holds because the constructor always creates a WindowWidget.
        static_cast<WindowWidget*>(top)->CutLink();
        top->hide();
        // Deferred: the window may be closing from inside one of its own widget's events.
        top->deleteLater();
    }
}

void Window::Construct(const Ref<Window>& window) {
    Window& w = *window;
    // The window is marked open before the build, so step 5 and any handler that checks IsOpen see
    // it as open.
    w.mOpen = true;
    WindowRegistry::Opened(window);
    try {
        w.Layout();
        w.CreateControls();
        w.AddMenuHandlers();
        w.OpenControls();
        // mOpen is checked because a build or Open handler may already have closed the window.
        if (w.mVisibleAtBuild && w.mOpen) w.Show();
    } catch (...) {
        // Closing unregisters the window before the error is rethrown to the caller.
        w.Close();
        throw;
    }
}

void Window::OpenControls() {
    // A copy: an open handler may add controls.
    const std::vector<Ref<Control>> controls = mControls;
    for (const Ref<Control>& control : controls) control->RaiseOpen();
}

void Window::Show() {
    QWidget* top = mWidget.data();
    if (!mOpen || top == nullptr) return;
    // Decoration, first placement and the exposure wait run only when the window goes from hidden
    // to shown.
    const bool wasHidden = !top->isVisible();
    if (wasHidden) {
        // The flags are set before show, because changing them on a visible widget hides it.
        ApplyDecoration();
        PlaceOnFirstShow();
    }
    // A minimised window comes back as it was before.
    if (top->isMinimized()) top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->show();
    top->raise();
    top->activateWindow();
    if (wasHidden) WaitUntilExposed(*top);
}

void Window::Close() {
    // A second Close does nothing, so the registry sees one Closed for each open window.
    if (!mOpen) return;
    mOpen = false;
    if (QWidget* top = mWidget.data()) top->hide();
    WindowRegistry::Closed(RefTo(*this));
}

void Window::SetOwner(const Window& owner) {
    QWidget* top = mWidget.data();
    QWidget* ownerTop = owner.mWidget.data();
    // When either widget is already gone, nothing is changed.
    if (top == nullptr || ownerTop == nullptr) return;
    // A widget with a parent stays a window of its own only with a window type; Qt then makes it
    // transient for the parent's window, and keeps it so when the decoration changes its flags.
    top->setParent(ownerTop, top->windowFlags() | Qt::Window);
}

void Window::PlaceOnFirstShow() {
    // Placement applies only on the first show; later shows keep the window where it was moved.
    if (mShownOnce) return;
    mShownOnce = true;
    QWidget* top = mWidget.data();
    QScreen* screen = QGuiApplication::primaryScreen();
    // Only Placement 2 centres the window. A 400x300 window on a 1920x1040 available area gets its
    // top-left corner at (760, 370).
    if (mPlacement != 2 || screen == nullptr) return;
    // adjustSize makes the size follow the layout before the window has ever been shown.
    top->adjustSize();
    QRect frame(QPoint(0, 0), top->size());
    frame.moveCenter(screen->availableGeometry().center());
    top->move(frame.topLeft());
}

void Window::ApplyDecoration() {
    QWidget* top = mWidget.data();
    // Frame 0 is a document window; the other frames are dialog-style windows (not modal).
    Qt::WindowFlags flags = mFrame == 0 ? Qt::Window : Qt::Dialog;
    // CustomizeWindowHint turns off the default title-bar buttons, so only the buttons asked for
    // below appear.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (mCloseButton) flags |= Qt::WindowCloseButtonHint;
    if (mMinimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    if (mMaximizeButton) flags |= Qt::WindowMaximizeButtonHint;
    // Flags are set only when they differ, since each change can hide and re-create the native
    // window.
    if (top->windowFlags() != flags) top->setWindowFlags(flags);
}

std::string Window::Title() const { return mWidget ? mWidget->windowTitle().toStdString() : std::string(); }

void Window::SetTitle(const std::string& title) {
    if (QWidget* top = mWidget.data()) top->setWindowTitle(QString::fromStdString(title));
}

void Window::SetBackColor(Color c) {
    mBackColor = c;
    ApplyBackground();
}

void Window::SetHasBackColor(bool v) {
    mHasBackColor = v;
    ApplyBackground();
}

// With HasBackColor false, BackColor is ignored and FillColor() is used.
Color Window::BackgroundColor() const { return mHasBackColor ? mBackColor : FillColor(); }

void Window::ApplyBackground() {
    QWidget* content = mContent.data();
    if (content == nullptr) return;
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, ToQColor(BackgroundColor()));
    content->setPalette(palette);
    // Without auto-fill the content widget would not paint its palette's Window colour.
    content->setAutoFillBackground(true);
}

std::int32_t Window::Width() const { return mWidth; }
std::int32_t Window::Height() const { return mHeight; }

void Window::SetWidth(std::int32_t v) {
    mWidth = v;
    // Negative sizes become 0. Each setter applies both dimensions, so the size is correct
    // whichever of Width and Height is set first.
    if (QWidget* content = mContent.data()) content->setFixedSize(std::max(0, mWidth), std::max(0, mHeight));
}

void Window::SetHeight(std::int32_t v) {
    mHeight = v;
    if (QWidget* content = mContent.data()) content->setFixedSize(std::max(0, mWidth), std::max(0, mHeight));
}

void Window::SetMenuBar(const Ref<fw::MenuBar>& bar) {
    mMenuBar = bar;
    // The old view is dropped first; a nil bar leaves the window with no menu view.
    mMenuView.reset();
    if (bar) mMenuView = std::make_unique<MenuBarView>(*this, bar);
}

void Window::_AddControl(const std::string& name, const Ref<Control>& control) {
    // Both checks run before AttachTo, so a nil control or a duplicate name throws and leaves the
    // window unchanged.
    if (!control) throw NilObjectException("no control to add as \"" + name + "\"");
    if (mControlsByName.count(name) != 0) throw std::invalid_argument("a control named \"" + name + "\" exists");
    control->AttachTo(*this, name);
    // The vector keeps creation order for OpenControls and Controls(), and the map serves name
    // lookups.
    mControls.push_back(control);
    mControlsByName.emplace(name, control);
}

Ref<Control> Window::ControlByName(const std::string& name) const {
    const auto it = mControlsByName.find(name);
    return it == mControlsByName.end() ? nullptr : it->second;
}

const PropertySetters& Window::Setters() const { return WindowSetters(); }

const PropertySetters& Window::WindowSetters() {
    static const PropertySetters setters = [] {
        PropertySetters s;
        // Field entries write straight into members, so Placement, Frame and the button flags take
        // effect only at the next first show or decoration. Visible only sets whether Construct
        // shows the window.
        s.Field("Placement", &Window::mPlacement)
            .Add("Width", &Window::SetWidth)
            .Add("Height", &Window::SetHeight)
            .Ignore<std::int32_t>("MinWidth")
            .Ignore<std::int32_t>("MinHeight")
            .Ignore<std::int32_t>("MaxWidth")
            .Ignore<std::int32_t>("MaxHeight")
            .Field("Frame", &Window::mFrame)
            .Ignore<bool>("Composite")
            .Add("HasBackColor", &Window::SetHasBackColor)
            .Add("BackColor", &Window::SetBackColor)
            .Add("Title", &Window::SetTitle)
            .Add("Visible", &Window::SetVisibleAtBuild)
            .Ignore<bool>("FullScreen")
            .Ignore<bool>("MenuBarVisible")
            .Field("CloseButton", &Window::mCloseButton)
            .Ignore<bool>("Resizeable")
            .Ignore<bool>("LiveResize")
            .Field("MaximizeButton", &Window::mMaximizeButton)
            .Field("MinimizeButton", &Window::mMinimizeButton)
            .Ignore<std::int32_t>("MacProcID");
        return s;
    }();
    return setters;
}

Ref<Window> _GetImplicitWindow(const std::string& className) { return WindowRegistry::FindOpen(className); }

void SetQuitWhenLastWindowCloses(bool on) { WindowRegistry::SetQuitWhenLastWindowCloses(on); }

}  // namespace fw
