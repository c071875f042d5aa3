#include "framework/base/Clock.h"

#include <vector>

namespace fw {

Clock::Duration SteadyClock::Now() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

std::uint64_t ManualClock::AddMoveListener(MoveListener listener) {
    const std::uint64_t id = mNextListener++;
    mListeners.emplace(id, std::move(listener));
    return id;
}

void ManualClock::RemoveMoveListener(std::uint64_t id) noexcept { mListeners.erase(id); }

void ManualClock::Advance(Duration step) {
    if (step > Duration::zero()) mNow += step;
    // Listeners may add or remove listeners (a follower that goes away): the ones to call are
    // fixed first and each is looked up again just before its call.
    std::vector<std::uint64_t> ids;
    ids.reserve(mListeners.size());
    for (const auto& entry : mListeners) ids.push_back(entry.first);
    for (const std::uint64_t id : ids) {
        const auto found = mListeners.find(id);
        if (found == mListeners.end()) continue;
        // A copy: the call may remove this very listener.
        const MoveListener listener = found->second;
        listener();
    }
}

}  // namespace fw
