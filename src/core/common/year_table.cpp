#include "core/common/year_table.h"

#include "core/common/number_format.h"

namespace tallimar {

void showYearRow(
    GridModel &grid, int gridRow, int year, std::initializer_list<Money> amounts, int firstColumn)
{
    grid.setText(gridRow, 0, std::to_string(year));
    int column = firstColumn;
    for (Money amount : amounts)
        grid.setText(gridRow, column++, formatNumber(amount, "####,,###.00"));
}

void showTotalsRow(GridModel &grid, int gridRow, const std::string &currency,
    std::initializer_list<Money> amounts, int firstColumn)
{
    grid.setText(gridRow, 0, "Total:");
    int column = firstColumn;
    for (Money amount : amounts)
        grid.setText(gridRow, column++, currency + formatNumber(amount, "####,,##0.00"));
}

void reserveYearTable(MoneyTable &table, int lastRow)
{
    if (table.rows() <= lastRow || table.columns() < 6)
        table.size(5, lastRow);
}

void storeTableRow(MoneyTable &table, int row, int number, std::initializer_list<Money> amounts)
{
    table.at(1, row) = Money::fromInt(number);
    int column = 2;
    for (Money amount : amounts)
        table.at(column++, row) = amount;
}

} // namespace tallimar
