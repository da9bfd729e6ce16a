// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/retirement/capital_report.h"

namespace tallimar::cli {

// Works out the required capital from three options, each falling back to the value of a
// default-constructed input. refuseOn throws before any output is built. The lambdas hold these
// locals by reference, which works because commandOutput calls them before this function returns.
std::string runCapital(const Args &args)
{
    const CapitalRequiredInput defaults;
    const CapitalRequiredInput input { args.number("--capital", defaults.capital),
        args.number("--rate", defaults.ratePercent), args.number("--years", defaults.years) };
    const CapitalRequiredResult result = calculateCapitalRequired(input);
    refuseOn(result.message);
    const ReportContext context = reportContext(args);
    return commandOutput(args,
        { .table = [&] { return capitalRequiredExport(result); },
            .report =
                [&](Printout &printout) {
                    printCapitalRequiredReport(input, result, context, printout);
                },
            .grid = shownGrid(capitalRequiredGridLayout, showCapitalRequired, result, args) });
}

} // namespace tallimar::cli
