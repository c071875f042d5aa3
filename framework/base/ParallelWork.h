#pragma once

#include <cstddef>
#include <functional>

namespace fw {

// How many threads the program's own shared work (compressing a page in strips) may run on at
// once in the whole process, the calling threads included: the processors this process may use.
unsigned ThreadBudget() noexcept;

// Runs work(0) to work(parts - 1), each once, spread over the calling thread and helper
// threads. Helpers come from one budget shared by the whole process, ThreadBudget() - 1 at
// most at any time, so that work started on several threads at once does not take more
// processors than there are; with none free, or where a thread cannot be started, the calling
// thread does the parts alone. Returns once every part is done; if parts threw, rethrows the exception of
// the first of them.
void RunInParallel(std::size_t parts, const std::function<void(std::size_t part)>& work);

}  // namespace fw
