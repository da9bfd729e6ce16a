// SPDX-License-Identifier: GPL-3.0-or-later
// Control characters in texts read from files, or in an argument that a
// message names, never reach the terminal: grid and report output show
// each as "?", csv keeps the text as its quoting has it, and a usage
// message stays one line.

#include "cli_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace tallimar::cli;
namespace fs = std::filesystem;

namespace {

// Any control character but the layout's own.
bool holdsControls(const std::string &text, std::string_view layout)
{
    for (char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            && layout.find(c) == std::string_view::npos)
            return true;
    return false;
}

TEST(ControlCharacters, FromAFileAreQuestionMarksInGridAndReportOnly)
{
    const fs::path file
        = fs::temp_directory_path() / ("tallimar-controls-" + std::to_string(::getpid()) + ".KVS");
    std::ofstream(file, std::ios::binary) << "1,1,\"All Records\",\"31\"\r\n"
                                             "\"Red\x1b[31m\x07 fund\",\" 1\"\r\n"
                                             "1,10,10,5,0,105,\"B\",#1998-12-31#\r\n";
    const std::vector<std::vector<std::string>> shown
        = { { "--prices", "20" }, { "--fund", "1", "--format", "report" } };
    for (const std::vector<std::string> &options : shown) {
        SCOPED_TRACE(options.front());
        std::vector<std::string> args = { "ledger", file.string() };
        args.insert(args.end(), options.begin(), options.end());
        const CliRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(holdsControls(r.out, "\t\n\f")) << r.out;
        EXPECT_NE(r.out.find("Red?[31m? fund"), std::string::npos) << r.out;
    }
    const CliRun csv = run({ "ledger", file.string(), "--prices", "20", "--format", "csv" });
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.out.find("Red\x1b[31m\x07 fund"), std::string::npos) << csv.out;
    fs::remove(file);
}

TEST(ControlCharacters, AnEchoedArgumentKeepsAUsageMessageOnOneLine)
{
    for (const std::vector<std::string> &args :
        { std::vector<std::string> { "no\nsuch\x1b[2J" }, { "capital", "--rate\n2" },
            { "capital", "stray\r\nword" }, { "ledger", "missing\n.KVS" } }) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2);
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_FALSE(holdsControls(r.err, "\n")) << r.err;
    }
}

} // namespace
