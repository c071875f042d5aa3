/*
 * Lets tests drive the system services without touching the desktop. Dialogs and questions pop
 * answers from queues that the test fills, and every launch, address, selector, message and
 * question is appended to vectors for checking. ScopedScriptedServices installs one such object
 * through InstallServices and restores the previous services when it is destroyed.
 */
#include "ScriptedSystemServices.h"

#include <utility>

namespace fw::system {

namespace {

// The answer is moved out before pop_front, so a queued nothing and an empty queue both give
// nothing.
std::optional<std::string> TakeFront(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

std::optional<std::string> ScriptedSystemServices::ChooseOpenFile(const std::string&) {
    return TakeFront(openFileAnswers);
}

std::optional<std::string> ScriptedSystemServices::ChooseFolder() { return TakeFront(folderAnswers); }

bool ScriptedSystemServices::Launch(const std::string& path, bool activate) {
    // Always succeeds, so code under test takes its success path.
    launches.push_back({path, activate});
    return true;
}

bool ScriptedSystemServices::ShowURL(const std::string& url) {
    urls.push_back(url);
    return true;
}

bool ScriptedSystemServices::Gestalt(const std::string& selector, std::int32_t& value) {
    gestaltSelectors.push_back(selector);
    // Without a set answer, value is left as the caller gave it.
    if (!gestaltAnswer) return false;
    value = *gestaltAnswer;
    return true;
}

// "/proc/self/exe", the default, stands for the running executable itself; a test that wants
// another folder layout names any path, which need not exist.
std::string ScriptedSystemServices::ExecutablePath() {
    return executablePath == "/proc/self/exe" ? RunningExecutablePath() : executablePath;
}

void ScriptedSystemServices::ShowMessage(const std::string& message) { messages.push_back(message); }

bool ScriptedSystemServices::AskQuestion(const std::string& question, const std::string& accept,
                                         const std::string& reject) {
    questions.push_back({question, accept, reject});
    // The question is recorded before the queue is checked, so it is kept even when there is no
    // answer.
    if (questionAnswers.empty()) return false;
    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

ScopedScriptedServices::ScopedScriptedServices() {
    auto services = std::make_unique<ScriptedSystemServices>();
    // The raw pointer is taken before ownership moves to the installed slot, which then keeps the
    // object alive for the guard's life.
    mServices = services.get();
    mPrevious = InstallServices(std::move(services));
}

// Installing the previous services destroys the scripted ones, so the guard's pointer must not be
// used afterwards.
ScopedScriptedServices::~ScopedScriptedServices() { InstallServices(std::move(mPrevious)); }

}  // namespace fw::system
