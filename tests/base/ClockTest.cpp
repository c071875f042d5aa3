/*
 * Tests ManualClock: its time moves only through Advance and never backwards, and each Advance
 * calls the move listeners that are still registered at the moment their turn comes.
 */
#include "framework/base/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using std::chrono::milliseconds;

TEST(ManualClock, standsStillUntilMovedAndNeverGoesBack) {
    fw::ManualClock clock;
    EXPECT_EQ(clock.Now(), fw::Clock::Duration::zero());
    clock.Advance(milliseconds(40));
    // A negative step leaves the time as it was: it reads 40 ms, not -460.
    clock.Advance(milliseconds(-500));
    EXPECT_EQ(clock.Now(), milliseconds(40));
}

// Listeners may come and go during a step (a player that goes away in its own call).
TEST(ManualClock, everyStepCallsTheListenersThatAreStillThere) {
    fw::ManualClock clock;
    std::string heard;
    std::uint64_t second = 0;
    std::uint64_t third = 0;
    clock.AddMoveListener([&] {
        heard += 'a';
        clock.RemoveMoveListener(second);
        clock.AddMoveListener([&] { heard += 'd'; });
    });
    second = clock.AddMoveListener([&] { heard += 'b'; });
    third = clock.AddMoveListener([&] {
        heard += 'c';
        clock.RemoveMoveListener(third);
    });
    clock.Advance(milliseconds(1));
    // In step one, a removes b before b's turn, so b never runs, and the d that a adds is not
    // called in that same step; c runs and then removes itself.
    EXPECT_EQ(heard, "ac");
    clock.Advance(milliseconds(1));
    // Step two runs a, which adds another d, then the d from step one; the d added in this step
    // waits for the next one.
    EXPECT_EQ(heard, "acad");
}

}  // namespace
