#pragma once

#include "SystemServices.h"

namespace fw::system {

// The real services, on Qt. The dialogs are Qt's modal file dialogs; files and web pages open in
// the desktop's default application through QDesktopServices (xdg-open on Linux, started without
// a shell). Every call needs a QApplication: without one the dialogs answer "cancelled" and
// nothing is opened, so a program or test that has no GUI never blocks nor starts anything.
class QtSystemServices : public SystemServices {
public:
    std::optional<std::string> ChooseOpenFile(const std::string& filter) override;
    std::optional<std::string> ChooseFolder() override;
    // False for a path that does not exist. The desktop decides whether the application comes
    // to the front; Qt offers no way to ask for either.
    bool Launch(const std::string& path, bool activate) override;
    // Only IsShowableURL addresses are handed on; anything else is refused with false.
    bool ShowURL(const std::string& url) override;
    // Linux has no such query: always false, value untouched.
    bool Gestalt(const std::string& selector, std::int32_t& value) override;
    std::string ExecutablePath() override;
    // A warning box over the active window, titled BoxTitle(). Without a QApplication the
    // message goes to stderr.
    void ShowMessage(const std::string& message) override;
    // A question box over the active window, titled BoxTitle(); `reject` is its default and
    // Escape's button, so a stray Return never takes the other. Without a QApplication the
    // answer is false.
    bool AskQuestion(const std::string& question, const std::string& accept, const std::string& reject) override;

    // A well-formed http or https address with a host, or a mailto address. Any other scheme
    // (file, javascript, a custom handler, ...) could open or run local things, so it is refused.
    static bool IsShowableURL(const std::string& url);
};

}  // namespace fw::system
