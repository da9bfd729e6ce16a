// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared tables that screens hand to the chart screen and the reports:
// money tables (WorkTable, SummaryTable) and text tables (NameTable), both
// addressed as (column, row) from 0 like the screens address them.

#include "core/common/internal_error.h"
#include "core/common/money.h"

#include <string>
#include <type_traits>
#include <vector>

namespace tallimar {

// The index of a named slot or column (each screen names the InputValues
// elements and the table columns it uses with an enum of its own).
template <class Name>
requires std::is_enum_v<Name>
constexpr int indexOf(Name name)
{
    return static_cast<int>(name);
}

template <typename Cell> class Table
{
public:
    // Columns 0..lastColumn by rows 0..lastRow, all empty.
    void size(int lastColumn, int lastRow)
    {
        columns_ = lastColumn + 1;
        rows_ = lastRow + 1;
        cells_.assign(static_cast<size_t>(columns_) * rows_, Cell());
    }
    void release()
    {
        columns_ = rows_ = 0;
        cells_.clear();
    }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    Cell &at(int column, int row) { return cells_[index(column, row)]; }
    const Cell &at(int column, int row) const { return cells_[index(column, row)]; }
    // A column named by a screen's column enum.
    template <class Column>
    requires std::is_enum_v<Column> Cell &at(Column column, int row)
    {
        return at(indexOf(column), row);
    }
    template <class Column>
    requires std::is_enum_v<Column>
    const Cell &at(Column column, int row) const { return at(indexOf(column), row); }

private:
    size_t index(int column, int row) const
    {
        if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
            throw InternalError("table cell (" + std::to_string(column) + ", " + std::to_string(row)
                + ") outside a table of " + std::to_string(columns_) + " by "
                + std::to_string(rows_));
        return static_cast<size_t>(row) * columns_ + column;
    }
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
};

using MoneyTable = Table<Money>;
using TextTable = Table<std::string>;

} // namespace tallimar
