#pragma once

#include <cstddef>
#include <functional>

namespace fw {

// How many threads one call of RunInParallel may run its parts on, its calling thread
// included: the processors this process may use. A page is compressed in as many strips.
unsigned ThreadBudget() noexcept;

// Runs work(0) to work(parts - 1), each once, spread over the calling thread and helper
// threads. The budget counts helpers only: ThreadBudget() - 1 at most at any time in the whole
// process, shared by every call. A lone call thus runs on as many threads as the process has
// processors; calls on several threads at once, or nested in a part, share the same helpers
// and add only their calling threads, which run anyway. With no helper free, or where a thread
// cannot be started, the calling thread does the parts alone. Returns once every part is done;
// if parts threw, rethrows the exception of the first of them.
void RunInParallel(std::size_t parts, const std::function<void(std::size_t part)>& work);

}  // namespace fw
