#pragma once
// The commands of tallimar-cli. Each returns the text to print on standard
// output, or throws Refusal or UsageError.

#include "cli/cli_args.h"
#include "core/common/printout.h"

#include <functional>

#include <string>
#include <vector>

namespace tallimar::cli {

struct Command
{
    const char *name;
    std::vector<std::string> valueOptions;
    std::vector<std::string> repeatable;
    std::string (*run)(const Args &args);
    std::vector<std::string> flags = {};
    // Words that are not options, all required: "FILE.KVW".
    std::vector<std::string> positionals = {};
};

const std::vector<Command> &commands();

// What a command can print; the format asked picks one.
struct CommandOutput
{
    std::function<std::string()> csv;
    // Builds the printed report; without one the report is the grid text.
    std::function<void(Printout &)> report;
    std::function<std::string()> grid;
};
// The text of the format asked for, ready for standard output.
std::string commandOutput(const Args &args, const CommandOutput &output);
// The printer button refuses when the screen holds no result.
void requirePrintableResult(const AppState &state);

std::string runCapital(const Args &args);
std::string runRetirement(const Args &args);
std::string runPlan401K(const Args &args);
std::string runCompound(const Args &args);
std::string runSavings(const Args &args);
std::string runSavingsCompare(const Args &args);
std::string runYearAmount(const Args &args);
std::string runLoan(const Args &args);

} // namespace tallimar::cli
