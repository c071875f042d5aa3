#pragma once

#include <chrono>
#include <memory>

namespace fw {

// Long work done inside one handler, on the event loop's thread, that keeps the program alive:
// between its steps the work calls Serve, which lets the event loop answer the window system
// (repaints, the window manager's check that the program still responds, timers), but never
// user input. Clicks, keys and wheel turns given to the program's windows while the run lasts
// are dropped, not carried out after it; a window is not closed from its close box meanwhile.
// Input to a modal box that the work opens reaches it. One run at a time.
class LongRun {
public:
    // How often Serve lets the loop run at most: often enough for the window system, seldom
    // enough to cost the work nothing it could measure.
    static constexpr std::chrono::milliseconds kServeInterval{50};

    LongRun();
    // Ends the run.
    ~LongRun();
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;

    // Lets the loop serve the window system, the first time at once, then once kServeInterval
    // has passed since the last time.
    void Serve();
    // Drops the user input still waiting, and lets input through again. Later calls do nothing.
    void End();

private:
    class InputFilter;
    std::unique_ptr<InputFilter> mFilter;
    std::chrono::steady_clock::time_point mLastServed;
    bool mServed = false;
};

}  // namespace fw
