// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/messages.h"
#include "core/growth/compound_growth.h"
#include "core/state/growth_state.h"
#include "money_printer.h"

#include <gtest/gtest.h>

using namespace tallimar;

namespace {
// Follows a compound growth comparison from the calculation of one row to the grid, the tables
// behind the chart and the printed lines. calculateCompoundGrowth() takes the number of rows so
// far and refuses once the comparison is full; otherwise its row is passed to
// showCompoundGrowthRow() and storeCompoundGrowthRow(). Storing raises tableRowCount, which is the
// number the next calculation needs, so the three calls run in that order for each row.
Money money(double value)
{
    return Money::fromDouble(value);
}

CompoundGrowthInput plan(double cost, double value, double years, std::string name = {})
{
    return { money(cost), money(value), money(years), std::move(name) };
}
} // namespace

TEST(CompoundGrowth, RatesOnScreenAndInPrint)
{
    struct Case
    {
        CompoundGrowthInput input;
        const char *shownRate;
        const char *shownGain;
        double storedRate;
        const char *printedRate;
    };
    // The rate is the yearly one that turns cost into value: 2 to the power 1/5 is 1.148698, so
    // 14.8698% is stored and printed, and the screen rounds it to 14.870%. The gain is over the
    // whole term, not per year.
    const Case cases[] = {
        { plan(10000, 20000, 5), "14.870%", "100.00%", 14.8698, "14.8698%" },
        { plan(25000, 200000, 20), "10.957%", "700.00%", 10.9569, "10.9569%" },
        { plan(500, 1000, 6), "12.246%", "100.00%", 12.2462, "12.2462%" },
        { plan(20000, 10000, 5), "-12.945%", "-50.00%", -12.9449, "-12.9449%" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shownRate);
        const CompoundGrowthResult result = calculateCompoundGrowth(c.input, 0);
        ASSERT_EQ(result.message, std::nullopt);
        GridModel grid = compoundGrowthGridLayout();
        showCompoundGrowthRow(grid, 1, result.row, "$");
        EXPECT_EQ(grid.text(1, 4), c.shownRate);
        EXPECT_EQ(grid.text(1, 5), c.shownGain);
        EXPECT_EQ(result.row.ratePercent, money(c.storedRate));
        EXPECT_NE(
            compoundGrowthReportLines(result.row, "$").find(c.printedRate), std::string::npos);
    }
}

TEST(CompoundGrowth, Refusals)
{
    struct Case
    {
        CompoundGrowthInput input;
        int rowsSoFar;
        std::optional<Message> message;
    };
    // The row limit counts rows already present: 21 still leave room for the 22nd, while 22 are
    // refused. In the last case the value is 9e18 times the cost within one year, which makes a
    // rate of some 9e20 percent.
    const Case cases[] = {
        { plan(10000, 20000, 0), 0, Message::WrongEntry },
        { plan(0, 20000, 5), 0, Message::WrongEntry },
        { plan(10000, 0, 5), 0, Message::WrongEntry },
        { plan(10000, 20000, 51), 0, Message::YearLimit50 },
        { plan(10000, 20000, 50), 21, std::nullopt },
        { plan(10000, 20000, 5), 22, Message::Limit22 },
        { plan(0.0001, 9e14, 1), 0, Message::WrongEntry }, // a rate beyond the money range
    };
    for (const Case &c : cases) {
        // Qualified because plain Message is the tallimar type used for the refusals.
        SCOPED_TRACE(testing::Message() << c.input.years.toDouble() << " years, " << c.rowsSoFar);
        EXPECT_EQ(calculateCompoundGrowth(c.input, c.rowsSoFar).message, c.message);
    }
}

TEST(CompoundGrowth, PrintedLinesOfARow)
{
    const CompoundGrowthRow named = calculateCompoundGrowth(plan(10000, 20000, 5, "XYZ"), 0).row;
    const std::string rule = " " + std::string(78, '_') + " \r\n";
    EXPECT_EQ(compoundGrowthReportLines(named, "$"),
        "\r\n XYZ\r\n    5          $10,000.00         $20,000.00           14.8698%       "
        "100.0000%\r\n"
            + rule);
    const CompoundGrowthRow unnamed = calculateCompoundGrowth(plan(500, 1000, 6), 0).row;
    // rfind() with position 0 tests how the text begins: without a name the figures follow the
    // first line end directly, with no empty name line.
    EXPECT_EQ(compoundGrowthReportLines(unnamed, "$").rfind("\r\n    6 ", 0), 0u);
}

// Rows accumulate up to 22: the grid, NameTable, SummaryTable and the
// printed lines, rows 13 on kept for a second page.
TEST(CompoundGrowth, ComparisonRowsAccumulate)
{
    AppState state;
    GridModel grid = compoundGrowthGridLayout();
    // k is the grid row and also the row in the tables. Row 2 gets no name, to show that an
    // unnamed row still takes up its place.
    for (int k = 1; k <= MaxCompoundRows; ++k) {
        const CompoundGrowthResult result = calculateCompoundGrowth(
            plan(1000, 1000 + 100 * k, 5, k == 2 ? "" : "Fund " + std::to_string(k)),
            state.tableRowCount);
        ASSERT_EQ(result.message, std::nullopt);
        showCompoundGrowthRow(grid, k, result.row, "$");
        storeCompoundGrowthRow(state, k, result.row);
    }
    EXPECT_EQ(
        calculateCompoundGrowth(plan(1, 2, 1), state.tableRowCount).message, Message::Limit22);
    EXPECT_EQ(state.tableRowCount, 22);
    EXPECT_EQ(grid.rows(), 24);
    EXPECT_EQ(grid.text(22, 0), "Fund 22");
    EXPECT_EQ(grid.text(2, 0), "");
    EXPECT_EQ(state.nameTable.at(0, 22), "Fund 22");
    // From 1000 to 1100 in 5 years: 1.1 to the power 1/5 is 1.019245, a rate of 1.9245%.
    EXPECT_EQ(state.summaryTable.at(5, 1), money(1.9245));
    EXPECT_EQ(state.chartHeading, "Annual compound growth comparisons");
    EXPECT_NE(state.reportLines[1].find(" Fund 12\r\n"), std::string::npos);
    EXPECT_EQ(state.reportLines[1].find(" Fund 13\r\n"), std::string::npos);
    // The second page has to open with row 13 itself, with nothing printed ahead of it.
    EXPECT_EQ(state.reportLines[2].rfind("\r\n Fund 13\r\n", 0), 0u);
    EXPECT_NE(state.reportLines[2].find(" Fund 22\r\n"), std::string::npos);
    EXPECT_EQ(state.reportLines[1].find("\r\n Fund 2\r\n"), std::string::npos); // an empty name

    // A new first row starts a fresh grid.
    showCompoundGrowthRow(grid, 1, calculateCompoundGrowth(plan(1, 2, 1), 0).row, "$");
    // Rows 2 to 22 were filled by the loop, so the last row with text falls to 1 only if writing
    // row 1 clears them.
    EXPECT_EQ(grid.lastRowWithText(), 1);
}
