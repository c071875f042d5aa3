#pragma once

// Runs part of a test on fewer processors: the calling thread's affinity mask, which the
// threads it starts inherit, is restored on every way out.

#include <sched.h>

namespace fw::test {

class AffinityGuard {
public:
    AffinityGuard() { sched_getaffinity(0, sizeof mSaved, &mSaved); }
    ~AffinityGuard() { sched_setaffinity(0, sizeof mSaved, &mSaved); }
    AffinityGuard(const AffinityGuard&) = delete;
    AffinityGuard& operator=(const AffinityGuard&) = delete;

    const cpu_set_t& Saved() const { return mSaved; }

    // Pins the calling thread to the first processor it may use; false when that fails.
    bool PinToOne() const {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &mSaved)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        return sched_setaffinity(0, sizeof one, &one) == 0;
    }

private:
    cpu_set_t mSaved{};
};

}  // namespace fw::test
