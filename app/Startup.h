#pragma once

// The life of the process: start-up, the event loop and the stop.
namespace strobelle {

// The whole life of the process, from the framework's initialisation to its shutdown; returns
// the process's exit status.
int RunProgram(int argc, char** argv);

// Registers every class with the framework, the framework's first, and sets Globals::Version.
void RegisterClasses();
// Hands _Startup to the framework and runs the event loop. The one place that catches: whatever
// escapes goes to the framework's report of unhandled exceptions, then _Main returns as after a
// quit.
void _Main();
// The start-up routine, called once by the framework before any input.
void _Startup();
// Declares the document file types: none.
void _InitFileTypes();
// Makes the application object, gives it the menu bar and registers it with the framework.
void _NewAppInstance();
// Binds the application-level About handler.
void _ApplicationAddMenuHandlers();
// Opens the first window, the start-up window.
void _MakeDefaultView();
// Releases the module globals once the event loop has ended: the menu bar, then the version.
void ReleaseModuleGlobals();

}  // namespace strobelle
