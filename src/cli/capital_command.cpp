#include "cli/commands.h"

#include "core/common/printout.h"
#include "core/retirement/capital_report.h"
#include "core/retirement/capital_required.h"

namespace tallimar::cli {

std::string runCapital(const Args &args)
{
    const CapitalRequiredInput defaults;
    const CapitalRequiredInput input { args.number("--capital", defaults.capital),
        args.number("--rate", defaults.ratePercent), args.number("--years", defaults.years) };
    const CapitalRequiredResult result = calculateCapitalRequired(input);
    if (result.message)
        throw Refusal { *result.message };
    switch (args.format()) {
    case Format::Csv:
        return capitalRequiredCsv(result);
    case Format::Report: {
        AppState state = reportState(args);
        state.inputValues = { Money(), input.capital, input.ratePercent, input.years };
        storeCapitalRequired(state, result);
        Printout printout;
        printCapitalRequiredReport(state, printout);
        return printoutText(printout);
    }
    case Format::Grid:
        break;
    }
    GridModel grid = capitalRequiredGridLayout();
    showCapitalRequired(grid, result, args.settings.currencySymbol);
    return gridAsText(grid);
}

} // namespace tallimar::cli
