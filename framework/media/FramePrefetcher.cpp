#include "FramePrefetcher.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace fw::media {

namespace {

// Decoded frames waiting for the converter: enough to keep both workers busy, few since each
// holds one of the decoder's frame buffers.
constexpr std::size_t kDecodedAhead = 2;

}  // namespace

FramePrefetcher::FramePrefetcher(std::vector<double> times, std::size_t depth, Decode decode, Convert convert,
                                 StoreHook beforeStore)
    : mTimes(std::move(times)),
      mDepth(depth > 0 ? depth : 1),
      mDecode(std::move(decode)),
      mConvert(std::move(convert)),
      mBeforeStore(std::move(beforeStore)),
      mDecoder([this](const std::stop_token& stop) { RunWorker(stop, &FramePrefetcher::RunDecode, mDecoderEnded); }),
      mConverter(
          [this](const std::stop_token& stop) { RunWorker(stop, &FramePrefetcher::RunConvert, mConverterEnded); }) {}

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
    // Only the converter hands frames on: once it has ended, stopped or failed, none comes.
    mChanged.wait(lock, [this] { return !mReady.empty() || mConverterEnded; });
    if (mReady.empty()) {
        mFailed = true;
        if (mWorkerError) std::rethrow_exception(mWorkerError);
        throw std::logic_error("no frame comes after frame " + std::to_string(mNextToTake) + " of " +
                               std::to_string(mTimes.size()));
    }
    Ready ready = std::move(mReady.front());
    mReady.pop_front();
    ++mNextToTake;
    mFailed = ready.error != nullptr;
    lock.unlock();
    mChanged.notify_all();
    if (ready.error) std::rethrow_exception(ready.error);
    return std::move(ready.frame);
}

// A worker's whole life. What its work throws outside a frame's decoding or converting would
// otherwise end the process; it ends the worker instead, and Take hands it on. Either way the
// other side learns that nothing more comes from this worker.
void FramePrefetcher::RunWorker(const std::stop_token& stop, void (FramePrefetcher::*work)(const std::stop_token&),
                                bool& ended) noexcept {
    std::exception_ptr error;
    try {
        (this->*work)(stop);
    } catch (...) {
        error = std::current_exception();
    }
    {
        const std::lock_guard lock(mMutex);
        if (error && !mWorkerError) mWorkerError = error;
        ended = true;
    }
    mChanged.notify_all();
}

void FramePrefetcher::BeforeStore(Store store, std::size_t index) const {
    if (mBeforeStore) mBeforeStore(store, index);
}

void FramePrefetcher::RunDecode(const std::stop_token& stop) {
    for (std::size_t k = 0; k < mTimes.size(); ++k) {
        {
            std::unique_lock lock(mMutex);
            // The wait ends with the condition's value, which may hold when asked to stop.
            mChanged.wait(lock, stop, [this] { return mDecoded.size() < kDecodedAhead; });
            if (stop.stop_requested()) return;
        }
        Decoded decoded;
        try {
            decoded.frame = mDecode(mTimes[k]);
        } catch (...) {
            decoded.error = std::current_exception();
        }
        const bool failed = decoded.error != nullptr;
        BeforeStore(Store::kDecoded, k);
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
            mChanged.wait(lock, stop, [this] {
                return (!mDecoded.empty() && mReady.size() < mDepth) || (mDecoded.empty() && mDecoderEnded);
            });
            // With the decoder ended and nothing left of it, no frame comes to convert.
            if (stop.stop_requested() || mDecoded.empty()) return;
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
        BeforeStore(Store::kConverted, k);
        {
            const std::lock_guard lock(mMutex);
            mReady.push_back(std::move(ready));
        }
        mChanged.notify_all();
        if (failed) return;
    }
}

}  // namespace fw::media
