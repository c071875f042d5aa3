#pragma once

// The ways a file is saved: unnamed until it is complete, or, where the file system refuses
// unnamed files (in each of the ways it may say so) or /proc is missing, under a temporary name.

#include "framework/graphics/PendingFile.h"

#include <cerrno>

namespace fw::test {

struct SaveWay {
    const char* name;
    int refusal;  // the error number that an attempt at an unnamed file gives; 0: none
    bool withoutProc = false;  // /proc is missing, as where it is not mounted

    constexpr bool Unnamed() const { return refusal == 0 && !withoutProc; }
};

inline constexpr SaveWay kSaveWays[] = {
    {"unnamed", 0},
    {"named, unnamed files not supported", EOPNOTSUPP},
    {"named, a kernel without unnamed files", EISDIR},
    {"named, unnamed files refused as invalid", EINVAL},
    {"named, no /proc", 0, true},
};

// The saves in its scope go that way.
class SavingTheWay {
public:
    explicit SavingTheWay(const SaveWay& way) {
        PendingFile::RefuseUnnamedFilesForTesting(way.refusal);
        PendingFile::HideProcForTesting(way.withoutProc);
    }
    ~SavingTheWay() {
        PendingFile::RefuseUnnamedFilesForTesting(0);
        PendingFile::HideProcForTesting(false);
    }
    SavingTheWay(const SavingTheWay&) = delete;
    SavingTheWay& operator=(const SavingTheWay&) = delete;
};

}  // namespace fw::test
