// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/common/number_format.h"
#include "core/growth/savings_report.h"
#include "core/growth/year_amount.h"

namespace tallimar::cli {

namespace {

// L,A,K,R,F,T: each read as the box reads its text.
SavingsInput parsePlan(const std::string &plan)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = plan.find(',', start);
        // At the last item comma is npos, and npos - start is still larger than what remains, so
        // substr stops at the end of the text. Two commas in a row give an empty item that is
        // kept: "1,,3" splits into "1", "" and "3".
        items.push_back(plan.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        // A comma at the very end leaves start at the length of the text, which substr accepts,
        // and adds one empty item. Six numbers with a trailing comma thus count as seven and are
        // refused.
        start = comma + 1;
    }
    // The count is checked before the items are indexed below.
    if (items.size() != 6)
        throw UsageError("--plan takes six numbers L,A,K,R,F,T, not " + plan);
    SavingsInput input;
    input.lumpSum = parseBoxText(items[0]);
    input.annual = parseBoxText(items[1]);
    input.increasePercent = parseBoxText(items[2]);
    input.ratePercent = parseBoxText(items[3]);
    input.inflationPercent = parseBoxText(items[4]);
    input.years = parseBoxText(items[5]);
    return input;
}

} // namespace

std::string runSavings(const Args &args)
{
    const SavingsInput defaults;
    SavingsInput input;
    input.lumpSum = args.number("--lump", defaults.lumpSum);
    input.annual = args.number("--annual", defaults.annual);
    input.increasePercent = args.number("--increase", defaults.increasePercent);
    input.ratePercent = args.number("--rate", defaults.ratePercent);
    input.inflationPercent = args.number("--inflation", defaults.inflationPercent);
    input.years = args.number("--years", defaults.years);

    const SavingsResult result = calculateSavings(input);
    refuseOn(result.message);
    const ReportContext context = reportContext(args);
    return commandOutput(args,
        { .table = [&] { return savingsExport(result); },
            // A term of 0 shows year 1 but leaves no year to print.
            .report = printableReport(result.years > 0,
                [&](Printout &printout) { printSavingsReport(input, result, context, printout); }),
            .grid =
                [&] {
                    GridModel grid = savingsGridLayout(SavingsMode::Calculation);
                    // The rows are set from the years entered before showSavingsYears fills the
                    // grid.
                    grid.setRows(savingsGridRows(input.years));
                    showSavingsYears(grid, result, args.settings.currencySymbol);
                    return gridAsText(grid);
                } });
}

std::string runSavingsCompare(const Args &args)
{
    const std::vector<std::string> &plans = args.all("--plan");
    if (plans.empty())
        throw UsageError("savings-compare needs at least one --plan L,A,K,R,F,T");
    std::vector<SavingsComparison> rows;
    rows.reserve(plans.size());
    // Every plan is parsed before the first is calculated, so a malformed --plan anywhere in the
    // list is reported ahead of a refusal by the calculation.
    for (const std::string &plan : plans)
        rows.push_back({ parsePlan(plan), {} });

    GridModel grid = savingsGridLayout(SavingsMode::Comparisons);
    // The limit is tested inside the loop, after the earlier plans were calculated. If one of
    // those is refused, its own message is given rather than the one about the limit.
    for (size_t i = 0; i < rows.size(); ++i) {
        // The screen takes no row past the last one.
        if (i >= SavingsComparisonLimit)
            throw Refusal { Message::Limit22 };
        // A reference, so that the result is stored in rows, which the table and the report read
        // later.
        SavingsComparison &row = rows[i];
        row.result = calculateSavings(row.input);
        refuseOn(row.result.message);
        // Plans are counted from 1 in the grid: the first --plan, at index 0, goes to row 1.
        showSavingsComparisonRow(grid, static_cast<int>(i) + 1, row.input, row.result);
    }
    const ReportContext context = reportContext(args);
    return commandOutput(args,
        { .table = [&] { return savingsComparisonExport(rows); },
            .report
            = [&](Printout &printout) { printSavingsComparisonReport(rows, 1, context, printout); },
            .grid = [&] { return gridAsText(grid); } });
}

std::string runYearAmount(const Args &args)
{
    // Both numbers are required, so the Money() fallbacks passed to args.number below are never
    // what the calculation uses.
    if (!args.has("--each") || !args.has("--rate"))
        throw UsageError("year-amount needs --each D and --rate R");
    // Without --per the amount counts as monthly.
    const InvestmentFrequency frequency = choiceOption(args, "--per",
        { { "monthly", InvestmentFrequency::Monthly },
            { "quarterly", InvestmentFrequency::Quarterly },
            { "semiannually", InvestmentFrequency::Semiannually } },
        InvestmentFrequency::Monthly, "monthly, quarterly or semiannually");
    const Money each = args.number("--each", Money());
    const Money rate = args.number("--rate", Money());
    const YearAmountResult result = calculateYearAmount(each, rate, frequency);
    refuseOn(result.message);
    // There is no report of this form: the report is the label's text too.
    return commandOutput(args,
        { .table = [&] { return yearAmountExport(each, rate, frequency, result); },
            .report = {},
            .grid = [&] { return yearAmountText(result, args.settings.currencySymbol) + "\n"; } });
}

} // namespace tallimar::cli
