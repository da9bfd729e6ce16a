// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of tallimar-cli. Each returns the text to print on standard
// output, or throws Refusal or UsageError.

#include "cli/cli_args.h"
#include "core/common/atomic_file.h"
#include "core/common/export_table.h"
#include "core/common/file_fingerprint.h"
#include "core/common/file_lock.h"
#include "core/common/grid_model.h"
#include "core/common/printout.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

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
    // The result table of csv and xlsx.
    std::function<ExportTable()> table;
    // Builds the printed report; without one the report is the grid text.
    std::function<void(Printout &)> report;
    std::function<std::string()> grid;
};
// The text of the format asked for, ready for standard output.
std::string commandOutput(const Args &args, const CommandOutput &output);

// The line for a save that failed: "cannot write OUT: why", or, when the
// file is in place but the disk reported an error making it durable, that.
std::string savingFailure(const std::string &out, const WriteResult &written);
// The file a command saves over (--save OUT), from the start of the command
// to its end: its lock is taken first, so that no window and no other
// command saves it meanwhile (a lock held by another is a usage error with
// the lock's text), and how it looks is noted before anything is read, so
// that the save refuses a file changed on disk since, or a read-only one.
// --force saves all the same, without the lock when another holds it.
class GuardedSave
{
public:
    GuardedSave(const Args &args, std::string path);
    ~GuardedSave();
    GuardedSave(const GuardedSave &) = delete;
    GuardedSave &operator=(const GuardedSave &) = delete;
    const std::string &path() const { return path_; }
    // Throws UsageError when the file may not be saved over now.
    void checkBeforeWriting() const;

private:
    std::string path_;
    bool force_;
    std::unique_ptr<HeldLock> lock_;
    std::optional<FileFingerprint> seen_;
};

// The printer button refuses when the screen holds no result (no row to print).
void requirePrintableResult(bool hasResult);
// A calculation that answered with a message is refused with it.
void refuseOn(const std::optional<Message> &message);
// A report of what the screen holds, refused without a result.
std::function<void(Printout &)> printableReport(
    bool hasResult, std::function<void(Printout &)> print);

// The grid of a result as its screen shows it.
template <class Result>
std::function<std::string()> shownGrid(GridModel (*layout)(),
    void (*show)(GridModel &, const Result &, const std::string &), const Result &result,
    const Args &args)
{
    return [layout, show, &result, &args] {
        GridModel grid = layout();
        show(grid, result, args.settings.currencySymbol);
        return gridAsText(grid);
    };
}

// A choice option: one of the names (compared as choiceKey does), the
// fallback when the option is not given, a usage error naming the choices
// for anything else.
template <class Choice>
Choice choiceOption(const Args &args, const std::string &option,
    std::initializer_list<std::pair<const char *, Choice>> names, Choice fallback,
    const char *choices)
{
    if (!args.has(option))
        return fallback;
    const std::string key = choiceKey(args.text(option));
    for (const auto &[name, choice] : names)
        if (key == name)
            return choice;
    throw UsageError(option + " takes " + choices);
}

std::string runCapital(const Args &args);
std::string runRetirement(const Args &args);
std::string runPlan401K(const Args &args);
std::string runCompound(const Args &args);
std::string runSavings(const Args &args);
std::string runSavingsCompare(const Args &args);
std::string runYearAmount(const Args &args);
std::string runLoan(const Args &args);
std::string runLoanCompare(const Args &args);
std::string runNetWorth(const Args &args);
std::string runLedger(const Args &args);
std::string runImport(const Args &args);

} // namespace tallimar::cli
