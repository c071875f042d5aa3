#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace fw {

// Every entry from Qt into program code (event handlers, paint, mouse, menu actions, close) runs
// through RunGuarded. An exception that escapes is stored, every running event loop is asked to
// end, and _RuntimeRun throws it again to its caller. Qt itself is never unwound by an exception.
//
// When the outermost guarded call returns, the framework finishes the event: windows closed
// during it are released and, when no window remains open, the program stops as after Quit(0).
class EventGuard {
public:
    // Runs body; true when it returned normally, false when it threw (the exception is stored).
    static bool Run(const std::function<void()>& body);

    // Depth of guarded calls now running (0: control is in Qt or in the framework).
    static int Depth() noexcept;

    // The stored exception, taken away (nil when none).
    static std::exception_ptr TakePending() noexcept;
    static bool HasPending() noexcept;

    // Called once the outermost guarded call has returned.
    static void SetEventEndHook(std::function<void()> hook);
};

// Runs a function that yields a value inside the guard; yields the default value when it threw.
template <class F>
auto RunGuarded(F&& body) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
        EventGuard::Run(std::forward<F>(body));
    } else {
        R result{};
        EventGuard::Run([&] { result = body(); });
        return result;
    }
}

}  // namespace fw
