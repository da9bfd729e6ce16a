// SPDX-License-Identifier: GPL-3.0-or-later
// Investment growth: year rows, totals, the grid texts of both modes and the
// comparison rows with their limit.

#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/growth/savings_growth.h"
#include "core/state/growth_state.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tallimar;

namespace {

Money m(const char *text)
{
    return parseBoxText(text); // not std::stod: the tests also run under decimal-comma locales
}

// Percentages are given as 5 for 5 %. The order is increase, rate, inflation, whereas the
// comparison columns show the rate before the increase.
SavingsInput plan(const char *lump, const char *annual, const char *increase, const char *rate,
    const char *inflation, const char *years)
{
    SavingsInput input;
    input.lumpSum = m(lump);
    input.annual = m(annual);
    input.increasePercent = m(increase);
    input.ratePercent = m(rate);
    input.inflationPercent = m(inflation);
    input.years = m(years);
    return input;
}

// Comparing whole ten-thousandths as text makes a failure show the exact stored number:
// 566,377.3224 reads 5663773224.
std::string units(Money value)
{
    return std::to_string(value.units());
}

// A screen's worth of state and grid for one mode.
struct SavingsRun
{
    // The mode has to be set before the grid is built, because the layout is chosen from the mode
    // held in the state.
    explicit SavingsRun(SavingsMode mode)
    {
        state.modeCode.setSavingsMode(mode);
        state.settings.currencySymbol = "$";
        prepareSavingsState(state);
        grid = savingsGridLayout(state.modeCode.savingsMode());
    }
    // Repeated calls work on the same state, grid and count, which lets a test check what a second
    // or a refused run leaves behind.
    std::optional<Message> run(const SavingsInput &input)
    {
        storeSavingsInput(state, input);
        return runSavingsCalculation(state, grid, comparisons);
    }
    AppState state;
    GridModel grid;
    int comparisons = 0;
};

} // namespace

// The examples of the screen's Quick Help: year 1 and the totals row.
TEST(SavingsGrowth, HelpExamples)
{
    struct Case
    {
        const char *name;
        SavingsInput input;
        const char *invested1, *growth1, *value1;
        const char *totalInvested, *totalGrowth, *finalValue;
    };
    // In the 5 % inflation plan the first year grows by 0 and still falls to 28,500, because
    // inflation cuts the value and not the growth column. The total growth does carry the loss:
    // 8,321.6872 - 30,000 = -21,678.3128.
    const Case cases[] = {
        { "annual amount", plan("0", "1000", "0", "20", "0", "25"), "1000", "200", "1200", "25000",
            "541377.3224", "566377.3224" },
        { "lump sum", plan("1000", "0", "0", "20", "0", "25"), "1000", "200", "1200", "1000",
            "94396.2212", "95396.2212" },
        { "increased 5%", plan("0", "1000", "5", "20", "0", "25"), "1000", "200", "1200",
            "47727.0983", "688351.8187", "736078.9170" },
        { "5% inflation", plan("30000", "0", "0", "0", "5", "25"), "30000", "0", "28500", "30000",
            "-21678.3128", "8321.6872" },
        { "-5% inflation", plan("30000", "0", "0", "0", "-5", "25"), "30000", "0", "31500", "30000",
            "71590.6482", "101590.6482" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SavingsResult r = calculateSavings(c.input);
        ASSERT_EQ(r.message, std::nullopt);
        ASSERT_EQ(r.rows.size(), 25u);
        EXPECT_EQ(r.rows[0].invested, m(c.invested1));
        EXPECT_EQ(r.rows[0].growth, m(c.growth1));
        EXPECT_EQ(r.rows[0].value, m(c.value1));
        EXPECT_EQ(units(r.totalInvested), units(m(c.totalInvested)));
        EXPECT_EQ(units(r.totalGrowth), units(m(c.totalGrowth)));
        EXPECT_EQ(units(r.finalValue), units(m(c.finalValue)));
        // Total growth is this difference, net of inflation, and need not equal the sum of the
        // year rows' growth.
        EXPECT_EQ(r.totalGrowth, r.finalValue - r.totalInvested);
        EXPECT_EQ(r.rows.back().value, r.finalValue);
    }
}

// The rate fraction is single precision: 0.2f is a little above 0.2. Widened
// before the multiplication, the 25-year plan ends at 566,377.30 instead.
TEST(SavingsGrowth, RateFractionIsSinglePrecision)
{
    const float r = savingsRateFraction(Money::fromInt(20));
    EXPECT_EQ(r, 0.2f);
    // Year 1 takes the rate to four decimals; later years use all of it.
    EXPECT_EQ(growthForYear(Money::fromInt(1000000), r), Money::fromInt(200000));
    // 0.2f is about 0.20000000298, so a million earns 200,000.00298, held as 200,000.0030. The
    // call with a double keeps that excess; the one with Money above drops it.
    EXPECT_EQ(growthForYear(1000000.0, r), m("200000.0030"));

    SavingsRun run(SavingsMode::Calculation);
    ASSERT_EQ(run.run(SavingsInput()), std::nullopt);
    EXPECT_EQ(run.grid.text(25, 3), "566,377.32");
    EXPECT_EQ(run.grid.text(27, 3), "$566,377.32");
    // Entry 26 follows the 25 years and holds the totals, here the final value with all four
    // decimals that the grid shortens to cents.
    EXPECT_EQ(units(run.state.workTable.at(4, 26)), "5663773224");
}

TEST(SavingsGrowth, IncreasedAmountKeepsItsDecimals)
{
    SavingsRun run(SavingsMode::Calculation);
    ASSERT_EQ(run.run(plan("0", "1000", "5", "20", "0", "25")), std::nullopt);
    // 1000 x 1.05^3 = 1157.625, kept as it is and shown to the cent.
    EXPECT_EQ(run.state.workTable.at(2, 4), m("1157.625"));
    // The grid rounds where the table does not: 1,157.625 is shown as 1,157.63.
    EXPECT_EQ(run.grid.text(4, 1), "1,157.63");
    // 1,157.625 x 1.05 is 1,215.50625, held as 1,215.5062. Starting from the displayed 1,157.63
    // would give 1,215.5115 instead.
    EXPECT_EQ(run.state.workTable.at(2, 5), m("1215.5062"));
}

TEST(SavingsGrowth, NegativeRates)
{
    // A falling amount invested each year.
    const SavingsResult falling = calculateSavings(plan("0", "1000", "-10", "0", "0", "3"));
    ASSERT_EQ(falling.message, std::nullopt);
    EXPECT_EQ(falling.rows[1].invested, Money::fromInt(900));
    EXPECT_EQ(falling.rows[2].invested, Money::fromInt(810));
    EXPECT_EQ(falling.totalInvested, Money::fromInt(2710));
    // Without growth and inflation the value is what was put in.
    EXPECT_EQ(falling.finalValue, Money::fromInt(2710));
    // Deflation raises every year's value: 95 % and 105 % of the year before.
    for (const char *inflation : { "5", "-5" }) {
        SCOPED_TRACE(inflation);
        const SavingsResult r = calculateSavings(plan("30000", "0", "0", "0", inflation, "25"));
        // 5 gives 0.95 and -5 gives 1.05. With no rate and no further amounts, inflation is all
        // that changes the value from year to year.
        const double factor = 1 - parseBoxText(inflation).toDouble() / 100;
        // Row 0 has no predecessor. A tolerance of 0.0001 is one unit of Money, allowing for rows
        // held at four decimals.
        for (size_t y = 1; y < r.rows.size(); ++y)
            EXPECT_NEAR(
                r.rows[y].value.toDouble(), r.rows[y - 1].value.toDouble() * factor, 0.0001);
        EXPECT_EQ(r.totalGrowth < Money(), factor < 1);
    }
}

TEST(SavingsGrowth, YearTableGrid)
{
    SavingsRun run(SavingsMode::Calculation);
    ASSERT_EQ(run.run(SavingsInput()), std::nullopt);
    EXPECT_EQ(run.grid.rows(), 29);
    EXPECT_EQ(run.grid.text(1, 0), "1");
    EXPECT_EQ(run.grid.text(1, 1), "1,000.00");
    EXPECT_EQ(run.grid.text(1, 2), "200.00");
    EXPECT_EQ(run.grid.text(1, 3), "1,200.00");
    // Row 26 stays empty to set the totals off from the 25 years, which puts them in row 27.
    EXPECT_EQ(run.grid.lastRowWithText(), 27);
    EXPECT_EQ(run.grid.text(26, 0), "");
    EXPECT_EQ(run.grid.text(27, 0), "Total:");
    EXPECT_EQ(run.grid.text(27, 1), "$25,000.00");
    EXPECT_EQ(run.grid.text(27, 2), "$541,377.32");
    EXPECT_EQ(run.state.tableRowCount, 25);
    EXPECT_EQ(run.state.chartHeading, "Investment value at end of each Year");
    // In the totals entry the first column counts the years and the second holds the whole 25,000
    // paid in.
    EXPECT_EQ(run.state.workTable.at(1, 26), Money::fromInt(25));
    EXPECT_EQ(run.state.workTable.at(2, 26), Money::fromInt(25000));
}

TEST(SavingsGrowth, GridRowsFollowTheTerm)
{
    // The rows are the term plus 4, at least 25 and at most 54. Halves go to the even number: 21.5
    // becomes 22 and 22.5 also becomes 22, both giving 26.
    const std::pair<const char *, int> cases[] = { { "0", 25 }, { "21", 25 }, { "22", 26 },
        { "50", 54 }, { "51", 54 }, { "21.5", 26 }, { "22.5", 26 } };
    for (const auto &[years, rows] : cases)
        EXPECT_EQ(savingsGridRows(m(years)), rows) << years;

    // The totals of a 22-year term lie below the 25 rows of the load layout.
    SavingsRun run(SavingsMode::Calculation);
    ASSERT_EQ(run.run(plan("0", "1000", "0", "20", "0", "22")), std::nullopt);
    EXPECT_EQ(run.grid.rows(), 26);
    EXPECT_EQ(run.grid.text(24, 0), "Total:");
    // A shorter plan afterwards shrinks the grid again.
    ASSERT_EQ(run.run(plan("0", "1000", "0", "20", "0", "5")), std::nullopt);
    // 5 + 4 would be 9, so the minimum of 25 applies. The last text is the totals row, 5 + 2 = 7;
    // nothing of the longer plan remains below it.
    EXPECT_EQ(run.grid.rows(), 25);
    EXPECT_EQ(run.grid.lastRowWithText(), 7);
}

TEST(SavingsGrowth, TermOfZeroShowsOneYearButNoResult)
{
    SavingsRun run(SavingsMode::Calculation);
    ASSERT_EQ(run.run(plan("0", "1000", "0", "20", "0", "0")), std::nullopt);
    // One year is worked out even for a term of zero: 1,000 + 200 = 1,200, with the totals two
    // rows further down.
    EXPECT_EQ(run.grid.text(1, 3), "1,200.00");
    EXPECT_EQ(run.grid.text(2, 0), "");
    EXPECT_EQ(run.grid.text(3, 0), "Total:");
    EXPECT_EQ(run.grid.text(3, 3), "$1,200.00");
    EXPECT_EQ(run.state.workTable.at(1, 2), Money::fromInt(1));
    EXPECT_EQ(run.state.workTable.at(3, 2), Money::fromInt(200));
    // Zero here is what marks the absence of a result; the grid and the work table are filled all
    // the same.
    EXPECT_EQ(run.state.tableRowCount, 0);
}

TEST(SavingsGrowth, RefusalsLeaveNothingHalfWritten)
{
    struct Case
    {
        const char *name;
        SavingsInput input;
        std::optional<Message> message;
    };
    // Two plans start from entries that look valid and outgrow the range of Money: 999 %
    // multiplies the value by nearly 11 a year, and 922,337,203,685,477 has no room for 20 %
    // growth. 50.5 rounds to the even 50, inside the limit.
    const Case cases[] = {
        { "999% over 50 years", plan("1000", "1000", "0", "999", "0", "50"), Message::WrongEntry },
        { "51 years", plan("0", "1000", "0", "20", "0", "51"), Message::YearLimit50 },
        { "50.5 years", plan("0", "1000", "0", "20", "0", "50.5"), std::nullopt },
        { "negative term", plan("0", "1000", "0", "20", "0", "-3"), Message::WrongEntry },
        { "huge lump sum", plan("922337203685477", "1000", "0", "20", "0", "5"),
            Message::WrongEntry },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calculateSavings(c.input).message, c.message);
        if (!c.message)
            continue;
        for (SavingsMode mode : { SavingsMode::Calculation, SavingsMode::Comparisons }) {
            SavingsRun run(mode);
            // A successful run comes first so that there are results a refused run could spoil.
            ASSERT_EQ(run.run(SavingsInput()), std::nullopt);
            const AppState before = run.state;
            EXPECT_EQ(run.run(c.input), c.message);
            // The count drops to 0 on these refusals, in Comparisons mode too, although the row
            // shown earlier stays in the grid.
            EXPECT_EQ(run.state.tableRowCount, 0);
            // Fifty years and the totals entry make 51 entries, the longest a result can be.
            for (int row = 1; row <= 51; ++row)
                EXPECT_EQ(run.state.workTable.at(4, row), before.workTable.at(4, row));
            EXPECT_EQ(run.state.reportLines, before.reportLines);
            if (mode == SavingsMode::Calculation) {
                // Row 0 holds the headings, so 0 means that the year rows and totals were cleared.
                EXPECT_EQ(run.grid.lastRowWithText(), 0);
            } else {
                // The comparison rows already shown stay.
                EXPECT_EQ(run.comparisons, 1);
                EXPECT_EQ(run.grid.lastRowWithText(), 1);
            }
        }
    }
}

TEST(SavingsGrowth, ComparisonRow)
{
    SavingsRun run(SavingsMode::Comparisons);
    ASSERT_EQ(run.run(plan("10000", "1500", "3", "12.5", "-4", "10")), std::nullopt);
    const std::vector<std::string> cells
        = savingsComparisonCells(plan("10000", "1500", "3", "12.5", "-4", "10"),
            calculateSavings(plan("10000", "1500", "3", "12.5", "-4", "10")));
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(run.grid.text(1, c), cells[static_cast<size_t>(c)]);
    EXPECT_EQ(cells[0], "10");
    EXPECT_EQ(cells[1], "10,000.00");
    EXPECT_EQ(cells[2], "1,500.00");
    EXPECT_EQ(cells[3], "12.50%");
    EXPECT_EQ(cells[4], "3.00%");
    EXPECT_EQ(cells[5], "-4.00%");
    // Total paid in: 10,000 once and ten yearly amounts rising 3 % from 1,500, which add up to
    // 17,195.82.
    EXPECT_EQ(cells[6], "27,195.82");
    EXPECT_EQ(run.state.nameTable.at(0, 1), "Row  1");
    EXPECT_EQ(run.state.summaryTable.at(5, 1).toDouble(),
        calculateSavings(plan("10000", "1500", "3", "12.5", "-4", "10")).finalValue.toDouble());
    EXPECT_EQ(run.state.tableRowCount, 1);
    EXPECT_EQ(run.state.chartHeading, "Savings Comparisons");

    // No lump sum, no rates: the patterns show no leading zero.
    ASSERT_EQ(run.run(plan("0", "1000", "0", "0", "0", "5")), std::nullopt);
    EXPECT_EQ(run.grid.text(2, 1), ".00");
    EXPECT_EQ(run.grid.text(2, 3), ".00%");
    EXPECT_EQ(run.grid.text(2, 7), "5,000.00");
    // The first empty line ends the block of the first comparison, so the text after it is the
    // second block, compared to its last character.
    EXPECT_EQ(run.state.reportLines[1].substr(run.state.reportLines[1].find("\r\n\r\n") + 4),
        "  5         .00    1,000.00    .00%    .00%    .00%     5,000.00      5,000.00\r\n "
            + std::string(77, '_') + "\r\n\r\n");
}

TEST(SavingsGrowth, TwentyThirdComparisonIsRefused)
{
    SavingsRun run(SavingsMode::Comparisons);
    for (int row = 1; row <= 22; ++row) {
        SavingsInput input;
        input.annual = Money::fromInt(1000 * row);
        ASSERT_EQ(run.run(input), std::nullopt) << row;
        EXPECT_EQ(run.state.tableRowCount, row);
    }
    const AppState before = run.state;
    const GridModel gridBefore = run.grid;
    EXPECT_EQ(run.run(SavingsInput()), Message::Limit22);
    EXPECT_EQ(run.comparisons, 22);
    // Reaching the limit keeps the count at 22, unlike a refused entry, which sets it to 0.
    EXPECT_EQ(run.state.tableRowCount, 22);
    EXPECT_EQ(gridAsText(run.grid), gridAsText(gridBefore));
    EXPECT_EQ(run.grid.text(22, 2), "22,000.00");
    EXPECT_EQ(run.state.nameTable.at(0, 22), "Row  22");
    EXPECT_EQ(run.state.summaryTable.at(5, 22), before.summaryTable.at(5, 22));
    // Rows 1 to 15 print on the first page, 16 to 22 on the second: three
    // lines each.
    auto lines = [](const std::string &text) {
        int count = 0;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++count;
        return count;
    };
    EXPECT_EQ(lines(run.state.reportLines[1]), 45);
    EXPECT_EQ(lines(run.state.reportLines[2]), 21);
    // 25 years and 16,000.00 identify the sixteenth comparison at the top of the second page.
    EXPECT_EQ(run.state.reportLines[2].substr(0, 27), " 25         .00   16,000.00");
}

TEST(SavingsGrowth, Layouts)
{
    const GridModel year = savingsGridLayout(SavingsMode::Calculation);
    EXPECT_EQ(year.cols(), 4);
    EXPECT_EQ(year.rows(), 25);
    EXPECT_EQ(year.colWidth(3), GridModel::StandardColumnWidth + 1510);
    EXPECT_EQ(year.colAlignment(0), CellAlignment::Centre);
    EXPECT_EQ(year.colAlignment(3), CellAlignment::Right);
    const GridModel compare = savingsGridLayout(SavingsMode::Comparisons);
    EXPECT_EQ(compare.cols(), 8);
    // One heading row and 22 comparisons, the limit checked above.
    EXPECT_EQ(compare.rows(), 23);
    EXPECT_EQ(compare.rowHeight0(), 510);
    EXPECT_EQ(compare.colWidth(0), GridModel::StandardColumnWidth - 80);
    EXPECT_EQ(compare.text(0, 7), "Current  Value");
}

TEST(SavingsGrowth, QuickHelpTexts)
{
    const std::string calc = savingsHelpText(SavingsMode::Calculation, "£");
    const std::string compare = savingsHelpText(SavingsMode::Comparisons, "£");
    EXPECT_EQ(calc.rfind(" Always PgDn", 0), 0u);
    EXPECT_EQ(compare.rfind(" Change entries", 0), 0u);
    const std::string end = "\r\n" + std::string(50, ' ') + "End";
    for (const std::string *text : { &calc, &compare })
        EXPECT_EQ(text->substr(text->size() - end.size()), end);
    // Both the amount and the symbol passed in are checked, since £ is not the $ used elsewhere in
    // these tests.
    EXPECT_NE(calc.find("       25\r\n\r\nShows the future value of £1,000.00 invested each year"),
        std::string::npos);
    EXPECT_NE(calc.find("the £10,000.00, enter"), std::string::npos);
    // The comparisons text leaves out the four closing hints; empty lines
    // keep its "End" as far down.
    auto crlf = [](int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += "\r\n";
        return s;
    };
    EXPECT_EQ(compare.find("very flexible"), std::string::npos);
    // 24 breaks here against 3 and 8 in the other text: the blank lines take up the place of the
    // closing hints.
    EXPECT_NE(compare.find("Annual Amount Invested each Year." + crlf(24) + std::string(50, ' ')),
        std::string::npos);
    EXPECT_NE(calc.find("Annual Amount Invested each Year." + crlf(3) + "As the program"),
        std::string::npos);
    EXPECT_NE(calc.find("(25, 24, ...1)." + crlf(8) + std::string(50, ' ')), std::string::npos);
}
