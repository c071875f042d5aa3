#include "EventGuard.h"

#include <QCoreApplication>
#include <QThread>

namespace fw {

namespace {

int gDepth = 0;
std::exception_ptr gPending;
std::function<void()> gEventEndHook;

void EndAllEventLoops() {
    // QCoreApplication::exit asks every event loop of the thread to end, nested ones included.
    // Only while one runs: with none, exit() would make the next loop (a message box) end at once.
    if (QCoreApplication::instance() != nullptr && QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(1);
    }
}

}  // namespace

bool EventGuard::Run(const std::function<void()>& body) {
    bool ok = true;
    ++gDepth;
    try {
        body();
    } catch (...) {
        ok = false;
        if (!gPending) gPending = std::current_exception();
        EndAllEventLoops();
    }
    --gDepth;
    if (gDepth == 0 && gEventEndHook) {
        try {
            gEventEndHook();
        } catch (...) {
            if (!gPending) gPending = std::current_exception();
            EndAllEventLoops();
        }
    }
    return ok;
}

int EventGuard::Depth() noexcept { return gDepth; }

std::exception_ptr EventGuard::TakePending() noexcept { return std::exchange(gPending, nullptr); }

bool EventGuard::HasPending() noexcept { return gPending != nullptr; }

void EventGuard::SetEventEndHook(std::function<void()> hook) { gEventEndHook = std::move(hook); }

}  // namespace fw
