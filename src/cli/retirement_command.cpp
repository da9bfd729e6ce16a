#include "cli/commands.h"

#include "core/retirement/retirement_reports.h"
#include "core/retirement/retirement_state.h"

namespace tallimar::cli {

namespace {
WithdrawalChoice withdrawalOption(const Args &args)
{
    if (!args.has("--withdrawal"))
        return WithdrawalChoice::Percentage;
    const std::string key = choiceKey(args.text("--withdrawal"));
    if (key == "fixed" || key == "fixedamount")
        return WithdrawalChoice::FixedAmount;
    if (key != "percentage")
        throw UsageError("--withdrawal takes percentage or fixed");
    return WithdrawalChoice::Percentage;
}
} // namespace

std::string runRetirement(const Args &args)
{
    const WithdrawalChoice choice = withdrawalOption(args);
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
    AppState state = reportState(args);
    storeRetirementIncomeInput(state, input);
    storeRetirementIncome(state, result);
    return commandOutput(args,
        { .csv = [&] { return retirementIncomeCsv(result); },
            .report =
                [&](Printout &printout) {
                    // Without a year row (0 years) the printer button refuses.
                    requirePrintableResult(state);
                    printRetirementIncomeReport(state, printout);
                },
            .grid =
                [&] {
                    GridModel grid = retirementIncomeGridLayout();
                    showRetirementIncome(grid, result, args.settings.currencySymbol);
                    return gridAsText(grid);
                } });
}

} // namespace tallimar::cli
