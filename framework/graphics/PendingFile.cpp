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

// Whether no running process can own a file that the process `pid` named: that process is
// gone. One that lives under another user (EPERM), and this one, may still be writing it.
bool HasEnded(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes what saves of processes that have ended left in the folder (killed between making a
// named file and renaming it): the regular files directly in it under a temporary name whose
// process is gone. Nothing else is touched and no link followed. A process given the same id
// later cannot have made the file again under that name while it stood. What cannot be listed or
// removed stays: it takes room but harms no save. errno is kept.
void RemoveLeftovers(const std::string& folder) {
    const int saved = errno;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (listing) {
        const int descriptor = ::dirfd(listing.get());
        while (const dirent* entry = ::readdir(listing.get())) {
            const pid_t owner = TemporaryNameOwner(entry->d_name);
            if (owner == 0 || !HasEnded(owner)) continue;
            struct stat status {};
            if (::fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)) {
                ::unlinkat(descriptor, entry->d_name, 0);
            }
        }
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
        if (mDescriptor >= 0) return;
        // A file system without unnamed files says so in one of these ways, a kernel that does
        // not know them by EISDIR (the flag includes O_DIRECTORY).
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(errno);
    }
    mTemporaryPath = TakeTemporaryName(mFolder, [this](const std::string& name) {
        mDescriptor = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        return mDescriptor >= 0;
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
