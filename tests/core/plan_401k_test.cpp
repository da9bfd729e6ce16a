// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/growth/savings_growth.h"
#include "core/retirement/capital_required.h"
#include "core/retirement/plan_401k.h"
#include "core/retirement/retirement_income.h"
#include "core/state/retirement_state.h"
#include "money_printer.h"

#include <gtest/gtest.h>

using namespace tallimar;

namespace {
// Checks the yearly 401(k) projection and what is made of it: calculatePlan401K gives the rows,
// totals and an optional message, showPlan401K lays them out in a grid, and storePlan401K puts
// them into the shared state for later use. The last test feeds four calculations with amounts
// that leave the money range and expects a message from each rather than an exception.
Money money(double value)
{
    return Money::fromDouble(value);
}

// Adds up the growth as the rows show it. This equals totalGrowth only while there is no
// inflation.
Money growthColumnSum(const Plan401KResult &result)
{
    Money sum;
    for (const Plan401KRow &row : result.rows)
        sum += row.growth;
    return sum;
}
} // namespace

TEST(Plan401K, DefaultsShowTheBalanceRowAndYearOneOnTheNextRow)
{
    // The default input starts with 10,000, pays in 9 % of a salary of 50,000 and grows by 10 %:
    // (10,000 + 4,500) * 0.1 = 1,450.
    const Plan401KResult result = calculatePlan401K({});
    ASSERT_EQ(result.message, std::nullopt);
    ASSERT_EQ(result.rows.size(), 25u);
    const Plan401KRow &first = result.rows[0];
    EXPECT_EQ(first.salary, money(50000));
    EXPECT_EQ(first.contribution, money(4500)); // 9 % of the salary
    EXPECT_EQ(first.growth, money(1450)); // 10 % of the balance and the contribution
    EXPECT_EQ(first.value, money(15950));
    EXPECT_EQ(result.rows[1].salary, money(52000));
    EXPECT_EQ(result.rows[1].contribution, money(4680));
    EXPECT_EQ(result.totalGrowth, growthColumnSum(result)); // no inflation
    // totalPaidIn includes the opening balance, or this sum would fall 10,000 short.
    EXPECT_EQ(result.totalPaidIn + result.totalGrowth, result.finalValue);

    GridModel grid = plan401KGridLayout();
    showPlan401K(grid, result, "$");
    // The balance takes row 1, years 1 to 25 rows 2 to 26, and the total row 28 after an empty
    // one.
    EXPECT_EQ(grid.rows(), 30);
    EXPECT_EQ(grid.text(1, 0), "");
    EXPECT_EQ(grid.text(1, 4), "10,000.00");
    EXPECT_EQ(grid.text(2, 0), "1");
    EXPECT_EQ(grid.text(2, 2), "4,500.00");
    EXPECT_EQ(grid.text(26, 0), "25");
    EXPECT_EQ(grid.text(27, 0), "");
    EXPECT_EQ(grid.text(28, 0), "Total:");
    EXPECT_EQ(grid.text(28, 1), "");
    EXPECT_EQ(grid.text(28, 2), "$197,406.58");
    EXPECT_EQ(grid.text(28, 4), "$782,278.79");
}

TEST(Plan401K, InflationCutsEachValueAfterTheGrowth)
{
    Plan401KInput input;
    input.inflationPercent = money(3);
    const Plan401KResult result = calculatePlan401K(input);
    ASSERT_EQ(result.message, std::nullopt);
    // Each year is worked out again from the value before it, with the steps in the engine's
    // order, because every product is rounded. Year 1 gives 14,500 + 1,450 = 15,950, less 3 % =
    // 15,471.50.
    Money value = input.balance;
    for (const Plan401KRow &row : result.rows) {
        SCOPED_TRACE(row.year);
        const Money base = value + row.contribution;
        EXPECT_EQ(row.growth, base * money(0.1));
        const Money grown = base + row.growth;
        EXPECT_EQ(row.value, grown - grown * money(0.03));
        value = row.value;
    }
    // The total is what remains after inflation, so it no longer matches the growth column.
    EXPECT_EQ(result.totalGrowth, result.finalValue - result.totalPaidIn);
    EXPECT_NE(result.totalGrowth, growthColumnSum(result));
}

TEST(Plan401K, BalanceRowOnlyAboveOne)
{
    // A balance of exactly 1 gets no row of its own; 1.01 does, and moves the years and the total
    // down by one.
    for (const double balance : { 0.0, 1.0, 1.01 }) {
        SCOPED_TRACE(balance);
        Plan401KInput input;
        input.balance = money(balance);
        const Plan401KResult result = calculatePlan401K(input);
        GridModel grid = plan401KGridLayout();
        showPlan401K(grid, result, "$");
        const int firstYearRow = balance > 1 ? 2 : 1;
        EXPECT_EQ(grid.text(firstYearRow, 0), "1");
        EXPECT_EQ(grid.text(firstYearRow + 26, 0), "Total:");
    }
}

TEST(Plan401K, ZeroYearsShowYearOneButLeaveNoResult)
{
    Plan401KInput input;
    input.years = Money();
    const Plan401KResult result = calculatePlan401K(input);
    ASSERT_EQ(result.message, std::nullopt);
    ASSERT_EQ(result.rows.size(), 1u);

    AppState state;
    state.workTable.size(5, 101);
    storePlan401K(state, result);
    // No result rows are reported, although the table below is filled.
    EXPECT_EQ(state.tableRowCount, 0);
    EXPECT_EQ(state.workTable.at(1, 2), Money::fromInt(1)); // the totals describe year 1
    EXPECT_EQ(state.workTable.at(4, 2), result.rows[0].value);
    EXPECT_EQ(state.workTable.at(4, 0), money(10000));
}

TEST(Plan401K, FiftyYearsFitAndMoreAreRefused)
{
    Plan401KInput input;
    input.years = money(50);
    const Plan401KResult result = calculatePlan401K(input);
    ASSERT_EQ(result.message, std::nullopt);
    EXPECT_EQ(result.gridRows, 55);
    GridModel grid = plan401KGridLayout();
    showPlan401K(grid, result, "$");
    EXPECT_EQ(grid.lastRowWithText(), 53);

    AppState state;
    state.workTable.size(5, 101);
    storePlan401K(state, result);
    EXPECT_EQ(state.tableRowCount, 50);
    // Row 0 holds the opening balance and year 1 is in row 2, so year 50 is in row 51.
    EXPECT_EQ(state.workTable.at(4, 51), result.finalValue);
    EXPECT_EQ(state.chartHeading, "Investment value at end of each Year");

    input.years = money(51);
    EXPECT_EQ(calculatePlan401K(input).message, Message::YearLimit50);
    // The years go back to 25 so that the year limit cannot answer before the range check.
    input.years = money(25);
    input.salary = money(9e14);
    input.returnPercent = money(1000);
    EXPECT_EQ(calculatePlan401K(input).message, Message::WrongEntry);
}

// Amounts that leave the money range are refused with message 3 by the
// engines themselves; nothing is thrown to the caller.
TEST(EngineRangeFailures, AreMessageThreeNotExceptions)
{
    // This is above the largest amount, so parseBoxText clips it and huge is the top of the money
    // range.
    const Money huge = parseBoxText("999999999999999");
    Plan401KInput plan;
    plan.salary = huge;
    plan.raisePercent = Money::fromInt(900);
    // Fifty years are still allowed, so the refusal comes from the amounts.
    plan.years = Money::fromInt(50);
    Plan401KResult planResult;
    EXPECT_NO_THROW(planResult = calculatePlan401K(plan));
    EXPECT_EQ(planResult.message, Message::WrongEntry);
    // A refused calculation leaves no rows from the years before the overflow.
    EXPECT_TRUE(planResult.rows.empty());

    CapitalRequiredResult capital;
    EXPECT_NO_THROW(
        capital = calculateCapitalRequired({ huge, Money::fromUnits(1), Money::fromInt(50) }));
    EXPECT_EQ(capital.message, Message::WrongEntry);

    RetirementIncomeResult income;
    EXPECT_NO_THROW(income = calculateRetirementIncome({ WithdrawalChoice::Percentage, huge,
                        Money::fromInt(900), Money::fromInt(1), Money::fromInt(50) }));
    EXPECT_EQ(income.message, Message::WrongEntry);

    SavingsInput savings;
    savings.lumpSum = huge;
    savings.ratePercent = Money::fromInt(900);
    savings.years = Money::fromInt(50);
    SavingsResult grown;
    EXPECT_NO_THROW(grown = calculateSavings(savings));
    EXPECT_EQ(grown.message, Message::WrongEntry);
}
