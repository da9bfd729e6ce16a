#pragma once
// The commands of tallimar-cli. Each returns the text to print on standard
// output, or throws Refusal or UsageError.

#include "cli/cli_args.h"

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
};

const std::vector<Command> &commands();

std::string runCapital(const Args &args);
std::string runRetirement(const Args &args);
std::string runPlan401K(const Args &args);
std::string runCompound(const Args &args);
std::string runSavings(const Args &args);
std::string runSavingsCompare(const Args &args);
std::string runYearAmount(const Args &args);
std::string runLoan(const Args &args);

} // namespace tallimar::cli
