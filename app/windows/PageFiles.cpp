#include "app/windows/PageFiles.h"

#include "framework/base/Numbers.h"
#include "framework/graphics/PictureFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace strobelle::page_files {

namespace {

// The page number that a name in the folder stands for, as its decimal digits after the
// folder's name, without leading zeros; "" when the name is no page name.
std::string PageNumberIn(const std::string& name, const std::string& folderName) {
    if (name.size() <= folderName.size() || name.compare(0, folderName.size(), folderName) != 0) return "";
    const std::string digits = name.substr(folderName.size());
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), isDigit)) return "";
    return digits;
}

// Decimal numbers without leading zeros, of any length, in increasing order.
bool NumberBefore(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

std::string PageName(const std::string& folderName, std::int32_t page) { return folderName + fw::Str(page); }

Obstacle ObstacleAt(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) return Obstacle::kNone;
    if (S_ISDIR(status.st_mode)) return Obstacle::kFolder;
    // The save's own rule, so that what the user is told beforehand is what the save does.
    return fw::IsProtectedFile(path) ? Obstacle::kProtectedFile : Obstacle::kNone;
}

PagesInFolder LookAtPages(const fw::FolderItem& folder, std::int32_t pageCount) {
    PagesInFolder pages;
    for (std::int32_t p = 1; p <= pageCount; ++p) {
        const std::string name = PageName(folder.Name(), p);
        const std::string path = folder.Child(name)->Path().string();
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) continue;
        switch (ObstacleAt(path)) {
            case Obstacle::kNone: pages.replaceable.push_back(name); break;
            case Obstacle::kFolder: pages.blocked.push_back({name, true}); break;
            case Obstacle::kProtectedFile: pages.blocked.push_back({name, false}); break;
        }
    }

    // Later pages: every entry named like a page past the last, other than a folder. A folder
    // that cannot be read through shows none.
    const std::string last = fw::Str(pageCount);
    std::vector<std::string> numbers;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder.Path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string number = PageNumberIn(entry->path().filename().string(), folder.Name());
        if (number.empty() || !NumberBefore(last, number)) continue;
        std::error_code statusError;
        if (!std::filesystem::is_directory(entry->symlink_status(statusError)) && !statusError) {
            numbers.push_back(number);
        }
    }
    std::sort(numbers.begin(), numbers.end(), NumberBefore);
    for (const std::string& number : numbers) pages.later.push_back(folder.Name() + number);
    return pages;
}

}  // namespace strobelle::page_files
