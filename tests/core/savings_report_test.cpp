// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth/savings_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tallimar;

namespace {

// Plan k: a lump sum of k hundred, growing for 5 years.
std::vector<SavingsComparison> plans(int from, int to)
{
    std::vector<SavingsComparison> out;
    for (int k = from; k <= to; ++k) {
        SavingsInput input;
        input.lumpSum = Money::fromInt(100 * k);
        input.years = Money::fromInt(5);
        out.push_back({ input, calculateSavings(input) });
    }
    return out;
}

// The lump sums printed on a page, in order: one per data line.
std::vector<std::string> lumpSumsOn(const PrintPage &page)
{
    std::vector<std::string> sums;
    for (const PrintLine &line : page.lines)
        for (const PrintPiece &piece : line.pieces)
            if (piece.text.rfind("  5 ", 0) == 0) {
                const size_t start = piece.text.find_first_not_of(' ', 4);
                sums.push_back(piece.text.substr(start, piece.text.find(' ', start) - start));
            }
    return sums;
}

std::vector<std::string> lumpSums(int from, int to)
{
    std::vector<std::string> out;
    for (int k = from; k <= to; ++k)
        out.push_back(
            k < 10 ? std::to_string(k) + "00.00" : "1," + std::to_string(k % 10) + "00.00");
    return out;
}

} // namespace

// Rows 1 to 15 fill the first page and rows 16 on the second, by the number
// of the row: rows calculated after a printout keep the page of their number.
TEST(SavingsComparisonReport, RowsKeepThePageOfTheirNumber)
{
    struct Case
    {
        int firstRow;
        int lastRow;
        std::vector<std::string> firstPage;
        std::vector<std::string> secondPage; // empty: one page
    };
    const Case cases[] = {
        { 1, 3, lumpSums(1, 3), {} },
        { 1, 15, lumpSums(1, 15), {} },
        { 1, 17, lumpSums(1, 15), lumpSums(16, 17) },
        { 4, 5, lumpSums(4, 5), {} },
        { 14, 19, lumpSums(14, 15), lumpSums(16, 19) },
        // After rows 1 to 17 were printed the first page has only its headings.
        { 18, 18, {}, lumpSums(18, 18) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.firstRow) + ".." + std::to_string(c.lastRow));
        const std::vector<SavingsComparison> rows = plans(c.firstRow, c.lastRow);
        Printout printout;
        printSavingsComparisonReport(rows, c.firstRow, ReportContext(), printout);
        ASSERT_EQ(printout.pages().size(), c.secondPage.empty() ? 1u : 2u);
        EXPECT_EQ(lumpSumsOn(printout.pages()[0]), c.firstPage);
        if (!c.secondPage.empty()) {
            EXPECT_EQ(lumpSumsOn(printout.pages()[1]), c.secondPage);
        }
        EXPECT_NE(printoutText(printout).find("Investment Growth Comparisons"), std::string::npos);
    }
}

TEST(SavingsReport, PrintsThePlanAsCalculatedInTheContextsCurrency)
{
    SavingsInput input;
    input.lumpSum = Money::fromInt(500);
    input.years = Money::fromInt(2);
    const SavingsResult result = calculateSavings(input);
    Printout printout;
    printSavingsReport(input, result, { "Fr", "Plan", 0 }, printout);
    const std::string text = printoutText(printout);
    EXPECT_EQ(text.rfind("\n Plan\n", 0), 0u) << text;
    const auto has = [&text](const std::string &line) {
        return text.find("\n" + line + "\n") != std::string::npos;
    };
    EXPECT_TRUE(has(" Amount of Lump Sum Invested at Start" + std::string(20, ' ') + "Fr500.00"))
        << text;
    EXPECT_TRUE(has(" Time in Years" + std::string(50, ' ') + "2")) << text;
    // The two years of the term and the totals, nothing more.
    EXPECT_NE(text.find("\n   2 "), std::string::npos) << text;
    EXPECT_EQ(text.find("\n   3 "), std::string::npos) << text;
    EXPECT_TRUE(has(" Total:" + std::string(13, ' ') + "Fr2,500.00" + std::string(13, ' ')
        + "Fr860.00" + std::string(12, ' ') + "Fr3,360.00"))
        << text;
}
