#pragma once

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

// No font could be loaded for the frame numbers and time stamps.
std::string NoFont();
// The red line's steps for frameCount frames fill the page's width before any frame fits.
std::string RedLineFillsThePage(std::int32_t frameCount);
// The movie's frames are so narrow for their height that scaled to the page's height they are
// too narrow to be seen.
std::string FramesTooTall();
// Page `page` could not be written to `path`, for the system's `reason`.
std::string PageNotSaved(std::int32_t page, const std::string& path, const std::string& reason);
// Asks whether to replace the files of these page names (at least one, in page order) that
// already exist in the folder of that name.
std::string ReplaceExistingPages(const std::string& folderName, const std::vector<std::string>& existing);

}  // namespace page_export_messages

}  // namespace strobelle
