#include "app/App.h"

namespace strobelle {

bool App::_AppleAboutApplication_Action() {
    // Here the About window is shown (WindowAbout()->Show()) once the program has one.
    return false;
}

AppRef App() {
    return fw::RefCast<class App>(fw::_GetAppObject());
}

}  // namespace strobelle
