// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement/capital_report.h"

#include "core/common/number_format.h"
#include "core/common/report_table.h"

#include <string>

namespace tallimar {

namespace {
constexpr const char *Heading
    = "Year        Annual Investment      Interest/Growth         Current Value";
const std::string Rule(72, '_');
// The opening, the title, the three input lines and the headings.
constexpr int LinesBeforeYearTable = 18;
// The investment, the growth and the value of a year row and of the totals.
constexpr AmountPlace YearPlaces[] = { { 17, 14 }, { 39, 13 }, { 61, 13 } };

void printHeadings(Printout &p)
{
    printTableHeadings(p, { Heading, Rule });
}
} // namespace

void printCapitalRequiredReport(const CapitalRequiredInput &input,
    const CapitalRequiredResult &result, const ReportContext &context, Printout &printout)
{
    Printout &p = printout;
    const std::string &currency = context.currency;
    openCalculatorReport(p, context);

    printTitle(p, 22, "Amount of Annual Investment Required");

    printInput(p, "Amount of Capital I want on Retirement.", 52,
        currency + formatNumber(input.capital, "##,,###.00"));
    printInput(p, "Annual Interest/Growth Rate(%).", 53,
        formatNumber(input.ratePercent.toDouble() / 100, "###.00%"));
    printInput(p, "At the end of how many Years.", 52, formatNumber(input.years, "###"));
    p.endLine();

    printHeadings(p);
    PageCounter counter(p, context, { .start = LinesBeforeYearTable, .headings = printHeadings });
    // The year rows of the result: the years typed, rounded to a whole number.
    const YearTable<Money> table = capitalRequiredTable(result);
    printYearRows(p, table, static_cast<int>(table.rows.size()), YearPlaces, counter);
    printTotals(p, Rule, table.totals, YearPlaces, currency);
    p.endDocument();
}

} // namespace tallimar
