#pragma once

// The ways a file is saved: unnamed until it is complete, or, where the file system refuses
// unnamed files (in each of the ways it may say so), under a temporary name.

#include "framework/graphics/PendingFile.h"

#include <cerrno>

namespace fw::test {

struct SaveWay {
    const char* name;
    int refusal;  // the error number that an attempt at an unnamed file gives; 0: none
};

inline constexpr SaveWay kSaveWays[] = {
    {"unnamed", 0},
    {"named, unnamed files not supported", EOPNOTSUPP},
    {"named, a kernel without unnamed files", EISDIR},
    {"named, unnamed files refused as invalid", EINVAL},
};

// The saves in its scope go that way.
class SavingTheWay {
public:
    explicit SavingTheWay(const SaveWay& way) { PendingFile::RefuseUnnamedFilesForTesting(way.refusal); }
    ~SavingTheWay() { PendingFile::RefuseUnnamedFilesForTesting(0); }
    SavingTheWay(const SavingTheWay&) = delete;
    SavingTheWay& operator=(const SavingTheWay&) = delete;
};

}  // namespace fw::test
