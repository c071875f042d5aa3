#pragma once

#include "framework/base/Ref.h"

#include <string>
#include <vector>

namespace fw {

class Window;

// The open windows, by class name, and the windows closed during the current event, kept alive
// until that event has been handled (a handler may close its own window).
class WindowRegistry {
public:
    static void Install();

    static void Opened(const Ref<Window>& window);
    // Removes the window from the open ones at once; releases it once the event has been handled.
    static void Closed(const Ref<Window>& window);

    static Ref<Window> FindOpen(const std::string& className);
    static const std::vector<Ref<Window>>& OpenWindows();

    // When a closing leaves no window open, the program stops as after Quit(0). On by default.
    static void SetQuitWhenLastWindowCloses(bool on) noexcept;

    // Closes every open window and releases them all (framework shutdown).
    static void CloseAll();

    // Finishes an event: releases the closed windows and applies the last-window rule.
    static void EventEnded();
};

}  // namespace fw
