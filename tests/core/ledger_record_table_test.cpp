// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/record_table.h"

#include "ledger_records.h"
#include "money_printer.h"

#include <gtest/gtest.h>

using namespace tallimar;
using namespace std::chrono;
using tallimar::testing::m;
using tallimar::testing::record;

namespace {

// Fund 1: bought 100 at 10 (commission 50), sold 40 at 12 (commission 25).
// Fund 2: one cash dividend.
Ledger exampleLedger()
{
    Ledger ledger;
    ledger.addFund("XYZ mutual fund.");
    ledger.addFund("Other");
    // Book value 10 * 100 + 50 = 1050; the sale below gives 12 * -40 + 25 = -455. The dividend
    // between them belongs to the other fund, so a table of fund 1 has to skip a record in the
    // middle.
    ledger.addRecord(record(1, TransactionCode::Bought, 10, 100, 50, 0, 1050));
    ledger.addRecord(record(2, TransactionCode::CashDividend, 0, 0, 0, 7.5, -7.5));
    ledger.addRecord(record(1, TransactionCode::Sold, 12, -40, 25, 0, -455, 1999y / March / 15d));
    return ledger;
}

} // namespace

TEST(RecordTable, OneFundListsItsRecordsWithTotalsAndAverageCost)
{
    const RecordTable table = recordTable(exampleLedger(), 1, "$");
    const GridModel &grid = table.grid;
    EXPECT_EQ(table.listedRecords, 2);
    // Row 0 holds the headings, rows 1 and 2 the records, row 4 the totals and row 6 the average.
    // The last row is therefore the number of listed records plus 4.
    EXPECT_EQ(table.lastRow, 6);
    EXPECT_EQ(grid.rows(), 25);
    EXPECT_EQ(grid.cols(), 8);
    EXPECT_EQ(grid.text(0, 7), "   Book    Value");
    EXPECT_EQ(grid.colWidth(7), GridModel::StandardColumnWidth + 750);
    EXPECT_EQ(grid.colAlignment(1), CellAlignment::Centre);
    EXPECT_EQ(grid.colAlignment(5), CellAlignment::Right);

    // The names of the actions are padded with blanks, and amounts below one have no leading zero.
    // Price and shares show four decimals, the other amounts two.
    const std::vector<std::string> bought
        = { "Bought  ", "12/31/1998", "10.0000", "100.0000", "50.00", ".00", ".00", "1,050.00" };
    const std::vector<std::string> sold
        = { "Sold    ", "3/15/1999", "12.0000", "-40.0000", "25.00", ".00", ".00", "-455.00" };
    // Both rows are compared cell by cell; the column number in the message tells which one
    // differs.
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(grid.text(1, c), bought[static_cast<size_t>(c)]) << c;
        EXPECT_EQ(grid.text(2, c), sold[static_cast<size_t>(c)]) << c;
    }
    EXPECT_EQ(grid.text(4, 0), "Total:");
    // The totals are sums over the listed records: 100 - 40 = 60 shares, 50 + 25 = 75 commission
    // and 1050 - 455 = 595 book value.
    EXPECT_EQ(grid.text(4, 3), "60.0000");
    EXPECT_EQ(grid.text(4, 4), "$75.00");
    EXPECT_EQ(grid.text(4, 7), "$595.00");
    EXPECT_EQ(grid.text(6, 0), "Average per");
    EXPECT_EQ(grid.text(6, 1), "share cost = ");
    // 595 / 60 = 9.91666..., rounded to 9.9167.
    EXPECT_EQ(grid.text(6, 2), "$9.9167");

    EXPECT_EQ(table.totals.shares, m(60));
    EXPECT_EQ(table.totals.bookValue, m(595));
    // Leaves out the -455 of the sale. fundCurrentValue needs this figure for a fund sold at a
    // profit.
    EXPECT_EQ(table.totals.bookValueWithoutSales, m(1050));
    EXPECT_EQ(table.totals.commission, m(75));
    EXPECT_EQ(table.averageShareCost, m(9.9167));
}

TEST(RecordTable, AllRecordsListsEveryRecordInLedgerOrder)
{
    const RecordTable table = recordTable(exampleLedger(), AllRecordsFund, "$");
    EXPECT_EQ(table.listedRecords, 3);
    EXPECT_EQ(table.grid.text(2, 0), "Cash Div.");
    EXPECT_EQ(table.grid.text(3, 0), "Sold    ");
    EXPECT_EQ(table.totals.cashDividends, m(7.5));
    // 1050 - 7.5 - 455 = 587.5: a cash dividend lowers the book value.
    EXPECT_EQ(table.totals.bookValue, m(587.5));
    // With three records the totals move to row 5, two below the last record.
    EXPECT_EQ(table.grid.text(5, 6), "$7.50");
}

TEST(RecordTable, DividendShareValueOfSplitsAndUnitFees)
{
    Ledger ledger;
    ledger.addFund("f");
    // The value is price times shares, 0.0001 * 100 = 0.01, although the book value of the record
    // is 0.
    ledger.addRecord(record(1, TransactionCode::DividendShares, 0.0001, 100, 0, 0, 0));
    // A unit fee takes shares away, so its value is negative: 20 * -2 = -40. Together with the
    // split this gives the total of -39.99.
    ledger.addRecord(record(1, TransactionCode::UnitFee, 20, -2, 0, 0, 0));
    ledger.addRecord(record(1, TransactionCode::Bought, 20, 5, 0, 0, 100));
    const RecordTable table = recordTable(ledger, 1, "$");
    EXPECT_EQ(table.grid.text(1, 5), ".01");
    EXPECT_EQ(table.grid.text(2, 5), "-40.00");
    // A purchase has a price and shares too, but does not count as dividend shares.
    EXPECT_EQ(table.grid.text(3, 5), ".00");
    EXPECT_EQ(table.totals.dividendShareValue, m(-39.99));
}

TEST(RecordTable, GridRowsAreRecordsPlusElevenAtLeastTwentyFive)
{
    // 14 records are the last that fit the minimum, as 14 + 11 = 25; the fifteenth adds a row.
    for (const auto &[records, rows] :
        { std::pair { 0, 25 }, { 13, 25 }, { 14, 25 }, { 15, 26 }, { 1000, 1011 } }) {
        Ledger ledger;
        ledger.addFund("f");
        for (int i = 0; i < records; ++i)
            ledger.addRecord(record(1, TransactionCode::Bought, 1, 1, 0, 0, 1));
        EXPECT_EQ(recordTable(ledger, 1, "$").grid.rows(), rows) << records;
    }
}

TEST(RecordTable, AverageShareCostIsZeroWithoutSharesOrBookValue)
{
    const auto cost = [](double shares, double book) {
        RecordTotals totals;
        totals.shares = m(shares);
        totals.bookValue = m(book);
        return averageShareCost(totals);
    };
    EXPECT_EQ(cost(3, 10), m(3.3333));
    // 0.005 shares count as none. Dividing by them would give an average of 2000.
    EXPECT_EQ(cost(0.005, 10), Money());
    EXPECT_EQ(cost(-5, 10), Money());
    // A book value just under half a cent counts as none, in the same way as the tiny number of
    // shares above.
    EXPECT_EQ(cost(10, 0.0049), Money());
    // A negative book value gives zero here, while the printed record report shows a negative
    // average.
    EXPECT_EQ(cost(10, -100), Money());
}

TEST(RecordTable, CurrentValueOfOneFund)
{
    // Not const, because showFundCurrentValue writes into the table's own grid.
    RecordTable table = recordTable(exampleLedger(), 1, "$");
    const auto value = fundCurrentValue(table.totals, m(15));
    ASSERT_TRUE(value);
    // 60 shares * 15 = 900. The gain is 900 - 595 = 305, and 305 / 595 = 51.26 %.
    EXPECT_EQ(value->value, m(900));
    EXPECT_EQ(value->gain, m(305));
    showFundCurrentValue(table.grid, table.lastRow, *value, "$");
    // The block is placed relative to the last row and reaches five rows below it. That is row
    // records + 9, which the grid's records + 11 rows have room for.
    const int b = table.lastRow;
    EXPECT_EQ(table.grid.text(b + 2, 2), "Current   ");
    EXPECT_EQ(table.grid.text(b + 3, 4), "Loss $   ");
    EXPECT_EQ(table.grid.text(b + 4, 5), "__________");
    // The grid shows the price with two decimals, the summary text below with four.
    EXPECT_EQ(table.grid.text(b + 5, 2), "$15.00");
    EXPECT_EQ(table.grid.text(b + 5, 3), "$900.00");
    EXPECT_EQ(table.grid.text(b + 5, 4), "$305.00");
    EXPECT_EQ(table.grid.text(b + 5, 5), "51.26%");
    EXPECT_EQ(fundSummaryText(*value, "$"),
        std::string("\r\n\r\n\r\n Current Price                   Value                Gain $      "
                    "      Gain %\r\n"
                    " _____________________________________________________________________________"
                    "\r\n\r\n")
            // 5 blanks + 9 wide, 12 + 12 wide, 12 + 10 wide, 11 + 6 wide.
            + std::string(6, ' ') + "$15.0000" + std::string(17, ' ') + "$900.00"
            + std::string(15, ' ') + "$305.00" + std::string(12, ' ') + "51.26%\r\n");
}

TEST(RecordTable, GainOfAFundSoldOutAtALossIsAgainstItsBookValue)
{
    // Bought for 1050, everything sold for 800: the book value is 250.
    RecordTotals totals;
    // With no shares left the value is 0, so the gain is 0 - 250 = -250. Measured against the book
    // value of 250 this is -100 %.
    totals.bookValue = m(250);
    totals.bookValueWithoutSales = m(1050);
    const auto value = fundCurrentValue(totals, m(15));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->value, Money());
    EXPECT_EQ(value->gain, m(-250));
    EXPECT_DOUBLE_EQ(value->gainPercent, -100.0);
    // The price passed in is kept here, unlike for a fund sold out at a profit.
    EXPECT_EQ(value->price, m(15));
}

TEST(RecordTable, GainOfAFundSoldOutAtAProfitIsAgainstThePurchases)
{
    RecordTotals totals;
    // More came in than was paid, so the book value is below zero and can't serve as the base. The
    // gain of 200 is measured against the purchases: 200 / 1000 = 20 %.
    totals.bookValue = m(-200);
    totals.bookValueWithoutSales = m(1000);
    const auto value = fundCurrentValue(totals, m(15));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->price, Money());
    EXPECT_EQ(value->value, Money());
    EXPECT_EQ(value->gain, m(200));
    EXPECT_DOUBLE_EQ(value->gainPercent, 20.0);
}

TEST(RecordTable, CurrentValueCannotBeCalculated)
{
    // Book value and purchases are both zero, which leaves nothing to divide the gain by.
    RecordTotals nothingPaid; // only dividends, no purchase
    nothingPaid.shares = m(10);
    EXPECT_FALSE(fundCurrentValue(nothingPaid, m(15)));
    RecordTotals huge;
    // A thousand times this many shares exceeds the 64-bit range of Money, so there is no result
    // instead of a wrapped one.
    huge.shares = Money::fromUnits(INT64_MAX / 2);
    huge.bookValue = m(1);
    EXPECT_FALSE(fundCurrentValue(huge, m(1000)));
}

TEST(RecordTable, LongAmountsAreNotCut)
{
    FundCurrentValue value;
    value.price = m(123456.5);
    value.value = m(123456789012.25);
    // The minus sign comes after the currency sign, as the expected text below shows.
    value.gain = m(-1234567890.5);
    value.gainPercent = 12345.678;
    const std::string text = fundSummaryText(value, "$");
    EXPECT_NE(text.find("$123,456.5000"), std::string::npos);
    EXPECT_NE(text.find("$123,456,789,012.25"), std::string::npos);
    EXPECT_NE(text.find("$-1,234,567,890.50"), std::string::npos);
    // The percentage is rounded to two decimals and, unlike the amounts, has no thousands
    // separators.
    EXPECT_NE(text.find("12345.68%"), std::string::npos);
}
