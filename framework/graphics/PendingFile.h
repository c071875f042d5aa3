#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// A file being written in the folder of its final path, which takes that path only once it is
// complete and on the disk, so that neither a failed write nor a killed process leaves a
// truncated file or a stray one behind.
//
// It is written unnamed (O_TMPFILE): until Commit it has no name in the folder at all. Commit
// links it under the final path where nothing stands there; else under a short temporary name,
// at once renamed over the earlier file, the only way to replace one in one step. Where the file
// system refuses unnamed files, or /proc (through which an unnamed file is linked) is missing,
// the file is created under a short temporary name instead: make it only once its data are
// ready, so that the name stands for as short a time as possible. The temporary name does not
// grow with the final one, so that every name the file system takes can be written. Unless
// committed, what the file left goes when this goes.
//
// A temporary name carries the id of the process that made it, and the file is held under a lock
// that goes with the process and that processes in other namespaces see too (a sandboxed copy of
// the program saving into the same folder), where that id may name no process or another one. A
// process killed while such a name stood leaves it behind; each new pending file removes those in
// its folder whose process has ended and that nothing holds, and no other file.
//
// Either way a new file gets the permissions of any new file: 0666 less the process's mask (or
// the folder's default access list). Throws PictureFileError naming the final path.
class PendingFile {
public:
    explicit PendingFile(std::string finalPath);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    void Write(const std::vector<std::uint8_t>& bytes);
    // Flushes the file to the disk and puts it in place of the final path, unless a protected
    // file (IsProtectedFile) stands there.
    void Commit();

    // For tests: while `error` is not 0, every attempt at an unnamed file fails with that error
    // number, as on a file system that refuses them (EOPNOTSUPP, EISDIR or EINVAL).
    static void RefuseUnnamedFilesForTesting(int error) noexcept;
    // For tests: while `hidden`, /proc is taken to be missing, as where it is not mounted.
    static void HideProcForTesting(bool hidden) noexcept;

private:
    [[noreturn]] void Fail(int error) const;
    void RefuseProtected() const;

    std::string mFinalPath;
    std::string mFolder;         // with its trailing slash; "" for the current folder
    std::string mTemporaryPath;  // the name the file has before it takes the final one; "" for none yet
    int mDescriptor = -1;
    bool mCommitted = false;
};

}  // namespace fw
