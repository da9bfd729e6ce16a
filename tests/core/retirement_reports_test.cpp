// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement/plan_401k.h"
#include "core/retirement/retirement_income.h"
#include "core/retirement/retirement_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tallimar;

namespace {

// The year numbers of the table rows on each page.
std::vector<std::vector<int>> yearsByPage(const Printout &printout)
{
    std::vector<std::vector<int>> pages;
    for (const PrintPage &page : printout.pages()) {
        // A page without year rows still gets an entry, so index k stays the k-th page and the
        // page count can be checked.
        pages.emplace_back();
        for (const PrintLine &line : page.lines) {
            // The size test comes first because front() on an empty list is undefined. Year rows
            // are told from other lines by at least four pieces, the first of them at column 2.
            if (line.pieces.size() < 4 || line.pieces.front().column != 2)
                continue;
            const std::string year = line.pieces.front().text;
            // Leading blanks are skipped. A piece of blanks alone is passed over, as std::stoi
            // would throw on it, and so is text such as a heading, in which something other than a
            // digit follows.
            const size_t digits = year.find_first_not_of(' ');
            if (digits != std::string::npos
                && year.find_first_not_of("0123456789", digits) == std::string::npos)
                pages.back().push_back(std::stoi(year));
        }
    }
    return pages;
}

// A final line break closes the last line and adds no empty entry, so back() is the last printed
// line.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The report of a calculation of the input.
Printout retirementReport(const RetirementIncomeInput &input, const ReportContext &context)
{
    const RetirementIncomeResult result = calculateRetirementIncome(input);
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_EQ(result.message, std::nullopt);
    Printout printout;
    printRetirementIncomeReport(input, result, context, printout);
    return printout;
}

} // namespace

TEST(RetirementIncomeReport, YearRowsBreakWhereTheCounterFillsThePage)
{
    using W = WithdrawalChoice;
    struct Case
    {
        const char *name;
        W choice;
        int years; // Percentage only
        Money drawn;
        int fontChoice;
        // The first number follows from the starting counter: 20 + 33 and 18 + 35 both reach 53 at
        // font choice 0. For Percentage, 10 point reaches 63 and 12 point 51.
        std::vector<size_t> rowsPerPage;
    };
    // Percentage starts counting at 20, Fixed Amount (one input line less) at 18.
    const Case cases[] = {
        { "25 years fit on one page", W::Percentage, 25, Money::fromInt(8), 0, { 25 } },
        { "50 years break after year 33", W::Percentage, 50, Money::fromInt(8), 0, { 33, 17 } },
        { "10 point holds 43 years", W::Percentage, 50, Money::fromInt(8), 1, { 43, 7 } },
        { "12 point holds 31 years", W::Percentage, 50, Money::fromInt(8), 3, { 31, 19 } },
        { "a fixed amount that never runs out", W::FixedAmount, 0, Money::fromInt(500), 0,
            { 35, 15 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RetirementIncomeInput input = RetirementIncomeInput::defaults(c.choice);
        // The Fixed Amount case sets zero years here and still prints 35 + 15 = 50 rows, because
        // its length comes from the calculation.
        input.years = Money::fromInt(c.years);
        input.drawn = c.drawn;
        const Printout printout = retirementReport(input, { "$", "", c.fontChoice });
        const auto pages = yearsByPage(printout);
        ASSERT_EQ(pages.size(), c.rowsPerPage.size());
        // The count runs on across pages, so a year lost or printed twice at a break shows up at
        // once.
        int year = 0;
        for (size_t k = 0; k < pages.size(); ++k) {
            ASSERT_EQ(pages[k].size(), c.rowsPerPage[k]) << "page " << k + 1;
            for (const int printed : pages[k])
                EXPECT_EQ(printed, ++year);
        }
    }
}

TEST(RetirementIncomeReport, FiftyYearsContinueOnPageTwoUnderTheHeading)
{
    RetirementIncomeInput input;
    input.years = Money::fromInt(50);
    const Printout printout = retirementReport(input, { "$", "Plan for Ann", 0 });
    const std::string text = printoutText(printout);
    const std::string heading
        = " Year         Interest/Growth         Annual Income         Current Value";
    const std::string rule = " " + std::string(72, '_');

    const size_t formFeed = text.find('\f');
    ASSERT_NE(formFeed, std::string::npos);
    EXPECT_EQ(text.find('\f', formFeed + 1), std::string::npos);
    const std::vector<std::string> first = lines(text.substr(0, formFeed));
    // The + 2 passes over the form feed and the character after it, so neither becomes part of the
    // first line compared.
    const std::vector<std::string> second = lines(text.substr(formFeed + 2));
    // Without this guard size() - 4 could wrap round to a huge index, as size_t is unsigned.
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[first.size() - 4].substr(0, 4), "  33");
    EXPECT_EQ(first[first.size() - 3], "");
    EXPECT_EQ(first[first.size() - 2], "");
    EXPECT_EQ(first.back(), std::string(39, ' ') + "Page 1");
    // The page start's empty line, three more, the heading, the rule, an empty line.
    ASSERT_GE(second.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + 7),
        (std::vector<std::string> { "", "", "", "", heading, rule, "" }));
    EXPECT_EQ(second[7].substr(0, 4), "  34");
    // The last page has no number; the totals close it.
    EXPECT_EQ(text.find("Page", formFeed), std::string::npos);
    EXPECT_EQ(second.back().substr(0, 7), " Total:");
    // rfind with position 0 can match only at the start of the text, so this checks that the
    // report opens with the title line.
    EXPECT_EQ(
        text.rfind("\n Plan for Ann\n\n" + std::string(26, ' ') + "Retirement Income", 0), 0u);
}

TEST(RetirementIncomeReport, FixedAmountPrintsTheMonthlyAmountAndAnEmptyFinalValue)
{
    const Printout printout = retirementReport(
        RetirementIncomeInput::defaults(WithdrawalChoice::FixedAmount), { "Fr", "", 0 });
    const std::string text = printoutText(printout);
    // The line breaks on both sides pin the whole line, so a shift by one column fails the test.
    EXPECT_NE(
        text.find("\n Monthly Amount of Cash Withdrawn" + std::string(21, ' ') + "Fr1,000.00\n"),
        std::string::npos);
    // A fixed amount has no term to print; this is the missing input line that lets two more years
    // onto the first page.
    EXPECT_EQ(text.find("Time in Years"), std::string::npos);
    EXPECT_EQ(yearsByPage(printout),
        (std::vector<std::vector<int>> {
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 } }));
    // The value column ends at column 73, also for a value of nothing left.
    const std::string total = lines(text).back();
    EXPECT_EQ(total.size(), 73u);
    EXPECT_EQ(total.substr(total.size() - 5), "Fr.00");
}

namespace {

Printout plan401KReport(const Plan401KInput &input)
{
    const Plan401KResult result = calculatePlan401K(input);
    EXPECT_EQ(result.message, std::nullopt);
    Printout printout;
    printPlan401KReport(input, result, ReportContext(), printout);
    return printout;
}

} // namespace

TEST(Plan401KReport, BalanceLineAboveYearOneTakesALineOfThePage)
{
    struct Case
    {
        Money balance;
        bool balanceLine;
        size_t firstPageYears; // counter 29 with the balance line, else 28
    };
    // A balance of 1 is treated like zero and gets no line. The page fills at the same count
    // either way: 29 + 24 and 28 + 25 are both 53.
    const Case cases[] = {
        { Money::fromInt(10000), true, 24 },
        { Money(), false, 25 },
        { Money::fromInt(1), false, 25 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.balance.toDouble());
        Plan401KInput input;
        input.balance = c.balance;
        input.years = Money::fromInt(40);
        const Printout printout = plan401KReport(input);
        const auto pages = yearsByPage(printout);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].size(), c.firstPageYears);
        EXPECT_EQ(pages[0].size() + pages[1].size(), 40u);

        const std::vector<std::string> text = lines(printoutText(printout));
        // std::find compares whole lines, so it stops at the first line that is just two blanks
        // and 71 underscores; the offsets from there place the balance line and year 1.
        const auto rule = std::find(text.begin(), text.end(), "  " + std::string(71, '_'));
        ASSERT_NE(rule, text.end());
        ASSERT_EQ(*(rule + 1), "");
        const std::string balanceLine = std::string(64, ' ') + "10,000.00";
        // Both sides are booleans: the test fails when the line is missing and also when it
        // appears unasked.
        EXPECT_EQ(*(rule + 2) == balanceLine, c.balanceLine) << *(rule + 2);
        EXPECT_EQ((rule + (c.balanceLine ? 3 : 2))->substr(0, 4), "   1");
        // A further page repeats the heading but not the balance.
        const std::string page2 = printoutText(printout).substr(printoutText(printout).find('\f'));
        EXPECT_EQ(page2.find("10,000.00\n"), std::string::npos);
        EXPECT_NE(page2.find("  Year   Annual Salary"), std::string::npos);
    }
}

TEST(Plan401KReport, RatesAndTotalsStandInTheirColumns)
{
    Plan401KInput input;
    input.inflationPercent = Money::fromInt(3);
    input.years = Money::fromInt(2);
    const Printout printout = plan401KReport(input);
    const std::vector<std::string> text = lines(printoutText(printout));
    // When no line starts with the text, the empty string returned makes the comparison fail and
    // shows what was expected.
    const auto line = [&](const std::string &start) {
        for (const std::string &l : text)
            if (l.rfind(start, 0) == 0)
                return l;
        return std::string();
    };
    // Every rate reads like the others, its digits ending under the amounts'.
    EXPECT_EQ(line(" Current balance"),
        " Current balance in your 401K account" + std::string(18, ' ') + "$10,000.00");
    EXPECT_EQ(line(" Estimated rate of annual inflation"),
        " Estimated rate of annual inflation" + std::string(26, ' ') + "3.00%");
    EXPECT_EQ(
        line(" The company"), " The company contribution rate" + std::string(31, ' ') + "4.00%");
    EXPECT_EQ(line(" The number of years"),
        " The number of years to retirement" + std::string(30, ' ') + "2");
    // Paid in, growth net of inflation (not the sum of the growth column) and
    // the final value, ending at columns 37, 56 and 73; no salary total.
    EXPECT_EQ(line(" Total:"),
        " Total:" + std::string(20, ' ') + "$19,180.00" + std::string(10, ' ') + "$2,321.65"
            + std::string(7, ' ') + "$21,501.65");
}
