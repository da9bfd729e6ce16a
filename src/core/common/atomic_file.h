// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one writer of every file the program saves (settings, statements,
// ledgers, reports, tables): the bytes go to a temporary file in the target's
// folder, which is written, flushed and synced, then renamed over the target;
// the folder is synced after the rename. On a failure before the rename the
// temporary file is removed and the old file stays as it was, byte for byte.
// No Qt here.

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace tallimar {

struct WriteResult
{
    bool ok = true;
    // One line saying what failed, for a message or standard error; empty
    // when ok.
    std::string reason;
    // Not ok, but the new file is in place: the rename was done and only the
    // folder's sync failed, so the file may not survive a crash.
    bool replaced = false;

    explicit operator bool() const { return ok; }
};

// The file-system calls the writer makes, one virtual per step, so that a
// test can fail any of them. Each returns what the POSIX call returns and
// sets errno on failure.
class FileOperations
{
public:
    virtual ~FileOperations() = default;
    // open(2) with O_CREAT | O_EXCL: the temporary file, or the folder
    // (O_RDONLY | O_DIRECTORY) for its sync.
    virtual int open(const char *path, int flags, mode_t mode) = 0;
    virtual ssize_t write(int fd, const void *data, std::size_t size) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const char *from, const char *to) = 0;
    virtual int unlink(const char *path) = 0;
    // stat(2) of a file about to be replaced (the backup's look at the old
    // file, the check that it has not changed on disk).
    virtual int stat(const char *path, struct stat *info) { return ::stat(path, info); }
};

// The real calls.
FileOperations &posixFileOperations();

// Replaces the file at path by bytes. An existing file's permissions are
// kept; a new file gets 0666 less the umask. A failure to sync the folder
// after the rename is reported too (replaced): the new file is then in place
// but may not survive a crash.
//
// Only a regular file is replaced: a folder, FIFO, device or socket at path
// is refused and left alone. A symbolic link at path is followed: the file
// it points to is replaced and the link kept; a link to nothing or a loop of
// links is refused.
//
// Temporary files of this writer (.NAME.PID.N.tmp) that a process which no
// longer runs left in the folder, when killed during a save, are removed.
WriteResult writeFileAtomically(const std::string &path, std::string_view bytes);
WriteResult writeFileAtomically(
    const std::string &path, std::string_view bytes, FileOperations &operations);
// The same for a private file (a recovery copy): the file gets exactly mode
// (0600), new or replaced, and its temporary file has it from the start.
WriteResult writeFileAtomically(
    const std::string &path, std::string_view bytes, FileOperations &operations, mode_t mode);

} // namespace tallimar
