#pragma once

#include "Menu.h"

#include "framework/base/Ref.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace fw {

// The application object: one per process, registered with _RuntimeRegisterAppObject.
class Application : public std::enable_shared_from_this<Application> {
public:
    Application() = default;
    virtual ~Application() = default;

    Ref<fw::MenuBar> MenuBar() const { return mMenuBar; }
    void SetMenuBar(const Ref<fw::MenuBar>& bar) { mMenuBar = bar; }

    // Binds an application-level handler to the menu item of that name.
    void _AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
        mMenuHandlers.Bind(itemName, std::move(handler));
    }
    const std::function<bool()>* MenuHandler(const std::string& itemName) const {
        return mMenuHandlers.Find(itemName);
    }

private:
    Ref<fw::MenuBar> mMenuBar;
    MenuHandlers mMenuHandlers;
};

// A class known to the framework by name.
struct ClassDescription {
    std::string name;
    std::string baseName;
};

// Initialises the framework (makes the Qt application, given only the program's name argv[0]).
// Call once, first.
void RuntimeInit(int argc, char** argv);
// Registers a class description by name.
void RegisterClass(const ClassDescription& description);
bool IsClassRegistered(const std::string& name);
// Finishes the framework's initialisation and calls the start-up routine once, before any input.
void _RunFrameworkInitialization(const std::function<void()>& startup);
void _RuntimeInitExternalClasses();
void _InitPluginEntrypoints();
// Runs the event loop on this thread until Quit. An exception that escaped a handler ends the
// loop and is thrown again from here.
void _RuntimeRun();
// Reports an exception that nothing caught: its type and message on stderr, and a message box
// when a display is there. The exit status becomes 1.
void _UnhandledException(std::exception_ptr error);
void _RuntimeRegisterAppObject(const Ref<Application>& app);
Ref<Application> _GetAppObject();
// Ends the event loop; the exit status is the code.
void Quit(int code = 0);
// Shuts the framework down and returns the process's exit status.
int RuntimeExit();

}  // namespace fw
