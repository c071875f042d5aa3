#pragma once

#include "framework/base/Ref.h"
#include "framework/ui/Application.h"

namespace strobelle {

// The application object. Exactly one exists, made at start-up and registered with the framework.
class App : public fw::Application {
public:
    // Handler of the menu item "AppleAboutApplication".
    virtual bool _AppleAboutApplication_Action();
};

using AppRef = fw::Ref<App>;

// The application object that the framework holds, taken as an App; nil when there is none.
AppRef App();

}  // namespace strobelle
