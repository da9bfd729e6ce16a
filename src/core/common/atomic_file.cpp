// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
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
    const std::string &path, std::string_view bytes, FileOperations &ops)
{
    if (path.empty() || path.back() == '/')
        return { false, "no file name given" };
    const auto slash = path.rfind('/');
    const std::string folder
        = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    // Keep the permissions of the file being replaced.
    struct stat old;
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return { false, path + " is a folder" };

    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(folder, base, attempt);
        fd = ops.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failure("cannot create a file in", folder.empty() ? "." : folder, errno);

    // From here on every failure removes the temporary file.
    const auto abandon = [&](const std::string &what, int error, bool open) {
        if (open)
            ops.close(fd);
        ops.unlink(temporary.c_str());
        return failure(what, path, error);
    };

    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t piece = std::min(WriteChunk, bytes.size() - done);
        const ssize_t written = ops.write(fd, bytes.data() + done, piece);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return abandon("cannot write", errno, true);
        }
        if (written == 0) // nothing taken and no error: the disk is full
            return abandon("cannot write", ENOSPC, true);
        done += static_cast<std::size_t>(written);
    }
    if (replacing && ops.fchmod(fd, old.st_mode & 07777) != 0)
        return abandon("cannot keep the permissions of", errno, true);
    if (ops.fsync(fd) != 0)
        return abandon("cannot sync", errno, true);
    // Closing is the last flush: a network file system reports late errors here.
    if (ops.close(fd) != 0)
        return abandon("cannot write", errno, false);
    if (ops.rename(temporary.c_str(), path.c_str()) != 0)
        return abandon("cannot replace", errno, false);

    const std::string syncFolder = folder.empty() ? "." : folder;
    const int dir = ops.open(syncFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0)
        return failure("cannot sync the folder of", path, errno);
    const bool synced = ops.fsync(dir) == 0;
    const int syncError = errno;
    ops.close(dir);
    // Some file systems cannot sync a folder at all; nothing more can be done there.
    if (!synced && syncError != EINVAL && syncError != ENOTSUP)
        return failure("cannot sync the folder of", path, syncError);
    return {};
}

} // namespace tallimar
