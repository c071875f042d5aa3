/*
 * Runs the scanner's survey on a thread started by the constructor, publishing a copy of the map
 * and progress under the mutex at each report and waking every waiter. WaitPast blocks until the
 * reading passes a time or ends; the destructor raises the stop flag and joins.
 */
#include "ClipSurvey.h"

#include <utility>

namespace fw::media {

ClipSurvey::ClipSurvey(std::unique_ptr<PacketScanner> scanner, std::function<void(StreamTicks)> ended)
    : mScanner(std::move(scanner)), mEnded(std::move(ended)), mThread([this] { Read(); }) {}

ClipSurvey::~ClipSurvey() {
    mStop.store(true, std::memory_order_relaxed);
    mThread.join();
}

ClipSurvey::Findings ClipSurvey::WaitPast(StreamTicks t) {
    std::unique_lock<std::mutex> lock(mLock);
    mProgressed.wait(lock, [this, t] { return mFindings.done || mFindings.reached > t; });
    return mFindings;
}

void ClipSurvey::Read() noexcept {
    std::optional<StreamTicks> end;
    try {
        ClipMap map;
        // Each progress report checks the stop flag and returns false to the scanner once the
        // destructor has raised it.
        end = mScanner->Survey(map, [this, &map](const PacketScanner::Progress& progress) {
            if (mStop.load(std::memory_order_relaxed)) return false;
            {
                const std::lock_guard<std::mutex> lock(mLock);
                mFindings.clips = map;
                mFindings.readTo = progress.readTo;
                mFindings.reached = progress.reached;
            }
            mProgressed.notify_all();
            return true;
        });
    } catch (...) {
        // Out of memory: the map stays as sampling found it, and reading in order completes it.
        end.reset();
    }
    // Called before done is set, so any waiter that sees done finds the duration already reported.
    if (end && !mStop.load(std::memory_order_relaxed)) mEnded(*end);
    {
        const std::lock_guard<std::mutex> lock(mLock);
        // Set on failure too, so WaitPast never waits on a thread that has finished.
        mFindings.done = true;
        mFindings.end = end;
    }
    mProgressed.notify_all();
}

}  // namespace fw::media
