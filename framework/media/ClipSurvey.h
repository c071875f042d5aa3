#pragma once

#include "ClipMap.h"
#include "PacketScanner.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace fw::media {

// Reads every video packet of a file whose timestamps may start again, on a thread of its own and
// without decoding, so that the map of its clips becomes exact whatever sampling the file at open
// missed: a short clip between two samples, or a jump too small next to the bytes around it to
// stand out. A move waits until the reading has passed its target; from the page cache the reading
// goes through a 720p recording at about 600 MB a second.
class ClipSurvey {
public:
    // What the reading has found so far.
    struct Findings {
        ClipMap clips;             // exact for the clips beginning before byte readTo
        std::int64_t readTo = 0;
        StreamTicks reached = 0;   // the latest decoding time read, on the timeline
        bool done = false;         // the whole file is read, or the reading failed
        std::optional<StreamTicks> end;  // where the last frame ends, once the whole file is read
    };

    // Starts reading the file through `scanner` at once. `ended` is told where the last frame
    // ends, from the reading's thread, once the whole file is read.
    ClipSurvey(std::unique_ptr<PacketScanner> scanner, std::function<void(StreamTicks)> ended);
    // Stops the reading where it stands.
    ~ClipSurvey();
    ClipSurvey(const ClipSurvey&) = delete;
    ClipSurvey& operator=(const ClipSurvey&) = delete;

    // What it has found once its reading has passed decoding time t on the timeline, or has ended.
    Findings WaitPast(StreamTicks t);

private:
    void Read() noexcept;

    std::unique_ptr<PacketScanner> mScanner;
    std::function<void(StreamTicks)> mEnded;
    std::mutex mLock;
    std::condition_variable mProgressed;
    Findings mFindings;
    std::atomic<bool> mStop{false};
    // Last: it reads the members above until it is joined.
    std::thread mThread;
};

}  // namespace fw::media
