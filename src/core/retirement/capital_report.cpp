// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement/capital_report.h"

#include "core/common/number_format.h"
#include "core/common/report_table.h"
#include "core/retirement/retirement_layout.h"
#include "core/retirement/retirement_state.h"

#include <string>

namespace tallimar {

namespace {
constexpr const char *Heading
    = "Year        Annual Investment      Interest/Growth         Current Value";
const std::string Rule(72, '_');
// The opening, the title, the three input lines and the headings.
constexpr int LinesBeforeYearTable = 18;
constexpr AmountField YearFields[] = { { indexOf(RetirementColumn::First), 17, 14 },
    { indexOf(RetirementColumn::Second), 39, 13 }, { indexOf(RetirementColumn::Value), 61, 13 } };

void printHeadings(Printout &p)
{
    printTableHeadings(p, { Heading, Rule });
}
} // namespace

void printCapitalRequiredReport(const AppState &state, Printout &printout)
{
    Printout &p = printout;
    const std::string &currency = state.currency();
    openCalculatorReport(p, state.reportContext());

    printTitle(p, 22, "Amount of Annual Investment Required");

    const CapitalRequiredInput input = capitalRequiredInput(state);
    printInput(p, "Amount of Capital I want on Retirement.", 52,
        currency + formatNumber(input.capital, "##,,###.00"));
    printInput(p, "Annual Interest/Growth Rate(%).", 53,
        formatNumber(input.ratePercent.toDouble() / 100, "###.00%"));
    printInput(p, "At the end of how many Years.", 52, formatNumber(input.years, "###"));
    p.endLine();

    printHeadings(p);
    PageCounter counter(
        p, state.reportContext(), { .start = LinesBeforeYearTable, .headings = printHeadings });
    // The year rows of the result: the years typed, rounded to a whole number.
    const int n = state.tableRowCount;
    printYearRows(p, state.workTable, n, YearFields, counter);
    printTotals(p, Rule, state.workTable, n + 1, YearFields, currency);
    p.endDocument();
}

} // namespace tallimar
