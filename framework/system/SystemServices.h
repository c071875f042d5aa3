#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace fw::system {

// What reaches outside the process. The program uses the real services; tests install the
// scripted ones. The interface speaks paths and addresses only, so it needs no Qt.
class SystemServices {
public:
    virtual ~SystemServices() = default;

    // The modal open-file dialog; nothing when the user cancels. filter "" offers every file.
    virtual std::optional<std::string> ChooseOpenFile(const std::string& filter) = 0;
    // The modal folder chooser; nothing when the user cancels.
    virtual std::optional<std::string> ChooseFolder() = 0;
    // Opens a file in its default application (never through a shell); false when it could not.
    virtual bool Launch(const std::string& path, bool activate) = 0;
    // Opens a web address in the default browser; false when it could not.
    virtual bool ShowURL(const std::string& url) = 0;
    // The system version query: true and the value on success, false where there is none.
    virtual bool Gestalt(const std::string& selector, std::int32_t& value) = 0;
    // The path of the running executable.
    virtual std::string ExecutablePath() = 0;
    // A modal message for the user, closed with OK.
    virtual void ShowMessage(const std::string& message) = 0;
    // A modal question with two buttons: true when the user takes `accept`, false for `reject`
    // or when the question is closed without an answer.
    virtual bool AskQuestion(const std::string& question, const std::string& accept, const std::string& reject) = 0;
};

// The services in use: the real ones unless a test installed others. The real ones are made on
// first use; without a QApplication they open nothing (see QtSystemServices).
SystemServices& Services();
// Installs other services; returns the ones they replace.
std::unique_ptr<SystemServices> InstallServices(std::unique_ptr<SystemServices> services);

// The title of the message and question boxes: the program's name, as the program gives it
// (its main window's title). Until it is given, the boxes take the Qt application's name.
void SetBoxTitle(const std::string& title);
const std::string& BoxTitle();

// The path of this process's executable, read from /proc/self/exe; "" when it cannot be read.
std::string RunningExecutablePath();

}  // namespace fw::system

namespace fw {

// The system calls the program makes by these names.
inline bool ShowURL(const std::string& url) { return system::Services().ShowURL(url); }
inline bool Gestalt(const std::string& selector, std::int32_t& value) {
    return system::Services().Gestalt(selector, value);
}
inline void ShowMessage(const std::string& message) { system::Services().ShowMessage(message); }
inline bool AskQuestion(const std::string& question, const std::string& accept, const std::string& reject) {
    return system::Services().AskQuestion(question, accept, reject);
}

}  // namespace fw
