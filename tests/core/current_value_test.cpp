// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/current_value.h"
#include "core/state/chart_state.h"

#include "fund_examples.h"

#include <gtest/gtest.h>

using namespace tallimar;
using namespace tallimar::examples;
using tallimar::testing::record;

namespace {

// Values small ledgers at given prices and checks the figures, the grid that shows them and the
// tables handed to the chart. A ledger and a price array go into computeCurrentValues(), and its
// result feeds both currentValueGrid() and handToChart(). Prices are indexed by fund number from
// 1, while the computed funds are a list from 0, so fund 1 is funds[0]. A price left at zero means
// none was given, which firstFundMissingPrice() reports for a fund that still holds shares.
FundPrices pricesOf(std::initializer_list<const char *> list)
{
    FundPrices prices {};
    int fund = 1;
    for (const char *p : list)
        prices[static_cast<size_t>(fund++)] = m(p);
    return prices;
}

} // namespace

TEST(CurrentValue, FundBoughtAndPartlySoldAtTwenty)
{
    // The ledger leaves 100 - 40 = 60 shares at a book cost of 1050 - 455 = 595. At 20 they are
    // worth 1200, a gain of 605.
    const CurrentValues values = computeCurrentValues(boughtAndSoldLedger(), pricesOf({ "20" }));
    ASSERT_EQ(values.funds.size(), 1u);
    const FundValue &fund = values.funds[0];
    EXPECT_EQ(fund.shares, m("60"));
    EXPECT_EQ(fund.bookCost, m("595"));
    EXPECT_EQ(fund.moneyPutIn, m("1050"));
    EXPECT_EQ(fund.currentTotal, m("1200"));
    EXPECT_EQ(fund.gain, m("605"));
    // The base is the book cost, not the money put in: 605 / 595 = 101.6807 %. fromUnits() counts
    // ten-thousandths, and the grid rounds this to two decimals.
    EXPECT_EQ(fund.gainPercent, Money::fromUnits(1016807)); // 101.6807

    const GridModel grid = currentValueGrid(values, "$");
    EXPECT_EQ(grid.cols(), 7);
    EXPECT_EQ(grid.rows(), 35);
    EXPECT_EQ(grid.colWidth(0), GridModel::StandardColumnWidth + 1950);
    EXPECT_EQ(grid.colWidth(6), GridModel::StandardColumnWidth + 420);
    EXPECT_EQ(grid.text(0, 5), "Gain or  Loss $");
    const std::vector<std::string> row1 { "Growth Fund", "60.0000", "595.00", "$20.00", "1,200.00",
        "605.00", "101.68%" };
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(grid.text(1, c), row1[static_cast<size_t>(c)]) << c;
    // Totals three rows under the last fund; no price in the totals.
    EXPECT_EQ(grid.text(4, 0), "Total:");
    EXPECT_EQ(grid.text(4, 2), "$595.00");
    EXPECT_EQ(grid.text(4, 3), "");
    EXPECT_EQ(grid.text(4, 4), "$1,200.00");
    EXPECT_EQ(grid.text(4, 6), "101.68%");
}

// The gain percentage and its bases, fund by fund and in total.
TEST(CurrentValue, GainPercentBases)
{
    Ledger ledger;
    ledger.addFund("Dividends only"); // book cost 0
    ledger.addFund("Sold at a profit"); // book cost below 0, no shares left
    ledger.addFund("Half held");
    // 5 shares that cost nothing are worth 60 at a price of 12. The gain of 60 has no base to be
    // measured against, and the fund shows 100 %.
    ledger.addRecord(record(1, TransactionCode::DividendShares, "10", "5", "0", "0", "0"));
    ledger.addRecord(record(2, TransactionCode::Bought, "10", "100", "0", "0", "1000"));
    // The sale brings in 500 more than was paid, which leaves a book cost of -500. As that can't
    // serve as a base, the 1000 put in takes its place.
    ledger.addRecord(record(2, TransactionCode::Sold, "15", "-100", "0", "0", "-1500"));
    ledger.addRecord(record(3, TransactionCode::Bought, "10", "10", "0", "0", "100"));

    // The sold-out fund needs no price.
    const FundPrices prices = pricesOf({ "12", "0", "11" });
    EXPECT_EQ(firstFundMissingPrice(ledger, prices), std::nullopt);
    const CurrentValues values = computeCurrentValues(ledger, prices);
    EXPECT_EQ(values.funds[0].gainPercent, m("100"));
    EXPECT_EQ(values.funds[1].currentTotal, Money());
    EXPECT_EQ(values.funds[1].gain, m("500"));
    EXPECT_EQ(values.funds[1].gainPercent, m("50")); // 500 / 1000 put in
    // A positive book cost is the base again: 10 shares at 11 are worth 110, a gain of 10 on 100.
    EXPECT_EQ(values.funds[2].gainPercent, m("10"));
    // Total book cost -400: the total gain 570 against the 1100 put in.
    EXPECT_EQ(values.total.bookCost, m("-400"));
    // 570 / 1100 = 51.8182 %, where the gain is 60 + 500 + 10 and the money put in 0 + 1000 + 100.
    EXPECT_EQ(values.total.gainPercent, Money::fromUnits(518182));

    // Nothing put in and no book cost: 0 % in total, 100 % for the fund.
    Ledger onlyDividends;
    onlyDividends.addFund("D");
    onlyDividends.addRecord(record(1, TransactionCode::DividendShares, "1", "1", "0", "0", "0"));
    const CurrentValues d = computeCurrentValues(onlyDividends, pricesOf({ "3" }));
    EXPECT_EQ(d.funds[0].gainPercent, m("100"));
    EXPECT_EQ(d.total.gainPercent, Money());
}

TEST(CurrentValue, AFundHoldingSharesNeedsAPrice)
{
    Ledger ledger = boughtAndSoldLedger();
    ledger.addFund("Second");
    ledger.addRecord(record(2, TransactionCode::Bought, "1", "1", "0", "0", "1"));
    // The result is the number of the first such fund, counted from 1. A negative price counts as
    // missing just as zero does.
    EXPECT_EQ(firstFundMissingPrice(ledger, pricesOf({ "20" })), 2);
    EXPECT_EQ(firstFundMissingPrice(ledger, pricesOf({ "0", "5" })), 1);
    EXPECT_EQ(firstFundMissingPrice(ledger, pricesOf({ "20", "-1" })), 2);
    EXPECT_EQ(firstFundMissingPrice(ledger, pricesOf({ "20", "5" })), std::nullopt);
}

TEST(CurrentValue, ChartTablesHoldEveryFigure)
{
    AppState state;
    const CurrentValues values = computeCurrentValues(boughtAndSoldLedger(), pricesOf({ "20" }));
    handToChart(state, values);
    EXPECT_EQ(state.chartKind, ChartKind::FundValues);
    EXPECT_EQ(state.tableRowCount, 1);
    EXPECT_EQ(state.nameTable.at(0, 1), "Growth Fund");
    // The table's columns in order: shares, book cost, price, current total, gain, gain percentage
    // and money put in. The last one has no column in the grid.
    const Money expected[]
        = { m("60"), m("595"), m("20"), m("1200"), m("605"), Money::fromUnits(1016807), m("1050") };
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(state.summaryTable.at(c, 1), expected[c]) << c;
    // The totals go to the fixed row 31, not to a row that moves with the number of funds, and
    // their price stays zero.
    EXPECT_EQ(state.summaryTable.at(3, 31), m("1200"));
    EXPECT_EQ(state.summaryTable.at(2, 31), Money());
}

TEST(CurrentValue, PriceListOfTheCommandLine)
{
    // An empty entry keeps its place, so 1.5 belongs to fund 3 and not to fund 2. The letter after
    // the number is ignored.
    const auto prices = parsePriceList("20,,1.5x");
    ASSERT_TRUE(prices);
    EXPECT_EQ((*prices)[1], m("20"));
    EXPECT_EQ((*prices)[2], Money());
    EXPECT_EQ((*prices)[3], m("1.5"));
    EXPECT_EQ((*prices)[4], Money());
    std::string tooMany = "1";
    // One entry plus FundLimit more is one too many, and the whole list is refused rather than cut
    // short.
    for (int i = 0; i < FundLimit; ++i)
        tooMany += ",1";
    EXPECT_FALSE(parsePriceList(tooMany));
}
