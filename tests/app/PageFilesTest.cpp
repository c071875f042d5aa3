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

// What writing pages 1 to 4 would replace: files and links (even broken ones, which a page
// replaces as well), not a folder, which is never replaced, nor anything past the last page.
TEST(PageFiles, existingPageFilesAreWhatWritingThePagesWouldReplace) {
    fw::testing::TempFolder temp;
    const fs::path folder = temp.Path() / "Dance";
    fs::create_directory(folder);
    std::ofstream(folder / "Dance1") << "page";
    fs::create_directory(folder / "Dance2");
    fs::create_symlink(folder / "nowhere", folder / "Dance3");
    std::ofstream(folder / "Dance5") << "past the last page";
    std::ofstream(folder / "Dance") << "not a page name";

    const fw::Ref<fw::FolderItem> item = fw::New<fw::FolderItem>(folder);
    EXPECT_EQ(page_files::ExistingPageFiles(*item, 4), (std::vector<std::string>{"Dance1", "Dance3"}));
    EXPECT_TRUE(page_files::ExistingPageFiles(*item, 0).empty());
}

}  // namespace
