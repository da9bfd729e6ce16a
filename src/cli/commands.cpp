#include "cli/commands.h"

#include "core/common/messages.h"

namespace tallimar::cli {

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
            { "--sort", "--returns" },
            { "FILE.KVS" } },
        { "import", { "--into", "--profile", "--map", "--save" }, {}, runImport, {},
            { "STATEMENT" } },
    };
    return list;
}

std::string commandOutput(const Args &args, const CommandOutput &output)
{
    switch (args.format()) {
    case Format::Csv:
        return output.csv();
    case Format::Report:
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

void requirePrintableResult(const AppState &state)
{
    if (state.tableRowCount == 0)
        throw Refusal { Message::NoDataToPrint };
}

void refuseOn(const std::optional<Message> &message)
{
    if (message)
        throw Refusal { *message };
}

std::function<void(Printout &)> printableReport(
    const AppState &state, void (*print)(const AppState &, Printout &))
{
    return [&state, print](Printout &printout) {
        requirePrintableResult(state);
        print(state, printout);
    };
}

} // namespace tallimar::cli
