/*
 * Drives the process from runtime initialisation through class registration, the framework's
 * start-up and the event loop, to the release of module globals and the runtime exit. RunProgram
 * fixes that order: classes are registered before _Main runs. The framework calls _Startup, which
 * makes and registers the application object before the menu handlers are bound, because binding
 * reaches it through App(). The menu bar and the version text are module globals that
 * ReleaseModuleGlobals empties only after the loop has returned.
 */
#include "app/Startup.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/MenuBar1.h"
#include "app/ProductInfo.h"
#include "app/windows/WindowMotDePasseAdministrateur.h"

#include "framework/system/SystemServices.h"
#include "framework/ui/Application.h"

#include <exception>
#include <memory>

namespace strobelle {

int RunProgram(int argc, char** argv) {
    fw::RuntimeInit(argc, argv);
    // Set before registration and start-up, so every box shown from then on carries the program
    // title.
    fw::system::SetBoxTitle(kProgramTitle);
    RegisterClasses();
    _Main();
    ReleaseModuleGlobals();
    return fw::RuntimeExit();
}

namespace {

struct ClassName {
    const char* name;
    const char* baseName;
};

// The framework's classes that the program uses, each after its base.
constexpr ClassName kFrameworkClasses[] = {
    {"Application", ""},
    {"MenuItem", ""},
    {"MenuBar", "MenuItem"},
    {"QuitMenuItem", "MenuItem"},
    {"AppleMenuItem", "MenuItem"},
    {"Window", ""},
    {"Control", ""},
    {"BevelButton", "Control"},
    {"Canvas", "Control"},
    {"CheckBox", "Control"},
    {"MoviePlayer", "Control"},
    {"Rectangle", "Control"},
    {"StaticText", "Control"},
    {"TextArea", "Control"},
};

}  // namespace

void RegisterClasses() {
    // Framework classes go first, in table order, so each base is registered before any class
    // names it; the program's own classes then follow, each after its base.
    for (const ClassName& c : kFrameworkClasses) fw::RegisterClass({c.name, c.baseName});
    fw::RegisterClass({"App", "Application"});
    fw::RegisterClass({"MenuBar1", "MenuBar"});
    Globals::Version = "1.0";
    fw::RegisterClass({"DoubleBufferCanvas", "Canvas"});
    fw::RegisterClass({"ClassCanvasSliderTroisCurseursH", "DoubleBufferCanvas"});
    fw::RegisterClass({"ClassBouton", "Canvas"});
    fw::RegisterClass({"Window1", "Window"});
    fw::RegisterClass({"WindowProgress", "Window"});
    fw::RegisterClass({"WindowAbout", "Window"});
    fw::RegisterClass({"WindowMotDePasseAdministrateur", "Window"});
}

void _Main() {
    try {
        fw::_RunFrameworkInitialization(&_Startup);
        fw::_RuntimeRun();
    } catch (...) {
        fw::_UnhandledException(std::current_exception());
    }
}

void _Startup() {
    fw::_RuntimeInitExternalClasses();
    fw::_InitPluginEntrypoints();
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
    _MakeDefaultView();
}

void _InitFileTypes() {}

void _NewAppInstance() {
    AppRef app = fw::New<class App>();
    // This is the first call of MenuBar1(), so the single bar is built and filled here.
    app->SetMenuBar(MenuBar1());
    fw::_RuntimeRegisterAppObject(app);
}

void _ApplicationAddMenuHandlers() {
    // The handler reaches the application object weakly: the object holds its handlers, and a
    // strong hold here would keep it alive for ever.
    std::weak_ptr<class App> target = fw::RefTo(*App()).Shared();
    App()->_AddMenuHandler("AppleAboutApplication", [target] {
        return AppRef(target.lock())->_AppleAboutApplication_Action();
    });
}

void _MakeDefaultView() {
    // Called only for its effect of opening the start-up window; the returned reference is not
    // kept.
    WindowMotDePasseAdministrateur();
}

void ReleaseModuleGlobals() {
    ReleaseMenuBar1();
    Globals::Version.clear();
}

}  // namespace strobelle
