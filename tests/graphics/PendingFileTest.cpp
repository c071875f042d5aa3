#include "framework/graphics/PendingFile.h"
#include "framework/graphics/PictureFiles.h"

#include "tests/files/TempFolder.h"
#include "tests/graphics/SaveWays.h"
#include "tests/support/BoundedChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using fw::test::kSaveWays;
using fw::test::SavingTheWay;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::vector<std::uint8_t> kBytes = {'n', 'e', 'w'};

// What stands in the folder at each step, over an earlier file or under a new name: the data
// have no name until the file takes its path, unnamed; under the fallback they have one
// temporary name from the start, which goes with the file unless it is committed. An earlier
// file stays whole until the last step.
TEST(PendingFile, hasNoNameBeforeItsCommitUnlessUnnamedFilesAreRefused) {
    for (const auto& way : kSaveWays) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        const bool unnamed = way.Unnamed();
        for (const bool earlier : {true, false}) {
            for (const bool commit : {true, false}) {
                SCOPED_TRACE(std::string(earlier ? "over an earlier file" : "a new name") +
                             (commit ? ", committed" : ", dropped"));
                fw::testing::TempFolder folder;
                const fs::path path = folder.Path() / "Dance1";
                if (earlier) std::ofstream(path) << "earlier";
                const std::vector<std::string> before = Names(folder.Path());
                {
                    fw::PendingFile file(path.string());
                    std::vector<std::string> names = Names(folder.Path());
                    ASSERT_EQ(names.size(), before.size() + (unnamed ? 0 : 1));
                    if (!unnamed) {
                        EXPECT_EQ(names.front().rfind(".saving-", 0), 0u) << names.front();
                    }
                    file.Write(kBytes);
                    EXPECT_EQ(Names(folder.Path()), names);
                    EXPECT_EQ(Contents(path), earlier ? "earlier" : "");
                    if (commit) file.Commit();
                }
                EXPECT_EQ(Names(folder.Path()), commit ? std::vector<std::string>{"Dance1"} : before);
                EXPECT_EQ(Contents(path), commit ? "new" : earlier ? "earlier" : "");
            }
        }
    }
}

// A file that becomes protected while the new one is written is still not replaced.
TEST(PendingFile, refusesAFileProtectedWhileTheNewOneWasWritten) {
    for (const auto& way : kSaveWays) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        fw::testing::TempFolder folder;
        const fs::path path = folder.Path() / "Dance1";
        std::ofstream(path) << "earlier";
        std::optional<int> error;
        try {
            fw::PendingFile file(path.string());
            file.Write(kBytes);
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            file.Commit();
        } catch (const fw::PictureFileError& e) {
            error = e.Error();
        }
        EXPECT_EQ(error, EACCES);
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Dance1"});
        EXPECT_EQ(Contents(path), "earlier");
    }
}

// Only the error numbers that say a file system has no unnamed files lead to the fallback.
TEST(PendingFile, anyOtherFailureToMakeAnUnnamedFileIsTheSaves) {
    for (const int other : {ENOSPC, EACCES}) {
        fw::testing::TempFolder folder;
        const SavingTheWay saving(fw::test::SaveWay{"other", other});
        std::optional<int> error;
        try {
            fw::PendingFile file((folder.Path() / "Dance1").string());
        } catch (const fw::PictureFileError& e) {
            error = e.Error();
        }
        EXPECT_EQ(error, other);
        EXPECT_TRUE(Names(folder.Path()).empty());
    }
}

// The id of a process that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// A child process that lives as long as this does.
class LiveProcess {
public:
    LiveProcess() : mPid(::fork()) {
        if (mPid < 0) throw std::runtime_error("fork failed");  // kill(-1) would reach every process
        if (mPid == 0) {
            for (;;) ::pause();
        }
    }
    ~LiveProcess() {
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
    }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;

    pid_t Pid() const { return mPid; }

private:
    pid_t mPid;
};

std::string TemporaryName(pid_t pid, const std::string& random = "Ab12Cd") {
    return ".saving-" + std::to_string(pid) + "-" + random;
}

// A file that a save is writing, held as every save holds its own (a write lock of an open file
// description) until this goes: a save in another namespace of processes, whose process id may
// name no process here, or another one.
class HeldFile {
public:
    explicit HeldFile(const fs::path& path) : mDescriptor(::open(path.c_str(), O_WRONLY | O_CLOEXEC)) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (mDescriptor < 0 || ::fcntl(mDescriptor, F_OFD_SETLK, &lock) != 0) {
            throw std::runtime_error("cannot hold " + path.string());
        }
    }
    ~HeldFile() { ::close(mDescriptor); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    int mDescriptor;
};

// A save removes, directly in its folder, the regular files that saves of ended processes left
// under their temporary names, and nothing else: not what a live process (this one included)
// may still be writing, not what a save still holds whatever process its name gives, not names
// of another form, not folders, links or pipes under such a name, not what stands in a folder
// inside.
TEST(PendingFile, removesWhatSavesOfEndedProcessesLeftInItsFolderAndNothingElse) {
    const pid_t ended = EndedProcess();
    const std::string dead = TemporaryName(ended);
    const LiveProcess child;
    enum Kind { kFile, kHeld, kFolder, kLink, kPipe };
    const struct {
        const char* what;
        std::string name;
        Kind kind;
        bool removed;
    } cases[] = {
        {"an ended process's", dead, kFile, true},
        {"another of an ended process's", TemporaryName(ended, "zZ9yY0"), kFile, true},
        {"a process id beyond any", ".saving-2147483647-Ab12Cd", kFile, true},
        {"this process's", TemporaryName(::getpid()), kFile, false},
        {"a live child's", TemporaryName(child.Pid()), kFile, false},
        {"the first process's", TemporaryName(1), kFile, false},
        {"an ended process's, held", TemporaryName(ended, "H3ldAb"), kHeld, false},
        {"a process id beyond any, held", ".saving-2147483647-H3ldAb", kHeld, false},
        {"the earlier form, without a process", ".saving-Ab12Cd", kFile, false},
        {"five random symbols", TemporaryName(ended, "Ab12C"), kFile, false},
        {"seven random symbols", TemporaryName(ended, "Ab12Cde"), kFile, false},
        {"a symbol neither letter nor digit", TemporaryName(ended, "Ab12C_"), kFile, false},
        {"a leading zero", ".saving-0" + std::to_string(ended) + "-Ab12Cd", kFile, false},
        {"a sign", ".saving-+" + std::to_string(ended) + "-Ab12Cd", kFile, false},
        {"a process group", ".saving--" + std::to_string(ended) + "-Ab12Cd", kFile, false},
        {"process 0", ".saving-0-Ab12Cd", kFile, false},
        {"a process id too large for one", ".saving-99999999999-Ab12Cd", kFile, false},
        {"no dot", dead.substr(1), kFile, false},
        {"an extension", dead + ".jpg", kFile, false},
        {"a folder", TemporaryName(ended, "F0lder"), kFolder, false},
        {"a link to a file", TemporaryName(ended, "L1nked"), kLink, false},
        {"a pipe", TemporaryName(ended, "P1peAb"), kPipe, false},
        {"in a folder inside", "inside/" + dead, kFile, false},
    };
    for (const auto& way : kSaveWays) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        fw::testing::TempFolder folder;
        fw::testing::TempFolder elsewhere;
        const fs::path target = elsewhere.Path() / "page";
        std::ofstream(target) << "page";
        std::vector<fs::path> made;
        std::vector<std::unique_ptr<HeldFile>> held;
        for (const auto& c : cases) {
            const fs::path path = folder.Path() / c.name;
            fs::create_directories(path.parent_path());
            switch (c.kind) {
                case kFile: std::ofstream(path) << "left"; break;
                case kHeld:
                    std::ofstream(path) << "left";
                    held.push_back(std::make_unique<HeldFile>(path));
                    break;
                case kFolder: fs::create_directory(path); break;
                case kLink: fs::create_symlink(target, path); break;
                case kPipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
            }
            made.push_back(path);
        }
        // A pending file of this process, under its temporary name unless unnamed.
        fw::PendingFile pending((folder.Path() / "Dance0").string());
        {
            fw::PendingFile file((folder.Path() / "Dance1").string());
            file.Write(kBytes);
            file.Commit();
        }
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            EXPECT_NE(fs::exists(fs::symlink_status(made[k])), cases[k].removed) << cases[k].what;
        }
        EXPECT_EQ(Contents(folder.Path() / "Dance1"), "new");
        EXPECT_EQ(Contents(target), "page");
        pending.Write(kBytes);
        pending.Commit();
        EXPECT_EQ(Contents(folder.Path() / "Dance0"), "new");
    }
}

// A process killed while its file had a temporary name leaves that name behind; the next save
// in the folder removes it.
TEST(PendingFile, theNextSaveInAFolderRemovesWhatAKilledSaveLeft) {
    for (const auto& way : kSaveWays) {
        if (way.Unnamed()) continue;  // no name to leave
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        fw::testing::TempFolder folder;
        const pid_t killed = ::fork();
        if (killed == 0) {
            try {
                fw::PendingFile file((folder.Path() / "Dance1").string());
                file.Write(kBytes);
                ::raise(SIGKILL);
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(killed, &status, 0), killed);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::vector<std::string> left = Names(folder.Path());
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left.front(), TemporaryName(killed, left.front().substr(left.front().size() - 6)));
        fw::PendingFile file((folder.Path() / "Dance2").string());
        file.Write(kBytes);
        file.Commit();
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Dance2"});
    }
}

// A save in another namespace of processes may carry the id of a process that has ended here:
// its file, seen here under such a name (a link to it), stays for as long as the save holds it,
// whichever way it is written, and the next save after it has gone removes that name. Unnamed,
// the file is held from before Commit gives it a temporary name to replace an earlier file: it is
// linked once it has replaced one.
TEST(PendingFile, keepsWhatALiveSaveHoldsWhateverProcessItsNameGives) {
    const std::string dead = TemporaryName(EndedProcess());
    for (const auto& way : kSaveWays) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        fw::testing::TempFolder folder;
        const fs::path path = folder.Path() / "Dance1";
        const fs::path seen = folder.Path() / dead;
        std::ofstream(path) << "earlier";
        {
            fw::PendingFile writer(path.string());
            writer.Write(kBytes);
            if (way.Unnamed()) {
                writer.Commit();
                fs::create_hard_link(path, seen);
            } else {
                const std::vector<std::string> names = Names(folder.Path());
                ASSERT_EQ(names.front().rfind(".saving-", 0), 0u) << names.front();
                fs::create_hard_link(folder.Path() / names.front(), seen);
            }
            fw::PendingFile((folder.Path() / "Dance2").string());
            EXPECT_TRUE(fs::exists(seen)) << "removed while its save held it";
            if (!way.Unnamed()) writer.Commit();
        }
        EXPECT_EQ(Contents(path), "new");
        EXPECT_TRUE(fs::exists(seen));
        fw::PendingFile((folder.Path() / "Dance3").string());
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Dance1"});
        EXPECT_EQ(Contents(path), "new");
    }
}

// Saved as another user: a leftover of a live process of this user's is kept (kill answers
// EPERM), and neither a leftover that the user may not remove nor a folder that the user may
// not list stops the save. Only root can become the unprivileged user "nobody".
TEST(PendingFile, leftoversThatAnotherUserMayNotTouchStayAndTheSaveGoesOn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to save as another user";
    constexpr uid_t kNobody = 65534;
    fw::testing::TempFolder folder;
    // Anyone may make files in it, and remove only their own.
    fs::permissions(folder.Path(), fs::perms::all | fs::perms::sticky_bit);
    const fs::path ended = folder.Path() / TemporaryName(EndedProcess());
    const fs::path mine = folder.Path() / TemporaryName(::getpid());
    std::ofstream(ended) << "left";
    std::ofstream(mine) << "left";
    ASSERT_EQ(::chown(mine.c_str(), kNobody, kNobody), 0) << "removable by nobody, were it taken for gone";
    const fs::path unlisted = folder.Path() / "unlisted";
    fs::create_directory(unlisted);
    std::ofstream(unlisted / ended.filename()) << "left";
    fs::permissions(unlisted, fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec);
    const auto asNobody = [&folder, &unlisted] {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
        for (const fs::path& in : {folder.Path(), unlisted}) {
            fw::PendingFile file((in / "Dance1").string());
            file.Write(kBytes);
            file.Commit();
        }
        return true;
    };
    for (const auto& way : kSaveWays) {
        SCOPED_TRACE(way.name);
        const SavingTheWay saving(way);
        EXPECT_STREQ(fw::test::Describe(fw::test::RunBounded(asNobody)), "passed");
        EXPECT_EQ(Names(folder.Path()), Sorted({ended.filename(), mine.filename(), "Dance1", "unlisted"}));
        EXPECT_EQ(Names(unlisted), Sorted({ended.filename(), "Dance1"}));
    }
    // The same leftovers, for this user: the ended process's goes, this process's stays, and so
    // does one of another user's, though its process has ended too and this user may remove it.
    const fs::path theirs = folder.Path() / TemporaryName(EndedProcess(), "N0body");
    std::ofstream(theirs) << "left";
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
    fw::PendingFile file((folder.Path() / "Dance2").string());
    EXPECT_EQ(Names(folder.Path()), Sorted({mine.filename(), theirs.filename(), "Dance1", "unlisted"}));
}

// Whether this process may take /proc away from itself: root, with the right to mount.
bool UnmountProc() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::umount2("/proc", MNT_DETACH) == 0;
}

// Where /proc is not mounted, an unnamed file cannot be linked through /proc/self/fd (ENOENT):
// the save goes through a named file and leaves nothing but the file saved. Run in a child with
// mounts of its own, from which /proc is taken away.
TEST(PendingFile, savesWhereProcIsNotMounted) {
    if (fw::test::RunBounded(UnmountProc) != fw::test::ChildEnd::Passed) {
        GTEST_SKIP() << "needs the right to mount, to take /proc away";
    }
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "a new name");
        fw::testing::TempFolder folder;
        const fs::path path = folder.Path() / "Dance1";
        if (earlier) std::ofstream(path) << "earlier";
        const auto withoutProc = [&folder, &path] {
            if (!UnmountProc()) return false;
            const int unnamed = ::open(folder.Path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            const std::string link = "/proc/self/fd/" + std::to_string(unnamed);
            const bool linkFails = unnamed >= 0 &&
                                   ::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, (folder.Path() / "link").c_str(),
                                            AT_SYMLINK_FOLLOW) != 0 &&
                                   errno == ENOENT;
            ::close(unnamed);
            if (!linkFails) return false;
            fw::PendingFile file(path.string());
            file.Write(kBytes);
            file.Commit();
            return true;
        };
        EXPECT_STREQ(fw::test::Describe(fw::test::RunBounded(withoutProc)), "passed");
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Dance1"});
        EXPECT_EQ(Contents(path), "new");
    }
}

}  // namespace
