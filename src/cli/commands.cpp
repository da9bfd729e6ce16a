#include "cli/commands.h"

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
    };
    return list;
}

} // namespace tallimar::cli
