// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tallimar {

namespace {

class PosixFileOperations : public FileOperations
{
public:
    int open(const char *path, int flags, mode_t mode) override
    {
        return ::open(path, flags, mode);
    }
    ssize_t write(int fd, const void *data, std::size_t size) override
    {
        return ::write(fd, data, size);
    }
    int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int fsync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
    int rename(const char *from, const char *to) override { return ::rename(from, to); }
    int unlink(const char *path) override { return ::unlink(path); }
};

// Large files go out in pieces, so that one write never asks for more than
// the kernel hands over at once.
constexpr std::size_t WriteChunk = 1 << 20;

std::string errorText(int error)
{
    return std::generic_category().message(error);
}

WriteResult failure(const std::string &what, const std::string &path, int error)
{
    return { false, what + " " + path + ": " + errorText(error) };
}

// A name no other writer in this or another process picks at the same time:
// the open with O_EXCL refuses an existing one, and the next name is tried.
std::string temporaryName(const std::string &folder, const std::string &base, unsigned attempt)
{
    static std::atomic<unsigned> counter { 0 };
    return folder + "." + base + "." + std::to_string(::getpid()) + "."
        + std::to_string(counter.fetch_add(1) + attempt) + ".tmp";
}

// The process that a temporary file of ours names: .NAME.PID.N.tmp.
std::optional<pid_t> temporaryFileProcess(std::string_view name)
{
    constexpr std::string_view Suffix = ".tmp";
    if (name.size() < 8 || name.front() != '.' || !name.ends_with(Suffix))
        return std::nullopt;
    name.remove_suffix(Suffix.size());
    const auto digitsBefore = [](std::string_view text, std::size_t end) {
        std::size_t start = end;
        while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9')
            --start;
        return start;
    };
    const std::size_t counter = digitsBefore(name, name.size());
    if (counter == name.size() || counter < 2 || name[counter - 1] != '.')
        return std::nullopt;
    const std::size_t pidEnd = counter - 1;
    const std::size_t pidStart = digitsBefore(name, pidEnd);
    if (pidStart == pidEnd || pidEnd - pidStart > 9 || pidStart < 2 || name[pidStart - 1] != '.')
        return std::nullopt;
    pid_t pid = 0;
    for (std::size_t i = pidStart; i < pidEnd; ++i)
        pid = pid * 10 + (name[i] - '0');
    return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

// Removes the temporary files of ours in the folder whose process is gone
// (killed during a save). Only regular files of this user are touched.
void removeStaleTemporaryFiles(const std::string &folder, FileOperations &ops)
{
    const std::string dirPath = folder.empty() ? "." : folder;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(dirPath.c_str()), ::closedir);
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::optional<pid_t> pid = temporaryFileProcess(entry->d_name);
        if (!pid || *pid == ::getpid() || ::kill(*pid, 0) == 0 || errno != ESRCH)
            continue;
        const std::string stale = folder + entry->d_name;
        struct stat info;
        if (::lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid())
            ops.unlink(stale.c_str());
    }
}

// The file a save replaces: path itself, or the file that a symbolic link
// at path points to. Nothing, with the reason, when that is no regular file.
std::optional<std::string> saveTarget(const std::string &path, std::string &reason)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return path; // a new file (or a folder that cannot be read: the open says so)
    std::string target = path;
    if (S_ISLNK(info.st_mode)) {
        const std::unique_ptr<char, void (*)(void *)> resolved(
            ::realpath(path.c_str(), nullptr), std::free);
        if (!resolved) {
            reason = path
                + (errno == ELOOP ? " is a loop of symbolic links"
                                  : " is a symbolic link to nothing");
            return std::nullopt;
        }
        target = resolved.get();
        if (::stat(target.c_str(), &info) != 0) {
            reason = path + " is a symbolic link to nothing";
            return std::nullopt;
        }
    }
    if (S_ISDIR(info.st_mode)) {
        reason = path + " is a folder";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = path + " is not a regular file";
        return std::nullopt;
    }
    return target;
}

// Opens a new temporary file beside the one being saved, named in
// temporary; its descriptor, or -1 with errno set.
int createTemporaryFile(const std::string &folder, const std::string &base, FileOperations &ops,
    std::string &temporary, mode_t mode)
{
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(folder, base, attempt);
        fd = ops.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}

// Writes all of bytes; nothing, or the error that stopped it.
std::optional<int> writeAll(int fd, std::string_view bytes, FileOperations &ops)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t piece = std::min(WriteChunk, bytes.size() - done);
        const ssize_t written = ops.write(fd, bytes.data() + done, piece);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0) // nothing taken and no error: the disk is full
            return ENOSPC;
        done += static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

// Syncs the folder that holds the renamed file; nothing, or the error that
// leaves the new name not durable.
std::optional<int> folderSyncError(const std::string &folder, FileOperations &ops)
{
    const std::string syncFolder = folder.empty() ? "." : folder;
    const int dir = ops.open(syncFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0)
        return errno;
    const bool synced = ops.fsync(dir) == 0;
    const int syncError = errno;
    ops.close(dir);
    // Some file systems cannot sync a folder at all; nothing more can be done there.
    if (!synced && syncError != EINVAL && syncError != ENOTSUP)
        return syncError;
    return std::nullopt;
}

} // namespace

namespace {
WriteResult writeFile(const std::string &given, std::string_view bytes, FileOperations &ops,
    std::optional<mode_t> mode);
} // namespace

FileOperations &posixFileOperations()
{
    static PosixFileOperations operations;
    return operations;
}

WriteResult writeFileAtomically(const std::string &path, std::string_view bytes)
{
    return writeFileAtomically(path, bytes, posixFileOperations());
}

WriteResult writeFileAtomically(
    const std::string &given, std::string_view bytes, FileOperations &ops)
{
    return writeFile(given, bytes, ops, std::nullopt);
}

WriteResult writeFileAtomically(
    const std::string &given, std::string_view bytes, FileOperations &ops, mode_t mode)
{
    return writeFile(given, bytes, ops, mode);
}

namespace {

WriteResult writeFile(const std::string &given, std::string_view bytes, FileOperations &ops,
    std::optional<mode_t> mode)
{
    if (given.empty() || given.back() == '/')
        return { false, "no file name given" };
    std::string refused;
    const std::optional<std::string> target = saveTarget(given, refused);
    if (!target)
        return { false, refused };
    const std::string &path = *target;
    const auto slash = path.rfind('/');
    const std::string folder
        = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    removeStaleTemporaryFiles(folder, ops);

    // Keep the permissions of the file being replaced.
    struct stat old;
    const bool replacing = ::stat(path.c_str(), &old) == 0;

    std::string temporary;
    const int fd = createTemporaryFile(folder, base, ops, temporary, mode ? *mode : 0666);
    if (fd < 0)
        return failure("cannot create a file in", folder.empty() ? "." : folder, errno);

    // From here on every failure removes the temporary file.
    const auto abandon = [&](const std::string &what, int error, bool open) {
        if (open)
            ops.close(fd);
        ops.unlink(temporary.c_str());
        return failure(what, path, error);
    };

    if (const std::optional<int> error = writeAll(fd, bytes, ops))
        return abandon("cannot write", *error, true);
    if (mode ? ops.fchmod(fd, *mode) != 0 : replacing && ops.fchmod(fd, old.st_mode & 07777) != 0)
        return abandon("cannot keep the permissions of", errno, true);
    if (ops.fsync(fd) != 0)
        return abandon("cannot sync", errno, true);
    // Closing is the last flush: a network file system reports late errors here.
    if (ops.close(fd) != 0)
        return abandon("cannot write", errno, false);
    if (ops.rename(temporary.c_str(), path.c_str()) != 0)
        return abandon("cannot replace", errno, false);

    // The new file is in place; a failure from here on says so.
    if (const std::optional<int> error = folderSyncError(folder, ops))
        return WriteResult { false,
            "wrote " + given
                + ", but the disk reported an error making it durable: " + errorText(*error),
            true };
    return {};
}

} // namespace

} // namespace tallimar
