#include "Application.h"

#include "EventGuard.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <typeinfo>

namespace fw {

namespace {

struct RuntimeState {
    std::unique_ptr<QApplication> ownApp;  // nil when the Qt application was made by someone else
    // What Qt is given of the command line, kept for the Qt application's whole life.
    int argc = 0;
    std::string programName;
    char* argv[2] = {nullptr, nullptr};
    std::map<std::string, ClassDescription> classes;
    Ref<Application> appObject;
    bool quitRequested = false;
    int quitCode = 0;
    bool unhandled = false;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

// The type and message of an exception, as reported.
std::pair<std::string, std::string> Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return {Demangled(typeid(e).name()), e.what()};
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {type != nullptr ? Demangled(type->name()) : "unknown exception", ""};
    }
}

bool HasDisplay() {
    if (QApplication::instance() == nullptr) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

void RuntimeInit(int argc, char** argv) {
    RuntimeState& state = State();
    if (QApplication::instance() == nullptr) {
        // The program takes no argument, so Qt gets none of the command line either (it would
        // act on options such as -reverse); only the program's name. Qt's environment
        // variables still apply.
        state.programName = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "strobelle";
        state.argv[0] = state.programName.data();
        state.argc = 1;
        state.ownApp = std::make_unique<QApplication>(state.argc, state.argv);
    }
    // Closing the last window is handled by the framework's own rule (see WindowRegistry).
    QApplication::setQuitOnLastWindowClosed(false);
    WindowRegistry::Install();
}

void RegisterClass(const ClassDescription& description) {
    State().classes.insert_or_assign(description.name, description);
}

bool IsClassRegistered(const std::string& name) { return State().classes.count(name) != 0; }

void _RunFrameworkInitialization(const std::function<void()>& startup) {
    if (QApplication::instance() == nullptr) throw std::logic_error("RuntimeInit was not called");
    // Called here, before the event loop turns, so no user input can come first.
    if (startup) startup();
}

void _RuntimeInitExternalClasses() {}

void _InitPluginEntrypoints() {}

void _RuntimeRun() {
    RuntimeState& state = State();
    if (QApplication::instance() == nullptr) throw std::logic_error("RuntimeInit was not called");
    // A window closed before the loop (the last one) may stop the program before it turns.
    WindowRegistry::ProgramLoopStarts();
    if (!state.quitRequested && !EventGuard::HasPending()) QApplication::exec();
    WindowRegistry::ProgramLoopEnded();
    state.quitRequested = false;
    if (std::exception_ptr error = EventGuard::TakePending()) std::rethrow_exception(error);
}

void _UnhandledException(std::exception_ptr error) {
    State().unhandled = true;
    if (!error) return;
    const auto [type, message] = Describe(error);
    std::cerr << "Unhandled exception: " << type;
    if (!message.empty()) std::cerr << ": " << message;
    std::cerr << std::endl;
    if (HasDisplay()) {
        QMessageBox::critical(nullptr, QStringLiteral("Unhandled exception"),
                              QString::fromStdString(type) + QStringLiteral("\n\n") + QString::fromStdString(message));
    }
}

void _RuntimeRegisterAppObject(const Ref<Application>& app) { State().appObject = app; }

Ref<Application> _GetAppObject() { return State().appObject; }

void Quit(int code) {
    RuntimeState& state = State();
    state.quitRequested = true;
    state.quitCode = code;
    if (QApplication::instance() != nullptr && QThread::currentThread()->loopLevel() > 0) QApplication::exit(code);
}

int RuntimeExit() {
    RuntimeState& state = State();
    const int status = state.unhandled ? 1 : state.quitCode;
    WindowRegistry::CloseAll();
    state.appObject.Reset();
    state.classes.clear();
    state.quitRequested = false;
    state.quitCode = 0;
    state.unhandled = false;
    EventGuard::TakePending();
    state.ownApp.reset();
    return status;
}

}  // namespace fw
