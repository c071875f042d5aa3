/*
 * Builds a window's Qt menu bar from a MenuBar item tree and keeps the enabled state of its
 * actions in step with the handlers that can serve them. The constructor walks the tree
 * recursively: each branch becomes a QMenu, each leaf a QAction, and every leaf is recorded with
 * its item in mActions. UpdateEnabling reads and writes those pairs. It runs whenever a menu is
 * about to show, and through an application-wide event filter once per key before Qt matches
 * shortcuts. A triggered action looks up its handler by name when it fires, so handlers added or
 * removed later take effect.
 */
#include "MenuBarView.h"

#include "Application.h"
#include "EventGuard.h"
#include "Window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace fw {

namespace {

// The handler that serves a menu item: the window's own, else the application's; nullptr if none.
const std::function<bool()>* HandlerFor(const Window* window, const std::string& name) {
    // A window's handler shadows the application's handler of the same name. A null window, as
    // from an action that outlived its window, falls through to the application.
    if (window != nullptr) {
        if (const std::function<bool()>* handler = window->MenuHandler(name)) return handler;
    }
    const Ref<Application> app = _GetAppObject();
    return app ? app->MenuHandler(name) : nullptr;
}

// Runs the enabling pass before Qt matches a key against the shortcuts of this window.
class ShortcutFilter : public QObject {
public:
    ShortcutFilter(QWidget* window, MenuBarView& view) : mWindow(window), mView(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter is installed on the whole application, so it sees every event of every
        // window. Returning false never consumes one.
        if (event->type() != QEvent::ShortcutOverride || mWindow == nullptr) return false;
        // The override goes first to the window's focus object, then up its parents: one pass
        // per key, on the first delivery.
        QWindow* handle = mWindow->windowHandle();
        // Only the delivery to this window's focus object counts, so keys pressed in other windows
        // do not run this view's pass.
        if (handle != nullptr && watched == handle->focusObject()) {
            RunGuarded([this] { mView.UpdateEnabling(); });
        }
        return false;
    }

private:
    QPointer<QWidget> mWindow;
    MenuBarView& mView;
};

}  // namespace

QKeySequence ShortcutFromText(const std::string& text) {
    if (text.empty()) return QKeySequence();
    QString qt = QString::fromStdString(text);
    // Only the leading "Cmd" is swapped, so "Cmd+Shift+S" becomes "Ctrl+Shift+S". PortableText
    // reads the English key names whatever the locale.
    if (qt.startsWith(QLatin1String("Cmd+"))) qt.replace(0, 3, QStringLiteral("Ctrl"));
    return QKeySequence::fromString(qt, QKeySequence::PortableText);
}

void RouteMenuItem(Window* window, const std::string& itemName) {
    if (const std::function<bool()>* handler = HandlerFor(window, itemName)) {
        const std::function<bool()> call = *handler;  // the handler may rebind what holds it
        call();
    }
}

MenuBarView::MenuBarView(Window& window, const Ref<MenuBar>& bar) : mWindow(window) {
    QWidget* top = window.Widget();
    auto* qbar = new QMenuBar(top);
    qbar->setNativeMenuBar(false);
    mBar = qbar;
    for (std::size_t i = 0; i < bar->Count(); ++i) {
        const Ref<MenuItem> title = bar->Item(i);
        QMenu* menu = qbar->addMenu(QString::fromStdString(title->Text()));
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { RunGuarded([this] { UpdateEnabling(); }); });
        AddItems(menu, title);
    }
    // Requires the window's widget to have a layout, which places the bar above the widget's
    // contents.
    top->layout()->setMenuBar(qbar);
    mShortcutFilter = std::make_unique<ShortcutFilter>(top, *this);
    qApp->installEventFilter(mShortcutFilter.get());
}

MenuBarView::~MenuBarView() {
    // qApp may already be null when views are destroyed during shutdown.
    if (qApp != nullptr) qApp->removeEventFilter(mShortcutFilter.get());
    if (QMenuBar* qbar = mBar.data()) {
        if (QWidget* top = qbar->parentWidget(); top != nullptr && top->layout() != nullptr) {
            top->layout()->setMenuBar(nullptr);
        }
        qbar->hide();
        // Deferred: one of its actions may be running the code that replaced it.
        qbar->deleteLater();
    }
}

void MenuBarView::AddItems(QMenu* menu, const Ref<MenuItem>& parent) {
    for (std::size_t i = 0; i < parent->Count(); ++i) {
        const Ref<MenuItem> item = parent->Item(i);
        if (item->IsSeparator()) {
            menu->addSeparator();
        } else if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(QString::fromStdString(item->Text()));
            QObject::connect(sub, &QMenu::aboutToShow, sub, [this] { RunGuarded([this] { UpdateEnabling(); }); });
            AddItems(sub, item);
        } else {
            AddAction(menu, item);
        }
    }
}

QAction* MenuBarView::AddAction(QMenu* menu, const Ref<MenuItem>& item) {
    QAction* action = menu->addAction(QString::fromStdString(item->Text()));
    action->setShortcut(ShortcutFromText(item->KeyboardShortcut()));
    action->setMenuRole(QAction::NoRole);
    // The window is held weakly so that a triggered action never keeps it alive. Once the window
    // is gone, lock() yields null and the item routes to the application.
    std::weak_ptr<Window> window = mWindow.weak_from_this();
    const std::string name = item->Name();
    QObject::connect(action, &QAction::triggered, action, [window, name] {
        RunGuarded([&] { RouteMenuItem(window.lock().get(), name); });
    });
    mActions.emplace_back(action, item);
    return action;
}

void MenuBarView::UpdateEnabling() {
    for (const auto& [action, item] : mActions) {
        if (item->AutoEnable()) item->SetEnabled(HandlerFor(&mWindow, item->Name()) != nullptr);
    }
    mWindow.RaiseEnableMenuItems();
    for (const auto& [action, item] : mActions) {
        // The QPointer is null once Qt has deleted the action, for instance together with its
        // menu. Such pairs are skipped but stay in the list.
        if (action) action->setEnabled(item->Enabled());
    }
}

QAction* MenuBarView::ActionFor(const std::string& itemName) const {
    for (const auto& [action, item] : mActions) {
        // With duplicate names, the first item added wins.
        if (item->Name() == itemName) return action.data();
    }
    return nullptr;
}

}  // namespace fw
