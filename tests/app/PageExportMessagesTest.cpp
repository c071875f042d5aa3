/*
 * Checks, word for word, the user-facing texts made by strobelle::page_export_messages. These
 * cover a page grid with no room for frames, the question about replacing existing page files, and
 * the report on items that cannot be replaced. They also cover the advice after a page fails to
 * save, the mapping of errno values to that advice, and the shortening of long paths in the
 * middle. Each test runs a table of cases through one function and compares the whole string.
 */
#include "app/windows/PageExportMessages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

namespace messages = strobelle::page_export_messages;
using strobelle::page_files::BlockedPage;
using strobelle::page_grid::Misfit;
using Names = std::vector<std::string>;

// The shared ending of every red-line message, after a blank line.
const std::string kRedLineAdvice =
    "\n\nTake fewer frames per second, choose a shorter stretch, or turn the red line off.";

TEST(PageExportMessages, noRoomSaysWhatTheRedLineTakesAndWhatIsLeft) {
    const struct {
        int frames;
        Misfit why;
        std::string text;
    } cases[] = {
        {1178, Misfit::kTooLow,
         "The pages cannot be made: with the red line, each of the 1178 frames moves its line 2 pixels to the right. "
         "These steps take 2354 of the 2480 pixels across a page, and in the room left the frames would be too short "
         "for their numbers to fit in their cells." + kRedLineAdvice},
        {1221, Misfit::kTooNarrow,
         "The pages cannot be made: with the red line, each of the 1221 frames moves its line 2 pixels to the right. "
         "These steps take 2440 of the 2480 pixels across a page, and in the room left the frames would be too narrow "
         "to be seen." + kRedLineAdvice},
        // From 1241 frames the steps alone are as wide as the page.
        {1241, Misfit::kTooNarrow,
         "The pages cannot be made: with the red line, each of the 1241 frames moves its line 2 pixels to the right, "
         "and these steps alone fill the width of a page." + kRedLineAdvice},
    };
    // The figures follow 2 x (frames - 1): 1178 frames take 2354 pixels and 1221 take 2440. At
    // 1241 frames the steps take 2480, the whole page width, so the message leaves out the
    // figures. The misfit decides the ending: kTooLow says too short, kTooNarrow too narrow.
    for (const auto& c : cases) EXPECT_EQ(messages::RedLineLeavesNoRoom(c.frames, c.why), c.text) << c.frames;

    // Takes only the misfit, with no counts; each kind names the page side that limits the frames
    // and the frame shape to choose instead.
    EXPECT_EQ(messages::FramesDoNotFit(Misfit::kTooNarrow),
              "The pages cannot be made: this movie's frames are so narrow for their height that, made small enough "
              "to fit the height of a page, they would be too narrow to be seen.\n\nChoose a movie with wider frames.");
    EXPECT_EQ(messages::FramesDoNotFit(Misfit::kTooLow),
              "The pages cannot be made: this movie's frames are so wide for their height that, made small enough to "
              "fit the width of a page, they would be too short for their numbers to fit in their cells.\n\nChoose a "
              "movie with taller frames.");
}

// One name gives a singular sentence with no count. Two to five names are all listed in the given
// order, joined by commas and "and". Six or more give the count with only the first and last. The
// paragraph about later pages follows the same rules after a blank line.
TEST(PageExportMessages, theQuestionListsUpToFiveNamesAndNamesTheLaterPages) {
    // Starts with a blank because each case puts the count in front of it.
    const std::string start = " files named like the new pages are already in the folder \u201CDance\u201D";
    const std::string replace = " Replace them with the new pages?";
    const struct {
        const char* what;
        Names existing, later;
        std::string text;
    } cases[] = {
        {"one", {"Dance1"}, {},
         "A file named Dance1 is already in the folder \u201CDance\u201D. Replace it with the new page?"},
        {"two", {"Dance1", "Dance4"}, {}, "2" + start + ": Dance1 and Dance4." + replace},
        {"three with gaps", {"Dance1", "Dance3", "Dance5"}, {}, "3" + start + ": Dance1, Dance3 and Dance5." + replace},
        {"five", {"Dance1", "Dance2", "Dance3", "Dance4", "Dance5"}, {},
         "5" + start + ": Dance1, Dance2, Dance3, Dance4 and Dance5." + replace},
        {"six", {"Dance1", "Dance2", "Dance3", "Dance5", "Dance8", "Dance9"}, {},
         "6" + start + ", the first Dance1 and the last Dance9." + replace},
        {"one later page", {"Dance1"}, {"Dance6"},
         "A file named Dance1 is already in the folder \u201CDance\u201D. Replace it with the new page?\n\nThe folder "
         "also holds a file named like a later page of an earlier flip book, Dance6, which stays as it is."},
        {"later pages", {"Dance1", "Dance5"}, {"Dance6", "Dance7", "Dance8", "Dance9", "Dance10", "Dance17"},
         "2" + start + ": Dance1 and Dance5." + replace +
             "\n\nThe folder also holds 6 files named like later pages of an earlier flip book, the first Dance6 and "
             "the last Dance17, which stay as they are."},
        {"two later pages", {"Dance1"}, {"Dance6", "Dance8"},
         "A file named Dance1 is already in the folder \u201CDance\u201D. Replace it with the new page?\n\nThe folder "
         "also holds 2 files named like later pages of an earlier flip book, Dance6 and Dance8, which stay as they "
         "are."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messages::ReplaceExistingPages("Dance", c.existing, c.later), c.text) << c.what;
    }
}

// The flag in BlockedPage marks a folder when true and a file that may not be changed when false.
// The wording names folders, such files, or both, according to the mix. "or allow changes" is
// added only when a protected file is present. With six items, only the first and last are named.
TEST(PageExportMessages, pagesThatCannotBeReplacedAreNamedWithWhatToDo) {
    const std::string again = ", or choose another folder, then make the flip book again.";
    const struct {
        const char* what;
        std::vector<BlockedPage> blocked;
        std::string text;
    } cases[] = {
        {"a folder", {{"Dance2", true}},
         "The pages cannot be made: Dance2 in the folder \u201CDance\u201D is a folder, which the new page cannot "
         "replace. Nothing was written.\n\nMove or rename it" + again},
        {"a protected file", {{"Dance2", false}},
         "The pages cannot be made: Dance2 in the folder \u201CDance\u201D is a file that may not be changed, which "
         "the new page cannot replace. Nothing was written.\n\nMove or rename it, or allow changes to it" + again},
        {"both kinds", {{"Dance2", true}, {"Dance5", false}},
         "The pages cannot be made: 2 items named like the new pages in the folder \u201CDance\u201D are folders or "
         "files that may not be changed, which the new pages cannot replace: Dance2 and Dance5. Nothing was "
         "written.\n\nMove or rename them, or allow changes to them" + again},
        {"six folders",
         {{"Dance1", true}, {"Dance2", true}, {"Dance3", true}, {"Dance4", true}, {"Dance5", true}, {"Dance7", true}},
         "The pages cannot be made: 6 items named like the new pages in the folder \u201CDance\u201D are folders, "
         "which the new pages cannot replace, the first Dance1 and the last Dance7. Nothing was written.\n\nMove or "
         "rename them" + again},
    };
    for (const auto& c : cases) EXPECT_EQ(messages::PagesCannotBeReplaced("Dance", c.blocked), c.text) << c.what;
}

TEST(PageExportMessages, aPageNotSavedGetsAdviceForItsReason) {
    using Failure = messages::SaveFailure;
    const struct {
        int error;
        Failure failure;
    } reasons[] = {
        {ENOSPC, Failure::kNoSpace},       {EDQUOT, Failure::kNoSpace},      {EROFS, Failure::kNotWritable},
        {EACCES, Failure::kNotWritable},   {EPERM, Failure::kNotWritable},   {ENAMETOOLONG, Failure::kNameTooLong},
        {EISDIR, Failure::kInTheWay},      {EIO, Failure::kOther},           {0, Failure::kOther},
    };
    // ENOSPC and EDQUOT mean no space; EROFS, EACCES and EPERM mean not writable; EISDIR means
    // something is in the way. Any other value, 0 included, gives kOther.
    for (const auto& r : reasons) EXPECT_EQ(messages::SaveFailureOf(r.error), r.failure) << r.error;

    const std::string path = "/home/ann/Dance/Dance2";
    const std::string saved = "Page 2 could not be saved as \u201C/home/ann/Dance/Dance2\u201D: Oops.\n\nThe pages "
                              "before it are saved; no further page was made. ";
    const std::string again = ", then make the flip book again.";
    const struct {
        Failure failure;
        std::string advice;
    } advice[] = {
        {Failure::kNoSpace, "Make room on the disk, or choose a folder on another disk"},
        {Failure::kNotWritable, "Choose a folder that you may write to"},
        {Failure::kNameTooLong, "Choose a folder with a shorter name or a shorter path"},
        {Failure::kInTheWay, "Move or rename Dance2 in that folder, or choose another folder"},
        {Failure::kOther, "Check the disk, or choose another folder"},
    };
    for (const auto& a : advice) {
        // The message is the page number, the quoted path, the reason with a full stop, and the
        // note on earlier pages. Then come the advice for the failure and the common ending. Only
        // kInTheWay names the page's own file.
        EXPECT_EQ(messages::PageNotSaved(2, path, "Oops", a.failure), saved + a.advice + again);
    }

    // Before page 1 nothing is saved, and the message does not say otherwise.
    EXPECT_EQ(messages::PageNotSaved(1, "/home/ann/Dance/Dance1", "No space left on device", Failure::kNoSpace),
              "Page 1 could not be saved as \u201C/home/ann/Dance/Dance1\u201D: No space left on device.\n\nNo page "
              "was made. Make room on the disk, or choose a folder on another disk, then make the flip book again.");
}

TEST(PageExportMessages, longPathsAreShortenedInTheMiddleKeepingTheName) {
    const std::string deep = "/home/ann/Pictures/holidays/2026/summer/the long walk by the sea/Dance/Dance12";
    const std::string longName(70, 'n');
    // A path within the limit is kept whole. A longer one keeps its start and end around one
    // ellipsis, e.g. the deep path gives 30 characters, the ellipsis, and 29 more: 60 in all. A
    // name longer than the limit keeps only "…/" before it. With nothing but "/" before the name,
    // the path stays as it is. Lengths count characters: "/aaaa…a/éé" is 10 characters, more in
    // bytes.
    const struct {
        const char* what;
        std::string path;
        std::size_t longest;
        std::string shortened;
    } cases[] = {
        {"short enough", "/home/ann/Dance/Dance1", 60, "/home/ann/Dance/Dance1"},
        {"exactly as long", "/a/bcdef", 8, "/a/bcdef"},
        {"deep", deep, 60, "/home/ann/Pictures/holidays/20\u2026walk by the sea/Dance/Dance12"},
        {"a long name stays whole", "/home/ann/" + longName, 60, "\u2026/" + longName},
        {"a name as long as the path", "/" + longName, 60, "/" + longName},
        // A character of several bytes is never cut in two: 30 two-byte characters each side.
        {"characters, not bytes", "/" + std::string(70, 'a') + "/\u00E9\u00E9", 10, "/aaaa\u2026a/\u00E9\u00E9"},
    };
    for (const auto& c : cases) EXPECT_EQ(messages::ShortenedPath(c.path, c.longest), c.shortened) << c.what;

    // The message shows the shortened path.
    const std::string message = messages::PageNotSaved(12, deep, "Oops", messages::SaveFailure::kOther);
    // The quoted path is the same text that ShortenedPath gives above with a limit of 60.
    EXPECT_NE(message.find("\u201C/home/ann/Pictures/holidays/20\u2026walk by the sea/Dance/Dance12\u201D"),
              std::string::npos)
        << message;
}

}  // namespace
