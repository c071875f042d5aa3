/*
 * Checks the Qt services in a program that has no QApplication. The default service object is of
 * the Qt class. The dialogs, the launch, the address, the question and the message calls each
 * answer at once with a cancel, a false or no output. Gestalt fails and leaves its output alone.
 * The executable path names this test program, and IsShowableURL accepts only complete web and
 * mail addresses.
 */
#include "framework/system/QtSystemServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fw::system {
namespace {

// No QApplication exists in this program, so none of these calls may open a window or start
// anything: the real services must answer at once.
TEST(QtSystemServices, ByDefaultTheRealServicesAreInUse) {
    EXPECT_NE(dynamic_cast<QtSystemServices*>(&Services()), nullptr);
}

TEST(QtSystemServices, WithoutAnApplicationDialogsCancelAndNothingOpensOrAsks) {
    QtSystemServices services;
    // The file exists, so a false from Launch cannot be put down to a missing path.
    const auto file = std::filesystem::temp_directory_path() / "strobelle-launch-probe.txt";
    std::ofstream(file) << "x";

    EXPECT_EQ(services.ChooseOpenFile(""), std::nullopt);
    EXPECT_EQ(services.ChooseFolder(), std::nullopt);
    EXPECT_FALSE(services.Launch(file.string(), true));
    EXPECT_FALSE(services.ShowURL("https://example.org/"));
    EXPECT_FALSE(services.AskQuestion("Replace?", "Replace", "Cancel"));
    // ShowMessage gives no result; the test only needs it to come back without blocking.
    services.ShowMessage("(a message the tests print on purpose)");  // to stderr, returns at once
    std::filesystem::remove(file);
}

TEST(QtSystemServices, GestaltReportsFailureAndLeavesTheValue) {
    QtSystemServices services;
    std::int32_t value = 42;
    EXPECT_FALSE(services.Gestalt("sysv", value));
    EXPECT_EQ(value, 42);
}

TEST(QtSystemServices, ExecutablePathNamesThisProgram) {
    const std::filesystem::path path = QtSystemServices().ExecutablePath();
    EXPECT_TRUE(path.is_absolute());
    // Relies on the build naming this test binary test_system.
    EXPECT_EQ(path.filename(), "test_system");
    EXPECT_TRUE(std::filesystem::exists(path));
}

struct UrlCase {
    const char* url;
    bool showable;
};

TEST(QtSystemServices, OnlyWebAndMailAddressesAreShowable) {
    // Only http, https and mailto pass. The scheme is matched regardless of case, a scheme with
    // nothing after it fails, a single slash fails, and an address containing a space fails.
    const UrlCase cases[] = {
        {"http://example.org/", true},
        {"https://example.org/flipbook?x=1#top", true},
        {"HTTPS://Example.org/", true},
        {"mailto:someone@example.org", true},
        {"mailto:", false},
        {"https://", false},
        {"http:/example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"smb://host/share", false},
        {"/home/user/page.html", false},
        {"example.org", false},
        {"", false},
        {"https://exa mple.org/", false},
    };
    for (const UrlCase& c : cases) {
        EXPECT_EQ(QtSystemServices::IsShowableURL(c.url), c.showable) << c.url;
    }
}

}  // namespace
}  // namespace fw::system
