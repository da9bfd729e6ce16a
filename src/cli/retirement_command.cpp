#include "cli/commands.h"

#include "core/common/messages.h"
#include "core/common/printout.h"
#include "core/retirement/retirement_income.h"
#include "core/retirement/retirement_reports.h"

namespace tallimar::cli {

std::string runRetirement(const Args &args)
{
    WithdrawalChoice choice = WithdrawalChoice::Percentage;
    if (args.has("--withdrawal")) {
        const std::string key = choiceKey(args.text("--withdrawal"));
        if (key == "fixed" || key == "fixedamount")
            choice = WithdrawalChoice::FixedAmount;
        else if (key != "percentage")
            throw UsageError("--withdrawal takes percentage or fixed");
    }
    // Under Fixed Amount the screen has no years box: the capital decides.
    if (choice == WithdrawalChoice::FixedAmount && args.has("--years"))
        throw UsageError("--years applies to the percentage withdrawal only");

    const RetirementIncomeInput defaults = RetirementIncomeInput::defaults(choice);
    const RetirementIncomeInput input { choice, args.number("--capital", defaults.capital),
        args.number("--rate", defaults.ratePercent), args.number("--drawn", defaults.drawn),
        args.number("--years", defaults.years) };
    const RetirementIncomeResult result = calculateRetirementIncome(input);
    if (result.message)
        throw Refusal { *result.message };
    switch (args.format()) {
    case Format::Csv:
        return retirementIncomeCsv(result);
    case Format::Report: {
        AppState state = reportState(args);
        state.modeCode = modeCodeFor(choice);
        state.inputValues = { Money(), input.capital, input.ratePercent, input.drawn, input.years };
        storeRetirementIncome(state, result);
        // Without a year row (0 years) the printer button refuses.
        if (state.tableRowCount == 0)
            throw Refusal { Message::NoDataToPrint };
        Printout printout;
        printRetirementIncomeReport(state, printout);
        return printoutText(printout);
    }
    case Format::Grid:
        break;
    }
    GridModel grid = retirementIncomeGridLayout();
    showRetirementIncome(grid, result, args.settings.currencySymbol);
    return gridAsText(grid);
}

} // namespace tallimar::cli
