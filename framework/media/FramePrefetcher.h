#pragma once

#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fw::media {

// A frame taken at a time: its picture (nil when the frame could not be converted) and the start
// time of the frame that the movie reached.
struct FetchedFrame {
    Ref<fw::Picture> picture;
    double position = 0.0;
};

// Fetches the frames at a series of times, in order, on a worker thread of its own, up to
// `depth` of them ahead of the one taken last, so that the caller draws or saves while the next
// frames decode. The fetch function runs only on the worker, one call at a time; whatever it
// works on belongs to the worker until the prefetcher is stopped.
class FramePrefetcher {
public:
    using Fetch = std::function<FetchedFrame(double seconds)>;

    FramePrefetcher(std::vector<double> times, std::size_t depth, Fetch fetch);
    // Stops the worker and waits for it.
    ~FramePrefetcher();
    FramePrefetcher(const FramePrefetcher&) = delete;
    FramePrefetcher& operator=(const FramePrefetcher&) = delete;

    // Whether the next frame of the series is the one at these seconds (the same number, bit for
    // bit) and can still come: false once the series is done or a fetch has failed.
    bool IsNext(double seconds) const;
    // The next frame of the series, waiting for it if need be; rethrows what fetching it threw.
    // Only after IsNext.
    FetchedFrame Take();

private:
    struct Slot {
        FetchedFrame frame;
        std::exception_ptr error;
    };

    void Run();

    const std::vector<double> mTimes;
    const std::size_t mDepth;
    const Fetch mFetch;

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Slot> mReady;
    std::size_t mNextToTake = 0;
    bool mFailed = false;
    bool mStop = false;
    // Last, so that it starts once everything it uses is made.
    std::thread mWorker;
};

}  // namespace fw::media
