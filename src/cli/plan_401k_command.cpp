// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/retirement/retirement_reports.h"

namespace tallimar::cli {

// Calculates a 401(k) plan from the options, with the fields of a default Plan401KInput standing
// in for those not given, and passes the result on as table, report or grid. A refused result ends
// the command before any output is composed.
std::string runPlan401K(const Args &args)
{
    const Plan401KInput defaults;
    // The braces fill the fields by position, so this order must follow the declaration of
    // Plan401KInput; swapping two lines would silently swap their values.
    const Plan401KInput input { args.number("--balance", defaults.balance),
        args.number("--salary", defaults.salary),
        args.number("--employee", defaults.employeePercent),
        args.number("--company", defaults.companyPercent),
        args.number("--raise", defaults.raisePercent),
        args.number("--return", defaults.returnPercent),
        args.number("--inflation", defaults.inflationPercent),
        args.number("--years", defaults.years) };
    const Plan401KResult result = calculatePlan401K(input);
    refuseOn(result.message);
    const ReportContext context = reportContext(args);
    return commandOutput(args,
        { .table = [&] { return plan401KExport(result); },
            // 0 years shows year 1 on the screen but leaves nothing to print.
            .report = printableReport(result.years > 0,
                [&](Printout &printout) { printPlan401KReport(input, result, context, printout); }),
            .grid = shownGrid(plan401KGridLayout, showPlan401K, result, args) });
}

} // namespace tallimar::cli
