// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tallimar;

namespace {

class ProgramFilesLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path()
            / ("tallimar-layout-"
                + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "bin");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    void make(const std::filesystem::path &folder)
    {
        std::filesystem::create_directories(root_ / folder);
    }
    std::filesystem::path root_;
};

} // namespace

// The build tree: help files beside the programs, samples in samples/ there,
// and the settings file beside them too.
TEST_F(ProgramFilesLayout, BuildTreeKeepsEverythingBesideTheProgram)
{
    make("bin/samples");
    const ProgramFiles files = findProgramFiles(root_ / "bin");
    EXPECT_FALSE(files.installed);
    EXPECT_EQ(files.helpFolder, root_ / "bin");
    EXPECT_EQ(files.sampleFolder, root_ / "bin" / "samples");
    EXPECT_EQ(files.settingsFolder, root_ / "bin");

    std::filesystem::remove_all(root_ / "bin" / "samples");
    EXPECT_TRUE(findProgramFiles(root_ / "bin").sampleFolder.empty());
}

// Installed under a prefix: everything from PREFIX/share/tallimar, found
// from the program's folder however it is spelled, and no settings beside
// the program.
TEST_F(ProgramFilesLayout, InstalledPrefixUsesItsShareFolder)
{
    make("share/tallimar/help");
    make("share/tallimar/samples");
    // A samples folder beside an installed program is not its own.
    make("bin/samples");
    for (const auto &spelling :
        { root_ / "bin", root_ / "bin" / "", root_ / "bin" / "." / ".." / "bin" }) {
        SCOPED_TRACE(spelling.string());
        const ProgramFiles files = findProgramFiles(spelling);
        EXPECT_TRUE(files.installed);
        EXPECT_EQ(files.programFolder, root_ / "bin");
        EXPECT_EQ(files.helpFolder, root_ / "share" / "tallimar" / "help");
        EXPECT_EQ(files.sampleFolder, root_ / "share" / "tallimar" / "samples");
        EXPECT_TRUE(files.settingsFolder.empty());
    }
    std::filesystem::remove_all(root_ / "share" / "tallimar" / "samples");
    EXPECT_TRUE(findProgramFiles(root_ / "bin").sampleFolder.empty());
}

TEST(ProgramFiles, RunningProgramIsThisTest)
{
    EXPECT_TRUE(std::filesystem::exists(runningProgramFolder() / "tallimar_core_tests"));
}
