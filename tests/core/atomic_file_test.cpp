// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/atomic_file.h"
#include "failing_file_operations.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace tallimar;

namespace {

using FailingOperations = tallimar::testing::FailingFileOperations;

class AtomicFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallimar-atomic-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        target_ = folder_ / "Statement.KVW";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static std::string contents(const std::filesystem::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        return found;
    }

    std::filesystem::path folder_;
    std::filesystem::path target_;
};

TEST_F(AtomicFile, WritesNewFileAndReplacesOldOneKeepingItsPermissions)
{
    ASSERT_TRUE(writeFileAtomically(target_, "2,1\r\n"));
    EXPECT_EQ(contents(target_), "2,1\r\n");

    ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
    const auto result = writeFileAtomically(target_, std::string(3 << 20, 'x'));
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(contents(target_), std::string(3 << 20, 'x'));
    struct stat info;
    ASSERT_EQ(::stat(target_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(names(), std::vector<std::string> { "Statement.KVW" });
}

TEST_F(AtomicFile, FailureAtEveryStepBeforeTheRenameLeavesTheOldFileAndNoTemporary)
{
    const std::string old = "\"$\",0,\"Old name\"\r\n";
    const std::string replacement = "\"kr\",2,\"Another, longer name\"\r\n";
    std::ofstream(target_, std::ios::binary) << old;

    // Count the calls of a whole write: open, the writes, fchmod, fsync,
    // close, rename, then the folder's open, fsync and close.
    FailingOperations counting(0);
    ASSERT_TRUE(writeFileAtomically(target_, replacement, counting));
    const int total = counting.calls();
    ASSERT_GT(total, 10);

    bool renamed = false;
    for (int step = 1; step <= total; ++step) {
        SCOPED_TRACE("failing call " + std::to_string(step));
        std::ofstream(target_, std::ios::binary | std::ios::trunc) << old;
        FailingOperations failing(step);
        const auto result = writeFileAtomically(target_, replacement, failing);
        ASSERT_TRUE(failing.failed());
        EXPECT_EQ(names(), std::vector<std::string> { "Statement.KVW" });
        if (contents(target_) == replacement) {
            // Past the rename only the folder's sync remains; its failure is
            // still reported (its close is not: the sync already answered).
            renamed = true;
            if (step < total) {
                EXPECT_FALSE(result.ok);
            }
            continue;
        }
        EXPECT_FALSE(renamed) << "the old file came back after the rename";
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.reason.find(folder_.string()), std::string::npos) << result.reason;
        EXPECT_EQ(contents(target_), old);
    }
    EXPECT_TRUE(renamed);
}

TEST_F(AtomicFile, RefusesWhatCannotBeWritten)
{
    EXPECT_FALSE(writeFileAtomically((folder_ / "missing" / "x.KVS").string(), "1"));
    EXPECT_FALSE(writeFileAtomically(folder_.string(), "1"));
    EXPECT_FALSE(writeFileAtomically("", "1"));
    ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
    const auto result = writeFileAtomically(target_.string(), "1");
    ::chmod(folder_.c_str(), 0700);
    if (::geteuid() != 0) {
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.reason.empty());
    }
}

} // namespace
