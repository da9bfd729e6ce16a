// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/common/messages.h"

namespace tallimar::cli {

// Holds the table of commands and the steps their handlers share for refusals and output. Each row
// gives a name, the options taking one value, the repeatable ones and the handler, then optionally
// the flags and the names of required positionals. A handler such as runCapital calculates, lets
// refuseOn stop it, and returns the text commandOutput makes by calling only the producer that
// fits the format.
const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        { "capital", { "--capital", "--rate", "--years" }, {}, runCapital },
        { "retirement", { "--withdrawal", "--capital", "--rate", "--drawn", "--years" }, {},
            runRetirement },
        { "401k",
            { "--balance", "--salary", "--employee", "--company", "--raise", "--return",
                "--inflation", "--years" },
            {}, runPlan401K },
        { "compound", {}, { "--plan" }, runCompound },
        { "savings", { "--lump", "--annual", "--increase", "--rate", "--inflation", "--years" }, {},
            runSavings },
        { "savings-compare", {}, { "--plan" }, runSavingsCompare },
        { "year-amount", { "--each", "--rate", "--per" }, {}, runYearAmount },
        { "loan",
            { "--mode", "--principal", "--rate", "--term", "--compounding", "--frequency", "--view",
                "--days", "--first-date" },
            { "--extra" }, runLoan },
        { "loan-compare", { "--a", "--b" }, {}, runLoanCompare },
        { "networth", {}, {}, runNetWorth, {}, { "FILE.KVW" } },
        { "ledger", { "--fund", "--price", "--prices", "--save", "--as-of" }, {}, runLedger,
            { "--sort", "--returns" }, { "FILE.KVS" } },
        { "import", { "--into", "--profile", "--map", "--save", "--save-profile" }, {}, runImport,
            { "--skip-refused" }, { "STATEMENT" } },
    };
    return list;
}

std::string savingFailure(const std::string &out, const WriteResult &written)
{
    // The "cannot write" opening is added only when replaced is false; otherwise the reason stands
    // alone.
    return written.replaced ? written.reason : "cannot write " + out + ": " + written.reason;
}

std::string commandOutput(const Args &args, const CommandOutput &output)
{
    switch (args.format()) {
    case Format::Csv:
        return output.csv();
    case Format::Report:
        // A command that sets no report function falls through to its grid instead of failing.
        if (output.report) {
            Printout printout;
            output.report(printout);
            return printoutText(printout);
        }
        break;
    case Format::Grid:
        break;
    }
    return output.grid();
}

void requirePrintableResult(bool hasResult)
{
    if (!hasResult)
        throw Refusal { Message::NoDataToPrint };
}

// Without a message this returns and the caller goes on, so it belongs before any use of the
// result.
void refuseOn(const std::optional<Message> &message)
{
    if (message)
        throw Refusal { *message };
}

// Puts off the check for a result until the report is asked for: in grid or csv format
// commandOutput never calls the returned function, so an empty result is not refused here.
std::function<void(Printout &)> printableReport(
    bool hasResult, std::function<void(Printout &)> print)
{
    // The closure owns print and a copy of hasResult, but whatever print itself holds by reference
    // must still be alive when the report is made.
    return [hasResult, print = std::move(print)](Printout &printout) {
        requirePrintableResult(hasResult);
        print(printout);
    };
}

} // namespace tallimar::cli
