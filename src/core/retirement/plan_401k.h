// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 401(k) plan: the value of the account year by year until retirement. Each
// year the salary rises, the employee and the company pay in a share of it
// (the contribution rises with the salary), the account grows at the rate of
// return, and an inflation rate, when given, cuts each year's value to show
// its purchasing power in today's money. A rate that multiplies an amount is
// first rounded to four decimals; the rate of return is held in single precision.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/common/messages.h"
#include "core/common/money.h"
#include "core/common/year_table.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

struct Plan401KInput
{
    Money balance = Money::fromInt(10000); // B, in the account today
    Money salary = Money::fromInt(50000); // S, this year's
    Money employeePercent = Money::fromInt(5);
    Money companyPercent = Money::fromInt(4);
    Money raisePercent = Money::fromInt(4); // yearly salary raise
    Money returnPercent = Money::fromInt(10);
    Money inflationPercent = Money();
    Money years = Money::fromInt(25); // T, as typed
};

struct Plan401KRow
{
    int year = 0;
    Money salary;
    Money contribution; // employee and company together
    Money growth;
    Money value; // at the end of the year, after inflation
};

struct Plan401KResult
{
    std::optional<Message> message; // none: calculated; else the catalogue message to show
    int gridRows = 25; // rows of the result grid, set even when the calculation stops
    int years = 0; // T; 0 years still shows year 1, but leaves no result to chart or print
    Money balance;
    std::vector<Plan401KRow> rows;
    Money totalPaidIn; // the balance and every contribution
    Money totalGrowth; // the final value less totalPaidIn, net of inflation
    Money finalValue;
};

Plan401KResult calculatePlan401K(const Plan401KInput &input);

// The grid as the screen sets it up at load: 5 columns, 25 rows, headings.
GridModel plan401KGridLayout();
// Shows a calculated result: the balance row (above 1), the year rows and the totals.
void showPlan401K(GridModel &grid, const Plan401KResult &result, const std::string &currency);
// The year rows (contributions, growth, value) and the totals as the table
// stores them; the salary of each year is kept apart, in column 0.
YearTable<Money> plan401KTable(const Plan401KResult &result);

ExportTable plan401KExport(const Plan401KResult &result);
std::string plan401KHelpText();

} // namespace tallimar
