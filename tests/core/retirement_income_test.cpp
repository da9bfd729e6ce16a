// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/messages.h"
#include "core/retirement/retirement_income.h"
#include "core/state/retirement_state.h"
#include "money_printer.h"

#include <gtest/gtest.h>

using namespace tallimar;

namespace {

// Money keeps four decimals, so one unit is 0.0001. Amounts, percentages and years all pass
// through here because the input holds them as Money.
Money money(double value)
{
    return Money::fromDouble(value);
}

// Here drawn is a yearly percentage, whereas fixedAmount puts a monthly sum into the same field.
// The braces fill the fields by position, so a reordering of RetirementIncomeInput must be
// followed here.
RetirementIncomeInput percentage(double capital, double rate, double drawn, double years)
{
    return { WithdrawalChoice::Percentage, money(capital), money(rate), money(drawn),
        money(years) };
}

// The term stays zero because this choice works out its own length: the tests below get 17 or 50
// years from it.
RetirementIncomeInput fixedAmount(double capital, double rate, double monthly)
{
    return { WithdrawalChoice::FixedAmount, money(capital), money(rate), money(monthly), Money() };
}

Money sumOf(const std::vector<RetirementIncomeRow> &rows, Money RetirementIncomeRow::*field)
{
    Money sum;
    for (const RetirementIncomeRow &row : rows)
        sum += row.*field;
    return sum;
}

} // namespace

// 100,000 at 20 % taking 15 % a year: the income and the value grow 5 % a
// year, each cut down to whole cents and carrying 0.0005.
TEST(RetirementIncome, PercentageGrowsIncomeAndValueByTheDifferenceOfTheRates)
{
    const RetirementIncomeResult result = calculateRetirementIncome(percentage(100000, 20, 15, 25));
    ASSERT_EQ(result.message, std::nullopt);
    ASSERT_EQ(result.yearCount(), 25);
    EXPECT_EQ(result.rows[0].interest, money(20000));
    EXPECT_EQ(result.rows[0].withdrawn, money(15000.0005));
    // The value is not built from the other two columns: 100,000 + 20,000 - 15,000.0005 would give
    // 104,999.9995. It carries its own 0.0005 on top of 105,000.
    EXPECT_EQ(result.rows[0].value, money(105000.0005));
    for (size_t n = 1; n < result.rows.size(); ++n) {
        SCOPED_TRACE(n + 1);
        const RetirementIncomeRow &before = result.rows[n - 1];
        const RetirementIncomeRow &row = result.rows[n];
        // Cutting to whole cents can lose almost a cent a year, hence the tolerance.
        EXPECT_NEAR(row.withdrawn.toDouble(), before.withdrawn.toDouble() * 1.05, 0.01);
        EXPECT_NEAR(row.value.toDouble(), before.value.toDouble() * 1.05, 0.01);
        EXPECT_EQ(row.interest, before.value * money(0.2));
        EXPECT_EQ(row.withdrawn.units() % 100, 5); // whole cents and 0.0005
    }
    EXPECT_EQ(result.rows[3].withdrawn, money(17364.3705)); // 17,364.375 is cut to 17,364.37
    EXPECT_EQ(result.totalWithdrawn, sumOf(result.rows, &RetirementIncomeRow::withdrawn));
    EXPECT_EQ(result.totalInterest, sumOf(result.rows, &RetirementIncomeRow::interest));
    EXPECT_EQ(result.finalValue, result.rows.back().value);
    // Four rows more than years: 25 + 4 = 29. The 17-year result further down has 25 rows, not 21,
    // so short terms keep a minimum.
    EXPECT_EQ(result.gridRows(), 29);
}

TEST(RetirementIncome, MonthlyRateIsTheSinglePrecisionTwelfthRootToFourDecimals)
{
    // 1.1 to the power 1/12 less 1 is 0.00797, held as 0.0080; for 20 % it is 0.01531, held as
    // 0.0153. A plain twelfth of the rate would give 0.0083 and 0.0167.
    EXPECT_EQ(monthlyRateFor(money(10)), money(0.008));
    EXPECT_EQ(monthlyRateFor(money(20)), money(0.0153));
    EXPECT_EQ(monthlyRateFor(Money()), Money());
}

// 100,000 at 10 % with 1,000 a month lasts 17 years; the last one takes
// whatever is left.
TEST(RetirementIncome, FixedAmountThatRunsOutEndsWithAPartYear)
{
    const RetirementIncomeResult result = calculateRetirementIncome(fixedAmount(100000, 10, 1000));
    ASSERT_EQ(result.message, std::nullopt);
    ASSERT_EQ(result.yearCount(), 17);
    // Interest is earned before the month's amount leaves: 800 on 100,000, then 0.008 of the
    // remaining 99,800, which is 798.40, and so on to 9,491.53 after twelve months.
    EXPECT_EQ(result.rows[0].interest, money(9491.5326));
    EXPECT_EQ(result.rows[0].value, money(97491.5326));
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(result.rows[n].withdrawn, money(12000));
    const RetirementIncomeRow &last = result.rows[16];
    EXPECT_EQ(last.year, 17);
    EXPECT_EQ(last.interest, money(417.2055));
    EXPECT_EQ(last.withdrawn, result.rows[15].value + last.interest);
    EXPECT_EQ(last.value, Money());
    EXPECT_EQ(result.finalValue, Money());
    // Sixteen full years make 192,000 and the part year adds 9,975.6484, the balance left plus its
    // interest.
    EXPECT_EQ(result.totalWithdrawn, money(201975.6484));
    EXPECT_EQ(result.totalInterest, sumOf(result.rows, &RetirementIncomeRow::interest));
    EXPECT_EQ(result.gridRows(), 25);
}

TEST(RetirementIncome, FixedAmountBelowTheGrowthStopsAtFiftyYears)
{
    // The first month earns 800 and gives up 500, so the capital grows and the 50-year cap has to
    // end the table.
    const RetirementIncomeResult result = calculateRetirementIncome(fixedAmount(100000, 10, 500));
    ASSERT_EQ(result.message, std::nullopt);
    ASSERT_EQ(result.yearCount(), 50);
    EXPECT_EQ(result.rows.back().withdrawn, money(6000)); // no final part-year
    EXPECT_GT(result.finalValue, money(100000));
    EXPECT_EQ(result.gridRows(), 54);
}

TEST(RetirementIncome, RefusalsAndLimits)
{
    struct Case
    {
        const char *what;
        RetirementIncomeInput input;
        std::optional<Message> message;
    };
    // Several cases sit on both sides of a limit: 12 x 1,000 exceeds 11,999.99 but equals 12,000,
    // which passes. Zero capital with a zero amount is not above the capital either and is still
    // refused, with another message. 50.5 years counts as 50 and so stays within the limit.
    const Case cases[] = {
        { "twelve months above the capital", fixedAmount(11999.99, 10, 1000),
            Message::WithdrawTooMuch },
        { "twelve months equal to the capital", fixedAmount(12000, 10, 1000), std::nullopt },
        { "capital and monthly amount 0", fixedAmount(0, 10, 0), Message::WrongEntry },
        { "nothing taken", fixedAmount(1000, 10, 0), std::nullopt },
        { "100 % a year", percentage(100000, 10, 100, 20), Message::WithdrawTooMuch },
        { "capital 0", percentage(0, 10, 8, 20), Message::WithdrawTooMuch },
        { "50 years", percentage(500000, 10, 8, 50), std::nullopt },
        { "51 years", percentage(500000, 10, 8, 51), Message::YearLimit50 },
        { "50.5 years round to 50", percentage(500000, 10, 8, 50.5), std::nullopt },
        { "negative capital", percentage(-1, 10, 8, 20), Message::WrongEntry },
        { "beyond the money range", percentage(9e14, 1e6, 8, 20), Message::WrongEntry },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RetirementIncomeResult result = calculateRetirementIncome(c.input);
        EXPECT_EQ(result.message, c.message);
        if (c.message) {
            EXPECT_TRUE(result.rows.empty());
        }
    }
}

TEST(RetirementIncome, ZeroYearsShowsOnlyTheTotalsLine)
{
    const RetirementIncomeResult result = calculateRetirementIncome(percentage(500000, 10, 8, 0));
    ASSERT_EQ(result.message, std::nullopt);
    EXPECT_TRUE(result.rows.empty());
    GridModel grid = retirementIncomeGridLayout();
    showRetirementIncome(grid, result, "$");
    EXPECT_EQ(grid.rows(), 25);
    // Totals stand two rows below the last year, so with no years they land in row 2; 17 years put
    // them in row 19.
    EXPECT_EQ(grid.lastRowWithText(), 2);
    EXPECT_EQ(grid.text(2, 0), "Total:");
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(grid.text(2, c), "$0.00");

    AppState state;
    storeRetirementIncome(state, result);
    EXPECT_EQ(state.tableRowCount, 0);
}

TEST(RetirementIncome, GridAndSharedTablesOfAResult)
{
    const RetirementIncomeResult result = calculateRetirementIncome(fixedAmount(100000, 10, 1000));
    GridModel grid = retirementIncomeGridLayout();
    showRetirementIncome(grid, result, "Fr");
    EXPECT_EQ(grid.text(1, 0), "1");
    EXPECT_EQ(grid.text(1, 1), "9,491.53");
    EXPECT_EQ(grid.text(1, 2), "12,000.00");
    // Year cells drop the zero before the point, the totals line keeps it: .00 here, Fr0.00 in row
    // 19.
    EXPECT_EQ(grid.text(17, 3), ".00");
    EXPECT_EQ(grid.lastRowWithText(), 19);
    EXPECT_EQ(grid.text(19, 2), "Fr201,975.65");
    EXPECT_EQ(grid.text(19, 3), "Fr0.00");

    AppState state;
    state.workTable.size(5, 362);
    storeRetirementIncome(state, result);
    EXPECT_EQ(state.tableRowCount, 17);
    EXPECT_EQ(state.chartKind, ChartKind::RetirementFixedAmount);
    EXPECT_EQ(state.chartHeading, "Retirement value at start of each Year");
    // Index 18 is one past the last year and holds the totals: the number of years and the sum
    // withdrawn.
    EXPECT_EQ(state.workTable.at(1, 18), Money::fromInt(17));
    EXPECT_EQ(state.workTable.at(3, 18), money(201975.6484));
    EXPECT_EQ(state.reportNotes, std::vector<std::string>(3));

    storeRetirementIncome(state, calculateRetirementIncome(percentage(500000, 10, 8, 20)));
    EXPECT_EQ(state.chartKind, ChartKind::RetirementPercentage);
    EXPECT_EQ(state.chartHeading, "Retirement value at end of each Year");
    // The value grows by about 2 % a year, so equal neighbours mean that the totals entry at 21
    // repeats the final value of year 20.
    EXPECT_EQ(state.workTable.at(4, 21), state.workTable.at(4, 20));
}
