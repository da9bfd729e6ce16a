// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the statements and ledgers used last: eight of each, newest
// first, the files that have gone left out, a damaged list ignored.

#include "core/common/recent_files.h"
#include "failing_file_operations.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace tallimar;

namespace {

// Checks the recent files list by noting real files from a scratch folder and reading the list
// back from disk. The fixture's helpers make the files and add them through the normal file
// operations, while the failure tests call the noting and moving functions with operations that
// fail at a chosen call. Files have to exist before a read, since the reader drops paths that are
// gone. One test works in memory alone, turning a list into text and parsing it again.
class RecentFolder : public ::testing::Test
{
protected:
    std::string file(const std::string &name) const
    {
        const std::string path = folder / name;
        // The temporary stream is closed at the end of this statement, so the file is on disk
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << "0,0\r\n";
        return path;
    }
    WriteResult note(DataFileKind kind, const std::string &path)
    {
        return noteRecentFileIn(list, kind, path, posixFileOperations());
    }

    // Members are initialised in the order declared, and each path builds on the one before, so
    // this order must stay. The fixture does not make state/tallimar; the first note has to create
    // it.
    const tallimar::testing::ScratchFolder scratch { "recent" };
    const std::filesystem::path folder = scratch.path();
    const std::filesystem::path list = folder / "state" / "tallimar" / "Recent.tlm";
};

} // namespace

TEST_F(RecentFolder, EightOfEachKindNewestFirstEachOnce)
{
    std::vector<std::string> statements;
    for (int i = 1; i <= 10; ++i) {
        statements.push_back(file("s" + std::to_string(i) + ".KVW"));
        ASSERT_TRUE(note(DataFileKind::Statement, statements.back()));
    }
    const std::string ledger = file("Funds.KVS");
    ASSERT_TRUE(note(DataFileKind::Ledger, ledger));
    // Opening one again moves it to the front.
    ASSERT_TRUE(note(DataFileKind::Statement, statements[4]));

    const RecentFiles read = readRecentFiles(list);
    // Ten notes leave s10 down to s3, as s1 and s2 fall off the end. Index 4 is s5, which moves to
    // the front without a second entry: s5, s10, s9, s8, s7, s6, s4, s3. The ledger noted in
    // between takes no statement's place.
    const std::vector<std::string> expected = { statements[4], statements[9], statements[8],
        statements[7], statements[6], statements[5], statements[3], statements[2] };
    EXPECT_EQ(read.statements, expected);
    EXPECT_EQ(read.ledgers, std::vector<std::string> { ledger });
}

TEST_F(RecentFolder, FilesThatHaveGoneAreNotListed)
{
    const std::string kept = file("Kept.KVW");
    const std::string gone = file("Gone.KVW");
    ASSERT_TRUE(note(DataFileKind::Statement, kept));
    ASSERT_TRUE(note(DataFileKind::Statement, gone));
    std::filesystem::remove(gone);
    EXPECT_EQ(readRecentFiles(list).statements, std::vector<std::string> { kept });
}

TEST_F(RecentFolder, ADamagedListIsIgnoredAndReplacedByTheNextNote)
{
    const std::string home = file("Home.KVW");
    // In turn: a quote left open, a missing path, an unknown kind, a relative path, a field too
    // many, and bytes that are no list at all.
    for (const char *damaged : { "\"KVW\",\"/unclosed\r\n", "\"KVW\"\r\n", "\"XYZ\",\"/a\"\r\n",
             "\"KVW\",\"relative/path\"\r\n", "\"KVW\",\"/a\",\"more\"\r\n", "\x01\x02\x03" }) {
        EXPECT_EQ(parseRecentFiles(damaged), RecentFiles {}) << damaged;
        std::filesystem::create_directories(list.parent_path());
        std::ofstream(list, std::ios::binary) << damaged;
        EXPECT_EQ(readRecentFiles(list), RecentFiles {}) << damaged;
        ASSERT_TRUE(note(DataFileKind::Statement, home));
        EXPECT_EQ(readRecentFiles(list).statements, std::vector<std::string> { home });
    }
    // A folder where the list should be, or no configuration folder at all.
    std::filesystem::remove(list);
    // The folder takes the list's own name, so the list file has to be removed first. Reading then
    // gives an empty list, while noting must report failure.
    std::filesystem::create_directory(list);
    EXPECT_EQ(readRecentFiles(list), RecentFiles {});
    EXPECT_FALSE(note(DataFileKind::Statement, home));
    EXPECT_EQ(readRecentFiles({}), RecentFiles {});
}

TEST_F(RecentFolder, AFailedWriteLeavesTheOldList)
{
    const std::string first = file("First.KVS");
    ASSERT_TRUE(note(DataFileKind::Ledger, first));
    for (int failAt = 1; failAt < 6; ++failAt) {
        tallimar::testing::FailingFileOperations operations(failAt);
        if (!noteRecentFileIn(list, DataFileKind::Ledger, file("Second.KVS"), operations)) {
            // First stands alone only while no earlier round has succeeded: a success adds Second,
            // and noting First again below moves it to the front without dropping Second.
            EXPECT_EQ(readRecentFiles(list).ledgers, std::vector<std::string> { first }) << failAt;
        }
        ASSERT_TRUE(note(DataFileKind::Ledger, first));
    }
}

TEST(RecentFiles, PathsTheListCannotHoldAreLeftOut)
{
    RecentFiles files;
    noteRecentFile(files, DataFileKind::Statement, "/a/\"quoted\".KVW");
    noteRecentFile(files, DataFileKind::Statement, "/a/line\nbreak.KVW");
    noteRecentFile(files, DataFileKind::Statement, "");
    EXPECT_EQ(files, RecentFiles {});
    noteRecentFile(files, DataFileKind::Statement, "/a/Home.KVW");
    // The comma is allowed because paths are written in quotes; these paths need not exist, as
    // nothing here looks at the disk.
    noteRecentFile(files, DataFileKind::Ledger, "/a/Funds, old.KVS");
    EXPECT_EQ(parseRecentFiles(recentFilesText(files)), files);
    EXPECT_EQ(
        recentFilesText(files), "\"KVW\",\"/a/Home.KVW\"\r\n\"KVS\",\"/a/Funds, old.KVS\"\r\n");
}

// Earlier versions kept the list in the configuration folder: it moves to
// the state folder once, and a failed move keeps it where it was.
TEST_F(RecentFolder, AListOfTheConfigurationFolderMovesOnce)
{
    const std::filesystem::path old = folder / "config" / "tallimar" / "Recent.tlm";
    const std::string home = file("Home.KVW");
    const std::string funds = file("Funds.KVS");
    ASSERT_TRUE(noteRecentFileIn(old, DataFileKind::Statement, home, posixFileOperations()));
    ASSERT_TRUE(noteRecentFileIn(old, DataFileKind::Ledger, funds, posixFileOperations()));
    const std::string oldBytes = tallimar::testing::contents(old);

    for (int failAt = 1; failAt < 6; ++failAt) {
        tallimar::testing::FailingFileOperations operations(failAt);
        // Unlike a failed note above, each of the five rounds must report failure, so the move has
        // to make at least five file calls.
        EXPECT_FALSE(moveRecentFiles(old, list, operations)) << failAt;
        EXPECT_EQ(tallimar::testing::contents(old), oldBytes) << failAt;
        EXPECT_FALSE(std::filesystem::exists(list)) << failAt;
    }

    ASSERT_TRUE(moveRecentFiles(old, list, posixFileOperations()));
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_EQ(readRecentFiles(list).statements, std::vector<std::string> { home });
    EXPECT_EQ(readRecentFiles(list).ledgers, std::vector<std::string> { funds });

    // Once moved, a list left in the configuration folder (by an earlier
    // version run since) no longer replaces it.
    ASSERT_TRUE(
        noteRecentFileIn(old, DataFileKind::Statement, file("Other.KVW"), posixFileOperations()));
    // The move reports success though it leaves the existing list as it is: Home stays and Other
    // is not merged in.
    ASSERT_TRUE(moveRecentFiles(old, list, posixFileOperations()));
    EXPECT_EQ(readRecentFiles(list).statements, std::vector<std::string> { home });
    // Nothing to move is no failure.
    EXPECT_TRUE(moveRecentFiles(folder / "none" / "Recent.tlm", list, posixFileOperations()));
}
