/*
 * Drives the program's start-up steps one at a time, without running the event loop: class
 * registration, _Startup, and adding the application's menu handlers. The second test registers
 * the classes before calling _Startup, then checks the application object, its menu bar and its
 * About handler before finding the start-up window. Each window a test opens is closed by class
 * name before the test ends. The last test registers a nil application object to show what adding
 * handlers needs.
 */
#include "app/App.h"
#include "app/Globals.h"
#include "app/MenuBar1.h"
#include "app/Startup.h"
#include "app/windows/WindowAbout.h"
#include "app/windows/WindowMotDePasseAdministrateur.h"

#include "AppTestSupport.h"

#include "framework/ui/Application.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using strobelle::test::CloseWindowOfClass;

// Registration alone sets Version, with no scripted services installed.
TEST(Startup, registeringTheClassesSetsTheVersion) {
    strobelle::RegisterClasses();
    EXPECT_EQ(strobelle::Globals::Version, "1.0");
    for (const char* name : {"Application", "Window", "MenuBar", "Canvas", "App", "MenuBar1", "DoubleBufferCanvas",
                             "ClassCanvasSliderTroisCurseursH", "ClassBouton", "Window1",
                             "WindowProgress", "WindowAbout", "WindowMotDePasseAdministrateur", "BevelButton",
                             "CheckBox", "MoviePlayer", "Rectangle", "StaticText", "TextArea"}) {
        // The list mixes the framework's base classes with the program's own, and each must be
        // known by its name.
        EXPECT_TRUE(fw::IsClassRegistered(name)) << name;
    }
}

TEST(Startup, makesTheApplicationObjectWithTheMenuBarAndTheAboutHandlerThenTheStartupWindow) {
    strobelle::test::ScriptedServicesWithResources services;
    strobelle::RegisterClasses();

    strobelle::_Startup();

    const strobelle::AppRef app = strobelle::App();
    ASSERT_FALSE(app.IsNil());
    EXPECT_TRUE(app == fw::_GetAppObject());
    EXPECT_TRUE(app->MenuBar() == strobelle::MenuBar1()) << "one menu bar, the module's";

    const std::function<bool()>* about = app->MenuHandler("AppleAboutApplication");
    ASSERT_NE(about, nullptr);
    // The handler returns false; opening the About window is its effect.
    EXPECT_FALSE((*about)());
    const fw::Ref<fw::Window> aboutWindow = fw::_GetImplicitWindow(strobelle::WindowAbout::kClassName);
    ASSERT_FALSE(aboutWindow.IsNil()) << "the handler shows the About window";
    EXPECT_TRUE(aboutWindow->Widget()->isVisible());
    CloseWindowOfClass(strobelle::WindowAbout::kClassName);

    const fw::Ref<fw::Window> window =
        fw::_GetImplicitWindow(strobelle::WindowMotDePasseAdministrateur::kClassName);
    ASSERT_FALSE(window.IsNil());
    EXPECT_TRUE(window->Widget()->isVisible());
    // The accessor gives back the window already open rather than making a second one.
    EXPECT_TRUE(window == strobelle::WindowMotDePasseAdministrateur()) << "the accessor finds the open window";

    CloseWindowOfClass(strobelle::WindowMotDePasseAdministrateur::kClassName);
}

TEST(Startup, theAboutHandlerNeedsTheApplicationObject) {
    // With no application object registered, adding the handlers throws NilObjectException instead
    // of binding them.
    fw::_RuntimeRegisterAppObject(nullptr);
    EXPECT_THROW(strobelle::_ApplicationAddMenuHandlers(), fw::NilObjectException);
}

}  // namespace
