// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of the printed reports: the title, the input lines, and the
// year table with its headings, the WorkTable rows one printed line each
// and the totals block under them. Each report gives its own fields; the
// amounts print as "####,,###.00".

#include "core/common/printout.h"
#include "core/common/tables.h"
#include "core/common/year_table.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tallimar {

// The title of a report at its column, then two empty lines.
void printTitle(Printout &printout, int column, std::string_view title);

// An input line: the label at column 2, the value right-aligned in 14 from
// its column, and an empty line.
void printInput(Printout &printout, std::string_view label, int column, std::string_view value);

// The next page of a report whose pages carry no numbers: the page start
// in the chosen font, then emptyLines empty lines.
void startUnnumberedPage(Printout &printout, const ReportContext &context, int emptyLines);
// A prepared text (lines separated by CR LF, as the screens keep them) from
// the current position; every line break ends its line, and so does the end
// of the text. Every report prints its prepared texts through it.
void printPreparedLines(Printout &printout, std::string_view lines);

// The headings of a table: its heading lines and rule at column 2, then an
// empty line; above the first row and again at the top of every further page.
void printTableHeadings(Printout &printout, std::initializer_list<std::string_view> lines);

// An amount of a table row: the WorkTable column it comes from and the
// field it is right-aligned in.
struct AmountField
{
    int tableColumn = 0;
    int column = 1;
    int width = 1;
};

// The amounts of one row in their fields, each after the prefix.
void printAmounts(Printout &printout, const MoneyTable &table, int row,
    std::span<const AmountField> fields, std::string_view prefix = {});

// Rows 1..rows: the year (WorkTable column 1) as "###" right-aligned in 3
// from column 2, then the amounts; each line counted for the page breaks.
void printYearRows(Printout &printout, const MoneyTable &table, int rows,
    std::span<const AmountField> fields, PageCounter &counter);

// Under the table: the rule at column 2, an empty line, then "Total:" at
// column 2 and the amounts of the totals row with the currency symbol.
void printTotals(Printout &printout, const std::string &rule, const MoneyTable &table, int row,
    std::span<const AmountField> fields, const std::string &currency);

// Where an amount of a printed row stands: right-aligned in width from column.
struct AmountPlace
{
    int column = 1;
    int width = 1;
};

// The same tables printed from a calculation's year table: the first rows
// rows, each with its year as "###" right-aligned in 3 from column 2 and its
// amounts, in order, in the places; each line counted for the page breaks.
void printYearRows(Printout &printout, const YearTable<Money> &table, int rows,
    std::span<const AmountPlace> places, PageCounter &counter);
// Under them the rule, an empty line, then "Total:" at column 2 and the
// totals, in order, in the places with the currency symbol.
void printTotals(Printout &printout, const std::string &rule, std::span<const Money> totals,
    std::span<const AmountPlace> places, const std::string &currency);

} // namespace tallimar
