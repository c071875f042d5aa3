#include "framework/base/ParallelWork.h"

#include "framework/base/Processors.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace fw {

namespace {

// Helper threads running for RunInParallel, in the whole process.
std::atomic<unsigned> gHelpersBusy{0};

// Takes up to `wanted` helpers from the budget; returns how many it got.
unsigned TakeHelpers(unsigned wanted) noexcept {
    const unsigned most = ThreadBudget() - 1;
    unsigned busy = gHelpersBusy.load();
    for (;;) {
        const unsigned granted = std::min(wanted, most > busy ? most - busy : 0u);
        if (granted == 0) return 0;
        if (gHelpersBusy.compare_exchange_weak(busy, busy + granted)) return granted;
    }
}

}  // namespace

unsigned ThreadBudget() noexcept { return UsableProcessors(); }

void RunInParallel(std::size_t parts, const std::function<void(std::size_t part)>& work) {
    if (parts == 0) return;
    std::vector<std::exception_ptr> errors(parts);
    std::atomic<std::size_t> next{0};
    // Each thread takes the next part not yet taken until none is left.
    const auto runParts = [&]() noexcept {
        for (std::size_t part = next++; part < parts; part = next++) {
            try {
                work(part);
            } catch (...) {
                errors[part] = std::current_exception();
            }
        }
    };
    const unsigned granted = TakeHelpers(static_cast<unsigned>(std::min<std::size_t>(parts - 1, ThreadBudget())));
    {
        std::vector<std::jthread> helpers;
        try {
            helpers.reserve(granted);
            for (unsigned k = 0; k < granted; ++k) helpers.emplace_back(runParts);
        } catch (const std::system_error&) {
            // No more threads to be had: the ones started and this one share the parts.
        } catch (const std::bad_alloc&) {
        }
        runParts();
        // The helpers are joined here, before their place in the budget is given back.
    }
    gHelpersBusy -= granted;
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

}  // namespace fw
