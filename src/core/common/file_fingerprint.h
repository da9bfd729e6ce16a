// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file looked like on disk when it was opened or last saved (its
// size, its time and a hash of its bytes), so that a save never writes
// over changes another program made meanwhile without asking. No Qt here.

#include "core/common/atomic_file.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tallimar {

struct FileFingerprint
{
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t hash = 0; // of the bytes (0 beyond FingerprintLimit)

    bool operator==(const FileFingerprint &) const = default;
};

// Larger files are compared by size and time alone.
constexpr std::int64_t FingerprintLimit = std::int64_t { 64 } << 20;

// The file at path as it is now: a file that is not there is a fingerprint
// too (exists false). Nothing, with the reason, when it cannot be told: the
// look at it (stat, through operations) or the reading failed.
std::optional<FileFingerprint> fingerprintOf(const std::string &path, std::string &reason,
    FileOperations &operations = posixFileOperations());

// Whether a save over path must ask first, and why.
enum class SaveConcern {
    None,
    ChangedOnDisk, // it differs from what was seen, or it cannot be told
    ReadOnly, // it exists and is not writable (0444)
};

// The first concern about saving over path: seen is what was opened or
// last saved there (nothing when it was not this file); a file that is
// not there is no concern.
SaveConcern saveConcern(const std::string &path, const std::optional<FileFingerprint> &seen,
    FileOperations &operations = posixFileOperations());

// "FILE was changed on disk since you opened it", "FILE is read-only".
std::string changedOnDiskText(const std::string &file);
std::string readOnlyText(const std::string &file);

} // namespace tallimar
