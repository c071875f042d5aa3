// One QApplication for the whole test program; the framework starts on it and never ends it.
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

QtMessageHandler gDefaultHandler = nullptr;

// The offscreen platform warns about every window operation it cannot do; the rest is shown.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (gDefaultHandler != nullptr) gDefaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    gDefaultHandler = qInstallMessageHandler(QuietHandler);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    fw::RuntimeInit(argc, argv);
    // Tests close their windows freely; the ones about the last-window rule switch it back on.
    fw::SetQuitWhenLastWindowCloses(false);
    return RUN_ALL_TESTS();
}
