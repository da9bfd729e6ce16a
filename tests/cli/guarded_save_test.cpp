// SPDX-License-Identifier: GPL-3.0-or-later
// A save of the command line onto a ledger: never onto one that a window
// (or another command) holds, never over changes made since it was read,
// never over a read-only file, unless --force says so.

#include "cli/commands.h"
#include "cli_run.h"
#include "core/common/file_lock.h"
#include "core/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tallimar;

namespace {

std::string contents(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GuardedSaves : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("tallimar-guarded-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        ledger_ = (folder_ / "L.KVS").string();
        fs::copy_file(TALLIMAR_SAMPLES "/DtaSampl.KVS", ledger_);
    }
    void TearDown() override
    {
        ::chmod(ledger_.c_str(), 0644);
        fs::remove_all(folder_);
    }
    std::vector<std::string> import(bool force = false) const
    {
        std::vector<std::string> args { "import", TALLIMAR_SAMPLES "/Broker.ofx", "--into", ledger_,
            "--save", ledger_ };
        if (force)
            args.push_back("--force");
        return args;
    }
    fs::path folder_;
    std::string ledger_;
};

} // namespace

TEST_F(GuardedSaves, AFileOpenElsewhereIsNotSavedOver)
{
    const std::string before = contents(ledger_);
    {
        // A window of the program (here: this process) holds the ledger.
        const LockAttempt window = takeLock(ledger_);
        ASSERT_TRUE(window.held) << window.error;
        const CliRun refused = run(import());
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err.rfind(ledger_ + " is open in another window of Tallimar (", 0), 0u)
            << refused.err;
        EXPECT_EQ(contents(ledger_), before);
        EXPECT_EQ(run({ "ledger", ledger_, "--sort", "--save", ledger_ }).status, 2);
        EXPECT_EQ(contents(ledger_), before);

        const CliRun forced = run(import(true));
        EXPECT_EQ(forced.status, 0) << forced.err;
        EXPECT_NE(contents(ledger_), before);
        // The window's lock is still there, still the window's.
        EXPECT_EQ(parseLockText(contents(lockPathOf(ledger_)))->pid, long(::getpid()));
    }
    // Free again: the command takes the lock for its run and leaves none.
    fs::copy_file(TALLIMAR_SAMPLES "/DtaSampl.KVS", ledger_, fs::copy_options::overwrite_existing);
    const CliRun saved = run(import());
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_FALSE(fs::exists(lockPathOf(ledger_)));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 4)
        << "the ledger, its import memory and their backups";
}

TEST_F(GuardedSaves, AReadOnlyFileIsSavedOverOnlyWithForce)
{
    ::chmod(ledger_.c_str(), 0444);
    const std::string before = contents(ledger_);
    const CliRun refused = run(import());
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, ledger_ + " is read-only; --force saves over it\n");
    EXPECT_EQ(contents(ledger_), before);
    EXPECT_EQ(run(import(true)).status, 0);
    EXPECT_NE(contents(ledger_), before);
}

TEST_F(GuardedSaves, AFileChangedSinceItWasReadIsSavedOverOnlyWithForce)
{
    const std::vector<std::string> words { "--save", ledger_ };
    const cli::Args plain(words, { "--save" }, {}, { "--force" });
    const cli::GuardedSave save(plain, ledger_);
    EXPECT_NO_THROW(save.checkBeforeWriting());
    // Another program writes the ledger while the command works.
    tallimar::testing::putFile(ledger_, tallimar::testing::contents(ledger_) + "1,2,3\r\n");
    try {
        save.checkBeforeWriting();
        ADD_FAILURE() << "a changed file is saved over";
    } catch (const cli::UsageError &error) {
        EXPECT_EQ(std::string(error.what()),
            ledger_ + " was changed on disk since it was read; --force saves over it");
    }
    std::vector<std::string> forcedWords = words;
    forcedWords.push_back("--force");
    const cli::Args forced(forcedWords, { "--save" }, {}, { "--force" });
    const cli::GuardedSave forcedSave(forced, ledger_);
    tallimar::testing::putFile(ledger_, tallimar::testing::contents(ledger_) + "4,5,6\r\n");
    EXPECT_NO_THROW(forcedSave.checkBeforeWriting());
}
