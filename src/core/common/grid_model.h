// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a result grid shows: a rectangle of cell texts with the fixed heading
// row 0 and column 0, column widths (in twips, as the grid's standard width
// plus an increment), alignments and the current cell. The screens fill it
// through these operations; the desktop grid and the CLI both show it.

#include <string>
#include <vector>

namespace tallimar {

enum class CellAlignment { Left = 0, Right = 1, Centre = 2 };

class GridModel
{
public:
    // Standard column width, in twips, to which the screens add their increments.
    static constexpr int StandardColumnWidth = 600;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Resizing keeps the texts of the cells that stay.
    void setRows(int rows);
    void setCols(int cols);

    const std::string &text(int row, int col) const;
    void setText(int row, int col, std::string text);

    // Empties rows 1..rows()-1 in all columns; the heading row stays.
    void clearData();
    // Index of the last row holding any text, or -1.
    int lastRowWithText() const;

    int rowHeight0() const { return rowHeight0_; }
    void setRowHeight0(int twips) { rowHeight0_ = twips; }
    int colWidth(int col) const { return widths_.at(static_cast<size_t>(col)); }
    void setColWidth(int col, int twips) { widths_.at(static_cast<size_t>(col)) = twips; }
    CellAlignment colAlignment(int col) const { return alignments_.at(static_cast<size_t>(col)); }
    void setColAlignment(int col, CellAlignment a) { alignments_.at(static_cast<size_t>(col)) = a; }

    // Columns from the left that are headings, not chosen as cells: 1 for
    // the result grids, 0 for the sheets typed into from their first column.
    int fixedColumns() const { return fixedColumns_; }
    void setFixedColumns(int count) { fixedColumns_ = count; }

    // The current cell; the calculators collapse the selection to (1, 0).
    int currentRow() const { return currentRow_; }
    int currentCol() const { return currentCol_; }
    void setCurrent(int row, int col)
    {
        currentRow_ = row;
        currentCol_ = col;
    }

    // Sets the headings of row 0 and the column widths as "standard + increment".
    void setHeadings(const std::vector<std::string> &headings);
    void setWidthIncrements(const std::vector<int> &increments);

private:
    int rows_ = 0;
    int cols_ = 0;
    int rowHeight0_ = 0;
    std::vector<std::string> cells_; // row-major
    std::vector<int> widths_;
    std::vector<CellAlignment> alignments_;
    int currentRow_ = 1;
    int currentCol_ = 0;
    int fixedColumns_ = 1;
};

// The grid as the CLI prints it: one line per row from row 0 to the last row
// holding text, the cells of all columns joined by a tab, each line ended by "\n".
std::string gridAsText(const GridModel &grid);

} // namespace tallimar
