#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace fw {

// The time that whatever keeps a pace (a movie playing) reads. The program runs on the steady
// clock; a test runs on a manual one that it moves by hand, so that a pace is checked frame by
// frame whatever the machine's speed.
//
// A follower reads Now() and, to act at a time to come, waits on a timer of its own for the
// difference. A clock that moves in steps also tells its move listeners after every step, so
// they act at once whatever their timers do; the steady clock flows and never calls them.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    using MoveListener = std::function<void()>;

    virtual ~Clock() = default;

    // The time from an origin of the clock's own; it never goes back.
    virtual Duration Now() const = 0;

    // The number returned removes the listener.
    virtual std::uint64_t AddMoveListener(MoveListener listener) = 0;
    virtual void RemoveMoveListener(std::uint64_t id) noexcept = 0;
};

// Time as it passes, from std::chrono::steady_clock.
class SteadyClock final : public Clock {
public:
    Duration Now() const override;
    std::uint64_t AddMoveListener(MoveListener) override { return 0; }
    void RemoveMoveListener(std::uint64_t) noexcept override {}
};

// A clock that stands still until it is moved, for tests; used from one thread.
class ManualClock final : public Clock {
public:
    Duration Now() const override { return mNow; }
    std::uint64_t AddMoveListener(MoveListener listener) override;
    void RemoveMoveListener(std::uint64_t id) noexcept override;

    // Moves the clock on by `step` (nothing for a step below zero), then calls every listener
    // once, in the order they were added. A listener removed by an earlier one's call is not
    // called; one added during the calls hears the next step.
    void Advance(Duration step);

private:
    Duration mNow{0};
    std::map<std::uint64_t, MoveListener> mListeners;
    std::uint64_t mNextListener = 1;
};

}  // namespace fw
