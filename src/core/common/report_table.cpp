// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/report_table.h"

#include "core/common/number_format.h"

#include <algorithm>

namespace tallimar {

namespace {
// Lays out the parts of a printed report: titles, input lines, headings, yearly rows and totals.
// Rows and totals come in two forms, one picking cells from a MoneyTable by column number and one
// pairing a list of amounts with a list of places. Both end in a printAmounts overload, which uses
// this pattern for every amount. The yearly rows report each line to the PageCounter; the other
// functions leave counting to their caller.
constexpr const char *AmountPattern = "####,,###.00";
}

void printTitle(Printout &printout, int column, std::string_view title)
{
    printLine(printout, column, title);
    printout.emptyLines(2);
}

// The value is set right in a field of 14 at the given column. The first endLine finishes the line
// and the second leaves an empty one below.
void printInput(Printout &printout, std::string_view label, int column, std::string_view value)
{
    printout.printAt(2, label);
    printout.printRight(column, 14, value);
    printout.endLine();
    printout.endLine();
}

// The new page must come first, so that what startPrintPage does falls on it and not on the old
// page.
void startUnnumberedPage(Printout &printout, const ReportContext &context, int emptyLines)
{
    printout.newPage();
    startPrintPage(printout, context);
    printout.emptyLines(emptyLines);
}

void printPreparedLines(Printout &printout, std::string_view lines)
{
    printout.printLines(lines);
    printout.endLine();
}

void printTableHeadings(Printout &printout, std::initializer_list<std::string_view> lines)
{
    for (std::string_view line : lines)
        printLine(printout, 2, line);
    printout.endLine();
}

// Each field names both the table column to read and the place to print it, so the printed order
// need not follow the table's. The prefix is joined before aligning and so takes up part of the
// field's width.
void printAmounts(Printout &printout, const MoneyTable &table, int row,
    std::span<const AmountField> fields, std::string_view prefix)
{
    for (const AmountField &field : fields)
        printout.printRight(field.column, field.width,
            std::string(prefix) + formatNumber(table.at(field.tableColumn, row), AmountPattern));
}

void printYearRows(Printout &printout, const MoneyTable &table, int rows,
    std::span<const AmountField> fields, PageCounter &counter)
{
    // Table rows count from 1, and column 1 holds the year number. This form does not check rows
    // against the table, so the caller must pass a count that the table has.
    for (int row = 1; row <= rows; ++row) {
        printout.printRight(2, 3, formatNumber(table.at(1, row), "###"));
        printAmounts(printout, table, row, fields);
        printout.endLine();
        counter.countLine();
    }
}

namespace {
void printAmounts(Printout &printout, std::span<const Money> amounts,
    std::span<const AmountPlace> places, std::string_view prefix = {})
{
    // Amounts and places are paired by position and the shorter list decides: five amounts with
    // three places print the first three.
    const size_t count = std::min(amounts.size(), places.size());
    for (size_t i = 0; i < count; ++i)
        printout.printRight(places[i].column, places[i].width,
            std::string(prefix) + formatNumber(amounts[i], AmountPattern));
}

// Leaves the line open after the label, so the amounts that follow land beside it; printTotals
// ends the line.
void printTotalsOpening(Printout &printout, const std::string &rule)
{
    printout.printAt(2, rule);
    printout.endLine();
    printout.endLine();
    printout.printAt(2, "Total:");
}
} // namespace

// The totals are an ordinary row of the table, chosen by the caller, and the currency is put
// before each amount.
void printTotals(Printout &printout, const std::string &rule, const MoneyTable &table, int row,
    std::span<const AmountField> fields, const std::string &currency)
{
    printTotalsOpening(printout, rule);
    printAmounts(printout, table, row, fields, currency);
    printout.endLine();
}

void printYearRows(Printout &printout, const YearTable<Money> &table, int rows,
    std::span<const AmountPlace> places, PageCounter &counter)
{
    // Here the count is held to the rows present: asking for 30 from a table of 12 prints 12, and
    // zero or less prints none.
    const int count = std::min(rows, static_cast<int>(table.rows.size()));
    for (int i = 0; i < count; ++i) {
        const auto &row = table.rows[static_cast<size_t>(i)];
        // The year is an integer in this table and is turned into Money to go through the same
        // formatting as the other form.
        printout.printRight(2, 3, formatNumber(Money::fromInt(row.year), "###"));
        printAmounts(printout, row.amounts, places);
        printout.endLine();
        counter.countLine();
    }
}

// The totals come as a list of their own, matched to places in the same order as the yearly
// amounts.
void printTotals(Printout &printout, const std::string &rule, std::span<const Money> totals,
    std::span<const AmountPlace> places, const std::string &currency)
{
    printTotalsOpening(printout, rule);
    printAmounts(printout, totals, places, currency);
    printout.endLine();
}

} // namespace tallimar
