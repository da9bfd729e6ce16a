// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lock beside an open ledger or statement (.NAME.lock beside NAME), so
// that two windows, or a window and tallimar-cli, never save over each
// other's changes. The desktop program takes it with QLockFile; this is the
// same lock without Qt, for the CLI, and the reading of anyone's lock for
// the message that names its holder.
//
// The lock file holds five lines ended by LF, as QLockFile writes them:
//     4242                                  the holder's process id
//     tallimar                              its program (the executable's name)
//     desk                                  the host name
//     3d1219c7c4c5404aaa1f6d2a48adfda4      the machine id (may be empty)
//     239089d9-7790-47a6-bead-f15f94e83451  the boot id (may be empty)
// The holder keeps an exclusive flock on it, so that nobody removes a lock
// that is in use. Its owner is the user, its time the moment it was taken.
// A lock of this machine whose process has ended (or was started before the
// last boot, or whose id now runs another program) is stale and taken over.
// No Qt here.

#include "core/common/atomic_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

struct LockHolder
{
    long pid = 0;
    std::string program;
    std::string host;
    std::string hostId;
    std::string bootId;

    bool operator==(const LockHolder &) const = default;
};

// The largest lock file read: five short lines, with room to spare.
constexpr std::size_t LockFileLimit = 4096;

// ".NAME.lock" in the folder of the file path names: a symbolic link is
// followed, so that a file opened through a link and by its own name has
// one lock.
std::string lockPathOf(const std::string &path);

std::string lockText(const LockHolder &holder);
// Nothing when the text is not a lock: no process id (a positive whole
// number) on the first line, a line end missing, control characters in a
// line, more than five lines. Older locks of three lines (no ids) are read.
std::optional<LockHolder> parseLockText(std::string_view text);

// This machine and this process, as a lock names them.
struct ThisMachine
{
    std::string host;
    std::string hostId;
    std::string bootId;
};
ThisMachine thisMachine();
// This process as a holder ("tallimar-cli" and so on, from its executable).
LockHolder thisProcess();

// Whether the lock is stale: left on this machine (its machine id, or when
// either lacks one its host name, is ours) by a process of an earlier boot,
// or whose process has ended or whose id now runs another program.
// programOf gives the program a process id runs now, nothing when none
// runs. A lock of another machine is never stale.
bool lockIsStale(const LockHolder &holder, const ThisMachine &machine,
    const std::function<std::optional<std::string>(long pid)> &programOf);
// The program that a process id runs now (/proc/PID/exe), nothing when no
// process has that id; an empty text when it runs but cannot be told.
std::optional<std::string> programOfProcess(long pid);

// A lock found beside a file.
struct FoundLock
{
    // Nothing when the file holds no lock text (damaged, or being written).
    std::optional<LockHolder> holder;
    std::string user; // the owner of the lock file, by name (or number)
    std::int64_t since = 0; // when it was taken, seconds since 1970, UTC
    // Whether it is stale, or damaged and held by nobody: it may be removed.
    bool stale = false;
};
// The lock at lockPath; nothing when there is none (or it is no regular
// file, which no lock of ours is).
std::optional<FoundLock> readLock(const std::string &lockPath);

// "FILE is open in another window of Tallimar (user, host, since TIME)",
// TIME in the short date form and hours and minutes of local time.
std::string lockedText(const std::string &file, const FoundLock &lock);

// A lock this process holds; released (the file removed, when it is still
// ours) when it goes.
class HeldLock
{
public:
    HeldLock(std::string path, int fd);
    ~HeldLock();
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
    int fd_;
};

struct LockAttempt
{
    std::unique_ptr<HeldLock> held; // the lock, when taken
    std::optional<FoundLock> other; // the live lock of another process
    std::string error; // why no lock could be made at all (a read-only folder)
};

// Takes the lock beside path: the lock text is written through the atomic
// writer into a file of its own and linked into place, so that nobody ever
// reads half a lock; a stale lock is removed first. Either the lock is
// taken, or another process holds it, or it cannot be made (error). A
// path that names something other than a regular file is never locked.
LockAttempt takeLock(const std::string &path, FileOperations &operations = posixFileOperations());
// Removes a stale or damaged lock that nobody holds (its flock is free);
// false when it is held or could not be removed.
bool removeStaleLock(const std::string &lockPath);

} // namespace tallimar
