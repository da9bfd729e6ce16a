// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/backup_file.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tallimar {

namespace {

// Far beyond any statement or ledger: a larger file is not copied whole.
constexpr off_t BackupLimit = off_t { 64 } << 20;

// The bytes of the regular file at path; nothing (errno set) when it cannot
// be read. A file swapped for a FIFO meanwhile is refused without blocking.
std::optional<std::string> readWholeFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) != 0) {
        // errno from fstat
    } else if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
    } else if (info.st_size > BackupLimit) {
        errno = EFBIG;
    } else {
        std::string read(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        bool failed = false;
        while (done < read.size()) {
            const ssize_t got = ::read(fd, read.data() + done, read.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0) // cut short meanwhile
                break;
            done += static_cast<std::size_t>(got);
        }
        if (!failed) {
            read.resize(done);
            bytes = std::move(read);
        }
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return bytes;
}

WriteResult refusal(const std::string &backup, const std::string &why)
{
    return { false, "cannot keep the previous file as " + backup + ": " + why };
}

} // namespace

std::string backupPathOf(const std::string &path)
{
    return path + "~";
}

bool isBackupName(std::string_view name)
{
    return !name.empty() && name.back() == '~';
}

namespace {

// Copies the regular file at path (old: its stat) to its backup; nothing
// when that is done, else the refusal.
std::optional<WriteResult> keepBackup(
    const std::string &path, const struct stat &old, FileOperations &operations)
{
    const std::string backup = backupPathOf(path);
    const std::optional<std::string> previous = readWholeFile(path);
    if (!previous)
        return refusal(backup, std::generic_category().message(errno));
    // The copy is as private as the file it keeps: the writer keeps the
    // permissions of the file it replaces, so the backup gets the
    // file's own before its bytes go in.
    bool created = false;
    struct stat kept;
    if (::lstat(backup.c_str(), &kept) == 0) {
        if (!S_ISREG(kept.st_mode))
            return refusal(backup, "it is not a regular file");
        if ((kept.st_mode & 07777) != (old.st_mode & 07777)
            && ::chmod(backup.c_str(), old.st_mode & 07777) != 0)
            return refusal(backup, std::generic_category().message(errno));
    } else {
        const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
            old.st_mode & 0777);
        if (fd < 0)
            return refusal(backup, std::generic_category().message(errno));
        const bool modeSet = ::fchmod(fd, old.st_mode & 07777) == 0;
        const int error = errno;
        ::close(fd);
        if (!modeSet) {
            ::unlink(backup.c_str());
            return refusal(backup, std::generic_category().message(error));
        }
        created = true;
    }
    const WriteResult copied = writeFileAtomically(backup, *previous, operations);
    if (!copied) {
        // No empty backup stands in for a file that was never copied.
        if (created)
            ::unlink(backup.c_str());
        return WriteResult { false, "cannot keep the previous file: " + copied.reason };
    }
    return std::nullopt;
}

} // namespace

WriteResult writeFileKeepingBackup(
    const std::string &path, std::string_view bytes, FileOperations &operations)
{
    struct stat old;
    if (operations.stat(path.c_str(), &old) != 0) {
        // Only a missing file has no contents to keep.
        if (errno != ENOENT)
            return refusal(backupPathOf(path), std::generic_category().message(errno));
    } else if (S_ISREG(old.st_mode)) {
        if (std::optional<WriteResult> refused = keepBackup(path, old, operations))
            return *refused;
    }
    return writeFileAtomically(path, bytes, operations);
}

} // namespace tallimar
