// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/atomic_file.h"
#include "failing_file_operations.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallimar;
using tallimar::testing::contents;

namespace {

using FailingOperations = tallimar::testing::FailingFileOperations;

// Each test saves into a scratch folder with writeFileAtomically and then looks at three things:
// the bytes under the target's name, the result's ok, replaced and reason, and the names left in
// the folder. The last shows whether a temporary file stayed behind. One test passes
// FailingOperations to make a chosen file call fail; the others set up real obstacles, such as
// permissions, links, a FIFO or leftovers of an ended process.
class AtomicFile : public ::testing::Test
{
protected:
    // Names starting with a dot are included, so temporary files show up. The iterator's order is
    // unspecified: sort before comparing more than one name.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        return found;
    }

    // This must stay the first member: members are initialised in order of declaration, and
    // folder_ and target_ are built from it.
    const tallimar::testing::ScratchFolder scratch_ { "atomic" };
    const std::filesystem::path folder_ = scratch_.path();
    const std::filesystem::path target_ = folder_ / "Statement.KVW";
};

TEST_F(AtomicFile, WritesNewFileAndReplacesOldOneKeepingItsPermissions)
{
    ASSERT_TRUE(writeFileAtomically(target_, "2,1\r\n"));
    EXPECT_EQ(contents(target_), "2,1\r\n");

    // 0640 differs from the usual 0644 and 0600 of new files, so finding it after the save shows
    // that it was carried over.
    ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
    // 3 << 20 is 3,145,728 bytes, against the five bytes saved first.
    const auto result = writeFileAtomically(target_, std::string(3 << 20, 'x'));
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(contents(target_), std::string(3 << 20, 'x'));
    struct stat info;
    ASSERT_EQ(::stat(target_.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(names(), std::vector<std::string> { "Statement.KVW" });
}

TEST_F(AtomicFile, FailureAtEveryStepBeforeTheRenameLeavesTheOldFileAndNoTemporary)
{
    const std::string old = "\"$\",0,\"Old name\"\r\n";
    const std::string replacement = "\"kr\",2,\"Another, longer name\"\r\n";
    // The unnamed stream closes at the end of this statement, so the old bytes are in the file
    // before the save starts.
    std::ofstream(target_, std::ios::binary) << old;

    // Count the calls of a whole write: open, the writes, fchmod, fsync,
    // close, rename, then the folder's open, fsync and close.
    FailingOperations counting(0);
    ASSERT_TRUE(writeFileAtomically(target_, replacement, counting));
    const int total = counting.calls();
    // Eight of the calls listed above are not writes, so more than ten in total means at least
    // three writes, and failures in the middle of the data are tried too.
    ASSERT_GT(total, 10);

    bool renamed = false;
    for (int step = 1; step <= total; ++step) {
        SCOPED_TRACE("failing call " + std::to_string(step));
        // A round that got past the rename leaves the replacement here, so each round puts the old
        // text back first.
        std::ofstream(target_, std::ios::binary | std::ios::trunc) << old;
        FailingOperations failing(step);
        const auto result = writeFileAtomically(target_, replacement, failing);
        // Without this a step that was never reached would pass as a failure well handled.
        ASSERT_TRUE(failing.failed());
        EXPECT_EQ(names(), std::vector<std::string> { "Statement.KVW" });
        // The contents tell on which side of the rename the failing call lay.
        if (contents(target_) == replacement) {
            // Past the rename only the folder's sync remains; its failure is
            // still reported (its close is not: the sync already answered).
            renamed = true;
            if (step < total) {
                // The file is written; only making it durable failed.
                EXPECT_FALSE(result.ok);
                EXPECT_TRUE(result.replaced);
                EXPECT_NE(result.reason.find("durable"), std::string::npos) << result.reason;
            }
            continue;
        }
        // Steps go in call order, so once one has left the new file, each later one must as well.
        EXPECT_FALSE(renamed) << "the old file came back after the rename";
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.replaced);
        EXPECT_NE(result.reason.find(folder_.string()), std::string::npos) << result.reason;
        EXPECT_EQ(contents(target_), old);
    }
    // The loop has to have reached the steps after the rename, or their checks never ran.
    EXPECT_TRUE(renamed);
}

TEST_F(AtomicFile, RefusesWhatCannotBeWritten)
{
    EXPECT_FALSE(writeFileAtomically((folder_ / "missing" / "x.KVS").string(), "1"));
    EXPECT_FALSE(writeFileAtomically(folder_.string(), "1"));
    EXPECT_FALSE(writeFileAtomically("", "1"));
    // Without write permission on the folder no new name can be made in it, not even for a
    // temporary file.
    ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
    const auto result = writeFileAtomically(target_.string(), "1");
    ::chmod(folder_.c_str(), 0700);
    // Root is not held back by permission bits, so the result tells nothing there.
    if (::geteuid() != 0) {
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.reason.empty());
    }
}

TEST_F(AtomicFile, RefusesATargetThatIsNoRegularFileAndLeavesItAlone)
{
    const auto fifo = folder_ / "pipe.KVS";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto socketPath = folder_ / "socket.KVS";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array, and a long temporary folder could overrun it in the copy
    // below. The strict comparison leaves room for the closing zero, which the {} above has
    // already set.
    ASSERT_LT(socketPath.string().size(), sizeof(address.sun_path));
    std::copy_n(socketPath.c_str(), socketPath.string().size(), address.sun_path);
    // Binding creates the socket's name in the folder; closing the descriptor later does not
    // remove it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    const auto folderLink = folder_ / "folder.KVS";
    std::filesystem::create_directory_symlink(folder_, folderLink);

    for (const auto &target : { fifo, socketPath, folderLink }) {
        SCOPED_TRACE(target.string());
        const auto result = writeFileAtomically(target.string(), "1,0\r\n");
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.replaced);
        EXPECT_NE(result.reason.find(target.string()), std::string::npos) << result.reason;
    }
    ::close(sock);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_socket(socketPath));
    EXPECT_TRUE(std::filesystem::is_symlink(folderLink));
    EXPECT_EQ(names().size(), 3u); // no temporary file left
}

TEST_F(AtomicFile, ALinkIsFollowedAndKeptALinkToNothingOrALoopIsRefused)
{
    const auto real = folder_ / "Real.KVW";
    std::ofstream(real, std::ios::binary) << "old";
    const auto link = folder_ / "Link.KVW";
    // A relative link is resolved from the folder it lies in, not from the working directory.
    std::filesystem::create_symlink("Real.KVW", link);
    const auto result = writeFileAtomically(link.string(), "new");
    ASSERT_TRUE(result) << result.reason;
    // A rename onto the link's own name would have put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(contents(real), "new");

    const auto dangling = folder_ / "Dangling.KVW";
    std::filesystem::create_symlink("Missing.KVW", dangling);
    const auto loopA = folder_ / "A.KVW", loopB = folder_ / "B.KVW";
    std::filesystem::create_symlink("B.KVW", loopA);
    std::filesystem::create_symlink("A.KVW", loopB);
    for (const auto &target : { dangling, loopA }) {
        SCOPED_TRACE(target.string());
        const auto refused = writeFileAtomically(target.string(), "x");
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.reason.find(target.string()), std::string::npos) << refused.reason;
    }
    // A save through the dangling link must not create the file it points to.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Missing.KVW"));
    // Real, Link, Dangling, A and B, with no temporary file among them.
    EXPECT_EQ(names().size(), 5u);
}

TEST_F(AtomicFile, TemporaryFilesOfProcessesThatAreGoneAreRemovedByTheNextSave)
{
    // A process that has ended: its number names no process any more.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    // An ended child keeps its process number until it is waited for, so without this it would
    // still count as a process.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    const std::string self = std::to_string(::getpid());
    // The names are built as dot, file name, process number, counter, ".tmp". The second belongs
    // to another file: the cleaning covers the folder, not just the target's own leftovers.
    const std::vector<std::string> stale
        = { ".Statement.KVW." + gone + ".0.tmp", ".Other.KVS." + gone + ".17.tmp" };
    // Ours still running, pid 1, and files that are not ours keep their place.
    const std::vector<std::string> kept
        = { ".Statement.KVW." + self + ".5.tmp", ".Statement.KVW.1.2.tmp",
              ".Statement.KVW." + gone + ".tmp", "Notes." + gone + ".1.tmp", "Statement.KVW" };
    for (const auto &name : stale)
        std::ofstream(folder_ / name) << "half";
    // The target is in this list too, so the save replaces "keep" by "whole" while the name stays.
    for (const auto &name : kept)
        std::ofstream(folder_ / name) << "keep";

    ASSERT_TRUE(writeFileAtomically(target_.string(), "whole"));
    std::vector<std::string> left = names();
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(contents(target_), "whole");
}

} // namespace
