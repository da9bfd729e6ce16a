// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_report.h"

#include "fund_examples.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace tallimar;
using namespace tallimar::examples;
using tallimar::testing::record;

namespace {

// Checks the printed ledger reports line by line: their layout, page breaks, totals and rounding.
// A test builds a ledger, and recordLines or currentValueLines prints it into a Printout, turns
// that into text and splits the text here. Tests then compare whole lines, or count them with
// countPerPage and countContaining. A form feed at the start of a line marks a new page, so it
// must survive the splitting for countPerPage to work. A line break at the very end of the text
// adds no empty line.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Shared by the reports of these tests. The sign appears in front of totals such as $75.00, and
// the header is printed as the second line of the page, after one blank.
const ReportContext Context { "$", "My header", 0 };

// The record report's lines; its average cost per share in average.
std::vector<std::string> recordLines(
    const Ledger &ledger, int fund, std::string_view summary = {}, Money *average = nullptr)
{
    // The report writes into the printout and returns the average cost, which is passed on when
    // the caller gave a place for it.
    Printout printout;
    const Money printed = printRecordReport(ledger, fund, summary, Context, printout);
    if (average)
        *average = printed;
    return linesOf(printoutText(printout));
}

std::vector<std::string> currentValueLines(const Ledger &ledger, const FundPrices &prices)
{
    Printout printout;
    // The values are computed first, for the whole ledger, since a fund's share of the total can't
    // be printed before the total is known.
    printCurrentValueReport(computeCurrentValues(ledger, prices), Context, printout);
    return linesOf(printoutText(printout));
}

// Lines of each page that begin with text (after the form feed of a page break).
std::vector<int> countPerPage(const std::vector<std::string> &lines, const std::string &text)
{
    // Starts with one page, so even an empty report yields one count of zero.
    std::vector<int> counts { 0 };
    for (std::string line : lines) {
        // The form feed belongs to the first line of the new page. It is removed from the copy,
        // otherwise that line could not match text at its beginning.
        if (!line.empty() && line[0] == '\f') {
            counts.push_back(0);
            line.erase(0, 1);
        }
        // Searching backwards from position 0 can match at the start of the line and nowhere else.
        if (line.rfind(text, 0) == 0)
            ++counts.back();
    }
    return counts;
}

int countContaining(const std::vector<std::string> &lines, const std::string &text)
{
    int n = 0;
    // A line counts once, however often the text occurs in it.
    for (const std::string &line : lines)
        n += line.find(text) != std::string::npos;
    return n;
}

} // namespace

TEST(LedgerReport, RecordsOfOneFundWithTotalsAndTheirCurrentValue)
{
    // The date in the short form of the locale; ten characters in the tested ones.
    const std::string day = shortDate(std::chrono::year(1998) / 12 / 31);
    // Stands in for the output of fundSummaryText. Its three leading line breaks become the three
    // empty lines below the average cost.
    const std::string summary = "\r\n\r\n\r\n Current Price\r\n ___\r\n\r\n     $20.0000\r\n";
    // Here prices have two decimals and shares three, while the average cost keeps four. Unlike in
    // the grid, amounts below one in the record lines have a leading zero, but the totals do not.
    const std::vector<std::string> expected {
        "",
        " My header",
        "",
        "                               Growth Fund",
        "",
        "",
        " Trans-           Trade    Share   Number     Comm     Div.    Cash        Book",
        " action            Date    Price   Shares     Fees   Shares    Div.       Value",
        " " + std::string(78, '_'),
        "",
        " Bought      " + day + "    10.00  100.000    50.00     0.00     0.00   1,050.00",
        " Sold        " + day + "    12.00  -40.000    25.00     0.00     0.00    -455.00",
        " " + std::string(78, '_'),
        "",
        " Total:                           60.000    $75.00     $.00     $.00    $595.00",
        "",
        "",
        " Average Cost per Share   =     $9.9167",
        "",
        "",
        "",
        " Current Price",
        " ___",
        "",
        "     $20.0000",
        // The prepared text ends with a line break, and its print ends the
        // line, as the comparisons print theirs.
        "",
    };
    Money average;
    EXPECT_EQ(recordLines(boughtAndSoldLedger(), 1, summary, &average), expected);
    // 99167 units of 0.0001 are 9.9167. The returned average has to agree with the printed one.
    EXPECT_EQ(average, Money::fromUnits(99167));
}

TEST(LedgerReport, NegativeAverageCostIsPrinted)
{
    Ledger ledger;
    ledger.addFund("Profit");
    // After the sale 50 shares remain with a book value of 1000 - 1500 = -500, which makes -10 per
    // share.
    ledger.addRecord(record(1, TransactionCode::Bought, "10", "100", "0", "0", "1000"));
    ledger.addRecord(record(1, TransactionCode::Sold, "30", "-50", "0", "0", "-1500"));
    Money average;
    const std::vector<std::string> lines = recordLines(ledger, 1, {}, &average);
    EXPECT_EQ(countContaining(lines, "Average Cost per Share   =   $-10.0000"), 1);
    EXPECT_EQ(average, m("-10"));
}

// 10 lines before the table on the first page, 3 on a further one: with 53
// lines per page 43 record lines, then 50; the last page has no number.
TEST(LedgerReport, RecordPagesBreakAfter43And50Lines)
{
    Ledger ledger;
    ledger.addFund("One");
    ledger.addFund("Two");
    // The records alternate between the two funds, 60 each. The full list fills 43 + 50 + 27
    // lines, and fund 2 alone 43 + 17.
    for (int i = 0; i < 120; ++i)
        ledger.addRecord(record(1 + i % 2, TransactionCode::Bought, "1", "1", "0", "0", "1"));
    const std::vector<std::string> lines = recordLines(ledger, AllRecordsFund);
    EXPECT_EQ(countPerPage(lines, " Bought"), (std::vector<int> { 43, 50, 27 }));
    // The long run of blanks is part of the search: the page number stands at a fixed column, at
    // the foot of the pages that are followed by another.
    EXPECT_EQ(countPerPage(lines, "                                       Page"),
        (std::vector<int> { 1, 1, 0 }));
    EXPECT_EQ(countContaining(lines, "Page 2"), 1);
    EXPECT_EQ(lines[3], "                               All Records");

    // One fund lists only its own records.
    EXPECT_EQ(countPerPage(recordLines(ledger, 2), " Bought"), (std::vector<int> { 43, 17 }));
}

TEST(LedgerReport, CurrentValueOfAllFundsWithTheirShares)
{
    Ledger ledger;
    for (const char *name : { "Alpha", "Beta", "Gamma" })
        ledger.addFund(name);
    for (int fund = 1; fund <= 3; ++fund)
        ledger.addRecord(record(fund, TransactionCode::Bought, "10", "10", "0", "0", "80"));
    FundPrices prices {};
    // Prices are indexed by fund number, so entry 0 stays unused.
    prices[1] = prices[2] = prices[3] = m("10");
    const std::vector<std::string> lines = currentValueLines(ledger, prices);
    // Skips the three lines above the title and takes eleven, up to the name of the second fund.
    const std::vector<std::string> head(lines.begin() + 3, lines.begin() + 14);
    const std::vector<std::string> expected {
        "                             Current Value of all Funds.",
        "",
        "   Name of     Number         Book    Current      Current       Gain/    Gain/",
        "      Fund     Shares         Cost      Price        Total      Loss $   Loss %",
        " " + std::string(78, '_'),
        "",
        " Alpha (33.33%)",
        "",
        "              10.0000        80.00      10.00       100.00       20.00   25.00%",
        "",
        " Beta (33.33%)",
    };
    EXPECT_EQ(head, expected);
    // The percentage comes from the totals, 60 / 240 = 25 %, and is not a sum of the funds'
    // percentages.
    EXPECT_EQ(lines.back(),
        " Total:     30.0000        $240.00                 $300.00      $60.00   25.00%");
}

TEST(LedgerReport, CurrentValuePageBreaksAfterTheTenthFundBlock)
{
    Ledger ledger;
    for (int i = 1; i <= 25; ++i) {
        ledger.addFund("Fund" + std::to_string(i));
        ledger.addRecord(record(i, TransactionCode::Bought, "1", "1", "0", "0", "1"));
    }
    FundPrices prices {};
    for (int i = 1; i <= 25; ++i)
        prices[static_cast<size_t>(i)] = m("2");
    const std::vector<std::string> lines = currentValueLines(ledger, prices);
    // First page: counter 10 + 4 per block reaches 50 after ten blocks; a
    // further page starts at 3 and takes 12 blocks (51, and 51 + 2 = 53).
    EXPECT_EQ(countPerPage(lines, " Fund"), (std::vector<int> { 10, 12, 3 }));
    // 1 of 25 equal funds is exactly 4 %, printed without decimals.
    EXPECT_EQ(countContaining(lines, " Fund1 (4%)"), 1);
    // Three pages but two page numbers, as the last page carries none.
    EXPECT_EQ(countContaining(lines, "Page"), 2);
}

TEST(LedgerReport, ShareOfTheTotal)
{
    struct Case
    {
        const char *fund;
        const char *total;
        const char *text;
    };
    // The share is cut after two decimals, not rounded: 2 of 3 gives 66.66. Trailing zeros and a
    // leading zero are dropped, so 1 of 200 gives ".5". A negative fund value, a total of zero and
    // a share too small to show all give "0".
    for (const Case &c : std::vector<Case> { { "100", "300", "33.33" }, { "1", "2", "50" },
             { "1", "200", ".5" }, { "2", "3", "66.66" }, { "0", "100", "0" }, { "-5", "100", "0" },
             { "5", "0", "0" }, { "1", "1000000", "0" }, { "3", "3", "100" } })
        EXPECT_EQ(shareOfTotalText(m(c.fund), m(c.total)), c.text) << c.fund << "/" << c.total;
}

// Every fund sold out: the total current value is 0, and each share is 0 %.
TEST(LedgerReport, SharesOfAnAllSoldLedgerAreZero)
{
    Ledger ledger;
    ledger.addFund("Gone");
    // Ten shares bought and ten sold leave none, so the value is 0 whatever the price. The share
    // must then come out as 0 without dividing by the total.
    ledger.addRecord(record(1, TransactionCode::Bought, "10", "10", "0", "0", "100"));
    ledger.addRecord(record(1, TransactionCode::Sold, "12", "-10", "0", "0", "-120"));
    EXPECT_EQ(countContaining(currentValueLines(ledger, FundPrices {}), " Gone (0%)"), 1);
}

TEST(LedgerReport, LongAmountsAreKeptWhole)
{
    Ledger ledger;
    ledger.addFund("Big");
    ledger.addRecord(record(1, TransactionCode::Bought, "1", "123456789", "0", "0", "123456789"));
    const std::vector<std::string> lines = recordLines(ledger, 1);
    // The record line and the totals line each keep the shares and the book value.
    EXPECT_EQ(countContaining(lines, "123,456,789.000"), 2);
    // The book value is the last column. Looking at the end of the line shows that a wide number
    // of shares before it neither cut it nor pushed it out.
    int booksAtLineEnd = 0;
    for (const std::string &line : lines)
        booksAtLineEnd += line.ends_with("123,456,789.00");
    EXPECT_EQ(booksAtLineEnd, 2);
    // The currency sign appears in the totals line, not in the record line, hence one line and not
    // two.
    EXPECT_EQ(countContaining(lines, "$123,456,789.00"), 1);
}
