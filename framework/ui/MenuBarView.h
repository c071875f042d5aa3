#pragma once

#include "Menu.h"

#include "framework/base/Ref.h"

#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QObject;

namespace fw {

class Window;

// The Qt side of a menu bar shown on one window: a QMenuBar built from the item tree. A chosen
// item goes to the window's handler of that name, else to the application's, else nowhere.
//
// Enabling, before a menu shows and before a keyboard shortcut is matched: every AutoEnable item
// is enabled exactly when a handler on this window or on the application serves its name; items
// without AutoEnable keep the Enabled the program gave them; then the window's EnableMenuItems
// event runs and may enable or disable any item; the Qt actions then follow the items. So an item
// that nothing serves is disabled (its shortcut goes to the focused control, as Ctrl+C to a text
// area) unless the EnableMenuItems event enabled it.
class MenuBarView {
public:
    MenuBarView(Window& window, const Ref<MenuBar>& bar);
    ~MenuBarView();
    MenuBarView(const MenuBarView&) = delete;
    MenuBarView& operator=(const MenuBarView&) = delete;

    QMenuBar* Bar() const noexcept { return mBar.data(); }
    // The enabling pass described above.
    void UpdateEnabling();
    // The Qt action that shows an item, or nullptr (tests).
    QAction* ActionFor(const std::string& itemName) const;

private:
    void AddItems(QMenu* menu, const Ref<MenuItem>& parent);
    QAction* AddAction(QMenu* menu, const Ref<MenuItem>& item);

    Window& mWindow;
    QPointer<QMenuBar> mBar;
    std::vector<std::pair<QPointer<QAction>, Ref<MenuItem>>> mActions;
    std::unique_ptr<QObject> mShortcutFilter;
};

// "Cmd+O" becomes Ctrl+O; an empty text no shortcut.
QKeySequence ShortcutFromText(const std::string& text);

// Runs the handler of the named item: the window's, else the application's, else nothing.
void RouteMenuItem(Window* window, const std::string& itemName);

}  // namespace fw
