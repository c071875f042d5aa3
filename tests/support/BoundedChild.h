#pragma once

// Runs part of a test in a child process with a limited address space, so that whatever a
// forged file makes the code allocate cannot hurt the machine, and tells how much resident
// memory the child gained on the way.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace fw::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// A field of /proc/self/status in kB ("VmSize", "VmHWM"), 0 when missing.
inline long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return 0;
}

enum class ChildEnd { Passed, CheckFailed, GrewTooMuch, Threw, Crashed };

inline const char* Describe(ChildEnd end) {
    switch (end) {
        case ChildEnd::Passed: return "passed";
        case ChildEnd::CheckFailed: return "the check failed";
        case ChildEnd::GrewTooMuch: return "the resident memory grew beyond the bound";
        case ChildEnd::Threw: return "an exception escaped";
        case ChildEnd::Crashed: return "the child crashed";
    }
    return "?";
}

// Runs check() in a child allowed `limitMB` of address space beyond what it maps at the start
// (no limit under AddressSanitizer, which reserves terabytes of shadow memory up front), and
// fails it when its resident memory grows by more than `maxGrowthMB`.
inline ChildEnd RunBounded(const std::function<bool()>& check, long limitMB = 512, long maxGrowthMB = 200) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return ChildEnd::Crashed;
    if (pid == 0) {
        if (!kAddressSanitizer) {
            const rlim_t bytes = static_cast<rlim_t>(StatusKilobytes("VmSize") + limitMB * 1024) * 1024;
            const rlimit limit{bytes, bytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(static_cast<int>(ChildEnd::Crashed));
        }
        const long before = StatusKilobytes("VmHWM");
        ChildEnd end = ChildEnd::Passed;
        try {
            if (!check()) end = ChildEnd::CheckFailed;
        } catch (...) {
            end = ChildEnd::Threw;
        }
        if (end == ChildEnd::Passed && StatusKilobytes("VmHWM") - before > maxGrowthMB * 1024) {
            end = ChildEnd::GrewTooMuch;
        }
        // No exit handlers: they belong to the parent (its temporary folders, for one).
        ::_exit(static_cast<int>(end));
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return ChildEnd::Crashed;
    const int code = WEXITSTATUS(status);
    return code <= static_cast<int>(ChildEnd::Crashed) ? static_cast<ChildEnd>(code) : ChildEnd::Crashed;
}

}  // namespace fw::test
