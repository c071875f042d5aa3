#include "framework/base/Processors.h"

#include "tests/support/Affinity.h"

#include <gtest/gtest.h>

namespace {

TEST(UsableProcessors, followsTheAffinityMaskNotTheMachine) {
    const fw::test::AffinityGuard guard;
    const int allowed = CPU_COUNT(&guard.Saved());
    ASSERT_GT(allowed, 0);
    EXPECT_EQ(fw::UsableProcessors(), static_cast<unsigned>(allowed));

    // Pinned to the first processor it may use, the count is one.
    ASSERT_TRUE(guard.PinToOne());
    EXPECT_EQ(fw::UsableProcessors(), 1u);
}

}  // namespace
