// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth/compound_growth.h"
#include "core/growth/compound_report.h"

#include <gtest/gtest.h>

#include <string>

using namespace tallimar;

namespace {

// `rows` calculations, row k costing k thousand and doubling in 5 years;
// every third row has no name.
std::vector<CompoundGrowthRow> comparisonRows(int rows)
{
    // Row k costs 1000 * k and grows to 2000 * k, so each row has the same rate, 2^(1/5) - 1 =
    // 14.8698%, and only the cost tells the rows apart. costsOn() and costs() depend on that.
    std::vector<CompoundGrowthRow> out;
    for (int k = 1; k <= rows; ++k) {
        // Rows 3, 6, 9 and so on get an empty name. This way the page counts are tested with named
        // and unnamed rows mixed.
        const std::string name = k % 3 == 0 ? std::string() : "Fund " + std::to_string(k);
        const CompoundGrowthInput input { Money::fromInt(1000 * k), Money::fromInt(2000 * k),
            Money::fromInt(5), name };
        // k - 1 is the number of rows already collected in `out`.
        const CompoundGrowthResult result = calculateCompoundGrowth(input, k - 1);
        EXPECT_EQ(result.message, std::nullopt);
        out.push_back(result.row);
    }
    return out;
}

// The tests that need another font or currency copy this context and change just that field.
const ReportContext Funds { "$", "Funds", 0 };

// The costs printed on a page, in order: one per data line.
std::vector<std::string> costsOn(const PrintPage &page)
{
    std::vector<std::string> costs;
    for (const PrintLine &line : page.lines) {
        if (line.pieces.empty())
            continue;
        // A data line holds all its figures in its first piece, so the later pieces are not looked
        // at.
        const std::string &text = line.pieces.front().text;
        const size_t dollar = text.find('$');
        // The rate is what marks a data line; names, headings and rules lack it. The first dollar
        // sign belongs to the cost, as the future value stands to its right, and the text is cut
        // at the next space, giving for example "$3,000.00".
        if (dollar != std::string::npos && text.find("14.8698%") != std::string::npos)
            costs.push_back(text.substr(dollar, text.find(' ', dollar) - dollar));
    }
    return costs;
}

// The expected counterpart of costsOn(): costs(13, 14) gives "$13,000.00" and "$14,000.00". The
// fixed ",000.00" fits k from 1 to 999, and a range with from above to is empty.
std::vector<std::string> costs(int from, int to)
{
    std::vector<std::string> out;
    for (int k = from; k <= to; ++k)
        out.push_back("$" + std::to_string(k) + ",000.00");
    return out;
}

} // namespace

TEST(CompoundGrowthReport, RowsThirteenOnGoOnASecondPage)
{
    struct Case
    {
        int rows;
        size_t pages;
    };
    // 12 rows just fill the first page, 13 is the smallest number that spills over, and 22 puts
    // ten rows on the second page.
    for (const Case c : { Case { 1, 1 }, Case { 12, 1 }, Case { 13, 2 }, Case { 22, 2 } }) {
        SCOPED_TRACE(c.rows);
        Printout printout;
        printCompoundGrowthReport(comparisonRows(c.rows), Funds, printout);
        // This must stop the test on a wrong page count, because the pages are indexed below.
        ASSERT_EQ(printout.pages().size(), c.pages);
        EXPECT_EQ(costsOn(printout.pages()[0]), costs(1, std::min(c.rows, 12)));
        if (c.pages == 2) {
            EXPECT_EQ(costsOn(printout.pages()[1]), costs(13, c.rows));
        }
        // No page number is printed, even on a report of two pages.
        EXPECT_EQ(printoutText(printout).find("Page"), std::string::npos);
    }
}

TEST(CompoundGrowthReport, SecondPageStartsAfterThreeEmptyLinesInTheChosenFont)
{
    ReportContext context = Funds;
    context.fontChoice = 2;
    Printout printout;
    // 13 rows are the fewest that give a second page.
    printCompoundGrowthReport(comparisonRows(13), context, printout);
    const std::string text = printoutText(printout);
    // The page start's empty line, three more, and the empty line with which
    // the lines of row 13 begin.
    const std::string secondPage = "\f\n\n\n\n\n\n Fund 13\n    5";
    EXPECT_NE(text.find(secondPage), std::string::npos) << text;
    ASSERT_EQ(printout.pages().size(), 2u);
    EXPECT_EQ(printout.pages()[1].fontChoice, 2);
    EXPECT_EQ(printout.linesPerPage(), 56);
}

TEST(CompoundGrowthReport, FirstPageHasTitleHeadingsAndRowsWithAndWithoutName)
{
    Printout printout;
    printCompoundGrowthReport(comparisonRows(3), Funds, printout);
    // With the space in front of it the rule ends in column 79.
    const std::string rule(78, '_');
    const std::string data
        = "    5           $3,000.00          $6,000.00           14.8698%       100.0000%";
    const std::string expected = "\n Funds\n\n" + std::string(26, ' ')
        + "Annual Compounding Comparisons\n\n\n"
          " Term in          Cost of         Current or      Compounded at   Total Rate(%)\n"
          "  Years        Investment       Future Value     Annual Rate(%)     over Period\n"
          " "
        + rule + "\n";
    const std::string text = printoutText(printout);
    // Only the start of the text is compared, so the rows after the headings can be checked on
    // their own.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    // The third row has no name: an empty line, the data line and the rule.
    EXPECT_NE(text.find(" " + rule + "\n\n" + data + "\n " + rule + "\n\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Fund 3"), std::string::npos);
}

TEST(CompoundGrowthReport, LinesFollowTheCurrencyOfTheContext)
{
    ReportContext context = Funds;
    context.currency = "Fr";
    Printout printout;
    printCompoundGrowthReport(comparisonRows(1), context, printout);
    const std::string text = printoutText(printout);
    EXPECT_NE(text.find("Fr1,000.00"), std::string::npos) << text;
    // Both amounts must have changed their symbol, so a dollar sign left anywhere in the report
    // fails.
    EXPECT_EQ(text.find('$'), std::string::npos) << text;
}
