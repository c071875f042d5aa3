#include "FramePrefetcher.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace fw::media {

FramePrefetcher::FramePrefetcher(std::vector<double> times, std::size_t depth, Fetch fetch)
    : mTimes(std::move(times)), mDepth(depth > 0 ? depth : 1), mFetch(std::move(fetch)), mWorker([this] { Run(); }) {}

FramePrefetcher::~FramePrefetcher() {
    {
        const std::lock_guard lock(mMutex);
        mStop = true;
    }
    mChanged.notify_all();
    mWorker.join();
}

bool FramePrefetcher::IsNext(double seconds) const {
    const std::lock_guard lock(mMutex);
    return !mFailed && mNextToTake < mTimes.size() &&
           std::bit_cast<std::uint64_t>(mTimes[mNextToTake]) == std::bit_cast<std::uint64_t>(seconds);
}

FetchedFrame FramePrefetcher::Take() {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return !mReady.empty(); });
    Slot slot = std::move(mReady.front());
    mReady.pop_front();
    ++mNextToTake;
    mFailed = slot.error != nullptr;
    lock.unlock();
    mChanged.notify_all();
    if (slot.error) std::rethrow_exception(slot.error);
    return std::move(slot.frame);
}

void FramePrefetcher::Run() {
    for (const double seconds : mTimes) {
        {
            std::unique_lock lock(mMutex);
            mChanged.wait(lock, [this] { return mStop || mReady.size() < mDepth; });
            if (mStop) return;
        }
        Slot slot;
        try {
            slot.frame = mFetch(seconds);
        } catch (...) {
            slot.error = std::current_exception();
        }
        const bool failed = slot.error != nullptr;
        {
            const std::lock_guard lock(mMutex);
            mReady.push_back(std::move(slot));
        }
        mChanged.notify_all();
        // After a failure the series cannot go on: what was fetched on lies in an unknown state.
        if (failed) return;
    }
}

}  // namespace fw::media
