// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart screen and the shared values: what each screen hands to the
// chart (the tables the chart screen reads for its ChartKind), and the
// series drawn from the tables the calling screen left behind. Preparing a
// chart also writes the chart's own columns: WorkTable column 5 for the
// table charts, and for the loan chart SummaryTable columns 1 and 5 (the
// balance at the start of each year) and TableRowCount (the number of
// years). No Qt here.

#include "core/charts/chart_series.h"
#include "core/ledger/current_value.h"
#include "core/ledger/fund_returns.h"
#include "core/loans/loan_comparison.h"
#include "core/state/app_state.h"

namespace tallimar {

// The WorkTable columns a table chart reads: each row's label (its year or
// payment number) and its end value, which the chart copies to the column it
// draws.
enum class ChartWorkColumn { Label = 1, EndValue = 4, Drawn = 5 };
// SummaryTable columns of the fund charts: a row a fund, the totals after
// the last fund.
enum class FundChartColumn {
    Shares = 0,
    BookCost = 1,
    Price = 2,
    CurrentTotal = 3,
    Gain = 4,
    GainPercent = 5,
    MoneyPutIn = 6,
};
// SummaryTable column of the item charts (a value per named row): the
// comparisons, compound growth and the funds' returns.
enum class ItemChartColumn { Value = 5 };
// SummaryTable columns of the loan chart and of the comparison of two loans.
enum class BalanceChartColumn { Year = 1, Balance = 5 };
enum class ComparisonChartColumn { Year = 1, BalanceA = 2, BalanceB = 3 };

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

// What the chart screen reads for the fund charts: ChartKind 0, ModeCode 0,
// TableRowCount the number of funds, the names in NameTable column 0 and the
// figures in SummaryTable columns 0..6 (rows 1..funds, totals in row 31).
void handToChart(AppState &state, const CurrentValues &values);

// What the chart screen reads for the returns chart: ChartKind FundReturns,
// TableRowCount the number of funds, the names in NameTable column 0 and
// the annualized return in percent in SummaryTable column 5 (0 for a fund
// without one), rows 1..funds.
void handReturnsToChart(AppState &state, const FundReturns &returns);

// What the chart screen reads for the comparison chart: ChartKind
// LoanComparison, TableRowCount the years, SummaryTable column 1 the year,
// columns 2 and 3 the balances of plan A and plan B at its end.
void handComparisonToChart(AppState &state, const LoanComparison &c);

} // namespace tallimar
