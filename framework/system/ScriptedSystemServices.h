#pragma once

#include "SystemServices.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace fw::system {

// Services for tests: dialogs answer from queues (an empty queue answers "cancelled"), launches
// and URLs are recorded instead of opened, and Gestalt gives a chosen answer (failure unless set).
// Messages and questions are recorded with their texts; questions answer from a queue (an empty
// queue answers with the `reject` button).
class ScriptedSystemServices : public SystemServices {
public:
    std::deque<std::optional<std::string>> openFileAnswers;
    std::deque<std::optional<std::string>> folderAnswers;
    struct LaunchRecord {
        std::string path;
        bool activate;
    };
    std::vector<LaunchRecord> launches;
    std::vector<std::string> urls;
    std::optional<std::int32_t> gestaltAnswer;  // nothing: the query fails
    std::vector<std::string> gestaltSelectors;
    std::string executablePath = "/proc/self/exe";
    std::vector<std::string> messages;
    struct QuestionRecord {
        std::string question;
        std::string accept;
        std::string reject;
    };
    std::vector<QuestionRecord> questions;
    std::deque<bool> questionAnswers;  // true: the `accept` button

    std::optional<std::string> ChooseOpenFile(const std::string& filter) override;
    std::optional<std::string> ChooseFolder() override;
    bool Launch(const std::string& path, bool activate) override;
    bool ShowURL(const std::string& url) override;
    bool Gestalt(const std::string& selector, std::int32_t& value) override;
    std::string ExecutablePath() override;
    void ShowMessage(const std::string& message) override;
    bool AskQuestion(const std::string& question, const std::string& accept, const std::string& reject) override;
};

// Installs scripted services for the life of the guard, and puts back the previous ones after.
class ScopedScriptedServices {
public:
    ScopedScriptedServices();
    ~ScopedScriptedServices();
    ScopedScriptedServices(const ScopedScriptedServices&) = delete;
    ScopedScriptedServices& operator=(const ScopedScriptedServices&) = delete;
    ScriptedSystemServices& operator*() const noexcept { return *mServices; }
    ScriptedSystemServices* operator->() const noexcept { return mServices; }

private:
    ScriptedSystemServices* mServices;
    std::unique_ptr<SystemServices> mPrevious;
};

}  // namespace fw::system
