#include "app/windows/PageExportMessages.h"

#include "framework/base/Numbers.h"

namespace strobelle::page_export_messages {

std::string NoFont() {
    return "The pages cannot be made: no font was found to write the frame numbers with.\n\n"
           "Install the DejaVu Sans font (the package fonts-dejavu-core), then make the flip book again.";
}

std::string RedLineFillsThePage(std::int32_t frameCount) {
    return "The pages cannot be made: with the red line, each of the " + fw::Str(frameCount) +
           " frames moves its line 2 pixels to the right, and these steps alone fill the width of a page.\n\n"
           "Take fewer frames per second, choose a shorter stretch, or turn the red line off.";
}

std::string FramesTooTall() {
    return "The pages cannot be made: this movie's frames are so narrow for their height that, "
           "made small enough to fit the height of a page, they would be too narrow to be seen.\n\n"
           "Choose a movie with wider frames.";
}

std::string PageNotSaved(std::int32_t page, const std::string& path, const std::string& reason) {
    return "Page " + fw::Str(page) + " could not be saved as \u201C" + path + "\u201D: " + reason +
           ".\n\nThe pages before it are saved; no further page was made. "
           "Choose a folder that you may write to and that has room, then make the flip book again.";
}

std::string ReplaceExistingPages(const std::string& folderName, const std::vector<std::string>& existing) {
    const std::string folder = "\u201C" + folderName + "\u201D";
    if (existing.size() == 1) {
        return "A file named " + existing.front() + " is already in the folder " + folder +
               ". Replace it with the new page?";
    }
    const std::string names = existing.size() == 2 ? existing.front() + " and " + existing.back()
                                                   : existing.front() + " \u2026 " + existing.back();
    return fw::Str(static_cast<std::int64_t>(existing.size())) +
           " files named like the new pages are already in the folder " + folder + ": " + names +
           ". Replace them with the new pages?";
}

}  // namespace strobelle::page_export_messages
