#include "LongRun.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

namespace fw {

namespace {

// Events that carry what the user does with the mouse, the keyboard, a touch screen or a pen.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Installed on the application, so that it sees every event before its receiver does.
class LongRun::InputFilter : public QObject {
public:
    InputFilter() { qApp->installEventFilter(this); }
    ~InputFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A modal box opened by the work takes its answer as usual; Qt keeps it from the other
        // windows.
        if (QApplication::activeModalWidget() != nullptr) return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride) {
            // Taken as handled, so that no shortcut is looked for; the key itself is dropped.
            event->accept();
            return true;
        }
        if (type == QEvent::Close && event->spontaneous()) {
            // From the window's close box: the window stays.
            event->ignore();
            return true;
        }
        return IsUserInput(type);
    }
};

LongRun::LongRun() {
    if (QApplication::instance() != nullptr) mFilter = std::make_unique<InputFilter>();
}

LongRun::~LongRun() { End(); }

void LongRun::Serve() {
    if (!mFilter) return;
    const auto now = std::chrono::steady_clock::now();
    if (mServed && now - mLastServed < kServeInterval) return;
    // The window system's user input waits in its queue meanwhile; End drops it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    mServed = true;
    mLastServed = std::chrono::steady_clock::now();
}

void LongRun::End() {
    if (!mFilter) return;
    // What input came during the run reaches the filter now, and goes no further.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    mFilter.reset();
}

}  // namespace fw
