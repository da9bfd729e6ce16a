#include "cli/commands.h"

#include "core/common/messages.h"
#include "core/common/printout.h"
#include "core/retirement/plan_401k.h"
#include "core/retirement/retirement_reports.h"

namespace tallimar::cli {

std::string runPlan401K(const Args &args)
{
    const Plan401KInput defaults;
    const Plan401KInput input { args.number("--balance", defaults.balance),
        args.number("--salary", defaults.salary),
        args.number("--employee", defaults.employeePercent),
        args.number("--company", defaults.companyPercent),
        args.number("--raise", defaults.raisePercent),
        args.number("--return", defaults.returnPercent),
        args.number("--inflation", defaults.inflationPercent),
        args.number("--years", defaults.years) };
    const Plan401KResult result = calculatePlan401K(input);
    if (result.message)
        throw Refusal { *result.message };
    switch (args.format()) {
    case Format::Csv:
        return plan401KCsv(result);
    case Format::Report: {
        AppState state = reportState(args);
        state.inputValues
            = { Money(), input.balance, input.salary, input.employeePercent, input.companyPercent,
                  input.raisePercent, input.returnPercent, input.inflationPercent, input.years };
        storePlan401K(state, result);
        // 0 years shows year 1 on the screen but leaves nothing to print.
        if (state.tableRowCount == 0)
            throw Refusal { Message::NoDataToPrint };
        Printout printout;
        printPlan401KReport(state, printout);
        return printoutText(printout);
    }
    case Format::Grid:
        break;
    }
    GridModel grid = plan401KGridLayout();
    showPlan401K(grid, result, args.settings.currencySymbol);
    return gridAsText(grid);
}

} // namespace tallimar::cli
