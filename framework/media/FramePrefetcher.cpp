#include "FramePrefetcher.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace fw::media {

namespace {

// Decoded frames waiting for the converter: enough to keep both workers busy, few since each
// holds one of the decoder's frame buffers.
constexpr std::size_t kDecodedAhead = 2;

}  // namespace

FramePrefetcher::FramePrefetcher(std::vector<double> times, std::size_t depth, Decode decode, Convert convert)
    : mTimes(std::move(times)),
      mDepth(depth > 0 ? depth : 1),
      mDecode(std::move(decode)),
      mConvert(std::move(convert)),
      mDecoder([this] { RunDecode(); }),
      mConverter([this] { RunConvert(); }) {}

FramePrefetcher::~FramePrefetcher() {
    {
        const std::lock_guard lock(mMutex);
        mStop = true;
    }
    mChanged.notify_all();
    mDecoder.join();
    mConverter.join();
}

bool FramePrefetcher::IsNext(double seconds) const {
    const std::lock_guard lock(mMutex);
    return !mFailed && mNextToTake < mTimes.size() &&
           std::bit_cast<std::uint64_t>(mTimes[mNextToTake]) == std::bit_cast<std::uint64_t>(seconds);
}

FetchedFrame FramePrefetcher::Take() {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return !mReady.empty(); });
    Ready ready = std::move(mReady.front());
    mReady.pop_front();
    ++mNextToTake;
    mFailed = ready.error != nullptr;
    lock.unlock();
    mChanged.notify_all();
    if (ready.error) std::rethrow_exception(ready.error);
    return std::move(ready.frame);
}

void FramePrefetcher::RunDecode() {
    for (const double seconds : mTimes) {
        {
            std::unique_lock lock(mMutex);
            mChanged.wait(lock, [this] { return mStop || mDecoded.size() < kDecodedAhead; });
            if (mStop) return;
        }
        Decoded decoded;
        try {
            decoded.frame = mDecode(seconds);
        } catch (...) {
            decoded.error = std::current_exception();
        }
        const bool failed = decoded.error != nullptr;
        {
            const std::lock_guard lock(mMutex);
            mDecoded.push_back(std::move(decoded));
        }
        mChanged.notify_all();
        // After a failure the series cannot go on: the decoder lies in an unknown state.
        if (failed) return;
    }
}

void FramePrefetcher::RunConvert() {
    for (std::size_t k = 0; k < mTimes.size(); ++k) {
        Decoded decoded;
        {
            std::unique_lock lock(mMutex);
            mChanged.wait(lock, [this] { return mStop || (!mDecoded.empty() && mReady.size() < mDepth); });
            if (mStop) return;
            decoded = std::move(mDecoded.front());
            mDecoded.pop_front();
        }
        mChanged.notify_all();
        Ready ready;
        ready.error = decoded.error;
        if (!ready.error) {
            try {
                ready.frame = FetchedFrame{mConvert(*decoded.frame.frame), decoded.frame.position};
            } catch (...) {
                ready.error = std::current_exception();
            }
        }
        // The decoder's buffer goes back before the picture waits to be taken.
        decoded.frame.frame.reset();
        const bool failed = ready.error != nullptr;
        {
            const std::lock_guard lock(mMutex);
            mReady.push_back(std::move(ready));
        }
        mChanged.notify_all();
        if (failed) return;
    }
}

}  // namespace fw::media
