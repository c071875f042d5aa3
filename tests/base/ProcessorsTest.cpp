#include "framework/base/Processors.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace {

// Restores the affinity mask of the calling thread on every way out.
class AffinityGuard {
public:
    AffinityGuard() { sched_getaffinity(0, sizeof mSaved, &mSaved); }
    ~AffinityGuard() { sched_setaffinity(0, sizeof mSaved, &mSaved); }
    const cpu_set_t& Saved() const { return mSaved; }

private:
    cpu_set_t mSaved{};
};

TEST(UsableProcessors, followsTheAffinityMaskNotTheMachine) {
    AffinityGuard guard;
    const int allowed = CPU_COUNT(&guard.Saved());
    ASSERT_GT(allowed, 0);
    EXPECT_EQ(fw::UsableProcessors(), static_cast<unsigned>(allowed));

    // Pinned to the first processor it may use, the count is one.
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &guard.Saved())) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(fw::UsableProcessors(), 1u);
}

}  // namespace
