// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/file_fingerprint.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tallimar {

namespace {

// The hash of the file's bytes; nothing (errno set) when they cannot be read.
std::optional<std::uint64_t> hashOfFile(const std::string &path)
{
    // O_NONBLOCK keeps the open from hanging should the path have become a pipe since
    // fingerprintOf looked at it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The whole content is gathered first, because std::hash takes one contiguous view and cannot
    // be fed in pieces.
    std::string bytes;
    char buffer[65536];
    std::optional<std::uint64_t> hash;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        if (got == 0) {
            // std::hash promises equal results only within one run of the program, so a
            // fingerprint must not be stored and compared in a later run.
            hash = std::hash<std::string_view>()(bytes);
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // A file of exactly 64 MiB is still hashed; one byte more gives 0 and ends the reading,
        // which also bounds the memory used.
        if (static_cast<std::int64_t>(bytes.size()) > FingerprintLimit) {
            hash = 0;
            break;
        }
    }
    // close may change errno, and fingerprintOf builds its reason from the value the failed read
    // left.
    const int error = errno;
    ::close(fd);
    errno = error;
    return hash;
}

} // namespace

std::optional<FileFingerprint> fingerprintOf(
    const std::string &path, std::string &reason, FileOperations &operations)
{
    struct stat info
    {
    };
    FileFingerprint print;
    if (operations.stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return print;
        reason = "cannot look at " + path + ": " + std::generic_category().message(errno);
        return std::nullopt;
    }
    print.exists = true;
    print.size = static_cast<std::int64_t>(info.st_size);
    print.modifiedNanoseconds
        = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    if (!S_ISREG(info.st_mode))
        return print; // the writer refuses it; nothing to read here
    const std::optional<std::uint64_t> hash = hashOfFile(path);
    if (!hash) {
        reason = "cannot read " + path + ": " + std::generic_category().message(errno);
        return std::nullopt;
    }
    print.hash = *hash;
    return print;
}

// The checks run from the weightier concern to the lesser, so a file both changed and read-only is
// reported as changed.
SaveConcern saveConcern(
    const std::string &path, const std::optional<FileFingerprint> &seen, FileOperations &operations)
{
    std::string reason;
    const std::optional<FileFingerprint> now = fingerprintOf(path, reason, operations);
    if (!now)
        return SaveConcern::ChangedOnDisk;
    if (!now->exists)
        return SaveConcern::None;
    // Had the file been missing when it was seen and is there now, exists differs and this counts
    // as a change. Without a seen fingerprint there is nothing to compare.
    if (seen && *now != *seen)
        return SaveConcern::ChangedOnDisk;
    struct stat info
    {
    };
    // The mode bits are tested besides access because access grants root writing even to a 0444
    // file. A failing stat also ends as ReadOnly.
    const bool writable = operations.stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0
        && ::access(path.c_str(), W_OK) == 0;
    return writable ? SaveConcern::None : SaveConcern::ReadOnly;
}

std::string changedOnDiskText(const std::string &file)
{
    return file + " was changed on disk since you opened it";
}

std::string readOnlyText(const std::string &file)
{
    return file + " is read-only";
}

} // namespace tallimar
