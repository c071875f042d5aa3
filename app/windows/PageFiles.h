#pragma once

#include "framework/files/FolderItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace strobelle {

// The names of the flip book's page files: the folder's own name followed by the page number,
// without leading zeros and without an extension (a folder named Dance holds Dance1, Dance2, ...).
namespace page_files {

std::string PageName(const std::string& folderName, std::int32_t page);

// A page of the run whose name something stands under that the page cannot replace.
struct BlockedPage {
    std::string name;
    bool folder = false;  // a folder; else a file that may not be changed
};

// What stands in the folder under the names of the pages.
struct PagesInFolder {
    // Pages 1 to pageCount whose name something replaceable already has: a file, or a link (the
    // link itself is replaced, not what it leads to, even when it leads nowhere).
    std::vector<std::string> replaceable;
    // Pages 1 to pageCount whose name a folder has, or a file that may not be changed.
    std::vector<BlockedPage> blocked;
    // Files and links named like pages after pageCount: what an earlier, longer flip book left.
    std::vector<std::string> later;
};

// Looks at pages 1 to pageCount, and at the folder's other entries for later pages; each list in
// page order.
PagesInFolder LookAtPages(const fw::FolderItem& folder, std::int32_t pageCount);

// Whether a page written to that path could not replace what stands there: a folder, or a
// protected file (fw::IsProtectedFile, the rule the save follows). A link is replaceable;
// nothing there at all is too.
enum class Obstacle { kNone, kFolder, kProtectedFile };
Obstacle ObstacleAt(const std::string& path);

}  // namespace page_files

}  // namespace strobelle
