// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery files: their header, the folder from the environment, finding
// what a killed program left, setting damaged files aside, and the writer
// that works off the caller's thread.

#include "core/common/recovery.h"
#include "core/common/settings.h"
#include "failing_file_operations.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tallimar {
namespace {

using testing::contents;

namespace fs = std::filesystem;

// The tests follow a recovery file from its text form to the disk and back. The fixture gives each
// test a folder path of its own, and put() plants files there as another program would have left
// them. findRecoveries() then sorts out which of them count, with the caller's two functions
// judging the contents and telling whether a process still runs. RecoveryWriter does its work
// later, so a test has to call flush() or destroy the writer before it looks at the disk.
class RecoveryFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path()
            / ("tallimar-recovery-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. The folder is not
        // created here, so that the writer test can show the writer making it.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void put(const std::string &name, const std::string &text)
    {
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    fs::path folder;
};

RecoveryFile sampleFile()
{
    RecoveryFile file;
    file.kind = RecoveryKind::NetWorth;
    file.fileName = "MY FILE.KVW";
    file.folder = "/home/me/Documents/";
    file.changedAt = 1766251805;
    file.pid = 4242;
    // The contents hold a blank line and a line that looks like a header field. The parser has to
    // end the header at the first blank line and take everything after it as it stands.
    file.bytes = "2,1\r\n\"House\",950,\"Mortgage\",800\r\n\n\r\nkind x\n";
    return file;
}

TEST(Recovery, TextReadsBackAsWritten)
{
    const RecoveryFile file = sampleFile();
    const std::optional<RecoveryFile> read = parseRecoveryText(recoveryText(file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, file.kind);
    EXPECT_EQ(read->fileName, file.fileName);
    EXPECT_EQ(read->folder, file.folder);
    EXPECT_EQ(read->changedAt, file.changedAt);
    EXPECT_EQ(read->pid, file.pid);
    EXPECT_EQ(read->bytes, file.bytes);

    // A line end in a name cannot break the header.
    RecoveryFile odd = file;
    // If the line end were kept, the second half would read as a kind line of its own.
    odd.fileName = "A\nkind ledger.KVW";
    EXPECT_EQ(parseRecoveryText(recoveryText(odd))->fileName, "Akind ledger.KVW");
}

TEST(Recovery, HeadersThatAreNotOursAreRefused)
{
    const std::string good = recoveryText(sampleFile());
    // Each text but the empty one is the good text with one thing wrong, so a refusal can be put
    // down to that one change. The lambdas work on copies because replace() changes the string in
    // place.
    const std::string cases[] = {
        "",
        "Tallimar recovery 2\n" + good.substr(good.find('\n') + 1),
        good.substr(0, good.find("\n\n")), // cut inside the header
        [&] {
            std::string t = good;
            t.replace(t.find("networth"), 8, "sheets");
            return t;
        }(),
        [&] {
            std::string t = good;
            t.replace(t.find("1766251805"), 10, "17662x1805");
            return t;
        }(),
        [&] {
            std::string t = good;
            // The file name must be a bare name; folders belong in the header's separate folder
            // field.
            t.replace(t.find("MY FILE"), 7, "../../etc");
            return t;
        }(),
    };
    for (const std::string &text : cases)
        EXPECT_FALSE(parseRecoveryText(text)) << text;
}

TEST(Recovery, FolderFollowsTheStateHome)
{
    EXPECT_EQ(recoveryFolder("/state", "/home/me"), fs::path("/state/tallimar/recovery"));
    EXPECT_EQ(
        recoveryFolder(nullptr, "/home/me"), fs::path("/home/me/.local/state/tallimar/recovery"));
    // A relative or empty XDG_STATE_HOME is ignored.
    EXPECT_EQ(
        recoveryFolder("state", "/home/me"), fs::path("/home/me/.local/state/tallimar/recovery"));
    EXPECT_EQ(recoveryFolder("", "/home/me"), fs::path("/home/me/.local/state/tallimar/recovery"));
    EXPECT_FALSE(recoveryFolder(nullptr, nullptr));
    // The recent files live beside it, in the same state folder.
    EXPECT_EQ(stateFolder("/state", "/home/me"), fs::path("/state/tallimar"));
    EXPECT_EQ(stateFolder("state", "/home/me"), fs::path("/home/me/.local/state/tallimar"));
}

TEST_F(RecoveryFolder, FindsWhatProgramsThatStoppedLeft)
{
    RecoveryFile left = sampleFile();
    left.pid = 100;
    left.changedAt = 20;
    put(recoveryFileName(RecoveryKind::NetWorth, 100), recoveryText(left));
    RecoveryFile older = sampleFile();
    older.kind = RecoveryKind::Ledger;
    older.pid = 101;
    older.changedAt = 10;
    put(recoveryFileName(RecoveryKind::Ledger, 101), recoveryText(older));
    // The text inside says process 4242, so this file and the next are passed over because of the
    // number in their names.
    put(recoveryFileName(RecoveryKind::Ledger, 7), recoveryText(sampleFile())); // our own
    put(recoveryFileName(RecoveryKind::Ledger, 102), recoveryText(sampleFile())); // runs
    put(recoveryFileName(RecoveryKind::Ledger, 103), "no header at all");
    RecoveryFile refused = sampleFile();
    // The header is valid here, but the caller's check turns the contents down, and that counts as
    // damaged too.
    refused.bytes = "not a statement";
    put(recoveryFileName(RecoveryKind::NetWorth, 104), recoveryText(refused));
    put("notes.txt", "left alone");
    // The name has no process number, so it is not taken for a recovery file.
    put("ledger-abc.recovery", "left alone");

    const auto found = findRecoveries(
        folder, 7, [](const RecoveryFile &file) { return file.bytes != "not a statement"; },
        [](long pid) { return pid == 102; });
    // Processes 103 and 104 left damaged files, 100 and 101 good ones.
    ASSERT_EQ(found.size(), 4u);
    // The damaged ones first (no time), then by the time of the last change.
    EXPECT_FALSE(found[0].file);
    EXPECT_FALSE(found[1].file);
    ASSERT_TRUE(found[2].file);
    // Process 101 made its last change at 10 and process 100 at 20, so the older one comes first.
    EXPECT_EQ(found[2].file->pid, 101);
    ASSERT_TRUE(found[3].file);
    EXPECT_EQ(found[3].file->pid, 100);

    // A folder that does not exist is no error, and the two functions are not needed then.
    EXPECT_TRUE(findRecoveries(folder / "none", 7, {}, {}).empty());
}

TEST_F(RecoveryFolder, AnythingButARegularFileIsPassedOverWithoutBlocking)
{
    // A FIFO, a folder and a link under a copy's name are no copies: never
    // offered, never "set aside" at every start.
    fs::create_directories(folder / recoveryFileName(RecoveryKind::Ledger, 101));
    ASSERT_EQ(::mkfifo((folder / recoveryFileName(RecoveryKind::Ledger, 100)).c_str(), 0600), 0);
    put("elsewhere", recoveryText(sampleFile()));
    fs::create_symlink(folder / "elsewhere", folder / recoveryFileName(RecoveryKind::Ledger, 102));
    const auto any = [](const RecoveryFile &) { return true; };
    const auto stopped = [](long) { return false; };
    EXPECT_TRUE(findRecoveries(folder, 7, any, stopped).empty());
    // Nor is anything read through a folder that is a link.
    put(recoveryFileName(RecoveryKind::Ledger, 103), recoveryText(sampleFile()));
    const fs::path link = folder.string() + "-link";
    fs::create_directory_symlink(folder, link);
    EXPECT_EQ(findRecoveries(folder, 7, any, stopped).size(), 1u);
    EXPECT_TRUE(findRecoveries(link, 7, any, stopped).empty());
    fs::remove(link);
}

TEST_F(RecoveryFolder, TheFoldersAndCopiesAreTheUsersAlone)
{
    // Made on the way for the user alone; the program's own folders are
    // made private when they were not.
    const fs::path recovery = folder / "state" / "tallimar" / "recovery";
    fs::create_directories(folder / "state" / "tallimar");
    fs::permissions(folder / "state" / "tallimar", fs::perms(0755));
    EXPECT_FALSE(prepareRecoveryFolder(recovery));
    for (const fs::path &made : { recovery, recovery.parent_path() })
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;

    // Copies are 0600 whatever the umask.
    const mode_t umask = ::umask(0);
    {
        RecoveryWriter writer;
        writer.write(recovery / recoveryFileName(RecoveryKind::Ledger, 1), "copy");
    }
    ::umask(umask);
    EXPECT_EQ(fs::status(recovery / recoveryFileName(RecoveryKind::Ledger, 1)).permissions(),
        fs::perms::owner_read | fs::perms::owner_write);

    // A recovery/ that is a link is refused: the folder it names keeps its
    // permissions and gets no copy.
    const fs::path shared = folder / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms(01777));
    const fs::path linked = folder / "other" / "tallimar" / "recovery";
    fs::create_directories(linked.parent_path());
    fs::create_directory_symlink(shared, linked);
    const std::optional<std::string> refused = prepareRecoveryFolder(linked);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, linked.string() + " is a symbolic link");
    RecoveryWriter writer;
    writer.write(linked / recoveryFileName(RecoveryKind::Ledger, 1), "typed");
    writer.flush();
    EXPECT_FALSE(writer.lastResult().ok);
    EXPECT_EQ(writer.lastResult().reason, *refused);
    EXPECT_TRUE(fs::is_empty(shared));
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms(01777));
    EXPECT_TRUE(prepareRecoveryFolder("relative/recovery"));

    // Copies pointed straight into a shared folder leave that folder's
    // permissions alone: only the program's own tallimar/ is made private.
    EXPECT_FALSE(prepareRecoveryFolder(shared / "recovery"));
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms(01777));
}

TEST_F(RecoveryFolder, DamagedFilesAreSetAsideNotLost)
{
    put("ledger-100.recovery", "first");
    put("ledger-100.recovery.damaged", "earlier");
    const auto aside = setAsideDamaged(folder / "ledger-100.recovery");
    ASSERT_TRUE(aside);
    // The plain .damaged name is taken by an earlier file, which must not be overwritten, so a
    // number is added, starting at 2.
    EXPECT_EQ(*aside, folder / "ledger-100.recovery.damaged-2");
    EXPECT_EQ(contents(*aside), "first");
    EXPECT_EQ(contents(folder / "ledger-100.recovery.damaged"), "earlier");
    EXPECT_FALSE(fs::exists(folder / "ledger-100.recovery"));
}

TEST_F(RecoveryFolder, WriterMakesTheFolderWritesAndRemovesInOrder)
{
    const fs::path path = folder / "deep" / recoveryFileName(RecoveryKind::Ledger, 1);
    RecoveryWriter writer;
    writer.write(path, "one");
    writer.write(path, "two");
    // Waits until the queued work is done; before that neither the file nor lastResult() can be
    // relied on.
    writer.flush();
    EXPECT_TRUE(writer.lastResult().ok);
    EXPECT_EQ(contents(path), "two");
    // The new folder is open to its owner alone, as recovery files hold the user's data.
    EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

    // A removal after a write leaves no file; a write after it brings it back.
    writer.write(path, "three");
    writer.remove(path);
    writer.flush();
    EXPECT_FALSE(fs::exists(path));
    // The file is already gone, and removing it again must not hold up the write that follows.
    writer.remove(path);
    writer.write(path, "four");
    writer.flush();
    EXPECT_EQ(contents(path), "four");
}

TEST_F(RecoveryFolder, AFailedWriteKeepsTheLastGoodCopy)
{
    const fs::path path = folder / recoveryFileName(RecoveryKind::Ledger, 1);
    {
        RecoveryWriter writer;
        writer.write(path, "good");
    } // the destructor finishes the write
    EXPECT_EQ(contents(path), "good");
    testing::FailingFileOperations failing(2);
    // Declared after the failing operations so that it is destroyed before them, as its thread may
    // use them until then.
    RecoveryWriter writer(failing);
    writer.write(path, "cut short");
    writer.flush();
    // write() returns before the work is done, so the failure shows up here, after the flush.
    EXPECT_FALSE(writer.lastResult().ok);
    EXPECT_EQ(contents(path), "good");
}

} // namespace
} // namespace tallimar
