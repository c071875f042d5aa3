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

// The names of pages 1 to pageCount under which something other than a folder already stands
// in the folder, in page order: what writing the pages would replace. A folder of a page's name
// is not counted, since it is never replaced: writing that page fails instead.
std::vector<std::string> ExistingPageFiles(const fw::FolderItem& folder, std::int32_t pageCount);

}  // namespace page_files

}  // namespace strobelle
