// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Investment growth: a lump sum invested at the start plus an amount invested
// every year (raised each year by an increase rate), compounded once a year
// at one growth rate, every year's value lowered (or, with a negative rate,
// raised) by an inflation rate. Shown year by year (the calculation mode) or
// as one comparison row per plan, up to 22 rows (the comparisons mode).
//
// The growth-rate fraction is held in single precision and the value is
// carried from year to year as an unrounded double; only the table cells are
// money amounts. Both choices show in the cents, so keep them.

#include "core/common/grid_model.h"
#include "core/common/messages.h"
#include "core/common/mode_code.h"
#include "core/common/money.h"
#include "core/common/year_table.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

struct SavingsInput
{
    Money lumpSum; // L
    Money annual = Money::fromInt(1000); // A, the first year's amount
    Money ratePercent = Money::fromInt(20); // R
    Money years = Money::fromInt(25); // T, as typed
    Money inflationPercent; // F, may be negative
    Money increasePercent; // K, may be negative
};

struct SavingsYear
{
    int year = 0;
    Money invested; // year 1: L + A
    Money growth;
    Money value; // at the end of the year, after the inflation adjustment
};

struct SavingsResult
{
    std::optional<Message> message; // none: calculated; else the catalogue message to show
    int years = 0; // n: the term rounded to whole years
    std::vector<SavingsYear> rows; // year rows; a term of 0 still has year 1
    int totalsYears = 0; // the year count that the totals row shows
    Money totalInvested;
    Money totalGrowth; // final value minus total invested
    Money finalValue;
};

constexpr int SavingsComparisonLimit = 22;

// The rate fraction R / 100, worked out in double and kept in single precision.
float savingsRateFraction(Money ratePercent);
// One year's growth. On the money amount of year 1 the rate is first taken to
// four decimals and the product of the two money amounts rounded; on the
// double amount of later years the rate is widened and the product rounded.
Money growthForYear(Money amount, float rate);
Money growthForYear(double amount, float rate);

SavingsResult calculateSavings(const SavingsInput &input);

// The grid as the screen sets it up at load for each mode.
GridModel savingsGridLayout(SavingsMode mode);
// Rows of the year table: 25, or T + 4 for terms that do not fit.
int savingsGridRows(Money years);
// The year rows and, one row further down, the totals row.
void showSavingsYears(GridModel &grid, const SavingsResult &result, const std::string &currency);
// The year rows and the totals as the table stores them.
YearTable<Money> savingsTable(const SavingsResult &result);
// The eight cell texts of one comparison row, and its printed line.
std::vector<std::string> savingsComparisonCells(
    const SavingsInput &input, const SavingsResult &result);
std::string savingsComparisonLine(const SavingsInput &input, const SavingsResult &result);
// Shows comparison row `row` (1-based) of the comparisons grid.
void showSavingsComparisonRow(
    GridModel &grid, int row, const SavingsInput &input, const SavingsResult &result);
// "Row  1": the label of comparison row k, as the chart shows it.
std::string savingsRowLabel(int row);

ExportTable savingsExport(const SavingsResult &result);
struct SavingsComparison
{
    SavingsInput input;
    SavingsResult result;
};
ExportTable savingsComparisonExport(const std::vector<SavingsComparison> &rows);
std::string savingsHelpText(SavingsMode mode, const std::string &currency);

} // namespace tallimar
