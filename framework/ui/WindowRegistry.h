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
    // The rule ends the program's event loop, so it applies only while that loop runs: a closing
    // before it (in the start-up routine) is applied when it starts, and one after it has ended
    // (a window closing as a failure is reported) never ends the loop of the report's box.
    static void SetQuitWhenLastWindowCloses(bool on) noexcept;
    static void ProgramLoopStarts();
    static void ProgramLoopEnded() noexcept;

    // Closes every open window and releases them all (framework shutdown).
    static void CloseAll();

    // Finishes an event: releases the closed windows and applies the last-window rule.
    static void EventEnded();
};

}  // namespace fw
