#include "FramePrefetcher.h"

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
      mDecoder([this](const std::stop_token& stop) { RunDecode(stop); }),
      mConverter([this](const std::stop_token& stop) { RunConvert(stop); }) {}

// Both at once, so that neither starts a frame that the other will not take.
FramePrefetcher::~FramePrefetcher() {
    mDecoder.request_stop();
    mConverter.request_stop();
}

std::optional<std::size_t> FramePrefetcher::NextIndex() const {
    const std::lock_guard lock(mMutex);
    if (mFailed || mNextToTake >= mTimes.size()) return std::nullopt;
    return mNextToTake;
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

void FramePrefetcher::RunDecode(const std::stop_token& stop) {
    for (const double seconds : mTimes) {
        {
            std::unique_lock lock(mMutex);
            // The wait ends with the condition's value, which may hold when asked to stop.
            mChanged.wait(lock, stop, [this] { return mDecoded.size() < kDecodedAhead; });
            if (stop.stop_requested()) return;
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

void FramePrefetcher::RunConvert(const std::stop_token& stop) {
    for (std::size_t k = 0; k < mTimes.size(); ++k) {
        Decoded decoded;
        {
            std::unique_lock lock(mMutex);
            mChanged.wait(lock, stop, [this] { return !mDecoded.empty() && mReady.size() < mDepth; });
            if (stop.stop_requested()) return;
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
