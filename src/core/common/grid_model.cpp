// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/grid_model.h"

#include "core/common/internal_error.h"

#include <algorithm>
#include <stdexcept>

namespace tallimar {

// Holds a grid's cells in one row-major vector, with cell (row, col) at row * cols_ + col. Cell
// access relies on that vector having rows_ * cols_ entries, so both resizers change the storage
// and the count together, and neither goes below 1. A row change touches just the tail of the
// vector, while a column change has to move cells. gridAsText reads the filled model through its
// public methods to build the printed form.
void GridModel::setRows(int rows)
{
    rows = std::max(rows, 1);
    cells_.resize(static_cast<size_t>(rows) * cols_);
    rows_ = rows;
}

void GridModel::setCols(int cols)
{
    cols = std::max(cols, 1);
    // A new column count shifts the index of cells below row 0, so the texts move into a fresh
    // vector: going from 3 to 2 columns takes cell (1, 0) from index 3 to 2.
    std::vector<std::string> cells(static_cast<size_t>(rows_) * cols);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            cells[static_cast<size_t>(r) * cols + c]
                = std::move(cells_[static_cast<size_t>(r) * cols_ + c]);
    cells_ = std::move(cells);
    cols_ = cols;
    widths_.resize(static_cast<size_t>(cols), StandardColumnWidth);
    alignments_.resize(static_cast<size_t>(cols), CellAlignment::Left);
}

const std::string &GridModel::text(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw InternalError("grid cell outside the grid");
    return cells_[static_cast<size_t>(row) * cols_ + col];
}

void GridModel::setText(int row, int col, std::string text)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw InternalError("grid cell outside the grid");
    cells_[static_cast<size_t>(row) * cols_ + col] = std::move(text);
}

void GridModel::clearData()
{
    // Index cols_ is cell (1, 0), the first one past the heading row.
    for (size_t i = static_cast<size_t>(cols_); i < cells_.size(); ++i)
        cells_[i].clear();
}

int GridModel::lastRowWithText() const
{
    for (int r = rows_ - 1; r >= 0; --r)
        for (int c = 0; c < cols_; ++c)
            if (!cells_[static_cast<size_t>(r) * cols_ + c].empty())
                return r;
    return -1;
}

void GridModel::setHeadings(const std::vector<std::string> &headings)
{
    // Row 0 must exist by now, as setText throws on a grid without rows; surplus headings are
    // ignored.
    for (size_t c = 0; c < headings.size() && static_cast<int>(c) < cols_; ++c)
        setText(0, static_cast<int>(c), headings[c]);
}

void GridModel::setWidthIncrements(const std::vector<int> &increments)
{
    for (size_t c = 0; c < increments.size() && static_cast<int>(c) < cols_; ++c)
        widths_[c] = StandardColumnWidth + increments[c];
}

namespace {
// A cell on one line of the grid text: a tab or a line break (CR LF, CR or
// LF) inside it becomes one blank, so that the columns and rows stay apart.
void appendCell(std::string &out, const std::string &text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Skipping the CR leaves the LF to write the single blank.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
    }
}
} // namespace

std::string gridAsText(const GridModel &grid)
{
    std::string out;
    const int last = grid.lastRowWithText();
    for (int r = 0; r <= last; ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            if (c > 0)
                out.push_back('\t');
            appendCell(out, grid.text(r, c));
        }
        out.push_back('\n');
    }
    return out;
}

} // namespace tallimar
