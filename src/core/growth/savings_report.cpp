// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth/savings_report.h"

#include "core/common/mode_code.h"
#include "core/common/number_format.h"
#include "core/common/report_table.h"
#include "core/growth/growth_layout.h"
#include "core/growth/growth_state.h"

#include <string>

namespace tallimar {

namespace {

constexpr const char *YearHeading
    = "Year        Annual Investment      Interest/Growth         Current Value";
constexpr const char *ComparisonHeading1
    = "Year Lump Sum   Annual     Interest Salary   Inflation   Total       Current";
constexpr const char *ComparisonHeading2
    = "End  Investment Investment /Growth  Increase Rate(%)     Invested    Value";
// The opening, the title, the six input lines and the headings.
constexpr int LinesBeforeYearTable = 25;
constexpr AmountField YearFields[] = { { indexOf(SavingsColumn::Invested), 17, 14 },
    { indexOf(SavingsColumn::Growth), 39, 13 }, { indexOf(SavingsColumn::Value), 61, 13 } };

void printYearHeadings(Printout &p)
{
    printTableHeadings(p, { YearHeading, std::string(72, '_') });
}

void printYearReport(const AppState &state, Printout &p)
{
    const std::string &currency = state.currency();
    const SavingsInput input = savingsInput(state);
    p.endLine();
    printTitle(p, 25, "Investment Growth Calculation");

    // The values end at one column; the rates carry "%" after it.
    const auto money = [&](Money amount) { return currency + formatNumber(amount, "##,,###.00"); };
    const auto rate = [&](Money percent) { return formatNumber(percent, "###.00"); };
    struct InputLine
    {
        const char *label;
        std::string value;
        bool percent;
    };
    const InputLine inputs[] = {
        { "Amount of Lump Sum Invested at Start", money(input.lumpSum), false },
        { "Annual Amount Invested each Year", money(input.annual), false },
        { "Increase the annual Investment Rate by", rate(input.increasePercent), true },
        { "Annual Interest/Growth Rate(%)", rate(input.ratePercent), true },
        { "Time in Years", formatNumber(input.years, "###"), false },
        { "Adjust for Annual Inflation Rate(%)", rate(input.inflationPercent), true },
    };
    for (const InputLine &line : inputs) {
        p.printAt(2, line.label);
        p.printRight(52, 14, line.value);
        if (line.percent)
            p.print("%");
        p.endLine();
        p.endLine();
    }
    p.endLine();

    printYearHeadings(p);
    PageCounter counter(
        p, state.reportContext(), { .start = LinesBeforeYearTable, .headings = printYearHeadings });
    const int n = state.tableRowCount;
    printYearRows(p, state.workTable, n, YearFields, counter);
    printTotals(p, std::string(72, '_'), state.workTable, n + 1, YearFields, currency);
}

void printComparisonReport(const AppState &state, Printout &p)
{
    p.endLine();
    printTitle(p, 30, "Investment Growth Comparisons");
    printLine(p, 2, ComparisonHeading1);
    printLine(p, 2, ComparisonHeading2);
    printLine(p, 2, std::string(77, '_'));
    p.endLine();
    printPreparedLines(p, state.reportLine(1));
    // Rows 16 to 22 have a page of their own; its pages carry no numbers.
    if (!state.reportLine(2).empty()) {
        startUnnumberedPage(p, state.reportContext(), 2);
        printLine(p, 2, std::string(77, '_'));
        p.endLine();
        printPreparedLines(p, state.reportLine(2));
    }
}

} // namespace

void clearPrintedComparisons(AppState &state)
{
    if (state.modeCode.savingsMode() != SavingsMode::Comparisons)
        return;
    // The lines are printed once; rows calculated later start them again.
    for (std::string &line : state.reportNotes)
        line.clear();
    for (std::string &line : state.reportLines)
        line.clear();
}

void printSavingsReport(const AppState &state, Printout &printout)
{
    openCalculatorReport(printout, state.reportContext());
    if (state.modeCode.savingsMode() == SavingsMode::Comparisons)
        printComparisonReport(state, printout);
    else
        printYearReport(state, printout);
    printout.endDocument();
}

} // namespace tallimar
