/*
 * Checks how folder items are built from the executable's location, from plain paths and from the
 * file dialogs, with every system answer supplied by a scripted services object. Each test makes a
 * ScopedScriptedServices, sets its executable path or queues dialog answers on it, then calls
 * _GetApplicationBundleResources, GetFolderItem, SelectFolder or GetOpenFolderItem and compares
 * absolute paths and names. The resources folder is "Resources" beside the executable's folder.
 * Relative paths are joined to the executable's folder and normalised. Queued answers are taken in
 * order, and an empty or absent answer counts as a cancel.
 */
#include "framework/files/FolderItem.h"
#include "framework/system/ScriptedSystemServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace fw {
namespace {

// One case: the executable path handed to the scripted services and the resources folder expected
// from it.
struct ResourcesCase {
    const char* executable;
    const char* resources;
};

// The executable's folder, its parent, then "Resources" there; nothing needs to exist.
TEST(ApplicationFolders, ResourcesFolderIsResourcesBesideTheExecutablesFolder) {
    // Traced for the last case: the executable's folder is "/bin", its parent is "/", so the
    // result is "/Resources".
    const ResourcesCase cases[] = {
        {"/Applications/Strobelle.app/Contents/MacOS/Strobelle", "/Applications/Strobelle.app/Contents/Resources"},
        {"/opt/strobelle/bin/strobelle", "/opt/strobelle/Resources"},
        {"/home/ann/build/bin/strobelle", "/home/ann/build/Resources"},
        {"/bin/strobelle", "/Resources"},
    };
    // One scripted object serves every case, and each case overwrites executablePath, so the
    // lookup must read the path when it is called rather than once.
    system::ScopedScriptedServices scripted;
    for (const ResourcesCase& c : cases) {
        scripted->executablePath = c.executable;
        const Ref<FolderItem> resources = _GetApplicationBundleResources();
        ASSERT_FALSE(resources.IsNil()) << c.executable;
        EXPECT_EQ(resources->AbsolutePath(), c.resources);
        EXPECT_EQ(resources->Name(), "Resources");
        // None of these paths is on disk, so the item is built from the path text alone.
        EXPECT_FALSE(resources->Exists());
    }
}

TEST(ApplicationFolders, ResourcesFolderOfTheRunningProgram) {
    // Left unscripted, the executable path is the real one, and the expectation climbs it with
    // std::filesystem's parent_path twice.
    system::ScopedScriptedServices scripted;  // the default: the running executable itself
    const std::filesystem::path executable = system::RunningExecutablePath();
    EXPECT_EQ(_GetApplicationBundleResources()->Path(), executable.parent_path().parent_path() / "Resources");
}

TEST(ApplicationFolders, ResourcesFolderRaisesWhenAParentIsMissing) {
    system::ScopedScriptedServices scripted;
    // "/strobelle" has "/" as its folder, which has no parent; "/" and "" have no folder to climb
    // from, so each throws NilObjectException.
    for (const char* executable : {"/strobelle", "/", ""}) {
        scripted->executablePath = executable;
        EXPECT_THROW(_GetApplicationBundleResources(), NilObjectException) << executable;
    }
}

struct GetCase {
    const char* path;
    const char* absolutePath;
};

// Resolved against the executable's folder, never against the current directory.
TEST(ApplicationFolders, GetFolderItemResolvesRelativePathsAgainstTheExecutablesFolder) {
    // ".." is resolved lexically, "./" is dropped, absolute paths are kept as given, and a
    // trailing slash is removed.
    const GetCase cases[] = {
        {"Help.mov", "/opt/strobelle/bin/Help.mov"},
        {"docs/Help.mov", "/opt/strobelle/bin/docs/Help.mov"},
        {"../Resources/BoutonOK.png", "/opt/strobelle/Resources/BoutonOK.png"},
        {"./Help.mov", "/opt/strobelle/bin/Help.mov"},
        {"/home/ann/Dance", "/home/ann/Dance"},
        {"/home/ann/Dance/", "/home/ann/Dance"},
    };
    system::ScopedScriptedServices scripted;
    scripted->executablePath = "/opt/strobelle/bin/strobelle";
    for (const GetCase& c : cases) {
        // The second argument is 0 here; the next test shows a nonzero one is refused.
        const Ref<FolderItem> item = GetFolderItem(c.path, 0);
        ASSERT_FALSE(item.IsNil()) << c.path;
        EXPECT_EQ(item->AbsolutePath(), c.absolutePath);
    }
}

TEST(ApplicationFolders, GetFolderItemGivesNilOrRaisesForWhatItCannotName) {
    system::ScopedScriptedServices scripted;
    scripted->executablePath = "/opt/strobelle/bin/strobelle";
    EXPECT_TRUE(GetFolderItem("", 0).IsNil());
    // The nonzero second argument raises even though the path is absolute and needs no executable
    // folder.
    EXPECT_THROW(GetFolderItem("/home/ann", 1), std::invalid_argument);

    // With no executable path, only relative paths lose their base: they give nil while absolute
    // ones still resolve.
    scripted->executablePath = "";  // the executable cannot be found
    EXPECT_TRUE(GetFolderItem("Help.mov", 0).IsNil());
    EXPECT_EQ(GetFolderItem("/home/ann", 0)->AbsolutePath(), "/home/ann");
}

// The page export finds its folder again from the folder's own path, then names its pages.
TEST(ApplicationFolders, AFolderFoundAgainByItsPathNamesItsPages) {
    system::ScopedScriptedServices scripted;
    // The answer ends in a slash, which AbsolutePath drops, so Name gives "Dance" and the child
    // becomes "Dance12".
    scripted->folderAnswers = {std::string("/home/ann/Dance/")};
    const Ref<FolderItem> chosen = SelectFolder();
    ASSERT_FALSE(chosen.IsNil());
    const Ref<FolderItem> again = GetFolderItem(chosen->AbsolutePath(), 0);
    EXPECT_EQ(again->Child(again->Name() + "12")->AbsolutePath(), "/home/ann/Dance/Dance12");
}

TEST(ApplicationFolders, DialogsGiveTheChosenItemOrNilOnCancel) {
    system::ScopedScriptedServices scripted;
    // Answers are used front first: a path, then an empty string; the third call finds the queue
    // empty.
    scripted->openFileAnswers = {std::string("/movies/clip.mov"), std::string()};
    // std::nullopt answers the first folder dialog as a cancel; the second call gets "/pages".
    scripted->folderAnswers = {std::nullopt, std::string("/pages")};

    const Ref<FolderItem> movie = GetOpenFolderItem("");
    ASSERT_FALSE(movie.IsNil());
    EXPECT_EQ(movie->AbsolutePath(), "/movies/clip.mov");
    EXPECT_EQ(movie->Name(), "clip.mov");
    EXPECT_TRUE(GetOpenFolderItem("").IsNil());  // an empty answer is a cancel
    EXPECT_TRUE(GetOpenFolderItem("").IsNil());  // nothing left: cancelled

    EXPECT_TRUE(SelectFolder().IsNil());
    EXPECT_EQ(SelectFolder()->AbsolutePath(), "/pages");
}

}  // namespace
}  // namespace fw
