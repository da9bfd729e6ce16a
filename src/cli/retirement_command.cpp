// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/retirement/retirement_reports.h"

namespace tallimar::cli {

// Calculates retirement income from a capital and offers it as table, report or grid. The kind of
// withdrawal is settled first, since it decides both whether --years is allowed and which defaults
// replace missing options. A refused result stops the command before output is composed.
std::string runRetirement(const Args &args)
{
    // Two spellings lead to FixedAmount, while the error text names only the shorter one.
    const WithdrawalChoice choice = choiceOption(args, "--withdrawal",
        { { "percentage", WithdrawalChoice::Percentage },
            { "fixed", WithdrawalChoice::FixedAmount },
            { "fixedamount", WithdrawalChoice::FixedAmount } },
        WithdrawalChoice::Percentage, "percentage or fixed");
    // Under Fixed Amount the screen has no years box: the capital decides.
    if (choice == WithdrawalChoice::FixedAmount && args.has("--years"))
        throw UsageError("--years applies to the percentage withdrawal only");

    // The defaults differ by choice, so they can only be fetched now. With a fixed amount, years
    // always comes from them, because --years was refused above.
    const RetirementIncomeInput defaults = RetirementIncomeInput::defaults(choice);
    const RetirementIncomeInput input { choice, args.number("--capital", defaults.capital),
        args.number("--rate", defaults.ratePercent), args.number("--drawn", defaults.drawn),
        args.number("--years", defaults.years) };
    const RetirementIncomeResult result = calculateRetirementIncome(input);
    refuseOn(result.message);
    const ReportContext context = reportContext(args);
    return commandOutput(args,
        { .table = [&] { return retirementIncomeExport(result); },
            // Without a year row (0 years) the printer button refuses.
            .report = printableReport(result.yearCount() > 0,
                [&](Printout &printout) {
                    printRetirementIncomeReport(input, result, context, printout);
                }),
            .grid = shownGrid(retirementIncomeGridLayout, showRetirementIncome, result, args) });
}

} // namespace tallimar::cli
