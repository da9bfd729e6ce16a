// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Annual compound growth: the yearly rate that grows a purchase cost to a
// present or future value over a term, and the total gain or loss. Each
// calculation becomes one more comparison row (at most 22), kept in the grid,
// NameTable, SummaryTable and the printed lines of ReportLines until the
// screen is left.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/common/messages.h"
#include "core/common/money.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

constexpr int MaxCompoundRows = 22;
// Rows 1 to 12 print on the first page, the rest on a second one.
constexpr int CompoundRowsOnFirstPage = 12;

struct CompoundGrowthInput
{
    Money cost = Money::fromInt(10000); // C
    Money value = Money::fromInt(20000); // V, present or future
    Money years = Money::fromInt(5); // T
    std::string name = "XYZ mutual fund."; // optional, at most 25 characters
};

struct CompoundGrowthRow
{
    std::string name;
    Money years;
    Money cost;
    Money value;
    double rate = 0; // r, the annual rate as a fraction
    double gain = 0; // g, the total gain or loss as a fraction of the cost
    Money ratePercent; // 100 r, as SummaryTable keeps it
};

struct CompoundGrowthResult
{
    std::optional<Message> message; // none: calculated; else the catalogue message to show
    CompoundGrowthRow row;
};

// rowsSoFar: the comparison rows that exist already (TableRowCount).
CompoundGrowthResult calculateCompoundGrowth(const CompoundGrowthInput &input, int rowsSoFar);

// The grid as the screen sets it up at load: 6 columns, 24 rows, headings.
GridModel compoundGrowthGridLayout();
// Shows comparison row k (1-based); the first row empties the grid first.
void showCompoundGrowthRow(
    GridModel &grid, int k, const CompoundGrowthRow &row, const std::string &currency);
// The printed lines of one row: the name line (when there is a name), the
// data line and the rule, each begun by a line break.
std::string compoundGrowthReportLines(const CompoundGrowthRow &row, const std::string &currency);

ExportTable compoundGrowthExport(const std::vector<CompoundGrowthRow> &rows);
std::string compoundGrowthHelpText(const std::string &currency);

} // namespace tallimar
