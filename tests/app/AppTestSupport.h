#pragma once

#include "framework/system/ScriptedSystemServices.h"
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <string>

namespace strobelle::test {

// Lets Qt release what closed windows left for later.
inline void FlushDeferred() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Closes the open window of that class, if any.
inline void CloseWindowOfClass(const std::string& className) {
    if (fw::Ref<fw::Window> open = fw::_GetImplicitWindow(className)) open->Close();
    FlushDeferred();
}

// A press and release of the left button on a control's widget, as the user makes it.
inline void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

// Scripted system services whose executable lies in the build's bin folder, so that the named
// pictures come from the build's Resources folder.
class ScriptedServicesWithResources {
public:
    ScriptedServicesWithResources() { mServices->executablePath = STROBELLE_TEST_EXECUTABLE; }
    fw::system::ScriptedSystemServices& operator*() const noexcept { return *mServices; }
    fw::system::ScriptedSystemServices* operator->() const noexcept { return &*mServices; }

private:
    fw::system::ScopedScriptedServices mServices;
};

}  // namespace strobelle::test
