/*
 * Opens the About window when its menu item is chosen, and returns the framework's application
 * object typed as App.
 */
#include "app/App.h"

#include "app/windows/WindowAbout.h"

namespace strobelle {

bool App::_AppleAboutApplication_Action() {
    WindowAbout()->Show();
    return false;
}

AppRef App() {
    return fw::RefCast<class App>(fw::_GetAppObject());
}

}  // namespace strobelle
