#pragma once

#include <cstddef>
#include <functional>

namespace fw {

// How many threads the program's own shared work (filling, compressing) may run on at once,
// the calling thread included: the processors this process may use, less those that FFmpeg's
// decoder keeps busy meanwhile, and at least 1.
unsigned ThreadBudget() noexcept;

// The threads that FFmpeg's decoder and scaler are each given: a few, never more than the
// processors this process may use.
unsigned CodecThreads() noexcept;

// Runs work(0) to work(parts - 1), each once, spread over the calling thread and helper
// threads. Helpers come from one budget shared by the whole process (ThreadBudget() less the
// callers), so that work started on several threads at once does not take more processors
// than there are; with none free, or where a thread cannot be started, the calling thread does
// the parts alone. Returns once every part is done; if parts threw, rethrows the exception of
// the first of them.
void RunInParallel(std::size_t parts, const std::function<void(std::size_t part)>& work);

}  // namespace fw
