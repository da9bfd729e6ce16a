// SPDX-License-Identifier: GPL-3.0-or-later
// The lock beside an open file and the look at the file before a save: two
// writers never save over each other's changes without a word.

#include "core/common/file_fingerprint.h"
#include "core/common/file_lock.h"
#include "dead_process.h"
#include "failing_file_operations.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallimar;
using tallimar::testing::contents;
using tallimar::testing::deadPid;
using tallimar::testing::putFile;
using tallimar::testing::ScratchFolder;

TEST(LockText, ReadsWhatQLockFileWritesAndRefusesTheRest)
{
    const std::string qt = "5724\ntallimar\ndesk\n3d1219c7c4c5404aaa1f6d2a48adfda4\n"
                           "239089d9-7790-47a6-bead-f15f94e83451\n";
    const std::optional<LockHolder> holder = parseLockText(qt);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->pid, 5724);
    EXPECT_EQ(holder->program, "tallimar");
    EXPECT_EQ(holder->host, "desk");
    EXPECT_EQ(holder->bootId, "239089d9-7790-47a6-bead-f15f94e83451");
    EXPECT_EQ(lockText(*holder), qt);
    // The older form of three lines.
    EXPECT_EQ(parseLockText("12\ntallimar\ndesk\n")->hostId, "");
    for (const char *damaged : { "", "\n", "0\na\nb\n", "-3\na\nb\n", "12x\na\nb\n",
             "99999999999\na\nb\n", "12\na\nb", "12\na\n", "12\na\nb\nc\n", "12\na\nb\nc\nd\ne\n",
             "12\na\x1b[2J\nb\n", "12\r\na\nb\n" })
        EXPECT_FALSE(parseLockText(damaged)) << damaged;
}

TEST(LockText, AHolderOfThisMachineWhoseProcessIsGoneIsStale)
{
    const ThisMachine here { "desk", "m1", "b1" };
    const auto running = [](long pid) -> std::optional<std::string> {
        if (pid == 10)
            return std::string("tallimar");
        if (pid == 11)
            return std::string(); // runs, but cannot be told which program
        return std::nullopt;
    };
    struct Case
    {
        LockHolder holder;
        bool stale;
    };
    const Case cases[] = {
        { { 10, "tallimar", "desk", "m1", "b1" }, false },
        { { 11, "tallimar", "desk", "m1", "b1" }, false },
        { { 12, "tallimar", "desk", "m1", "b1" }, true }, // ended
        { { 10, "tallimar-cli", "desk", "m1", "b1" }, true }, // id taken by another program
        { { 10, "tallimar", "desk", "m1", "b0" }, true }, // an earlier boot
        { { 12, "tallimar", "desk", "m2", "b9" }, false }, // another machine
        { { 12, "tallimar", "other", "", "" }, false },
        { { 12, "tallimar", "desk", "", "" }, true },
        { { 12, "tallimar", "", "", "" }, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(lockIsStale(c.holder, here, running), c.stale) << lockText(c.holder);
}

TEST(FileLock, OneHolderAtATimeAndAStaleLockIsTakenOver)
{
    const ScratchFolder scratch("lock");
    const std::string file = scratch.path() / "Home.KVS";
    putFile(file, "ledger");
    const std::string lock = lockPathOf(file);
    EXPECT_EQ(lock, (scratch.path() / ".Home.KVS.lock").string());

    LockAttempt first = takeLock(file);
    ASSERT_TRUE(first.held) << first.error;
    const std::optional<LockHolder> mine = parseLockText(contents(lock));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->pid, static_cast<long>(::getpid()));
    EXPECT_EQ(*mine, thisProcess());
    // Held by this process: its flock keeps anyone from removing it.
    EXPECT_FALSE(removeStaleLock(lock));
    const LockAttempt second = takeLock(file);
    EXPECT_FALSE(second.held);
    ASSERT_TRUE(second.other);
    EXPECT_FALSE(second.other->stale);
    const std::string text = lockedText("Home.KVS", *second.other);
    EXPECT_EQ(text.rfind("Home.KVS is open in another window of Tallimar (", 0), 0u) << text;
    EXPECT_NE(text.find(", " + mine->host + ", since "), std::string::npos) << text;
    first.held.reset();
    EXPECT_FALSE(std::filesystem::exists(lock));

    // Left by a process that ended, or damaged and held by nobody: taken over.
    LockHolder gone = thisProcess();
    gone.pid = deadPid();
    for (const std::string &left : { lockText(gone), std::string("garbage") }) {
        putFile(lock, left);
        ASSERT_TRUE(readLock(lock));
        EXPECT_TRUE(readLock(lock)->stale);
        LockAttempt taken = takeLock(file);
        ASSERT_TRUE(taken.held) << taken.error;
        EXPECT_EQ(parseLockText(contents(lock))->pid, static_cast<long>(::getpid()));
    }
    // Nothing is left beside the file but the lock itself while it is held.
    LockAttempt held = takeLock(file);
    EXPECT_EQ(scratch.entries(), 1 + (held.held ? 1 : 0));
}

TEST(FileLock, ALockThatCannotBeWrittenIsNoLockAndLeavesNothing)
{
    const ScratchFolder scratch("lockfail");
    const std::string file = scratch.path() / "Home.KVS";
    putFile(file, "ledger");
    for (int failAt = 1; failAt < 40; ++failAt) {
        tallimar::testing::FailingFileOperations operations(failAt);
        LockAttempt attempt = takeLock(file, operations);
        if (!operations.failed()) {
            EXPECT_TRUE(attempt.held);
            break;
        }
        // A failed sync of the folder after the rename still leaves a whole lock.
        if (attempt.held) {
            EXPECT_TRUE(parseLockText(contents(lockPathOf(file)))) << failAt;
            continue;
        }
        EXPECT_FALSE(attempt.error.empty()) << failAt;
        EXPECT_EQ(scratch.entries(), 1) << "left behind after failing call " << failAt;
    }
    // A folder that cannot be written: no lock, and why.
    const ScratchFolder closed("lockclosed");
    const std::string inside = closed.path() / "Home.KVS";
    putFile(inside, "ledger");
    ::chmod(closed.path().c_str(), 0555);
    if (::access(closed.path().c_str(), W_OK) != 0) {
        const LockAttempt refused = takeLock(inside);
        EXPECT_FALSE(refused.held);
        EXPECT_FALSE(refused.other);
        EXPECT_FALSE(refused.error.empty());
    }
    ::chmod(closed.path().c_str(), 0755);
}

TEST(FileFingerprint, ASaveAsksWhenTheFileChangedOrIsReadOnlyOrCannotBeLookedAt)
{
    const ScratchFolder scratch("fingerprint");
    const std::string file = scratch.path() / "Home.KVS";
    std::string reason;
    EXPECT_FALSE(fingerprintOf(file, reason)->exists);
    EXPECT_EQ(saveConcern(file, std::nullopt), SaveConcern::None);
    putFile(file, "first");
    const std::optional<FileFingerprint> seen = fingerprintOf(file, reason);
    ASSERT_TRUE(seen && seen->exists);
    EXPECT_EQ(saveConcern(file, seen), SaveConcern::None);

    // The same size and time, other bytes: the hash tells.
    struct stat before
    {
    };
    ::stat(file.c_str(), &before);
    putFile(file, "fir5t");
    const timespec times[2] = { before.st_atim, before.st_mtim };
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    EXPECT_EQ(saveConcern(file, seen), SaveConcern::ChangedOnDisk);
    // Removed meanwhile: the save makes it again.
    std::filesystem::remove(file);
    EXPECT_EQ(saveConcern(file, seen), SaveConcern::None);

    putFile(file, "first");
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(saveConcern(file, fingerprintOf(file, reason)), SaveConcern::ReadOnly);
    ::chmod(file.c_str(), 0644);

    // A look at the file that fails is no "unchanged".
    tallimar::testing::FailingFileOperations operations(0);
    operations.statError = EIO;
    EXPECT_FALSE(fingerprintOf(file, reason, operations));
    EXPECT_NE(reason.find("Input/output error"), std::string::npos) << reason;
    EXPECT_EQ(
        saveConcern(file, fingerprintOf(file, reason), operations), SaveConcern::ChangedOnDisk);
    EXPECT_EQ(changedOnDiskText("Home.KVS"), "Home.KVS was changed on disk since you opened it");
}
