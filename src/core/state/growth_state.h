// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The growth calculators and the shared values: the inputs as the screens'
// boxes keep them in InputValues, the tables the screens size when they
// load, and the results written for the chart screen and the reports.

#include "core/growth/compound_growth.h"
#include "core/growth/savings_growth.h"
#include "core/state/app_state.h"

namespace tallimar {

// NameTable and SummaryTable rows 0..24 of the savings comparisons, and
// rows 0..28 of the compound growth comparisons.
constexpr int SavingsComparisonTableLastRow = 24;
constexpr int CompoundTableLastRow = 28;

// The tables the savings screen creates when it loads.
void prepareSavingsState(AppState &state);
// The six inputs as the boxes hold them in InputValues 1..6.
SavingsInput savingsInput(const AppState &state);
void storeSavingsInput(AppState &state, const SavingsInput &input);

// Writes WorkTable rows 1..n+1 (year rows and the totals row).
void storeSavingsTable(AppState &state, const SavingsResult &result);
// Comparison row `row`: NameTable, SummaryTable and the printed lines.
void storeSavingsComparison(
    AppState &state, int row, const SavingsInput &input, const SavingsResult &result);

// "&Calculate" after the screen has cleared its results: checks the
// comparison limit, sets up the grid, calculates the plan in InputValues and
// shows and stores it for the savings mode. Returns nothing, or the message
// to show; on a message nothing of the plan is shown or stored and
// TableRowCount is 0 (after message 6 it is the comparison count).
std::optional<Message> runSavingsCalculation(
    AppState &state, GridModel &grid, int &comparisonCount);
// With ModeCode 2, after the printer took the report: empties ReportLines and
// ReportNotes. A printout that failed keeps them for the next try.
void clearPrintedComparisons(AppState &state);

// The tables the compound growth finder creates when it loads.
void prepareCompoundGrowthState(AppState &state);
// The cost, the value and the term in InputValues 1..3, with the name box's text.
CompoundGrowthInput compoundGrowthInput(const AppState &state, const std::string &name);
// Makes row k part of the shared tables: NameTable, SummaryTable column 5,
// the printed lines in ReportLines entry 1 (rows 1 to 12) or 2, TableRowCount
// and ChartHeading.
void storeCompoundGrowthRow(AppState &state, int k, const CompoundGrowthRow &row);

} // namespace tallimar
