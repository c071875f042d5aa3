// Files that take their path only once they are complete.
#include "PendingFile.h"

#include "PictureFiles.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace fw {

namespace {

std::atomic<int> gUnnamedFileRefusal{0};

// The folder part of a path, with its trailing slash; "" for a bare name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ".saving-" and six random letters or digits, in the folder.
std::string TemporaryName(const std::string& folder) {
    static constexpr char kSymbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kSymbols - 2);
    std::string name = folder + ".saving-";
    for (int k = 0; k < 6; ++k) name += kSymbols[pick(random)];
    return name;
}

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

PendingFile::PendingFile(std::string finalPath) : mFinalPath(std::move(finalPath)), mFolder(FolderOf(mFinalPath)) {
    const int refusal = gUnnamedFileRefusal;
    if (refusal == 0) {
        mDescriptor = ::open(mFolder.empty() ? "." : mFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    } else {
        errno = refusal;
    }
    if (mDescriptor >= 0) return;
    // A file system without unnamed files says so in one of these ways, a kernel that does not
    // know them by EISDIR (the flag includes O_DIRECTORY).
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(errno);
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
