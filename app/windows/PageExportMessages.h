#pragma once

#include "app/windows/PageFiles.h"
#include "app/windows/PageGrid.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace strobelle {

// What the page export tells the user when it cannot make the pages, and what it asks before it
// replaces files: plain texts that name the cause and what to change.
namespace page_export_messages {

// The two buttons of the question about existing files.
inline constexpr char kReplace[] = "Replace";
inline constexpr char kCancel[] = "Cancel";

// Paths longer than this many characters are shortened in their middle.
inline constexpr std::size_t kLongestPath = 60;

// No font could be loaded for the frame numbers and time stamps.
std::string NoFont();
// With the red line, no frame fits the page for frameCount frames, for that reason; without the
// line one would.
std::string RedLineLeavesNoRoom(std::int32_t frameCount, page_grid::Misfit why);
// The movie's frames fit no page even without the red line: too narrow for their height, or too
// low for their width.
std::string FramesDoNotFit(page_grid::Misfit why);

// Why a page could not be saved, as far as the advice to the user goes.
enum class SaveFailure {
    kNoSpace,        // the disk, or the user's share of it, is full
    kNotWritable,    // a read-only disk or a folder the user may not write to
    kNameTooLong,    // the page's name or path is longer than the system takes
    kInTheWay,       // a folder, or a file that may not be changed, stands under the page's name
    kOther,
};
// The failure that the system's error number (errno) stands for.
SaveFailure SaveFailureOf(int error);
// Page `page` could not be written to `path`, for the system's `reason`.
std::string PageNotSaved(std::int32_t page, const std::string& path, const std::string& reason, SaveFailure failure);

// The run's page files that cannot be replaced (at least one, in page order) in the folder of
// that name.
std::string PagesCannotBeReplaced(const std::string& folderName, const std::vector<page_files::BlockedPage>& blocked);
// Asks whether to replace the files of these page names (at least one, in page order) that
// already exist in the folder of that name. `later` are the files named like pages after the
// run's last one (in page order, maybe none), which stay.
std::string ReplaceExistingPages(const std::string& folderName, const std::vector<std::string>& existing,
                                 const std::vector<std::string>& later);

// The path as it is when it is at most `longest` characters long; else shortened in its middle
// with an ellipsis, so that its start and its last component, whole, still show.
std::string ShortenedPath(const std::string& path, std::size_t longest = kLongestPath);

}  // namespace page_export_messages

}  // namespace strobelle
