// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the chart screen draws: one series of values with a label per point,
// the chart title and the value-axis title, and the styles it draws them in.
// The series come from the shared tables (core/state/chart_state.h). No Qt
// here.

#include "core/common/money.h"

#include <string>
#include <vector>

namespace tallimar {

// Which chart is on display (the screen's ChartStyle, kept for the redraw
// before printing).
enum class ChartStyle {
    None = 0, // nothing to draw
    FundGainBars = 1,
    FundPie = 2,
    TableBars = 3,
    Fund3D = 4,
    TableBars3D = 5,
    ItemBars = 6,
    ItemBars3D = 7,
};

enum class ChartType { FlatBars, Bars3D, Pie };

ChartType chartTypeOf(ChartStyle style);
bool isThreeDimensional(ChartStyle style);
// The three-dimensional look of a flat chart and the flat look of a
// three-dimensional one; other styles are returned unchanged.
ChartStyle threeDimensionalStyle(ChartStyle flat);
ChartStyle flatStyle(ChartStyle threeDimensional);

struct ChartSeries
{
    ChartStyle style = ChartStyle::None;
    std::string title; // empty: no title
    std::string valueAxisTitle; // empty: no axis title
    std::vector<std::string> labels; // one per point
    bool labelsAreNames = false; // item names rather than year numbers
    std::vector<Money> values; // one per point
    // A second series beside the first (two plans compared), with the
    // legend's names of both; empty for a chart of one series.
    std::vector<Money> secondValues;
    std::string firstName, secondName;

    int points() const { return static_cast<int>(values.size()); }
    bool empty() const { return values.empty(); }
};

// Number of points for a result of rowCount rows: a one-row result is drawn
// with two points (rows 1 and 2), so that the chart has something to compare.
int chartPoints(int rowCount);

} // namespace tallimar
