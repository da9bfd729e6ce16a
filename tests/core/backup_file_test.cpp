// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a statement or a ledger over a file keeps the previous one as
// NAME~: one generation, as private as the file, and never at the cost of
// the file itself.

#include "core/common/backup_file.h"
#include "core/ledger/ledger_file.h"
#include "core/networth/net_worth_file.h"
#include "failing_file_operations.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace tallimar;
using tallimar::testing::contents;

namespace {

// Every test works in a scratch folder of its own, so directory listings and leftover files can be
// checked exactly. The save helper uses the real file operations; tests that need a failure call
// writeFileKeepingBackup with their own.
class BackupFolder : public ::testing::Test
{
protected:
    static mode_t modeOf(const std::string &file)
    {
        // Zeroed first, so that if stat fails the mode comes out as 0 and cannot pass for one of
        // the expected permissions. The struct keyword is needed because stat is also the name of
        // a function.
        struct stat info
        {
        };
        ::stat(file.c_str(), &info);
        // The mask drops the file type bits and keeps the permissions together with the setuid,
        // setgid and sticky bits.
        return info.st_mode & 07777;
    }
    static WriteResult save(const std::string &path, std::string_view bytes)
    {
        return writeFileKeepingBackup(path, bytes, posixFileOperations());
    }

    const tallimar::testing::ScratchFolder scratch { "backup" };
    // Must stay below scratch: members are initialised in the order they are declared, and this
    // one reads its path.
    const std::filesystem::path folder = scratch.path();
};

} // namespace

TEST_F(BackupFolder, EachSaveKeepsTheFileItReplacesOneGenerationDeep)
{
    const std::string file = folder / "Home.KVW";
    ASSERT_TRUE(save(file, "first"));
    EXPECT_FALSE(std::filesystem::exists(file + "~")) << "a new file has nothing to keep";
    ASSERT_TRUE(save(file, "second"));
    EXPECT_EQ(contents(file), "second");
    EXPECT_EQ(contents(file + "~"), "first");
    ASSERT_TRUE(save(file, "third"));
    EXPECT_EQ(contents(file), "third");
    EXPECT_EQ(contents(file + "~"), "second");
    // Exactly the file and its backup remain after three saves, so neither an older generation nor
    // a temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                  std::filesystem::directory_iterator()),
        2);
}

TEST_F(BackupFolder, TheBackupIsAsPrivateAsTheFile)
{
    const std::string file = folder / "Funds.KVS";
    ASSERT_TRUE(save(file, "first"));
    // The mode is set by hand so that the check does not depend on the one the first save happened
    // to give.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(save(file, "second"));
    EXPECT_EQ(modeOf(file + "~"), 0600u);
    // An older, wider backup narrows to the file's permissions too.
    ASSERT_EQ(::chmod((file + "~").c_str(), 0644), 0);
    ASSERT_TRUE(save(file, "third"));
    EXPECT_EQ(modeOf(file + "~"), 0600u);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(BackupFolder, ABackupThatCannotBeWrittenStopsTheSave)
{
    const std::string file = folder / "Home.KVW";
    ASSERT_TRUE(save(file, "first"));
    // A folder stands where the backup goes.
    std::filesystem::create_directory(file + "~");
    const WriteResult refused = save(file, "second");
    EXPECT_FALSE(refused);
    // The reason has to name the backup, not the file, since that is the path standing in the way.
    EXPECT_NE(refused.reason.find("Home.KVW~"), std::string::npos) << refused.reason;
    EXPECT_EQ(contents(file), "first");
}

TEST_F(BackupFolder, AFailureAtAnyCallLeavesTheFileAndNoEmptyBackup)
{
    const std::string file = folder / "Home.KVW";
    ASSERT_TRUE(save(file, "first"));
    // Each round makes a later call fail, starting with the first. Once failAt lies beyond the
    // last call the save makes, nothing fails, the save must succeed and the loop ends; 40 is only
    // an upper bound.
    for (int failAt = 1; failAt < 40; ++failAt) {
        tallimar::testing::FailingFileOperations operations(failAt);
        const WriteResult result = writeFileKeepingBackup(file, "second", operations);
        if (!operations.failed()) {
            EXPECT_TRUE(result);
            break;
        }
        // The rename onto the file is the turning point: a failure before it must leave the old
        // bytes, and one after it finds the new bytes already in place. No mixture or truncated
        // file is accepted in either case.
        const bool replaced = operations.renamedOnto(file);
        EXPECT_EQ(contents(file), replaced ? "second" : "first") << failAt;
        // The backup may be absent after a failure, but one that exists must hold the whole old
        // content.
        if (std::filesystem::exists(file + "~")) {
            EXPECT_EQ(contents(file + "~"), "first") << failAt;
        }
        // Puts the starting state back for the next round. This save itself leaves a backup
        // holding "second", which the removal below clears, so every round begins with "first" and
        // no backup.
        if (replaced) {
            ASSERT_TRUE(save(file, "first"));
        }
        std::filesystem::remove(file + "~");
    }
}

TEST_F(BackupFolder, OnlyAMissingFileGoesWithoutABackup)
{
    // An error looking at the old file (EIO, EACCES) is no sign that there
    // is none: the save is refused and nothing changes.
    const std::string file = folder / "Home.KVW";
    ASSERT_TRUE(save(file, "first"));
    ASSERT_TRUE(save(file, "second"));
    for (const int error : { EIO, EACCES, ENOMEM }) {
        // Calls are counted from 1, so 0 picks none of them to fail and the stat error set next is
        // the only fault.
        tallimar::testing::FailingFileOperations operations(0);
        operations.statError = error;
        const WriteResult refused = writeFileKeepingBackup(file, "third", operations);
        EXPECT_FALSE(refused) << error;
        EXPECT_NE(refused.reason.find(std::generic_category().message(error)), std::string::npos)
            << refused.reason;
        // Both generations must survive the refusal: had the backup been refreshed before the
        // error was noticed, it would now hold "second".
        EXPECT_EQ(contents(file), "second");
        EXPECT_EQ(contents(file + "~"), "first");
    }
    // A new file: nothing to keep, the save goes on.
    tallimar::testing::FailingFileOperations operations(0);
    // ENOENT is the one error that means there is no old file, so here the save goes ahead and
    // makes no backup.
    operations.statError = ENOENT;
    EXPECT_TRUE(writeFileKeepingBackup(folder / "New.KVW", "new", operations));
    EXPECT_EQ(contents(folder / "New.KVW"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder / "New.KVW~"));
}

TEST_F(BackupFolder, StatementsAndLedgersAreSavedWithTheirBackup)
{
    const std::string statement = folder / "Home.KVW";
    NetWorthSheets sheets;
    ASSERT_TRUE(writeNetWorthFile(statement, sheets));
    // Read before the second save, because afterwards these bytes should exist only as the
    // backup's content.
    const std::string before = contents(statement);
    ASSERT_TRUE(writeNetWorthFile(statement, sheets));
    EXPECT_EQ(contents(statement + "~"), before);

    const std::string ledger = folder / "Funds.KVS";
    ASSERT_TRUE(writeLedgerFile(ledger, Ledger {}));
    ASSERT_TRUE(writeLedgerFile(ledger, Ledger {}));
    // Both saves write the same empty ledger, so the file and its backup must match byte for byte.
    EXPECT_EQ(contents(ledger + "~"), contents(ledger));

    EXPECT_TRUE(isBackupName("Home.KVW~"));
    EXPECT_FALSE(isBackupName("Home.KVW"));
    EXPECT_EQ(backupPathOf("/a/b.KVS"), "/a/b.KVS~");
}
