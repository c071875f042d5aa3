#include "framework/media/FramePrefetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using fw::media::FetchedFrame;
using fw::media::FramePrefetcher;

// Waits up to two seconds for a condition that another thread makes true.
template <class Condition>
bool Eventually(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(FramePrefetcher, givesTheFramesInOrderAndFetchesNoMoreThanItsDepthAhead) {
    std::atomic<int> fetched{0};
    FramePrefetcher prefetcher({0.0, 0.5, 1.0, 1.5, 2.0}, 2, [&](double t) {
        ++fetched;
        return FetchedFrame{fw::NewPicture(1, 1), t + 0.25};
    });
    ASSERT_TRUE(Eventually([&] { return fetched == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fetched, 2) << "waits while two frames are ready";

    for (const double t : {0.0, 0.5, 1.0, 1.5, 2.0}) {
        EXPECT_FALSE(prefetcher.IsNext(t + 0.5));
        ASSERT_TRUE(prefetcher.IsNext(t));
        const FetchedFrame frame = prefetcher.Take();
        EXPECT_EQ(frame.position, t + 0.25);
        EXPECT_FALSE(frame.picture.IsNil());
    }
    EXPECT_FALSE(prefetcher.IsNext(2.5)) << "the series is done";
    EXPECT_EQ(fetched, 5);
}

TEST(FramePrefetcher, timesMatchBitForBit) {
    FramePrefetcher prefetcher({0.1 + 0.2, NAN}, 1, [](double t) { return FetchedFrame{nullptr, t}; });
    EXPECT_FALSE(prefetcher.IsNext(0.3));
    ASSERT_TRUE(prefetcher.IsNext(0.1 + 0.2));
    prefetcher.Take();
    EXPECT_TRUE(prefetcher.IsNext(NAN)) << "a frame at no time at all is still the one announced";
}

TEST(FramePrefetcher, aFailedFetchIsRethrownAtItsFrameAndEndsTheSeries) {
    FramePrefetcher prefetcher({1, 2, 3, 4}, 4, [](double t) {
        if (t == 3) throw std::runtime_error("frame 3 is damaged");
        return FetchedFrame{nullptr, t};
    });
    prefetcher.Take();
    prefetcher.Take();
    ASSERT_TRUE(prefetcher.IsNext(3));
    try {
        prefetcher.Take();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "frame 3 is damaged");
    }
    EXPECT_FALSE(prefetcher.IsNext(4)) << "nothing more comes";
}

TEST(FramePrefetcher, stopsWhereverItStands) {
    // Waiting for room, with frames nobody takes.
    {
        FramePrefetcher prefetcher({1, 2, 3}, 1, [](double t) { return FetchedFrame{nullptr, t}; });
    }
    // In the middle of a fetch: it ends that one and goes.
    std::atomic<bool> inFetch{false};
    std::atomic<int> fetched{0};
    {
        FramePrefetcher prefetcher({1, 2, 3}, 3, [&](double t) {
            inFetch = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++fetched;
            return FetchedFrame{nullptr, t};
        });
        ASSERT_TRUE(Eventually([&] { return inFetch.load(); }));
    }
    EXPECT_EQ(fetched, 1);
}

}  // namespace
