/*
 * Exercises FolderItem against a real temporary folder: existence and directory checks, reading
 * PNG files into pictures, writing JPEG files and handing paths to the launch service. The fixture
 * owns a TempFolder. Each test fills it with Write or std::filesystem calls, then reaches items
 * under it through Folder() and Child. Read brings back written bytes for comparison. Failed saves
 * are expected as PictureFileError with the target's path and the system's reason text. The
 * folder's entries are counted afterwards to show that no stray file remains.
 */
#include "TempFolder.h"

#include "framework/files/FolderItem.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/system/ScriptedSystemServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fw {
namespace {

namespace fs = std::filesystem;

// A 2 x 1 RGB PNG: a red pixel, then a blue one.
const char kTwoPixelPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01"
    "\x08\x02\x00\x00\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\x00\x04"
    "\xff\x01\x07\x00\x01\xff\xe2\x23\x9e\x59\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

class FolderItemFiles : public ::testing::Test {
protected:
    // Binary mode writes the bytes unchanged, and the temporary stream is closed at the end of the
    // statement, so the file is complete before the next line reads it.
    void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Builds the string from the whole stream; a missing file gives an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Each call makes a new FolderItem, so each check starts from the path alone.
    Ref<FolderItem> Folder() { return New<FolderItem>(mTemp.Path()); }

    // Made fresh for each test and removed with its contents afterwards.
    testing::TempFolder mTemp;
};

TEST_F(FolderItemFiles, ExistsAndDirectoryFollowTheFileSystem) {
    Write(mTemp.Path() / "page", "x");
    fs::create_directory(mTemp.Path() / "sub");
    // The link points at a target that is never created, so Exists must follow the link rather
    // than count the link itself.
    fs::create_symlink(mTemp.Path() / "gone", mTemp.Path() / "dangling");

    EXPECT_TRUE(Folder()->Exists());
    EXPECT_TRUE(Folder()->Directory());
    EXPECT_TRUE(Folder()->Child("page")->Exists());
    EXPECT_FALSE(Folder()->Child("page")->Directory());
    EXPECT_TRUE(Folder()->Child("sub")->Directory());
    EXPECT_FALSE(Folder()->Child("missing")->Exists());
    EXPECT_FALSE(Folder()->Child("missing")->Directory());
    EXPECT_FALSE(Folder()->Child("dangling")->Exists());
    // A path that passes through a regular file reports not existing instead of raising.
    EXPECT_FALSE(Folder()->Child("page")->Child("below")->Exists());  // below a file
}

TEST_F(FolderItemFiles, OpenAsPictureReadsAPngFile) {
    // sizeof minus one leaves out the literal's terminating zero, which would otherwise be written
    // as an extra trailing byte.
    Write(mTemp.Path() / "two.png", std::string(kTwoPixelPng, sizeof kTwoPixelPng - 1));
    const Ref<Picture> picture = Folder()->Child("two.png")->OpenAsPicture();
    ASSERT_FALSE(picture.IsNil());
    EXPECT_EQ(picture->Width(), 2);
    EXPECT_EQ(picture->Height(), 1);
    // Pixels compare as 0xRRGGBB values: red first, then blue.
    EXPECT_EQ(picture->Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(picture->Pixel(1, 0), 0x0000FFu);
}

TEST_F(FolderItemFiles, OpenAsPictureIsNilForWhatCannotBeReadAsOne) {
    Write(mTemp.Path() / "text.png", "not a picture");
    Write(mTemp.Path() / "empty.png", "");
    // A truncated copy: only the first 40 bytes of the same image.
    Write(mTemp.Path() / "cut.png", std::string(kTwoPixelPng, 40));
    fs::create_directory(mTemp.Path() / "folder.png");
    // No file, text, zero bytes, a truncated image and a directory all give nil rather than an
    // exception.
    for (const char* name : {"missing.png", "text.png", "empty.png", "cut.png", "folder.png"}) {
        EXPECT_TRUE(Folder()->Child(name)->OpenAsPicture().IsNil()) << name;
    }
}

TEST_F(FolderItemFiles, SaveAsJPEGWritesTheFileUnderItsExactName) {
    const Ref<Picture> page = NewPicture(40, 30);
    page->SetHorizontalResolution(300);
    page->SetVerticalResolution(300);
    const Ref<FolderItem> file = Folder()->Child("Dance1");  // page files carry no extension

    // The name has no extension, and the file is written at exactly that path; the entry count
    // below shows nothing else was made.
    file->SaveAsJPEG(page);

    ASSERT_TRUE(file->Exists());
    const std::string bytes = Read(file->Path());
    ASSERT_GE(bytes.size(), 4u);
    // A JPEG starts with the start-of-image marker and ends with the end-of-image marker.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
    // Exactly one entry: no temporary file or renamed copy is left beside the page.
    EXPECT_EQ(std::distance(fs::directory_iterator(mTemp.Path()), fs::directory_iterator()), 1);

    // A smaller picture saved to the same path gives different bytes, which shows the old file was
    // replaced, not kept.
    file->SaveAsJPEG(NewPicture(8, 8));  // an earlier file is replaced
    EXPECT_NE(Read(file->Path()), bytes);
}

// A file that cannot be written raises an error that names it and gives the system's reason,
// and leaves nothing behind under the page's name or a temporary one.
TEST_F(FolderItemFiles, SaveAsJPEGThatCannotWriteRaisesWithTheReasonAndLeavesNoFile) {
    fs::create_directory(mTemp.Path() / "Dance2");
    // The reason strings are the C library's texts for a missing folder and for a directory in the
    // way.
    const struct {
        Ref<FolderItem> target;
        const char* reason;
    } cases[] = {
        {Folder()->Child("missing")->Child("Dance1"), "No such file or directory"},
        {Folder()->Child("Dance2"), "Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            c.target->SaveAsJPEG(NewPicture(4, 4));
            // Reached only when no exception came; it records the failure and lets the loop go on.
            ADD_FAILURE() << c.target->AbsolutePath() << ": no error";
        } catch (const PictureFileError& e) {
            EXPECT_EQ(e.Path(), c.target->AbsolutePath());
            EXPECT_EQ(e.Reason(), c.reason);
        }
    }
    // The directory that blocked the save is still there and still empty.
    EXPECT_TRUE(fs::is_directory(mTemp.Path() / "Dance2"));
    EXPECT_TRUE(fs::is_empty(mTemp.Path() / "Dance2"));
    // The folder still holds only "Dance2": nothing was created under "missing", and no temporary
    // file was left.
    EXPECT_EQ(std::distance(fs::directory_iterator(mTemp.Path()), fs::directory_iterator()), 1);
}

TEST_F(FolderItemFiles, SaveAsJPEGOfNoPictureRaisesBeforeWriting) {
    // A null picture is refused before any file is opened, so the folder stays empty.
    EXPECT_THROW(Folder()->Child("Dance1")->SaveAsJPEG(nullptr), NilObjectException);
    EXPECT_TRUE(fs::is_empty(mTemp.Path()));
}

TEST_F(FolderItemFiles, LaunchHandsTheAbsolutePathToTheServices) {
    system::ScopedScriptedServices scripted;
    Write(mTemp.Path() / "Dance1", "x");
    // The scripted services record launches instead of opening anything, so Launch succeeds even
    // for "Dance2" and "Dance3", which are not on disk.
    EXPECT_TRUE(Folder()->Child("Dance1")->Launch(true));
    EXPECT_TRUE(Folder()->Child("Dance2")->Launch(false));
    // The default argument asks for activation, as launches[2] shows.
    EXPECT_TRUE(Folder()->Child("Dance3")->Launch());

    ASSERT_EQ(scripted->launches.size(), 3u);
    EXPECT_EQ(scripted->launches[0].path, (mTemp.Path() / "Dance1").string());
    EXPECT_TRUE(scripted->launches[0].activate);
    EXPECT_EQ(scripted->launches[1].path, (mTemp.Path() / "Dance2").string());
    EXPECT_FALSE(scripted->launches[1].activate);
    EXPECT_TRUE(scripted->launches[2].activate);
}

}  // namespace
}  // namespace fw
