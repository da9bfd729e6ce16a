// SPDX-License-Identifier: GPL-3.0-or-later
// What tallimar-cli says about itself: the help of every command, and the
// version, on standard output with status 0.

#include "cli/commands.h"
#include "cli/help.h"
#include "cli/run_cli.h"
#include "core/common/version.h"

#include "cli_run.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tallimar::cli;

// The tests put whole command lines through run() and judge the exit status together with both
// streams. Expected help comes from helpText(), commands() and commandHelp() themselves, so
// rewording an entry breaks nothing, while the usage line and a few shared options are fixed here
// as literals. The two lists are walked in both directions to keep them matched. Wrong requests
// must leave standard output empty.
TEST(CliHelp, EveryWayOfAskingPrintsTheWholeHelp)
{
    for (const char *ask : { "--help", "-h", "help" }) {
        SCOPED_TRACE(ask);
        const CliRun r = run({ ask });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, helpText());
    }
    const std::string text = helpText();
    EXPECT_EQ(text.rfind("usage: tallimar-cli COMMAND [OPTIONS]\n", 0), 0u);
    for (const char *option :
        { "--format grid|report|csv", "--currency SYMBOL", "--font-choice N", "--header TEXT" })
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

// The help and the commands stay one list: a command added without its help
// fails here.
TEST(CliHelp, EveryCommandHasItsHelpAndEveryHelpItsCommand)
{
    const std::string whole = helpText();
    for (const Command &command : commands()) {
        SCOPED_TRACE(command.name);
        const CliRun r = run({ "help", command.name });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind(std::string("usage: tallimar-cli ") + command.name + " ", 0), 0u);
        // The line break, two blanks and closing blank tie the match to an entry of the list:
        // "loan" is not satisfied by the entry of "loan-compare".
        EXPECT_NE(whole.find(std::string("\n  ") + command.name + " "), std::string::npos);
        // Each option the command takes is named in its help.
        std::vector<std::string> options = command.valueOptions;
        options.insert(options.end(), command.repeatable.begin(), command.repeatable.end());
        options.insert(options.end(), command.flags.begin(), command.flags.end());
        for (const std::string &option : options)
            EXPECT_NE(r.out.find(option), std::string::npos) << option;
        // Both ways of asking for one command's help must give the same text.
        EXPECT_EQ(run({ command.name, "--help" }).out, r.out);
    }
    for (const CommandHelp &help : commandHelp()) {
        bool found = false;
        for (const Command &command : commands())
            found = found || std::string(command.name) == help.name;
        EXPECT_TRUE(found) << help.name << " has help but is no command";
    }
}

TEST(CliHelp, HelpOfWhatIsNoCommandIsAUsageError)
{
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>> {
             { "help", "nosuch" }, { "help", "capital", "loan" }, { "--version", "x" } }) {
        const CliRun r = run(args);
        // The message prints args[1], so a case added here needs at least two words.
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

TEST(CliHelp, VersionIsTheBuildsVersion)
{
    const CliRun r = run({ "--version" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("tallimar-cli ") + tallimar::ProgramVersion + "\n");
    // An empty version would still pass the comparison above, as both sides are built from it.
    EXPECT_NE(std::string(tallimar::ProgramVersion), "");
}
