/*
 * Checks fw::RunInParallel in two ways. First, every part index from zero to the count runs
 * exactly once, and a throwing part surfaces as the caller's exception without stopping the other
 * parts. Second, the number of parts running at the same moment stays within fw::ThreadBudget(),
 * both for a lone caller and for two concurrent callers where one nests a call inside its parts.
 */
#include "framework/base/ParallelWork.h"

#include "framework/base/Processors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(RunInParallel, runsEveryPartOnceAndRethrowsTheFirstFailure) {
    // The later peak bounds are stated in terms of ThreadBudget(), so this pins the budget to the
    // usable processor count first.
    EXPECT_EQ(fw::ThreadBudget(), fw::UsableProcessors());
    for (const std::size_t parts : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{100}}) {
        SCOPED_TRACE(parts);
        // With zero parts the vector is empty, so all_of is trivially true and the case only
        // checks that the call returns.
        std::vector<std::atomic<int>> runs(parts);
        fw::RunInParallel(parts, [&](std::size_t k) { ++runs[k]; });
        EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& n) { return n == 1; }));
    }
    std::atomic<int> done{0};
    try {
        fw::RunInParallel(8, [&](std::size_t k) {
            // Two parts throw, and the expected message is from part 2 whichever thread fails
            // first in time, so the lower index wins.
            if (k == 5 || k == 2) throw std::runtime_error("part " + std::to_string(k));
            ++done;
        });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "part 2");
    }
    // 8 parts minus the 2 that throw leaves 6.
    EXPECT_EQ(done, 6) << "the other parts all ran";
}

// A lone caller runs on its budget of threads, its own included. Two callers at once, one of
// them nesting a second call in its parts, never have more helpers than the budget between them.
TEST(RunInParallel, callersShareOneBudgetOfHelpers) {
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    const auto part = [&](std::size_t) {
        const int now = ++running;
        int seen = most.load();
        // Raises most to now only if now is larger; on failure compare_exchange_weak reloads seen,
        // so the loop ends once most is at least now.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // The sleep keeps parts overlapping, so the peak reflects real concurrency rather than
        // parts finishing back to back.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running;
    };
    fw::RunInParallel(40, part);
    EXPECT_LE(most, static_cast<int>(fw::ThreadBudget())) << "the budget's helpers and the caller";

    most = 0;
    std::jthread other([&] { fw::RunInParallel(40, part); });
    fw::RunInParallel(10, [&](std::size_t k) {
        part(k);
        fw::RunInParallel(4, part);
    });
    other.join();
    // The budget includes one caller's own thread, so helpers number budget minus one, plus the
    // two callers.
    EXPECT_LE(most, static_cast<int>(fw::ThreadBudget()) - 1 + 2) << "the budget's helpers and the two callers";
}

}  // namespace
