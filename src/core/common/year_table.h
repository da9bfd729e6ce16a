// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year-by-year tables of the calculators: a grid row of amounts, the
// totals row under it, and the WorkTable rows the chart and the reports read.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/common/money.h"
#include "core/common/tables.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace tallimar {

// WorkTable sizes of the year calculators: rows 0..101 (50 years and room
// for the totals), rows 0..362 for the monthly retirement table.
constexpr int YearTableLastColumn = 5;
constexpr int YearTableLastRow = 101;
constexpr int MonthlyTableLastRow = 362;

// The longest term of the year calculators, and the fewest grid rows.
constexpr int LongestTerm = 50;
constexpr int FewestGridRows = 25;

// Rows of a year grid for a term as typed: 25, or the whole years plus
// rowsBeyondYears (headings, gaps, totals) for terms that do not fit, held
// at the longest term. A huge term is held first, so nothing overflows.
int yearGridRows(Money years, int rowsBeyondYears);

// A year table of a calculator: a row per year (its number and its amounts
// in column order) and the totals row under them.
template <class Amount> struct YearTable
{
    struct Row
    {
        int year = 0;
        std::vector<Amount> amounts;
    };
    std::vector<Row> rows;
    int totalsNumber = 0; // what column 1 of the stored totals row holds
    std::vector<Amount> totals;
};

// Where a year table stands in its grid: the grid row of the first year,
// and the column of the first total.
struct YearTablePlace
{
    int firstGridRow = 1;
    int totalsColumn = 1;
};

// The year rows from the first grid row on, then one empty row and the totals row.
void showYearTable(GridModel &grid, const YearTable<Money> &table, const std::string &currency,
    YearTablePlace place = {});
// The same from the amounts as the calculation holds them.
void showYearTable(GridModel &grid, const YearTable<double> &table, const std::string &currency,
    YearTablePlace place = {});
// The spreadsheet table of a year table under the layout's headings: a row
// per year, then "Total:" and the totals, in the grid's patterns.
ExportTable yearTableExport(const GridModel &layout, const YearTable<Money> &table);
// Row k of WorkTable holds year k, the row after the last year the totals;
// the table is made room for up to lastRow first.
void storeYearTable(MoneyTable &workTable, int lastRow, const YearTable<Money> &table);

// Column 0 the year as a plain number, the amounts from firstColumn on in
// "####,,###.00".
void showYearRow(GridModel &grid, int gridRow, int year, std::initializer_list<Money> amounts,
    int firstColumn = 1);
// "Total:" in column 0, the amounts from firstColumn on with the currency
// symbol in "####,,##0.00".
void showTotalsRow(GridModel &grid, int gridRow, const std::string &currency,
    std::initializer_list<Money> amounts, int firstColumn = 1);
// Room for a year table in columns 0..5 and rows 0..lastRow: a smaller
// table is made anew, empty, at that size; a larger one keeps its cells.
void reserveYearTable(MoneyTable &table, int lastRow);
// Column 1 the number (year or count), the amounts in columns 2 on.
void storeTableRow(MoneyTable &table, int row, int number, std::initializer_list<Money> amounts);

} // namespace tallimar
