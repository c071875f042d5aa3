#pragma once

#include "Control.h"
#include "Menu.h"
#include "PropertyList.h"

#include "framework/base/Color.h"
#include "framework/base/Ref.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class MenuBarView;

// A fixed-size top-level window built from its design-time property list. A window class derives
// from Window, passes its class name ("Window1.Window1") and overrides the build events. It is
// made with fw::New<Kind>() and then built by Window::Construct, the window constructor:
//   1. Layout()           - applies the window's list (_SetProperties(*this, list))
//   2. CreateControls()   - creates, registers, presets, lists and binds each control
//   3. AddMenuHandlers()  - where the class handles it
//   4. the Open event of every control, in creation order, visible or not
//   5. the window shows itself when its Visible property is true.
// Window list properties: Placement (0 default, 2 centred on the screen), Width, Height, MinWidth,
// MinHeight, MaxWidth, MaxHeight, Frame, Composite, HasBackColor, BackColor, Title, Visible,
// FullScreen, MenuBarVisible, CloseButton, Resizeable, LiveResize, MaximizeButton,
// MinimizeButton, MacProcID.
class Window : public PropertyTarget, public std::enable_shared_from_this<Window> {
public:
    explicit Window(std::string className);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window constructor (steps above). The window is open from then until it is closed.
    static void Construct(const Ref<Window>& window);

    const std::string& ClassName() const noexcept { return mClassName; }

    void Show();   // shows the window (restored when minimised) and brings it to the front
    void Close();  // closes it; the object is released once the current event has been handled
    // Makes this window one of owner's windows, before it is first shown and while the owner is
    // on screen: the window system then keeps it in front of its owner (transient for it, in
    // X11's terms) and minimises it with it. It still moves on its own. It goes with its owner:
    // once the owner's window is gone, this one is too.
    void SetOwner(const Window& owner);
    bool IsOpen() const noexcept { return mOpen; }

    std::string Title() const;
    void SetTitle(const std::string& title);
    Color BackColor() const noexcept { return mBackColor; }
    void SetBackColor(Color c);
    bool HasBackColor() const noexcept { return mHasBackColor; }
    void SetHasBackColor(bool v);
    // The colour a canvas erases to: BackColor when HasBackColor, else FillColor().
    Color BackgroundColor() const;
    std::int32_t Width() const;
    std::int32_t Height() const;

    Ref<fw::MenuBar> MenuBar() const { return mMenuBar; }
    void SetMenuBar(const Ref<fw::MenuBar>& bar);  // shows that bar on this window
    // Binds a handler to the menu item of that name for this window.
    void _AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
        mMenuHandlers.Bind(itemName, std::move(handler));
    }
    // The handler bound here for an item, or nullptr (framework: menu routing).
    const std::function<bool()>* MenuHandler(const std::string& itemName) const {
        return mMenuHandlers.Find(itemName);
    }

    // Registers a control under its name and places its widget on the window.
    void _AddControl(const std::string& name, const Ref<Control>& control);
    // The control of that name, or nil.
    Ref<Control> ControlByName(const std::string& name) const;
    // The controls in creation order.
    const std::vector<Ref<Control>>& Controls() const noexcept { return mControls; }

    // The top-level widget, and the content area inside it that holds the controls (below the
    // menu bar, when the window shows one).
    QWidget* Widget() const noexcept { return mWidget.data(); }
    QWidget* ContentWidget() const noexcept { return mContent.data(); }

    // The Qt side of the window's menu bar, or nullptr (framework and tests).
    MenuBarView* MenuView() const noexcept { return mMenuView.get(); }

    // Framework: runs the window's EnableMenuItems event (before its menus show).
    void RaiseEnableMenuItems() { OnEnableMenuItems(); }

protected:
    // Build events.
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}
    // Window events.
    virtual void OnEnableMenuItems() {}
    virtual void OnResized() {}

    const PropertySetters& Setters() const override;
    static const PropertySetters& WindowSetters();

private:
    void SetWidth(std::int32_t v);
    void SetHeight(std::int32_t v);
    void SetVisibleAtBuild(bool v) { mVisibleAtBuild = v; }
    void ApplyBackground();
    void ApplyDecoration();
    void PlaceOnFirstShow();
    void OpenControls();
    friend class WindowWidget;

    std::string mClassName;
    QPointer<QWidget> mWidget;
    QPointer<QWidget> mContent;
    bool mOpen = false;
    bool mShownOnce = false;
    bool mVisibleAtBuild = true;
    std::int32_t mWidth = 0, mHeight = 0;
    std::int32_t mPlacement = 0;
    std::int32_t mFrame = 0;
    bool mCloseButton = true;
    bool mMinimizeButton = true;
    bool mMaximizeButton = false;
    std::unique_ptr<MenuBarView> mMenuView;
    Color mBackColor = 0xFFFFFFu;
    bool mHasBackColor = false;
    Ref<fw::MenuBar> mMenuBar;
    MenuHandlers mMenuHandlers;
    std::vector<Ref<Control>> mControls;
    std::map<std::string, Ref<Control>> mControlsByName;
    // Further state (placement, visibility, close box...) is the implementation's.
};

// When no window remains open once the event that closed the last one has been handled, the
// program stops as after Quit(0) (on Linux a program without windows could not be used or quit).
// It applies while the program's event loop runs, never inside the report of a failure that
// ended it. On by default; tests may switch it off.
void SetQuitWhenLastWindowCloses(bool on);

// The open window registered under a class name ("WindowAbout.WindowAbout"), or nil. A closed
// window is never returned.
Ref<Window> _GetImplicitWindow(const std::string& className);

// The implicit instance of a window class: the open one, or else a new one, built.
template <class W>
Ref<W> ImplicitWindow(const std::string& className) {
    if (Ref<W> open = RefCast<W>(_GetImplicitWindow(className))) return open;
    Ref<W> made = New<W>();
    Window::Construct(made);
    return made;
}

// The control of that name in the window, taken as class C. Throws NilObjectException when the
// window has no control of that name or it is not a C.
template <class C>
Ref<C> RuntimeWindowControlByName(const Window& window, const std::string& name) {
    Ref<C> found = RefCast<C>(window.ControlByName(name));
    if (!found) throw NilObjectException("no control \"" + name + "\" of the expected class");
    return found;
}

// Binds a window's handler method to one event of one control instance. Inside the handler the
// window is `this` (Self) and the control that raised the event is its first argument (Me).
//   void W::Button_Action(Kind& Me);
//   bool W::Label_MouseDown(Kind& Me, std::int32_t X, std::int32_t Y);
template <class W, class C, class R, class... A>
void _InstallInstanceEventHandler(Control& control, const std::string& eventName, W& window,
                                  R (W::*handler)(C& Me, A...)) {
    C& me = dynamic_cast<C&>(control);
    std::weak_ptr<Window> owner = window.weak_from_this();
    control.BindEvent<R, A...>(eventName, std::function<R(A...)>([owner, &window, &me, handler](A... args) -> R {
        if (owner.expired()) return R();
        return (window.*handler)(me, args...);
    }));
}

}  // namespace fw
