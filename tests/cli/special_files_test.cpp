// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are no regular files, given to the commands that read one: a
// FIFO, a folder, a device. Each is refused at once as a file that cannot be
// read; nothing waits for a writer. A save onto one is refused and leaves
// it as it is.

#include "cli_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tallimar::cli;
namespace fs = std::filesystem;

namespace {

// Runs the command line; a run still going after five seconds is freed by
// a writer on the FIFO and reported as hung (status -2).
CliRun runBounded(const std::vector<std::string> &args, const fs::path &fifo)
{
    auto running = std::async(std::launch::async, [args] { return run(args); });
    if (running.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return running.get();
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    running.wait();
    return { -2, {}, {} };
}

class SpecialFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("tallimar-special-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        fifo_ = folder_ / "pipe.KVS";
        ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path fifo_;
};

TEST_F(SpecialFiles, AreFilesThatCannotBeRead)
{
    for (const std::string command : { "ledger", "networth" }) {
        const std::string paths[]
            = { fifo_.string(), folder_.string(), "/dev/null", (folder_ / "missing.KVS").string() };
        for (const std::string &path : paths) {
            SCOPED_TRACE(command + " " + path);
            const CliRun r = runBounded({ command, path }, fifo_);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "cannot read " + path + "\n");
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST_F(SpecialFiles, AreNotReplacedBySave)
{
    const std::string sample = TALLIMAR_SAMPLES "/DtaSampl.KVS";
    const CliRun r = runBounded({ "ledger", sample, "--save", fifo_.string() }, fifo_);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("cannot write " + fifo_.string() + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_fifo(fifo_));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

} // namespace
