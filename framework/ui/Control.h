#pragma once

#include "Cursor.h"
#include "Events.h"
#include "PropertyList.h"

#include "framework/base/Ref.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace fw {

class Window;

// A control on a window: a Qt widget placed at window coordinates, with properties settable by
// name and events raised by name to the handlers its window bound on this instance.
//
// A control is made with fw::New<Kind>(), registered in its window with Window::_AddControl
// (which places its widget on the window), then given presets and its property list. Its Open
// event is raised once after the window's build. Geometry setters keep the top-left corner.
//
// Events every control declares: "Open" ( ). Kinds add their own.
class Control : public PropertyTarget, public EventSource, public std::enable_shared_from_this<Control> {
public:
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const noexcept { return mName; }
    // The window that holds the control; nil before _AddControl or once the window is gone.
    Ref<fw::Window> Window() const;

    std::int32_t Left() const;
    std::int32_t Top() const;
    std::int32_t Width() const;
    std::int32_t Height() const;
    void SetLeft(std::int32_t v);
    void SetTop(std::int32_t v);
    void SetWidth(std::int32_t v);   // a negative width is kept as given; the widget shows nothing
    void SetHeight(std::int32_t v);

    bool Visible() const noexcept { return mVisible; }
    void SetVisible(bool v);
    bool Enabled() const noexcept { return mEnabled; }
    void SetEnabled(bool v);
    const std::string& HelpTag() const noexcept { return mHelpTag; }
    void SetHelpTag(const std::string& v);
    const std::string& InitialParent() const noexcept { return mInitialParent; }
    void SetMouseCursor(fw::MouseCursor c);
    fw::MouseCursor MouseCursor() const noexcept { return mCursor; }
    // False: the control takes the focus neither from the keyboard nor from a click. True: it
    // takes it as its kind does.
    bool AcceptFocus() const noexcept { return mAcceptFocus; }
    void SetAcceptFocus(bool v);

    // Repaints the control at once, also inside a long handler.
    void Refresh(bool eraseBackground = true);

    // The Qt widget (tests and the framework only).
    QWidget* Widget() const noexcept { return mWidget.data(); }

    // Framework: registration in a window, and the Open event after the build.
    void AttachTo(fw::Window& window, const std::string& name);
    void RaiseOpen() { OnOpen(); }

protected:
    // Takes ownership of the widget that shows this control.
    explicit Control(QWidget* widget);

    // Class-level handler of the control's own Open; the default raises the instance event.
    virtual void OnOpen() { RaiseEvent("Open"); }
    // Repaints the widget synchronously; a kind that paints in steps of its own overrides it.
    virtual void RepaintNow(bool eraseBackground);

    const PropertySetters& Setters() const override;
    static const PropertySetters& ControlSetters();

private:
    void ApplyGeometry();
    void SetListedName(std::string name);

    QPointer<QWidget> mWidget;
    std::weak_ptr<fw::Window> mWindow;
    std::string mName;
    std::int32_t mLeft = 0, mTop = 0, mWidth = 0, mHeight = 0;
    bool mVisible = true;
    bool mEnabled = true;
    std::string mHelpTag;
    std::string mInitialParent;
    fw::MouseCursor mCursor = fw::MouseCursor::Arrow;
    bool mAcceptFocus = true;
    Qt::FocusPolicy mKindFocusPolicy = Qt::NoFocus;

};

}  // namespace fw
