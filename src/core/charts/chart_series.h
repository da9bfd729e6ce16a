#pragma once
// What the chart screen draws for each ChartKind: one series of values with a
// label per point, the chart title and the value-axis title, taken from the
// tables the calling screen left behind. Preparing a chart also writes the
// chart's own columns: WorkTable column 5 for the table charts, and for the
// loan chart SummaryTable columns 1 and 5 (the balance at the start of each
// year) and TableRowCount (the number of years). No Qt here.

#include "core/common/money.h"
#include "core/state/app_state.h"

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

// The loading step of the chart screen: prepares the chart's columns for
// state.chartKind and returns the first chart. A kind the chart does not
// draw (above 9) gives an empty series with style None.
ChartSeries prepareChart(AppState &state);

// The flat chart of the tables as they stand (after prepareChart), as the
// screen reloads it for "Show Graph in 2D".
ChartSeries chartSeries(const AppState &state);

// The investment manager's two fund charts, from the current value of all
// funds (SummaryTable rows 1..TableRowCount, names in NameTable column 0):
// the gain or loss in percent per fund as bars, and the distribution of the
// current totals, in whole units, as a pie.
ChartSeries fundGainSeries(const AppState &state);
ChartSeries fundDistributionSeries(const AppState &state);

// The loan chart's table: SummaryTable column 5 row k is the balance at the
// start of year k (row 1 the principal), column 1 row k is k, for the
// years to the final payment; TableRowCount becomes that number of years.
void prepareLoanBalances(AppState &state);

} // namespace tallimar
