// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Retirement income: what a capital sum held at retirement yields while the
// owner lives on it. Two withdrawal choices:
//  - Percentage: each year a fixed share of the value at the start of the
//    year is taken, for a chosen number of years (at most 50); growth is
//    compounded once a year.
//  - Fixed Amount: a fixed amount of cash is taken every month until the
//    capital is gone (at most 50 years); growth and withdrawals are worked
//    month by month and shown as yearly totals.
// The annual rate is held in single precision and rounded to four decimals
// wherever it multiplies an amount; the cents of the results depend on it.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/common/messages.h"
#include "core/common/mode_code.h"
#include "core/common/money.h"
#include "core/common/year_table.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

struct RetirementIncomeInput
{
    WithdrawalChoice choice = WithdrawalChoice::Percentage;
    Money capital = Money::fromInt(500000); // C, the value on retirement
    Money ratePercent = Money::fromInt(10); // annual interest/growth
    // Percentage: share of the value withdrawn each year, in percent.
    // Fixed Amount: the cash withdrawn each month.
    Money drawn = Money::fromInt(8);
    Money years = Money::fromInt(20); // as typed; Percentage only

    // The values the screen shows for a choice (Fixed Amount: 100000 and 1000 a month).
    static RetirementIncomeInput defaults(WithdrawalChoice choice);
};

struct RetirementIncomeRow
{
    int year = 0;
    Money interest; // interest/growth earned in the year
    Money withdrawn; // income taken in the year
    Money value; // at the end of the year
};

struct RetirementIncomeResult
{
    std::optional<Message> message; // none: calculated; else the catalogue message to show
    WithdrawalChoice choice = WithdrawalChoice::Percentage;
    std::vector<RetirementIncomeRow> rows; // N year rows
    Money totalInterest;
    Money totalWithdrawn;
    Money finalValue; // the value of the last row (0 without rows)

    int yearCount() const { return static_cast<int>(rows.size()); }
    // 25 rows, or N + 4 once the table is longer than 20 years.
    int gridRows() const { return yearCount() <= 20 ? 25 : yearCount() + 4; }
};

RetirementIncomeResult calculateRetirementIncome(const RetirementIncomeInput &input);

// The monthly rate of the Fixed Amount choice: (1 + r)^(1/12) - 1 worked in
// single precision and rounded to four decimals (10 % gives 0.0080).
Money monthlyRateFor(Money ratePercent);

// The grid as the screen sets it up at load: 4 columns, 25 rows, headings.
GridModel retirementIncomeGridLayout();
// Shows a calculated result: the row count, the year rows and the totals row.
void showRetirementIncome(
    GridModel &grid, const RetirementIncomeResult &result, const std::string &currency);
// The year rows and the totals as the table stores them.
YearTable<Money> retirementIncomeTable(const RetirementIncomeResult &result);

ExportTable retirementIncomeExport(const RetirementIncomeResult &result);
std::string retirementIncomeHelpText(WithdrawalChoice choice, const std::string &currency);

// Texts of the screen that change with the withdrawal choice.
std::string withdrawalCaption(WithdrawalChoice choice);

} // namespace tallimar
