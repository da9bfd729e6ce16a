// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth/savings_report.h"

#include "core/common/number_format.h"
#include "core/common/report_table.h"

#include <string>

namespace tallimar {

namespace {

// Turns finished savings calculations into printed pages on a Printout. Both entry points follow
// one sequence: the report is opened, the body is printed, and the document is ended, so the
// bodies rely on an open page and leave the ending to their caller. The year report prints the
// inputs and then hands its table to shared row and total printing, with a page counter told how
// much of the first page is used. The comparison report first sorts its lines into two page texts
// and prints them afterwards.
constexpr const char *YearHeading
    = "Year        Annual Investment      Interest/Growth         Current Value";
// Read downwards together with the second heading line, "Year" above "End" and "Interest" above
// "/Growth", so the spacing of the two strings has to change together.
constexpr const char *ComparisonHeading1
    = "Year Lump Sum   Annual     Interest Salary   Inflation   Total       Current";
constexpr const char *ComparisonHeading2
    = "End  Investment Investment /Growth  Increase Rate(%)     Invested    Value";
// The opening, the title, the six input lines and the headings.
constexpr int LinesBeforeYearTable = 25;
// The invested amount, the growth and the value of a year row and of the totals.
constexpr AmountPlace YearPlaces[] = { { 17, 14 }, { 39, 13 }, { 61, 13 } };

// Called directly for the first page and also handed to the page counter as its headings function,
// which is why it takes nothing but the printout.
void printYearHeadings(Printout &p)
{
    printTableHeadings(p, { YearHeading, std::string(72, '_') });
}

// What is printed here before the table has to agree with LinesBeforeYearTable. Each input takes a
// text line and an empty one, so the six inputs use 12 of those 25 lines, and a seventh would
// raise the constant by 2.
void printYearReport(const SavingsInput &input, const SavingsResult &result,
    const ReportContext &context, Printout &p)
{
    const std::string &currency = context.currency;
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
        p, context, { .start = LinesBeforeYearTable, .headings = printYearHeadings });
    const YearTable<Money> table = savingsTable(result);
    printYearRows(p, table, result.years, YearPlaces, counter);
    printTotals(p, std::string(72, '_'), table.totals, YearPlaces, currency);
}

void printComparisonReport(std::span<const SavingsComparison> rows, int firstRow,
    const ReportContext &context, Printout &p)
{
    // The printed lines of each page, by the number of each row.
    std::string firstPage;
    std::string secondPage;
    // The page follows from the row's number, not its index: with firstRow 14 and three rows, rows
    // 14 and 15 go to the first text and row 16 to the second.
    for (size_t i = 0; i < rows.size(); ++i)
        (firstRow + static_cast<int>(i) <= SavingsRowsOnFirstPage ? firstPage : secondPage)
            += savingsComparisonLine(rows[i].input, rows[i].result);

    p.endLine();
    printTitle(p, 30, "Investment Growth Comparisons");
    printLine(p, 2, ComparisonHeading1);
    printLine(p, 2, ComparisonHeading2);
    printLine(p, 2, std::string(77, '_'));
    p.endLine();
    printPreparedLines(p, firstPage);
    // Rows 16 to 22 have a page of their own; its pages carry no numbers.
    if (!secondPage.empty()) {
        // The second page repeats the rule but not the title or the column headings.
        startUnnumberedPage(p, context, 2);
        printLine(p, 2, std::string(77, '_'));
        p.endLine();
        printPreparedLines(p, secondPage);
    }
}

} // namespace

void printSavingsReport(const SavingsInput &input, const SavingsResult &result,
    const ReportContext &context, Printout &printout)
{
    openCalculatorReport(printout, context);
    printYearReport(input, result, context, printout);
    printout.endDocument();
}

void printSavingsComparisonReport(std::span<const SavingsComparison> rows, int firstRow,
    const ReportContext &context, Printout &printout)
{
    openCalculatorReport(printout, context);
    printComparisonReport(rows, firstRow, context, printout);
    printout.endDocument();
}

} // namespace tallimar
