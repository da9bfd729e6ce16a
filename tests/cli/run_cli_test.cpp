// SPDX-License-Identifier: GPL-3.0-or-later
// The command line run in process: exit statuses, what reaches each stream,
// and the grid text of cells that hold tabs or line breaks.

#include "cli/commands.h"
#include "cli/run_cli.h"
#include "core/common/internal_error.h"
#include "core/common/messages.h"

#include "cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace tallimar;
using namespace tallimar::cli;

namespace {

// A command that answers with what its positional words were, or fails as told.
std::string failing(const Args &args)
{
    // With no positional words this is empty, matches none of the cases below and falls through to
    // the echo at the end.
    const std::string how = args.positionals().empty() ? "" : args.positionals().front();
    if (how == "range")
        throw std::out_of_range("table cell outside the table");
    if (how == "invariant")
        throw InternalError("row count below zero");
    if (how == "overflow")
        throw MoneyOverflow();
    if (how == "refuse")
        throw Refusal { Message::NoDataToPrint };
    // Each word is closed by a bar and the value of --opt comes last, so the words first and
    // second with --opt v give "first|second|v". The order the words arrive in can be read
    // straight from the output.
    std::string text;
    for (const std::string &word : args.positionals())
        text += word + "|";
    return text + args.text("--opt") + "\n";
}

CliRun runTest(const std::vector<std::string> &args)
{
    // One command is enough: it takes --opt and two required words, WHAT and MORE, and those names
    // turn up in the message when a word is missing.
    static const std::vector<Command> list
        = { { "test", { "--opt" }, {}, failing, {}, { "WHAT", "MORE" } } };
    return captureRun([&args](std::ostream &out, std::ostream &err) {
        return runCommands(list, args, out, err);
    });
}

} // namespace

TEST(RunCli, FailuresGiveTheirStatusAndOneLineOnStandardErrorOnly)
{
    struct Case
    {
        std::string how;
        int status;
        std::string err;
    };
    // Broken internal assumptions end with status 3 and the exception's own text behind a prefix.
    // Refusals the user can act on end with status 1 and a catalogue message, which for an
    // overflow is the one for a wrong entry.
    const Case cases[] = {
        { "range", 3, "internal error: table cell outside the table\n" },
        { "invariant", 3, "internal error: row count below zero\n" },
        { "overflow", 1, messageText(Message::WrongEntry) + "\n" },
        { "refuse", 1, messageText(Message::NoDataToPrint) + "\n" },
    };
    for (const Case &c : cases) {
        // The "x" fills MORE; without it the run would stop at the missing word with status 2 and
        // never reach the failure under test.
        const CliRun r = runTest({ "test", c.how, "x" });
        EXPECT_EQ(r.status, c.status) << c.how;
        EXPECT_EQ(r.err, c.err) << c.how;
        EXPECT_EQ(r.out, "") << c.how;
    }
}

TEST(RunCli, PositionalWordsAreTakenInOrderBetweenOptions)
{
    const CliRun r = runTest({ "test", "--opt", "v", "first", "second" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "first|second|v\n");
    EXPECT_EQ(runTest({ "test", "first", "--opt", "v", "second" }).out, "first|second|v\n");

    const CliRun missing = runTest({ "test", "first" });
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "missing MORE\n");
    const CliRun extra = runTest({ "test", "a", "b", "c" });
    EXPECT_EQ(extra.status, 2);
    EXPECT_EQ(extra.err, "unexpected argument c\n");
    // A command without positional words still refuses a stray word.
    EXPECT_EQ(run({ "capital", "file.kvw" }).status, 2);
}

TEST(RunCli, OutputThatCannotBeWrittenIsAUsageError)
{
    // The bad bit is set before the run, so every write to out fails, while err stays usable for
    // the message.
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(runCli({ "capital" }, out, err), 2);
    const std::string line = err.str();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the line open.
    EXPECT_EQ(line.rfind("cannot write standard output", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

TEST(RunCli, TabsAndLineBreaksInACellAreOneBlankInTheGrid)
{
    // The last field of the plan holds a tab, a CR LF and a lone LF. The CR LF has to become one
    // blank, not two, for the row to contain "A B C D".
    const CliRun r = run({ "compound", "--plan", "100,200,5,A\tB\r\nC\nD" });
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string heading, row;
    std::getline(lines, heading);
    std::getline(lines, row);
    // Tabs separate the grid's columns, so a tab left inside the cell would give the row more of
    // them than the heading has.
    EXPECT_EQ(
        std::count(row.begin(), row.end(), '\t'), std::count(heading.begin(), heading.end(), '\t'));
    EXPECT_NE(row.find("A B C D"), std::string::npos) << row;
}

// A workbook is never written to a terminal: nothing is made, exit 2.
TEST(RunCli, XlsxIsRefusedOnATerminal)
{
    const CliRun r = captureRun([](std::ostream &out, std::ostream &err) {
        return tallimar::cli::runCli({ "capital", "--format", "xlsx" }, out, err, true);
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("--format xlsx writes a spreadsheet file"), std::string::npos) << r.err;
    // Off a terminal the same command does write the workbook: an xlsx file is a zip archive, and
    // those begin with the letters PK.
    EXPECT_EQ(run({ "capital", "--format", "xlsx" }).out.substr(0, 2), "PK");
}
