#include "SystemServices.h"

#include "QtSystemServices.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace fw::system {

namespace {

// The services in use. Made on first use, so that a test may install its own before anything
// asks; the event loop's thread is the only caller.
std::unique_ptr<SystemServices>& Installed() {
    static std::unique_ptr<SystemServices> services;
    return services;
}

std::string& Title() {
    static std::string title;
    return title;
}

}  // namespace

void SetBoxTitle(const std::string& title) { Title() = title; }

const std::string& BoxTitle() { return Title(); }

SystemServices& Services() {
    auto& services = Installed();
    if (!services) services = std::make_unique<QtSystemServices>();
    return *services;
}

std::unique_ptr<SystemServices> InstallServices(std::unique_ptr<SystemServices> services) {
    auto& installed = Installed();
    std::unique_ptr<SystemServices> previous = std::move(installed);
    installed = std::move(services);
    return previous;
}

std::string RunningExecutablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

}  // namespace fw::system
