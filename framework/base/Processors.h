#pragma once

namespace fw {

// How many processors this process may run on: its CPU affinity mask (what `taskset` or a
// container's cpuset allows), not the machine's count. Always at least 1.
unsigned UsableProcessors() noexcept;

}  // namespace fw
