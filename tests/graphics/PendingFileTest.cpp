#include "framework/graphics/PendingFile.h"
#include "framework/graphics/PictureFiles.h"

#include "tests/files/TempFolder.h"
#include "tests/graphics/SaveWays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using fw::test::kSaveWays;
using fw::test::SavingTheWay;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::vector<std::uint8_t> kBytes = {'n', 'e', 'w'};

// What stands in the folder at each step, over an earlier file or under a new name: the data
// have no name until the file takes its path, unnamed; under the fallback they have one
// temporary name from the start, which goes with the file unless it is committed. An earlier
// file stays whole until the last step.
TEST(PendingFile, hasNoNameBeforeItsCommitUnlessUnnamedFilesAreRefused) {
    for (const auto& way : kSaveWays) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        const bool unnamed = way.refusal == 0;
        for (const bool earlier : {true, false}) {
            for (const bool commit : {true, false}) {
                SCOPED_TRACE(std::string(earlier ? "over an earlier file" : "a new name") +
                             (commit ? ", committed" : ", dropped"));
                fw::testing::TempFolder folder;
                const fs::path path = folder.Path() / "Dance1";
                if (earlier) std::ofstream(path) << "earlier";
                const std::vector<std::string> before = Names(folder.Path());
                {
                    fw::PendingFile file(path.string());
                    std::vector<std::string> names = Names(folder.Path());
                    ASSERT_EQ(names.size(), before.size() + (unnamed ? 0 : 1));
                    if (!unnamed) {
                        EXPECT_EQ(names.front().rfind(".saving-", 0), 0u) << names.front();
                    }
                    file.Write(kBytes);
                    EXPECT_EQ(Names(folder.Path()), names);
                    EXPECT_EQ(Contents(path), earlier ? "earlier" : "");
                    if (commit) file.Commit();
                }
                EXPECT_EQ(Names(folder.Path()), commit ? std::vector<std::string>{"Dance1"} : before);
                EXPECT_EQ(Contents(path), commit ? "new" : earlier ? "earlier" : "");
            }
        }
    }
}

// A file that becomes protected while the new one is written is still not replaced.
TEST(PendingFile, refusesAFileProtectedWhileTheNewOneWasWritten) {
    for (const auto& way : kSaveWays) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        fw::testing::TempFolder folder;
        const fs::path path = folder.Path() / "Dance1";
        std::ofstream(path) << "earlier";
        std::optional<int> error;
        try {
            fw::PendingFile file(path.string());
            file.Write(kBytes);
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            file.Commit();
        } catch (const fw::PictureFileError& e) {
            error = e.Error();
        }
        EXPECT_EQ(error, EACCES);
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Dance1"});
        EXPECT_EQ(Contents(path), "earlier");
    }
}

// Only the error numbers that say a file system has no unnamed files lead to the fallback.
TEST(PendingFile, anyOtherFailureToMakeAnUnnamedFileIsTheSaves) {
    for (const int other : {ENOSPC, EACCES}) {
        fw::testing::TempFolder folder;
        const SavingTheWay saving(fw::test::SaveWay{"other", other});
        std::optional<int> error;
        try {
            fw::PendingFile file((folder.Path() / "Dance1").string());
        } catch (const fw::PictureFileError& e) {
            error = e.Error();
        }
        EXPECT_EQ(error, other);
        EXPECT_TRUE(Names(folder.Path()).empty());
    }
}

}  // namespace
