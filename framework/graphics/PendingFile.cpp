// Files that take their path only once they are complete.
#include "PendingFile.h"

#include "PictureFiles.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace fw {

namespace {

std::atomic<int> gUnnamedFileRefusal{0};
std::atomic<bool> gProcHidden{false};

constexpr std::string_view kTemporaryPrefix = ".saving-";
constexpr std::string_view kSymbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;

// The folder part of a path, with its trailing slash; "" for a bare name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ".saving-", the process id, "-" and six random letters or digits, in the folder: at most 22
// characters, whatever the final name. The process id tells a later save whether the file can
// still be in use (RemoveLeftovers).
std::string TemporaryName(const std::string& folder) {
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, kSymbols.size() - 1);
    std::string name = folder;
    name += kTemporaryPrefix;
    name += std::to_string(::getpid());
    name += '-';
    for (std::size_t k = 0; k < kRandomLength; ++k) name += kSymbols[pick(random)];
    return name;
}

// The process that made a file of that name, when the name is exactly one that TemporaryName
// gives; 0 for any other name, among them those of earlier versions, which carried no process id.
pid_t TemporaryNameOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) return 0;
    name.remove_prefix(kTemporaryPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != kRandomLength) return 0;
    const std::string_view digits = name.substr(0, dash);
    const std::string_view random = name.substr(dash + 1);
    // No sign, no leading zero: kill takes 0 and negative numbers for groups of processes.
    if (digits.empty() || digits.front() < '1' || digits.front() > '9') return 0;
    if (random.find_first_not_of(kSymbols) != std::string_view::npos) return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return error == std::errc() && end == digits.data() + digits.size() ? pid : 0;
}

// Marks the file open as `descriptor` as being written: a write lock on the whole file that
// belongs to that opening of it (F_OFD_SETLK), not to the process. It goes when the opening is
// closed, so with its process however that ends, and other processes see it whatever namespace of
// processes they run in, where a process id may name no process or another one. A lock of the
// process's (F_SETLK) would not do: it would go as soon as the process closed any other
// descriptor of the file, and would not stand between two of its threads. False with errno set
// where the lock is not taken.
bool Hold(int descriptor) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // from the start, and with l_len 0 to the end, however far the file grows
    return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name`, in the folder open as `folder` (AT_FDCWD: the current folder), names the file
// open as `descriptor`, not a symbolic link to it.
bool StillNames(int folder, const char* name, int descriptor) {
    struct stat named {};
    struct stat opened {};
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(descriptor, &opened) == 0 &&
           SameFile(named, opened);
}

// Whether the process `pid` is gone, as far as this one can tell: one that lives under another
// user (EPERM), and this one, may still be writing. A process id says nothing of a save in
// another namespace of processes.
bool HasEnded(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the file `name` of the folder open as `folder` if a save that has ended left it: a
// regular file of this user's, under a temporary name whose process is gone, that no one holds
// (Hold). The lock decides, as a save in another namespace of processes holds its file and may
// carry any id; the id stays a first filter, which spares opening the files of live processes
// and keeps those of earlier versions, which held nothing, while their process lives.
void RemoveIfLeftover(int folder, const char* name) {
    const pid_t owner = TemporaryNameOwner(name);
    if (owner == 0 || !HasEnded(owner)) return;
    struct stat listed {};
    if (::fstatat(folder, name, &listed, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(listed.st_mode) ||
        listed.st_uid != ::geteuid()) {
        return;
    }
    // Opened for writing, as a write lock needs; without blocking, as opening a file under
    // another process's lease, or a pipe put under the name since, would.
    const int descriptor = ::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat opened {};
    // A lock refused (EAGAIN, EACCES) is a live save's: its file stays, as does any file that
    // cannot be held at all.
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && SameFile(opened, listed) && Hold(descriptor) &&
        StillNames(folder, name, descriptor)) {
        // Between that last look and the removal, a file put under the name would go instead of
        // the one held. Saves never rename onto a temporary name and make one only where none
        // stands (O_EXCL, linkat): only another sweep removing the leftover first, then a save
        // drawing the same name, could lose a file here.
        ::unlinkat(folder, name, 0);
    }
    ::close(descriptor);
}

// Removes what saves of processes that have ended left in the folder (killed between making a
// named file and renaming it), directly in it (RemoveIfLeftover). Nothing else is touched and no
// link followed. What cannot be listed or removed stays: it takes room but harms no save. errno
// is kept.
void RemoveLeftovers(const std::string& folder) {
    const int saved = errno;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (listing) {
        const int descriptor = ::dirfd(listing.get());
        while (const dirent* entry = ::readdir(listing.get())) RemoveIfLeftover(descriptor, entry->d_name);
    }
    errno = saved;
}

// Whether an unnamed file can take its name: it is linked through /proc/self/fd, which is
// missing where /proc is not mounted (or belongs to another namespace of processes).
bool CanLinkUnnamedFiles() { return !gProcHidden && ::access("/proc/self/fd", F_OK) == 0; }

// Gives the file a temporary name that nothing else has: `take` makes the file under a name,
// as open and linkat do (false with errno set on failure), and other names are tried while the
// one tried is taken. The name, or "" with errno set.
template <class Take>
std::string TakeTemporaryName(const std::string& folder, Take take) {
    // Among 62^6 names, so many taken in a row means something else is wrong.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = TemporaryName(folder);
        if (take(name)) return name;
        if (errno != EEXIST) return "";
    }
    errno = EEXIST;
    return "";
}

}  // namespace

void PendingFile::RefuseUnnamedFilesForTesting(int error) noexcept { gUnnamedFileRefusal = error; }

void PendingFile::HideProcForTesting(bool hidden) noexcept { gProcHidden = hidden; }

PendingFile::PendingFile(std::string finalPath) : mFinalPath(std::move(finalPath)), mFolder(FolderOf(mFinalPath)) {
    RemoveLeftovers(mFolder);
    if (CanLinkUnnamedFiles()) {
        const int refusal = gUnnamedFileRefusal;
        if (refusal == 0) {
            mDescriptor = ::open(mFolder.empty() ? "." : mFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        } else {
            errno = refusal;
        }
        if (mDescriptor >= 0) {
            // Held before Commit can give it a temporary name, so that the name never stands
            // unheld. Nothing else can open it before then: no lock can be in the way.
            Hold(mDescriptor);
            return;
        }
        // A file system without unnamed files says so in one of these ways, a kernel that does
        // not know them by EISDIR (the flag includes O_DIRECTORY).
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(errno);
    }
    mTemporaryPath = TakeTemporaryName(mFolder, [this](const std::string& name) {
        mDescriptor = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (mDescriptor < 0) return false;
        // Until it is held, a save in another namespace of processes, for which this process id
        // may name no process, can take the file for a leftover and remove it. A file held by
        // such a save, or gone from its name once held here, is given up (the save that holds it
        // removes it) and another name tried. Where the file system has no locks the file stays
        // unheld: no save can hold it either, so none removes it.
        const bool held = Hold(mDescriptor);
        if (held ? StillNames(AT_FDCWD, name.c_str(), mDescriptor) : errno != EAGAIN && errno != EACCES) return true;
        ::close(mDescriptor);
        mDescriptor = -1;
        errno = EEXIST;
        return false;
    });
    if (mTemporaryPath.empty()) Fail(errno);
}

PendingFile::~PendingFile() {
    // Whatever close reports here, Commit's fsync has already reported for a committed file.
    if (mDescriptor >= 0) ::close(mDescriptor);
    if (!mCommitted && !mTemporaryPath.empty()) ::unlink(mTemporaryPath.c_str());
}

void PendingFile::Write(const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(mDescriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno);
        if (n == 0) Fail(EIO);
        written += static_cast<std::size_t>(n);
    }
}

void PendingFile::Commit() {
    if (::fsync(mDescriptor) != 0) Fail(errno);
    RefuseProtected();
    if (mTemporaryPath.empty()) {
        // An unnamed file is linked through its descriptor's entry in /proc: linkat with
        // AT_EMPTY_PATH would need a capability that a user does not have.
        const std::string descriptor = "/proc/self/fd/" + std::to_string(mDescriptor);
        // Where nothing stands under the final path, the file takes it at once and never shows
        // under another name.
        if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, mFinalPath.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            mCommitted = true;
            return;
        }
        if (errno != EEXIST) Fail(errno);
        // A link cannot replace: the file is linked under a temporary name and renamed over what
        // stands there, the one moment at which a killed process leaves that name behind.
        mTemporaryPath = TakeTemporaryName(mFolder, [&descriptor](const std::string& name) {
            return ::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
        if (mTemporaryPath.empty()) Fail(errno);
    }
    if (::rename(mTemporaryPath.c_str(), mFinalPath.c_str()) != 0) Fail(errno);
    mCommitted = true;
}

void PendingFile::Fail(int error) const { throw PictureFileError(mFinalPath, std::strerror(error), error); }

void PendingFile::RefuseProtected() const {
    if (IsProtectedFile(mFinalPath)) Fail(EACCES);
}

}  // namespace fw
