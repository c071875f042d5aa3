#pragma once

#include "FFmpegHandles.h"

#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace fw::media {

// A frame decoded at a time: a reference to the decoder's frame and the start time of the frame
// that the movie reached.
struct DecodedFrame {
    FramePtr frame;
    double position = 0.0;
};

// A frame taken at a time: its picture (nil when the frame could not be converted) and the start
// time of the frame that the movie reached.
struct FetchedFrame {
    Ref<fw::Picture> picture;
    double position = 0.0;
};

// Fetches the frames at a series of times, in order, on two worker threads of its own: one
// decodes, the other converts the decoded frames to pictures meanwhile, up to `depth` pictures
// ahead of the one taken last, so that the caller draws or saves while the next frames come.
// The decode function runs only on the one worker, the convert function only on the other, one
// call at a time each; what they work on belongs to them until the prefetcher is destroyed,
// which stops the workers and waits for them. Should the second worker fail to start, the
// first is stopped and joined before the constructor throws: nothing is left running. A worker
// that fails other than in a frame's decoding or converting (no memory to store a frame) ends,
// and its failure reaches Take in place of the first frame that can no longer come, as a
// frame's own failure would.
class FramePrefetcher {
public:
    using Decode = std::function<DecodedFrame(double seconds)>;
    using Convert = std::function<Ref<fw::Picture>(const AVFrame& frame)>;
    // Where a worker stores a frame for the other side: a decoded frame for the converter, or a
    // converted one for Take.
    enum class Store { kDecoded, kConverted };
    // For tests: called by a worker right before it stores frame `index` of the series; what it
    // throws stands for a store that fails, as one that finds no memory does.
    using StoreHook = std::function<void(Store store, std::size_t index)>;

    FramePrefetcher(std::vector<double> times, std::size_t depth, Decode decode, Convert convert,
                    StoreHook beforeStore = nullptr);
    // Asks both workers to stop, then waits for them.
    ~FramePrefetcher();
    FramePrefetcher(const FramePrefetcher&) = delete;
    FramePrefetcher& operator=(const FramePrefetcher&) = delete;

    // The index in the series of the frame that Take gives next; nothing once the series is done
    // or a frame has failed.
    std::optional<std::size_t> NextIndex() const;
    // The next frame of the series, waiting for it if need be; rethrows what decoding or
    // converting it threw, or what kept a worker from storing it. Only while NextIndex has one:
    // where no frame can come any more, past the series, std::logic_error instead of a wait.
    FetchedFrame Take();

private:
    struct Decoded {
        DecodedFrame frame;
        std::exception_ptr error;
    };
    struct Ready {
        FetchedFrame frame;
        std::exception_ptr error;
    };

    void RunWorker(const std::stop_token& stop, void (FramePrefetcher::*work)(const std::stop_token&),
                   bool& ended) noexcept;
    void RunDecode(const std::stop_token& stop);
    void RunConvert(const std::stop_token& stop);
    void BeforeStore(Store store, std::size_t index) const;

    const std::vector<double> mTimes;
    const std::size_t mDepth;
    const Decode mDecode;
    const Convert mConvert;
    const StoreHook mBeforeStore;

    mutable std::mutex mMutex;
    // Any, so that a worker's wait also ends when it is asked to stop.
    std::condition_variable_any mChanged;
    std::deque<Decoded> mDecoded;
    std::deque<Ready> mReady;
    std::size_t mNextToTake = 0;
    bool mFailed = false;
    // Set as each worker ends, done, stopped or failed: nothing more comes from it.
    bool mDecoderEnded = false;
    bool mConverterEnded = false;
    // What ended a worker other than a frame's own failure; the first such.
    std::exception_ptr mWorkerError;
    // Last, so that they start once everything they use is made, and are stopped and joined
    // first, before anything they use goes.
    std::jthread mDecoder;
    std::jthread mConverter;
};

}  // namespace fw::media
