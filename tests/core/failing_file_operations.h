// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real file calls for the atomic writer, except that call number failAt
// (counting from 1; 0: none) fails with ENOSPC, and each write takes at most
// writeChunk bytes, so that a file is written in several calls. Cleaning up
// (unlink) is never failed: the tests check that it happens.

#include "core/common/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace tallimar::testing {

class FailingFileOperations : public FileOperations
{
public:
    explicit FailingFileOperations(int failAt, std::size_t writeChunk = 3)
        : failAt_(failAt)
        , writeChunk_(writeChunk)
    {
    }
    int calls() const { return calls_; }
    bool failed() const { return failed_; }
    bool renamed() const { return renamed_; }
    // Whether a temporary file was renamed over this path (a save keeps its
    // backup first, through a rename of its own).
    bool renamedOnto(const std::string &path) const
    {
        return std::find(renamedTo_.begin(), renamedTo_.end(), path) != renamedTo_.end();
    }

    int open(const char *path, int flags, mode_t mode) override
    {
        return fail() ? -1 : real().open(path, flags, mode);
    }
    ssize_t write(int fd, const void *data, std::size_t size) override
    {
        return fail() ? -1 : real().write(fd, data, std::min(size, writeChunk_));
    }
    int fchmod(int fd, mode_t mode) override { return fail() ? -1 : real().fchmod(fd, mode); }
    int fsync(int fd) override { return fail() ? -1 : real().fsync(fd); }
    int close(int fd) override
    {
        // The file is closed even when close reports an error, as on Linux.
        const int result = real().close(fd);
        return fail() ? -1 : result;
    }
    int rename(const char *from, const char *to) override
    {
        if (fail())
            return -1;
        renamed_ = true;
        renamedTo_.emplace_back(to);
        return real().rename(from, to);
    }
    int unlink(const char *path) override { return real().unlink(path); }
    // A look at a file is not counted among the calls: it fails only with
    // the error set in statError (EIO, say), and then every time.
    int stat(const char *path, struct stat *info) override
    {
        if (statError != 0) {
            errno = statError;
            return -1;
        }
        return real().stat(path, info);
    }
    int statError = 0;

private:
    static FileOperations &real() { return posixFileOperations(); }
    bool fail()
    {
        if (++calls_ != failAt_)
            return false;
        failed_ = true;
        errno = ENOSPC;
        return true;
    }
    int failAt_;
    std::size_t writeChunk_;
    int calls_ = 0;
    bool failed_ = false;
    bool renamed_ = false;
    std::vector<std::string> renamedTo_;
};

} // namespace tallimar::testing
