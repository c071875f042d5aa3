#include "app/windows/PageFiles.h"

#include "framework/base/Numbers.h"

#include <filesystem>
#include <system_error>

namespace strobelle::page_files {

std::string PageName(const std::string& folderName, std::int32_t page) { return folderName + fw::Str(page); }

std::vector<std::string> ExistingPageFiles(const fw::FolderItem& folder, std::int32_t pageCount) {
    std::vector<std::string> existing;
    for (std::int32_t p = 1; p <= pageCount; ++p) {
        const std::string name = PageName(folder.Name(), p);
        // The link itself, not what it leads to: a page replaces a link, even a broken one.
        std::error_code error;
        const auto status = std::filesystem::symlink_status(folder.Child(name)->Path(), error);
        if (!error && std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            existing.push_back(name);
        }
    }
    return existing;
}

}  // namespace strobelle::page_files
