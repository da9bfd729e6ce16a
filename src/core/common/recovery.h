// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recovery files: while a ledger or a statement holds changes that are not
// saved, the program keeps a copy of it in the user's state folder
// ($XDG_STATE_HOME/tallimar/recovery, by default
// ~/.local/state/tallimar/recovery), so that a crash, a power cut or a
// program killed at logout loses nothing. A clean save or a clean exit
// removes the copy; the next start after a kill finds it and offers it.
//
// A recovery file is a short header and then the bytes a save would write:
//     Tallimar recovery 1
//     kind ledger                  (or: kind networth)
//     file MYFILE.KVS              (the file it came from; empty when new)
//     folder /home/me/Documents/   (that file's folder; empty when unknown)
//     changed 1766251805           (time of the last change, seconds, UTC)
//     pid 4242                     (the program that wrote it)
//     (an empty line)
//     ...the ledger or statement file...
// Lines of the header end with LF. Each running program writes its own
// files, named by kind and process id ("ledger-4242.recovery"), so two
// programs never write over each other's copy.
//
// Writing goes through the atomic writer, off the caller's thread
// (RecoveryWriter): the caller hands over the bytes and goes on. No Qt here.

#include "core/common/atomic_file.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tallimar {

enum class RecoveryKind { Ledger, NetWorth };

struct RecoveryFile
{
    RecoveryKind kind = RecoveryKind::Ledger;
    std::string fileName; // bare name, no folder
    std::string folder; // ends with "/" when not empty
    std::int64_t changedAt = 0; // seconds since 1970, UTC
    long pid = 0;
    std::string bytes; // the ledger or statement file
};

// The largest recovery file read back: the larger data file and its header.
constexpr std::size_t RecoveryFileLimit = (std::size_t { 1 } << 20) + 8192;

std::string recoveryText(const RecoveryFile &file);
// Nothing when the header is not one of ours. The bytes after it are not
// checked here: the caller parses them as the file of their kind.
std::optional<RecoveryFile> parseRecoveryText(std::string_view text);

// The folder, from the environment as the XDG base directories say: a
// relative XDG_STATE_HOME is ignored; without HOME, nothing.
std::optional<std::filesystem::path> recoveryFolder();
std::optional<std::filesystem::path> recoveryFolder(const char *xdgStateHome, const char *home);

// "ledger-4242.recovery", "networth-4242.recovery".
std::string recoveryFileName(RecoveryKind kind, long pid);

// Makes the folder of the copies, as the XDG base directories ask: each
// folder made on the way is the user's alone (0700), and so are the
// program's own two (tallimar/ and recovery/) when they are there already;
// a folder above them that is not tallimar/ (a shared /tmp) is left alone.
// A recovery/ that is a symbolic link, no folder or another user's is
// refused and left as it is: nothing is changed through a link. Nothing
// when the folder is ready; else why it is not.
std::optional<std::string> prepareRecoveryFolder(const std::filesystem::path &folder);

// A recovery file found at start: its contents, or nothing when it is damaged.
struct FoundRecovery
{
    std::filesystem::path path;
    std::optional<RecoveryFile> file;
};

// The recovery files in the folder left by programs that no longer run
// (ownPid's and those of any live process are left alone), oldest change
// first. A file whose header is not ours, or whose contents valid refuses,
// is found as damaged. Anything there that is not a regular file (a folder,
// a link, a FIFO) is no copy of ours and is passed over, and so is a folder
// that is itself a symbolic link. Never throws.
std::vector<FoundRecovery> findRecoveries(const std::filesystem::path &folder, long ownPid,
    const std::function<bool(const RecoveryFile &)> &valid,
    const std::function<bool(long pid)> &running);
// Whether a process of that id runs now.
bool processRunning(long pid);

// Moves a damaged file out of the way ("NAME.damaged", or "NAME.damaged-2"
// and so on when that exists), so that it is neither offered again nor lost.
// Returns where it went; nothing when it could not be moved.
std::optional<std::filesystem::path> setAsideDamaged(const std::filesystem::path &path);

// Writes and removes recovery files on a thread of its own, in the order
// asked. A write asked for while an earlier one for the same file still
// waits replaces it, so a burst of changes costs one write. The folder is
// made ready (prepareRecoveryFolder) before each write, and every copy is
// the user's alone (0600).
class RecoveryWriter
{
public:
    explicit RecoveryWriter(FileOperations &operations = posixFileOperations());
    ~RecoveryWriter(); // finishes what was asked, then stops
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    void write(const std::filesystem::path &path, std::string bytes);
    void remove(const std::filesystem::path &path);
    // Waits until everything asked so far is done.
    void flush();
    // The outcome of the last write done (for a test or a message).
    WriteResult lastResult() const;

private:
    struct Job
    {
        std::filesystem::path path;
        std::optional<std::string> bytes; // nothing: remove
    };
    void run();

    FileOperations &operations_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    WriteResult last_;
    std::thread thread_;
};

} // namespace tallimar
