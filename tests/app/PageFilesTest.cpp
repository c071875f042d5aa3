#include "app/windows/PageFiles.h"

#include "tests/files/TempFolder.h"

#include "framework/base/Ref.h"
#include "framework/files/FolderItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace page_files = strobelle::page_files;

TEST(PageFiles, pagesAreNamedAfterTheFolderWithTheirNumber) {
    EXPECT_EQ(page_files::PageName("Dance", 1), "Dance1");
    EXPECT_EQ(page_files::PageName("Dance", 10), "Dance10");
}

// What stands under the pages' names, for a run of 5 pages: files and links (even broken ones,
// whose link a page replaces) are replaceable; a folder and a file its owner may not write are
// not; entries named like pages 6 and on are later pages, whatever their number, but not
// folders; other names do not count.
TEST(PageFiles, pagesInTheFolderAreReplaceableBlockedOrLater) {
    fw::testing::TempFolder temp;
    const fs::path folder = temp.Path() / "Dance";
    fs::create_directory(folder);
    std::ofstream(folder / "Dance1") << "page";
    fs::create_directory(folder / "Dance2");
    fs::create_symlink(folder / "nowhere", folder / "Dance3");
    std::ofstream(folder / "Dance4") << "protected page";
    fs::permissions(folder / "Dance4", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const char* name : {"Dance6", "Dance10", "Dance99999999999999999999", "Dance", "Dance07", "Dance0",
                             "Dancer7", "Dance7.jpg", "dance8"}) {
        std::ofstream(folder / name) << "other";
    }
    fs::create_directory(folder / "Dance12");
    fs::create_symlink(folder / "Dance1", folder / "Dance9");

    const fw::Ref<fw::FolderItem> item = fw::New<fw::FolderItem>(folder);
    const page_files::PagesInFolder pages = page_files::LookAtPages(*item, 5);
    EXPECT_EQ(pages.replaceable, (std::vector<std::string>{"Dance1", "Dance3"}));
    ASSERT_EQ(pages.blocked.size(), 2u);
    EXPECT_EQ(pages.blocked[0].name, "Dance2");
    EXPECT_TRUE(pages.blocked[0].folder);
    EXPECT_EQ(pages.blocked[1].name, "Dance4");
    EXPECT_FALSE(pages.blocked[1].folder);
    EXPECT_EQ(pages.later, (std::vector<std::string>{"Dance6", "Dance9", "Dance10", "Dance99999999999999999999"}));

    // With more pages, the later ones become this run's own.
    const page_files::PagesInFolder longer = page_files::LookAtPages(*item, 10);
    EXPECT_EQ(longer.replaceable, (std::vector<std::string>{"Dance1", "Dance3", "Dance6", "Dance9", "Dance10"}));
    EXPECT_EQ(longer.later, std::vector<std::string>{"Dance99999999999999999999"});
    EXPECT_TRUE(page_files::LookAtPages(*item, 0).replaceable.empty());
}

TEST(PageFiles, obstaclesAreFoldersAndFilesThatMayNotBeChanged) {
    fw::testing::TempFolder temp;
    const fs::path folder = temp.Path();
    std::ofstream(folder / "file") << "page";
    std::ofstream(folder / "protected") << "page";
    fs::permissions(folder / "protected", fs::perms::owner_read | fs::perms::others_write);
    fs::create_directory(folder / "folder");
    fs::create_symlink(folder / "protected", folder / "link");
    const struct {
        const char* name;
        page_files::Obstacle obstacle;
    } cases[] = {
        {"file", page_files::Obstacle::kNone},
        {"missing", page_files::Obstacle::kNone},
        {"link", page_files::Obstacle::kNone},  // the link is replaced, not what it leads to
        {"folder", page_files::Obstacle::kFolder},
        // Without its owner's write permission, whoever runs the program, root included.
        {"protected", page_files::Obstacle::kProtectedFile},
    };
    for (const auto& c : cases) EXPECT_EQ(page_files::ObstacleAt((folder / c.name).string()), c.obstacle) << c.name;
}

}  // namespace
