/*
 * Exercises the scripted services, which ScopedScriptedServices installs for the guard's lifetime.
 * Dialogs and questions answer from queues that the test fills, and cancel or reject once a queue
 * runs dry. Launches, addresses, messages, questions and Gestalt selectors are recorded in the
 * order of the calls. Calls go both through Services() and through the fw:: free functions, which
 * shows that both reach the installed object. Nested guards must restore, on leaving, exactly the
 * services each one replaced.
 */
#include "framework/system/ScriptedSystemServices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fw::system {
namespace {

TEST(ScriptedSystemServices, DialogsAnswerFromTheirQueuesInOrderThenCancel) {
    ScopedScriptedServices scripted;
    // A nullopt in the queue is taken like any other answer and reads as a cancel.
    scripted->openFileAnswers = {std::string("/movies/a.mov"), std::nullopt, std::string("/movies/b.mp4")};
    scripted->folderAnswers = {std::string("/pages/Dance")};

    SystemServices& services = Services();
    EXPECT_EQ(services.ChooseOpenFile(""), "/movies/a.mov");
    EXPECT_EQ(services.ChooseOpenFile(""), std::nullopt);  // a queued cancel
    // The filter argument does not change which answer comes next: it is simply the third one in
    // the queue.
    EXPECT_EQ(services.ChooseOpenFile("image/png"), "/movies/b.mp4");
    EXPECT_EQ(services.ChooseOpenFile(""), std::nullopt);  // queue empty: cancelled
    EXPECT_EQ(services.ChooseFolder(), "/pages/Dance");
    EXPECT_EQ(services.ChooseFolder(), std::nullopt);
    // Each answer is popped as it is given, so after three answers and one request to an empty
    // queue nothing is left.
    EXPECT_TRUE(scripted->openFileAnswers.empty());
}

TEST(ScriptedSystemServices, LaunchesAndAddressesAreRecordedInOrderNotOpened) {
    ScopedScriptedServices scripted;
    EXPECT_TRUE(Services().Launch("/pages/Dance1", true));
    // Reports success without opening anything.
    EXPECT_TRUE(fw::ShowURL("https://example.org/a"));
    EXPECT_TRUE(Services().Launch("/pages/Dance2", false));
    // The same address twice is recorded twice: nothing is merged.
    EXPECT_TRUE(fw::ShowURL("https://example.org/a"));

    ASSERT_EQ(scripted->launches.size(), 2u);
    EXPECT_EQ(scripted->launches[0].path, "/pages/Dance1");
    EXPECT_TRUE(scripted->launches[0].activate);
    EXPECT_EQ(scripted->launches[1].path, "/pages/Dance2");
    EXPECT_FALSE(scripted->launches[1].activate);
    EXPECT_EQ(scripted->urls, (std::vector<std::string>{"https://example.org/a", "https://example.org/a"}));
}

TEST(ScriptedSystemServices, MessagesAndQuestionsAreRecordedAndQuestionsAnswerFromTheirQueue) {
    ScopedScriptedServices scripted;
    scripted->questionAnswers = {true, false};
    fw::ShowMessage("first");
    EXPECT_TRUE(fw::AskQuestion("Replace?", "Replace", "Cancel"));
    EXPECT_FALSE(fw::AskQuestion("Again?", "Yes", "No"));
    // With the queue empty, the answer is false, as if the reject button had been taken.
    EXPECT_FALSE(fw::AskQuestion("Once more?", "Yes", "No")) << "queue empty: the reject button";
    fw::ShowMessage("second");

    EXPECT_EQ(scripted->messages, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(scripted->questions.size(), 3u);
    EXPECT_EQ(scripted->questions[0].question, "Replace?");
    EXPECT_EQ(scripted->questions[0].accept, "Replace");
    EXPECT_EQ(scripted->questions[0].reject, "Cancel");
    // A question asked after the queue emptied is still recorded.
    EXPECT_EQ(scripted->questions[2].question, "Once more?");
}

TEST(ScriptedSystemServices, GestaltFailsUntilAnAnswerIsSetAndRecordsEverySelector) {
    ScopedScriptedServices scripted;
    std::int32_t value = 77;
    EXPECT_FALSE(fw::Gestalt("sysv", value));
    // On failure the output argument keeps whatever it held.
    EXPECT_EQ(value, 77);  // untouched on failure

    scripted->gestaltAnswer = 0x1049;
    EXPECT_TRUE(fw::Gestalt("sysv", value));
    EXPECT_EQ(value, 0x1049);

    scripted->gestaltAnswer.reset();
    value = 5;
    EXPECT_FALSE(fw::Gestalt("sysv", value));
    EXPECT_EQ(value, 5);
    // Every call is recorded, including the two that failed.
    EXPECT_EQ(scripted->gestaltSelectors, (std::vector<std::string>{"sysv", "sysv", "sysv"}));
}

TEST(ScriptedSystemServices, ExecutablePathIsTheRunningOneUnlessChosen) {
    ScopedScriptedServices scripted;
    const std::string running = Services().ExecutablePath();
    // With no override, the scripted path is the real one of this program.
    EXPECT_EQ(running, RunningExecutablePath());
    EXPECT_EQ(std::filesystem::path(running).filename(), "test_system");

    // The override is returned as given; nothing checks that the file exists.
    scripted->executablePath = "/opt/Strobelle/bin/strobelle";  // need not exist
    EXPECT_EQ(Services().ExecutablePath(), "/opt/Strobelle/bin/strobelle");
}

TEST(ScopedScriptedServices, NestedGuardsPutBackWhatTheyReplaced) {
    SystemServices* before = &Services();
    {
        ScopedScriptedServices outer;
        outer->urls.push_back("outer");
        // &*outer is the address of the scripted object that the guard holds, which Services()
        // must now return.
        EXPECT_EQ(&Services(), &*outer);
        {
            ScopedScriptedServices inner;
            EXPECT_EQ(&Services(), &*inner);
            fw::ShowURL("https://example.org/");
            // While the inner guard is installed, the address goes to the inner object, so outer's
            // list still holds only its own entry.
            EXPECT_TRUE(outer->urls.size() == 1);
        }
        EXPECT_EQ(&Services(), &*outer);
        EXPECT_EQ(outer->urls, std::vector<std::string>{"outer"});
    }
    // Once both guards have ended, the services that were in use before the test are back.
    EXPECT_EQ(&Services(), before);
}

}  // namespace
}  // namespace fw::system
