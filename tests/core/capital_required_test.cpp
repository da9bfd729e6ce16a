// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement/capital_required.h"
#include "core/state/retirement_state.h"

#include "core/common/grid_model.h"
#include "core/common/messages.h"

#include <gtest/gtest.h>

using namespace tallimar;

namespace {
// Checks the yearly investment needed to reach a capital sum, from the calculation through the
// grid to the tables that the chart and report read. calculate() turns plain numbers into the
// input in the order capital, rate in percent, years. A result carries either a message or its
// rows, so a refusal is recognised by the message and leaves the rows empty. The grid and the
// stored tables are both filled from such a result, without calculating again.
CapitalRequiredResult calculate(double capital, double rate, double years)
{
    return calculateCapitalRequired(
        { Money::fromDouble(capital), Money::fromDouble(rate), Money::fromDouble(years) });
}
} // namespace

TEST(CapitalRequired, DefaultsReachTheCapitalToTheCent)
{
    const CapitalRequiredResult result = calculateCapitalRequired({});
    ASSERT_EQ(result.message, std::nullopt);
    // An ASSERT, because front() and back() below need rows to exist.
    ASSERT_EQ(result.rows.size(), 25u);
    for (const CapitalRequiredRow &row : result.rows)
        EXPECT_EQ(row.investment, result.rows.front().investment) << "year " << row.year;
    // A unit is a ten-thousandth, so this is 176.5607. Times 25 that gives 4414.0175, while the
    // invested total below is 4414.0187: adding up the rounded rows would not reproduce it.
    EXPECT_EQ(result.rows.front().investment, Money::fromUnits(1765607));
    EXPECT_EQ(result.rows.back().value, Money::fromInt(100000));
    EXPECT_EQ(result.finalValue, Money::fromInt(100000));
    // The invested total is the unrounded investment times the years.
    EXPECT_EQ(result.totalInvested, Money::fromUnits(44140187));
    EXPECT_EQ(result.totalInvested + result.totalGrowth, result.finalValue);
}

TEST(CapitalRequired, GrowthIsShownInWholeCentsFromYearTwo)
{
    const CapitalRequiredResult result = calculateCapitalRequired({});
    EXPECT_EQ(result.rows[0].growthShown, Money::fromUnits(353121)); // r × A, four decimals
    // A cent is 100 units. Year two: 176.5607 + 35.3121 + 176.5607 = 388.4335 is invested, 20% of
    // it is 77.6867, and 77.69 is shown.
    for (size_t i = 1; i < result.rows.size(); ++i)
        EXPECT_EQ(result.rows[i].growthShown.units() % 100, 0) << "year " << i + 1;
    EXPECT_EQ(result.rows[1].growthShown, Money::fromUnits(776900));
}

TEST(CapitalRequired, Refusals)
{
    EXPECT_EQ(calculate(100000, 0, 25).message, Message::WrongEntry);
    EXPECT_EQ(calculate(100000, 20, 0).message, Message::WrongEntry);
    EXPECT_EQ(calculate(100000, 20, 0.4).message, Message::WrongEntry); // rounds to 0 years
    EXPECT_EQ(calculate(100000, 20, -3).message, Message::WrongEntry);
    EXPECT_EQ(calculate(100000, 20, 51).message, Message::YearLimit50);
    // At a loss of 99.99% a year about 0.0001 of the yearly investment is left at the end, so
    // reaching 1e12 would take some 1e16 a year.
    EXPECT_EQ(calculate(1e12, -99.99, 5).message, Message::WrongEntry); // overflow
    EXPECT_EQ(calculate(100000, 20, 50).message, std::nullopt);
    EXPECT_TRUE(calculate(100000, 0, 25).rows.empty());
}

TEST(CapitalRequired, GridRowsFollowTheTerm)
{
    struct Case
    {
        double years;
        int rows;
    };
    // The grid has years + 4 rows but never fewer than 25: 21 years just fill the minimum, and 22
    // are the first to need a row more.
    for (const Case &c :
        { Case { 5, 25 }, Case { 21, 25 }, Case { 22, 26 }, Case { 30, 34 }, Case { 50, 54 } }) {
        const CapitalRequiredResult result = calculate(100000, 10, c.years);
        GridModel grid = capitalRequiredGridLayout();
        showCapitalRequired(grid, result, "$");
        EXPECT_EQ(grid.rows(), c.rows) << c.years << " years";
        // The totals stand two rows below the last year, with the symbol.
        const int total = static_cast<int>(c.years) + 2;
        EXPECT_EQ(grid.text(total, 0), "Total:");
        EXPECT_EQ(grid.text(total - 1, 0), "");
        EXPECT_EQ(grid.text(total, 3).substr(0, 1), "$");
    }
}

TEST(CapitalRequired, StoresTheResultForTheChartAndReport)
{
    AppState state;
    // The table is given its size before the result is stored, as storing writes to row years + 1.
    state.workTable.size(5, 101);
    const CapitalRequiredResult result = calculate(50000, 12.5, 10);
    storeCapitalRequired(state, result);
    EXPECT_EQ(state.tableRowCount, 10);
    EXPECT_EQ(state.chartHeading, "Investment value at end of each Year");
    EXPECT_EQ(state.workTable.at(1, 10), Money::fromInt(10));
    EXPECT_EQ(state.workTable.at(4, 10), Money::fromInt(50000));
    // One row past the term is stored as well, here year 11 with the final value, while
    // tableRowCount stays at 10 and leaves it out of the count.
    EXPECT_EQ(state.workTable.at(1, 11), Money::fromInt(11));
    EXPECT_EQ(state.workTable.at(4, 11), result.finalValue);
}

TEST(CapitalRequired, HelpTextPutsTheExampleBesideTheBoxes)
{
    const std::string text = capitalRequiredHelpText("€");
    // The 18 characters are two line ends, the ten of the amount and two more line ends; the
    // amount stands here without the currency symbol.
    EXPECT_EQ(text.substr(0, 18), "\r\n\r\n100,000.00\r\n\r\n");
    EXPECT_NE(text.find("\r\n to €100,000.00 at 20% compounded over 25 Years.\r\n\r\n"),
        std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 53), std::string(50, ' ') + "End");
}
