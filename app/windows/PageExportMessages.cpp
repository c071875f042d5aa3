/*
 * Composes the messages of page export: failures found before anything is written, a save failure
 * partway through a run, and the question about replacing pages already in the folder. Helpers put
 * folder and path text in curly quotes, list names in prose, and shorten long paths at UTF-8
 * character boundaries. SaveFailureOf maps an errno value to an advice category, which
 * PageNotSaved then words. The failure messages give the cause first and the remedy after a blank
 * line.
 */
#include "app/windows/PageExportMessages.h"

#include "framework/base/Numbers.h"

#include <algorithm>
#include <cerrno>

namespace strobelle::page_export_messages {

namespace {

constexpr char kEllipsis[] = "\u2026";

std::string Quoted(const std::string& text) { return "\u201C" + text + "\u201D"; }

// Counts go through the signed 64-bit overload of fw::Str.
std::string Count(std::size_t n) { return fw::Str(static_cast<std::int64_t>(n)); }

// Up to five names in full ("Dance1, Dance3 and Dance5"); more by their first and last.
std::string NameList(const std::vector<std::string>& names) {
    // Six or more names collapse to the first and the last, e.g. seven names A to G give "the
    // first A and the last G"; an empty list gives an empty string.
    if (names.size() > 5) return "the first " + names.front() + " and the last " + names.back();
    std::string list;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // The last name is preceded by " and " and every earlier one after the first by ", ", so
        // two names read "A and B" with no comma.
        if (k > 0) list += k + 1 == names.size() ? " and " : ", ";
        list += names[k];
    }
    return list;
}

// The list after a count of files: introduced by a colon when the names are all there, by a
// comma when only the first and the last are.
std::string ListedAfterCount(const std::vector<std::string>& names) {
    // Uses the same five-name limit as NameList, so the lead-in always matches the form of the
    // list that follows.
    return (names.size() > 5 ? ", " : ": ") + NameList(names);
}

// Where the characters of UTF-8 text start: a cut there never splits one.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A byte of the form 10xxxxxx continues a multi-byte sequence; any other byte starts a
        // character, so for "é/" the starts are 0 and 2.
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) starts.push_back(i);
    }
    return starts;
}

constexpr char kRedLineAdvice[] = "Take fewer frames per second, choose a shorter stretch, or turn the red line off.";
constexpr char kAgain[] = ", then make the flip book again.";

}  // namespace

std::string NoFont() {
    return "The pages cannot be made: no font was found to write the frame numbers with.\n\n"
           "Install the DejaVu Sans font (the package fonts-dejavu-core), then make the flip book again.";
}

std::string RedLineLeavesNoRoom(std::int32_t frameCount, page_grid::Misfit why) {
    // Each frame after the first shifts the line by 2 pixels, so n frames take 2(n-1) pixels, e.g.
    // 10 frames take 18. The 64-bit arithmetic keeps this from overflowing for any int32 count.
    const std::int64_t steps = 2 * (std::int64_t{frameCount} - 1);
    const std::string start = "The pages cannot be made: with the red line, each of the " + fw::Str(frameCount) +
                              " frames moves its line 2 pixels to the right";
    // When the steps alone reach the page width, the message gives no misfit reason.
    if (steps >= page_grid::kPageWidth) {
        return start + ", and these steps alone fill the width of a page.\n\n" + kRedLineAdvice;
    }
    const std::string left = why == page_grid::Misfit::kTooNarrow
                                 ? "too narrow to be seen"
                                 : "too short for their numbers to fit in their cells";
    return start + ". These steps take " + fw::Str(steps) + " of the " + fw::Str(page_grid::kPageWidth) +
           " pixels across a page, and in the room left the frames would be " + left + ".\n\n" + kRedLineAdvice;
}

std::string FramesDoNotFit(page_grid::Misfit why) {
    if (why == page_grid::Misfit::kTooNarrow) {
        return "The pages cannot be made: this movie's frames are so narrow for their height that, "
               "made small enough to fit the height of a page, they would be too narrow to be seen.\n\n"
               "Choose a movie with wider frames.";
    }
    return "The pages cannot be made: this movie's frames are so wide for their height that, made small "
           "enough to fit the width of a page, they would be too short for their numbers to fit in their cells.\n\n"
           "Choose a movie with taller frames.";
}

// Disk-full and quota errors both mean no space; read-only, access and permission errors mean not
// writable; any errno not listed falls to kOther.
SaveFailure SaveFailureOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return SaveFailure::kNoSpace;
        case EROFS:
        case EACCES:
        case EPERM: return SaveFailure::kNotWritable;
        case ENAMETOOLONG: return SaveFailure::kNameTooLong;
        case EISDIR: return SaveFailure::kInTheWay;
        default: return SaveFailure::kOther;
    }
}

std::string PageNotSaved(std::int32_t page, const std::string& path, const std::string& reason, SaveFailure failure) {
    // A failure on page 1 means nothing was written; on any later page, the earlier pages remain
    // saved.
    const std::string done = page > 1 ? "The pages before it are saved; no further page was made. "
                                      : "No page was made. ";
    std::string advice;
    switch (failure) {
        case SaveFailure::kNoSpace: advice = "Make room on the disk, or choose a folder on another disk"; break;
        case SaveFailure::kNotWritable: advice = "Choose a folder that you may write to"; break;
        case SaveFailure::kNameTooLong: advice = "Choose a folder with a shorter name or a shorter path"; break;
        case SaveFailure::kInTheWay: {
            // Only the last path component is named, e.g. "/out/page3" gives "page3"; a path with
            // no slash is used whole.
            const std::size_t slash = path.rfind('/');
            advice = "Move or rename " + path.substr(slash == std::string::npos ? 0 : slash + 1) +
                     " in that folder, or choose another folder";
            break;
        }
        case SaveFailure::kOther: advice = "Check the disk, or choose another folder"; break;
    }
    // The path is shortened with ShortenedPath's default limit before it is quoted.
    return "Page " + fw::Str(page) + " could not be saved as " + Quoted(ShortenedPath(path)) + ": " + reason +
           ".\n\n" + done + advice + kAgain;
}

std::string PagesCannotBeReplaced(const std::string& folderName, const std::vector<page_files::BlockedPage>& blocked) {
    const auto isFolder = [](const page_files::BlockedPage& b) { return b.folder; };
    const bool anyFolder = std::any_of(blocked.begin(), blocked.end(), isFolder);
    // anyFile is true when at least one item is not a folder; with an empty list, both flags are
    // false.
    const bool anyFile = !std::all_of(blocked.begin(), blocked.end(), isFolder);
    const std::string folder = Quoted(folderName);
    // A single blocked item gets its own wording, with the allow-changes advice only when the item
    // is a file.
    if (blocked.size() == 1) {
        const page_files::BlockedPage& only = blocked.front();
        return "The pages cannot be made: " + only.name + " in the folder " + folder + " is " +
               (only.folder ? "a folder" : "a file that may not be changed") +
               ", which the new page cannot replace. Nothing was written.\n\n" + "Move or rename it" +
               (only.folder ? "" : ", or allow changes to it") + ", or choose another folder" + kAgain;
    }
    std::vector<std::string> names;
    for (const page_files::BlockedPage& b : blocked) names.push_back(b.name);
    // A mix of folders and files gets the combined wording, e.g. two folders and one file give
    // "folders or files that may not be changed".
    const std::string kinds = anyFolder && anyFile ? "folders or files that may not be changed"
                              : anyFolder          ? "folders"
                                                   : "files that may not be changed";
    return "The pages cannot be made: " + Count(blocked.size()) + " items named like the new pages in the folder " +
           folder + " are " + kinds + ", which the new pages cannot replace" + ListedAfterCount(names) +
           ". Nothing was written.\n\n" + "Move or rename them" + (anyFile ? ", or allow changes to them" : "") +
           ", or choose another folder" + kAgain;
}

std::string ReplaceExistingPages(const std::string& folderName, const std::vector<std::string>& existing,
                                 const std::vector<std::string>& later) {
    const std::string folder = Quoted(folderName);
    std::string question =
        existing.size() == 1
            ? "A file named " + existing.front() + " is already in the folder " + folder +
                  ". Replace it with the new page?"
            : Count(existing.size()) + " files named like the new pages are already in the folder " + folder +
                  ListedAfterCount(existing) + ". Replace them with the new pages?";
    // Files named like later pages are only mentioned and are left as they are; with none, the
    // question ends after its first paragraph.
    if (later.size() == 1) {
        question += "\n\nThe folder also holds a file named like a later page of an earlier flip book, " +
                    later.front() + ", which stays as it is.";
    } else if (later.size() > 1) {
        // NameList is used here directly after a comma, so more than five names still read "the
        // first … and the last …".
        question += "\n\nThe folder also holds " + Count(later.size()) +
                    " files named like later pages of an earlier flip book, " + NameList(later) +
                    ", which stay as they are.";
    }
    return question;
}

std::string ShortenedPath(const std::string& path, std::size_t longest) {
    const std::vector<std::size_t> starts = CharacterStarts(path);
    const std::size_t characters = starts.size();
    // A path within the limit, counted in characters rather than bytes, is returned unchanged.
    if (characters <= longest) return path;
    const std::size_t slash = path.rfind('/');
    // The name starts at the separator itself, so the kept tail includes the slash; with no slash,
    // the whole path counts as the name.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash;
    // The characters from the last separator on, and at least half of what may show.
    const std::size_t nameCharacters =
        static_cast<std::size_t>(starts.end() - std::lower_bound(starts.begin(), starts.end(), nameStart));
    // E.g. a limit of 40 and a 10-character name keep max(10, 19) = 19 characters at the end.
    const std::size_t tail = std::max(nameCharacters, (longest - 1) / 2);
    // If the tail plus the ellipsis would already cover the whole path, shortening gains nothing
    // and the path is returned whole.
    if (tail + 1 >= characters) return path;
    // head fills what the limit leaves after the ellipsis and the tail. When the tail alone takes
    // longest - 1 characters or more, head is 0, and the result starts with the ellipsis and may
    // be longer than longest.
    const std::size_t head = longest - 1 > tail ? longest - 1 - tail : 0;
    // Both cuts use character starts, so no UTF-8 character is split. E.g. 50 characters with a
    // limit of 40 and a tail of 19 keep characters 0–19 and 31–49 around the ellipsis: 20 + 1 + 19
    // = 40.
    return path.substr(0, starts[head]) + kEllipsis + path.substr(starts[characters - tail]);
}

}  // namespace strobelle::page_export_messages
