/*
 * Keeps one process-wide record, made on first use, of the open windows and of the windows closed
 * but not yet released. Closed moves a window from the open list to the closing list and notes the
 * closing. EventEnded then releases the closing list and applies the last-window rule. It runs
 * through the EventGuard hook set by Install, or from a zero-delay timer when no handler is
 * running. The rule quits only while the program loop runs, so ProgramLoopStarts applies a closing
 * noted before the loop started.
 */
#include "WindowRegistry.h"

#include "Application.h"
#include "EventGuard.h"
#include "Window.h"

#include <QTimer>

#include <algorithm>

namespace fw {

namespace {

struct Registry {
    std::vector<Ref<Window>> open;
    std::vector<Ref<Window>> closing;
    bool closedDuringEvent = false;
    bool quitWhenLastCloses = true;
    bool programLoopRunning = false;
};

Registry& Windows() {
    static Registry registry;
    return registry;
}

void ReleaseClosed() {
    // Moved out first: destroying a window may close or open others.
    std::vector<Ref<Window>> released;
    // The closing list is empty before the windows are dropped, so a window closed while they are
    // released is queued for the next release.
    released.swap(Windows().closing);
}

// A closing noted outside the program's loop waits for it.
void ApplyLastWindowRule() {
    Registry& registry = Windows();
    if (!registry.programLoopRunning || !registry.closedDuringEvent) return;
    registry.closedDuringEvent = false;
    if (registry.quitWhenLastCloses && registry.open.empty()) Quit(0);
}

}  // namespace

void WindowRegistry::Install() { EventGuard::SetEventEndHook(&WindowRegistry::EventEnded); }

void WindowRegistry::Opened(const Ref<Window>& window) {
    auto& open = Windows().open;
    // A window opened twice is listed once.
    if (std::find(open.begin(), open.end(), window) == open.end()) open.push_back(window);
}

void WindowRegistry::Closed(const Ref<Window>& window) {
    Registry& registry = Windows();
    const auto it = std::find(registry.open.begin(), registry.open.end(), window);
    if (it == registry.open.end()) return;
    registry.closing.push_back(*it);
    registry.open.erase(it);
    registry.closedDuringEvent = true;
    if (EventGuard::Depth() == 0) {
        // Not inside a handler: finish at the next turn of the event loop.
        QTimer::singleShot(0, [] {
            // If a handler is running when the timer fires, the timer does nothing and that
            // event's end hook finishes the closing instead.
            if (EventGuard::Depth() == 0) EventEnded();
        });
    }
}

Ref<Window> WindowRegistry::FindOpen(const std::string& className) {
    for (const Ref<Window>& window : Windows().open) {
        if (window->ClassName() == className) return window;
    }
    return nullptr;
}

const std::vector<Ref<Window>>& WindowRegistry::OpenWindows() { return Windows().open; }

void WindowRegistry::SetQuitWhenLastWindowCloses(bool on) noexcept { Windows().quitWhenLastCloses = on; }

void WindowRegistry::CloseAll() {
    // A copy, since each Close erases its window from the open list.
    const std::vector<Ref<Window>> open = Windows().open;
    for (const Ref<Window>& window : open) window->Close();
    // Cleared so that closing everything at shutdown never triggers Quit.
    Windows().closedDuringEvent = false;
    ReleaseClosed();
}

void WindowRegistry::ProgramLoopStarts() {
    Windows().programLoopRunning = true;
    ApplyLastWindowRule();
}

void WindowRegistry::ProgramLoopEnded() noexcept { Windows().programLoopRunning = false; }

void WindowRegistry::EventEnded() {
    ReleaseClosed();
    ApplyLastWindowRule();
}

}  // namespace fw
