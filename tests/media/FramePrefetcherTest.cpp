/*
 * Tests FramePrefetcher, which takes a list of times, a depth, and decode and convert callbacks,
 * works ahead on its own thread, and hands frames back in order through Take. NextIndex reports
 * the next index, or nullopt once the series ends. The fake decoder stores the time in
 * milliseconds as pts and a position 0.25 later, and the fake converter encodes pts into the
 * picture height, so each picture can be traced to its frame. Cases cover the depth bound,
 * failures in decoding, converting or storing rethrown at their own frame, and destruction while
 * waiting or mid-decode.
 */
#include "framework/media/FramePrefetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using fw::media::DecodedFrame;
using fw::media::FetchedFrame;
using fw::media::FramePrefetcher;

// A decoded frame that carries its time in its timestamp (0 for a time that is no number).
DecodedFrame FrameAt(double t) {
    DecodedFrame decoded{fw::media::NewFrame(), t + 0.25};
    // 1.5 s becomes pts 1500. NaN and infinities become 0 because the cast of a non-finite double
    // is undefined.
    decoded.frame->pts = std::isfinite(t) ? static_cast<std::int64_t>(t * 1000) : 0;
    return decoded;
}

fw::Ref<fw::Picture> PictureOf(const AVFrame& frame) {
    // Height is pts / 500 + 1, that is 2t + 1: time 1.5 gives pts 1500 and height 4.
    return fw::NewPicture(1, static_cast<std::int32_t>(frame.pts / 500 + 1));
}

// Waits for a condition that another thread makes true; the bound is against a hang only, far
// beyond what a slow or busy machine needs.
template <class Condition>
bool Eventually(Condition condition) {
    // Two minutes only guards against a hang, polled every millisecond.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(FramePrefetcher, givesTheFramesInOrderAndConvertsNoMoreThanItsDepthAhead) {
    std::atomic<int> decoded{0};
    std::atomic<int> converted{0};
    const std::vector<double> times = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5};
    FramePrefetcher prefetcher(
        times, 2,
        [&](double t) {
            ++decoded;
            return FrameAt(t);
        },
        [&](const AVFrame& frame) {
            ++converted;
            return PictureOf(frame);
        });
    ASSERT_TRUE(Eventually([&] { return converted == 2; }));
    // After two pictures are ready, a 20 ms pause shows no third conversion starts while nothing
    // is taken, with depth 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(converted, 2) << "waits while two pictures are ready";
    EXPECT_LE(decoded, 5) << "and decodes only a little further";

    for (std::size_t k = 0; k < times.size(); ++k) {
        ASSERT_EQ(prefetcher.NextIndex(), k);
        const FetchedFrame frame = prefetcher.Take();
        // Exact equality holds because the expected value and FrameAt do the same double addition.
        EXPECT_EQ(frame.position, times[k] + 0.25);
        ASSERT_FALSE(frame.picture.IsNil());
        EXPECT_EQ(frame.picture->Height(), static_cast<std::int32_t>(times[k] * 2) + 1) << "the picture of its own frame";
    }
    EXPECT_EQ(prefetcher.NextIndex(), std::nullopt) << "the series is done";
    EXPECT_EQ(decoded, 8);
    // Asking past the end throws at once instead of blocking.
    EXPECT_THROW(prefetcher.Take(), std::logic_error) << "no frame comes past the series, and Take does not wait";
}

TEST(FramePrefetcher, aFailureIsRethrownAtItsFrameAndEndsTheSeries) {
    const auto decodeFailsAt3 = [](double t) {
        if (t == 3) throw std::runtime_error("frame 3 is damaged");
        return FrameAt(t);
    };
    const auto convertFailsAt3 = [](const AVFrame& frame) {
        if (frame.pts == 3000) throw std::runtime_error("frame 3 is damaged");
        return PictureOf(frame);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "decoding" : "converting");
        // Round 0 fails in decoding and round 1 in converting. The other stage uses the plain
        // helper. Time 3 is index 2.
        FramePrefetcher prefetcher({1, 2, 3, 4}, 4, round == 0 ? FramePrefetcher::Decode(decodeFailsAt3) : FrameAt,
                                   round == 0 ? FramePrefetcher::Convert(PictureOf) : convertFailsAt3);
        prefetcher.Take();
        prefetcher.Take();
        ASSERT_EQ(prefetcher.NextIndex(), 2u);
        try {
            // The third Take rethrows the worker's exception, message intact.
            prefetcher.Take();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "frame 3 is damaged");
        }
        EXPECT_EQ(prefetcher.NextIndex(), std::nullopt) << "nothing more comes";
    }
}

// A worker that cannot store a frame (no memory for it) ends the series there as a frame that
// fails does: the frames before it still come, then Take rethrows, and nothing ends the process.
TEST(FramePrefetcher, aFrameThatCannotBeStoredEndsTheSeriesWithItsFailure) {
    using Store = FramePrefetcher::Store;
    const struct {
        Store store;
        std::size_t at;
    } cases[] = {{Store::kDecoded, 0}, {Store::kDecoded, 2}, {Store::kConverted, 0}, {Store::kConverted, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.store == Store::kDecoded ? "decoded" : "converted") + " frame " +
                     std::to_string(c.at));
        // The fifth argument is called with each store kind and index. Throwing bad_alloc there
        // stands for having no memory to keep that frame.
        FramePrefetcher prefetcher({1, 2, 3, 4, 5}, 4, FrameAt, PictureOf, [&](Store store, std::size_t index) {
            if (store == c.store && index == c.at) throw std::bad_alloc();
        });
        for (std::size_t k = 0; k < c.at; ++k) {
            ASSERT_EQ(prefetcher.NextIndex(), k);
            const FetchedFrame frame = prefetcher.Take();
            ASSERT_FALSE(frame.picture.IsNil());
            // Times are k + 1, so pts is 1000(k + 1) and the height is 2(k + 1) + 1.
            EXPECT_EQ(frame.picture->Height(), static_cast<std::int32_t>(2 * (k + 1)) + 1);
        }
        ASSERT_EQ(prefetcher.NextIndex(), c.at);
        EXPECT_THROW(prefetcher.Take(), std::bad_alloc);
        EXPECT_EQ(prefetcher.NextIndex(), std::nullopt) << "nothing more comes";
    }
}

TEST(FramePrefetcher, stopsWhereverItStands) {
    // Waiting for room, with frames nobody takes.
    {
        // With depth 1 and nobody taking, the destructor must stop a worker that is blocked
        // waiting for room.
        FramePrefetcher prefetcher({1, 2, 3, 4, 5, 6}, 1, FrameAt, PictureOf);
    }
    // In the middle of a decode: it ends that one and goes.
    std::atomic<bool> inDecode{false};
    std::atomic<int> decoded{0};
    {
        FramePrefetcher prefetcher(
            {1, 2, 3}, 3,
            [&](double t) {
                inDecode = true;
                // The 50 ms decode keeps a decode in flight when the destructor runs.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ++decoded;
                return FrameAt(t);
            },
            PictureOf);
        ASSERT_TRUE(Eventually([&] { return inDecode.load(); }));
    }
    // The decode in progress finishes and no further one starts.
    EXPECT_EQ(decoded, 1);
}

}  // namespace
