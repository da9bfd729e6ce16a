#pragma once
// The year-by-year tables of the calculators: a grid row of amounts, the
// totals row under it, and the WorkTable rows the chart and the reports read.

#include "core/common/grid_model.h"
#include "core/common/money.h"
#include "core/common/tables.h"

#include <initializer_list>
#include <string>

namespace tallimar {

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
