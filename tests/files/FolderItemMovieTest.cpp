/*
 * Makes a short test clip with the ffmpeg command in a temporary folder. It then checks that each
 * OpenEditableMovie call gives its own movie object with the clip's frame size, and that a text
 * file or a missing path gives nil.
 */
#include "TempFolder.h"

#include "framework/files/FolderItem.h"
#include "framework/media/EditableMovie.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fw {
namespace {

TEST(FolderItemMovie, EachOpenGivesItsOwnMovieAndANonMovieGivesNil) {
    testing::TempFolder temp;
    const Ref<FolderItem> folder = New<FolderItem>(temp.Path());
    const std::string movie = (temp.Path() / "clip.mp4").string();
    // The path is our own temporary folder's, so it carries nothing the shell would read.
    const std::string command = "ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10:duration=0.5 "
                                "-pix_fmt yuv420p -y '" + movie + "'";
    // The test needs ffmpeg on the search path; any nonzero exit status stops it here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ofstream(temp.Path() / "notes.mov") << "not a movie";

    const Ref<EditableMovie> first = folder->Child("clip.mp4")->OpenEditableMovie();
    const Ref<EditableMovie> second = folder->Child("clip.mp4")->OpenEditableMovie();
    ASSERT_FALSE(first.IsNil());
    ASSERT_FALSE(second.IsNil());
    // Two opens of the same file give separate objects, not a shared one.
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first->MovieWidth(), 64);
    EXPECT_EQ(first->MovieHeight(), 48);

    EXPECT_TRUE(folder->Child("notes.mov")->OpenEditableMovie().IsNil());
    EXPECT_TRUE(folder->Child("missing.mov")->OpenEditableMovie().IsNil());
}

}  // namespace
}  // namespace fw
