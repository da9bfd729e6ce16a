// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/year_table.h"

#include "core/common/csv.h"
#include "core/common/number_format.h"

#include <algorithm>

#include <span>

namespace tallimar {

namespace {
// The two patterns differ only in the last place before the point. The grid and yearTableExport
// both use them, so a change here reaches both.
constexpr const char *RowPattern = "####,,###.00";
constexpr const char *TotalPattern = "####,,##0.00";

// Callers name Amount themselves, since it cannot be deduced from a vector or an initializer list
// passed as a span.
template <class Amount>
void showAmounts(GridModel &grid, int gridRow, int firstColumn, std::span<const Amount> amounts,
    const char *pattern, const std::string &prefix = {})
{
    int column = firstColumn;
    for (const Amount &amount : amounts)
        grid.setText(gridRow, column++, prefix + formatNumber(amount, pattern));
}

template <class Amount>
void showTable(GridModel &grid, const YearTable<Amount> &table, const std::string &currency,
    YearTablePlace place)
{
    int gridRow = place.firstGridRow;
    for (const auto &row : table.rows) {
        grid.setText(gridRow, 0, std::to_string(row.year));
        showAmounts<Amount>(grid, gridRow++, 1, row.amounts, RowPattern);
    }
    // After the loop gridRow is the row below the last year, and one more leaves the gap. With
    // three years from grid row 1, the years take rows 1 to 3 and the totals row 5.
    grid.setText(gridRow + 1, 0, "Total:");
    showAmounts<Amount>(
        grid, gridRow + 1, place.totalsColumn, table.totals, TotalPattern, currency);
}

// Column 0 is left as it is. In a table with columns 0 to 5 four amounts fit; a fifth makes
// Table::at throw.
void storeAmounts(MoneyTable &table, int row, int number, std::span<const Money> amounts)
{
    table.at(1, row) = Money::fromInt(number);
    int column = 2;
    for (Money amount : amounts)
        table.at(column++, row) = amount;
}
} // namespace

int yearGridRows(Money years, int rowsBeyondYears)
{
    const int most = LongestTerm + rowsBeyondYears;
    // With 3 rows beyond the years, most is 53. A term of 30 gives 33 rows, and 10 gives 13,
    // raised to 25. A term of 1000 is held at 53 first, becomes 56 and is cut to 53.
    const std::int64_t rows
        = std::min(years, Money::fromInt(most)).roundToWhole() + rowsBeyondYears;
    return rows <= FewestGridRows ? FewestGridRows
                                  : static_cast<int>(std::min<std::int64_t>(rows, most));
}

ExportTable yearTableExport(const GridModel &layout, const YearTable<Money> &table)
{
    ExportTable sheet { headingCells(layout), {} };
    auto line = [&sheet](ExportCell first, const std::vector<Money> &amounts, const char *pattern,
                    bool currency) {
        ExportRow cells { std::move(first) };
        for (Money amount : amounts)
            cells.push_back(exportNumber(amount, pattern, currency));
        sheet.rows.push_back(std::move(cells));
    };
    for (const auto &row : table.rows)
        line(exportCount(row.year), row.amounts, RowPattern, false);
    // Unlike the grid, the sheet has no empty row before the totals.
    line("Total:", table.totals, TotalPattern, true);
    return sheet;
}

void showYearTable(GridModel &grid, const YearTable<Money> &table, const std::string &currency,
    YearTablePlace place)
{
    showTable(grid, table, currency, place);
}

void showYearTable(GridModel &grid, const YearTable<double> &table, const std::string &currency,
    YearTablePlace place)
{
    showTable(grid, table, currency, place);
}

// Years go to the row of their own number but the totals to the count of rows plus one, so the
// years must run from 1 without gaps: years 1 to 3 put the totals in row 4. Rows below the totals
// in a table that was already large enough keep their old contents.
void storeYearTable(MoneyTable &workTable, int lastRow, const YearTable<Money> &table)
{
    // Must come before any amount is stored, because it may empty the table.
    reserveYearTable(workTable, lastRow);
    for (const auto &row : table.rows)
        storeAmounts(workTable, row.year, row.year, row.amounts);
    storeAmounts(
        workTable, static_cast<int>(table.rows.size()) + 1, table.totalsNumber, table.totals);
}

void showYearRow(
    GridModel &grid, int gridRow, int year, std::initializer_list<Money> amounts, int firstColumn)
{
    grid.setText(gridRow, 0, std::to_string(year));
    showAmounts<Money>(grid, gridRow, firstColumn, amounts, RowPattern);
}

void showTotalsRow(GridModel &grid, int gridRow, const std::string &currency,
    std::initializer_list<Money> amounts, int firstColumn)
{
    grid.setText(gridRow, 0, "Total:");
    showAmounts<Money>(grid, gridRow, firstColumn, amounts, TotalPattern, currency);
}

void reserveYearTable(MoneyTable &table, int lastRow)
{
    // rows() and columns() are counts while the limits are last indexes, hence the <=: a lastRow
    // of 101 needs 102 rows.
    if (table.rows() <= lastRow || table.columns() <= YearTableLastColumn)
        table.size(YearTableLastColumn, lastRow);
}

void storeTableRow(MoneyTable &table, int row, int number, std::initializer_list<Money> amounts)
{
    storeAmounts(table, row, number, amounts);
}

} // namespace tallimar
