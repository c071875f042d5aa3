/*
 * Checks FolderItem's path handling with nothing on disk. Construction normalises the given path,
 * Name is its last component, Child appends one name and refuses any that would reach another
 * folder, and Parent climbs one level at a time until the root.
 */
#include "framework/files/FolderItem.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fw {
namespace {

struct PathCase {
    const char* given;
    const char* absolutePath;
    const char* name;
};

TEST(FolderItem, AbsolutePathAndNameOfAPathAsWritten) {
    // Normalisation is lexical: doubled slashes and "." go, "x/.." cancels out, a trailing slash
    // is dropped, and the root keeps "/" with an empty name.
    const PathCase cases[] = {
        {"/home/ann/Dance", "/home/ann/Dance", "Dance"},
        {"/home/ann/Dance/", "/home/ann/Dance", "Dance"},
        {"/home//ann/./Dance", "/home/ann/Dance", "Dance"},
        {"/home/ann/x/../Dance", "/home/ann/Dance", "Dance"},
        {"/home/ann/Dance1", "/home/ann/Dance1", "Dance1"},
        {"/movies/clip.final.mov", "/movies/clip.final.mov", "clip.final.mov"},
        {"/", "/", ""},
    };
    for (const PathCase& c : cases) {
        const FolderItem item(c.given);
        EXPECT_EQ(item.AbsolutePath(), c.absolutePath) << c.given;
        EXPECT_EQ(item.Name(), c.name) << c.given;
    }
}

TEST(FolderItem, AnEmptyPathIsRefused) { EXPECT_THROW(FolderItem(""), std::invalid_argument); }

TEST(FolderItem, ChildIsTheNamedItemInsideTheFolderWhetherOrNotItExists) {
    const FolderItem folder("/nowhere/Dance");
    // Spaces, leading dots, "...", a backslash and accented letters are all taken as plain names;
    // only "/" separates.
    const char* names[] = {"Dance1", "Dance12", "a b", ".hidden", "...", "page\\1", "Été"};
    for (const char* name : names) {
        const Ref<FolderItem> child = folder.Child(name);
        EXPECT_EQ(child->AbsolutePath(), std::string("/nowhere/Dance/") + name);
        EXPECT_EQ(child->Name(), name);
        EXPECT_FALSE(child->Exists());
        EXPECT_EQ(child->Parent()->AbsolutePath(), "/nowhere/Dance");
    }
}

TEST(FolderItem, ChildRefusesEveryNameThatWouldLeaveTheFolder) {
    const FolderItem folder("/home/ann/Dance");
    // The last name holds a zero byte, kept because its length of 11 is given; it must be refused
    // rather than cut short at the zero.
    const std::string names[] = {"", ".", "..", "a/b", "/etc/passwd", "../Other", "x/..", "x/", "/",
                                 std::string("Dance\0/../x", 11)};
    for (const std::string& name : names) {
        EXPECT_THROW(folder.Child(name), std::invalid_argument) << name;
    }
}

TEST(FolderItem, ParentClimbsToTheRootThenIsNil) {
    Ref<FolderItem> item = New<FolderItem>("/a/b");
    ASSERT_FALSE(item->Parent().IsNil());
    EXPECT_EQ(item->Parent()->AbsolutePath(), "/a");
    EXPECT_EQ(item->Parent()->Parent()->AbsolutePath(), "/");
    // "/a/b" gives "/a", then "/", and the parent of the root is nil.
    EXPECT_TRUE(item->Parent()->Parent()->Parent().IsNil());
}

}  // namespace
}  // namespace fw
