// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth/savings_growth.h"

#include "core/common/csv.h"
#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/common/printout.h"
#include "core/common/year_table.h"

#include <algorithm>

namespace tallimar {

namespace {
// Works out how a lump sum and yearly investments grow over a term, and prepares the outcome for
// the screen, the printed page, the export and the help box. calculateSavings does the arithmetic
// and yields a SavingsResult with year rows and totals. savingsTable reshapes that result for both
// the year grid and its export, while the comparison functions take the input beside the result,
// because the rates stand in the input alone. No state is kept between calls.
constexpr const char *ComparisonMoney = "###,,###.00";
constexpr const char *ComparisonRate = "##.00";
constexpr const char *ComparisonTotal = "#####,,##0.00";
// The totals of the printed line use this mask, one position shorter than ComparisonTotal, which
// serves the grid and the export.
constexpr const char *LineTotal = "####,,##0.00";
} // namespace

// Narrowing to float shifts the rate slightly: 20 becomes about 0.200000003 once widened again,
// which adds some 3 cents to the growth on 10,000,000.00.
float savingsRateFraction(Money ratePercent)
{
    return static_cast<float>(ratePercent.toDouble() / 100.0);
}

// Turning the rate into Money first cuts its digits: 7.1234 percent is 0.071234 as a fraction but
// 0.0712 here, so 1,000.00 grows by 71.20.
Money growthForYear(Money amount, float rate)
{
    return amount * Money::fromDouble(static_cast<double>(rate));
}

// The rate keeps its digits here: 1,000.00 at 7.1234 percent grows by 71.234. The argument's type
// alone picks the overload, so changing a caller's variable between Money and double changes the
// cents.
Money growthForYear(double amount, float rate)
{
    return Money::fromDouble(amount * static_cast<double>(rate));
}

// Returns either a message with no rows or a full set of rows and totals. With 1,000.00 a year at
// 20 percent and no other rates, year 1 ends at 1,200.00; year 2 adds 1,000.00, grows 2,200.00 by
// 440.00 and ends at 2,640.00.
SavingsResult calculateSavings(const SavingsInput &input)
{
    SavingsResult result;
    // The limits are tested on the rounded term, so 25.4 counts as 25 years from here on.
    const std::int64_t term = input.years.roundToWhole();
    if (term > LongestTerm) {
        result.message = Message::YearLimit50;
        return result;
    }
    // The years box takes no sign; a negative term has no year rows to show.
    if (term < 0) {
        result.message = Message::WrongEntry;
        return result;
    }
    // The term lies between 0 and LongestTerm by now, which is why it is narrowed after the checks
    // and not before.
    const int n = static_cast<int>(term);
    try {
        const float r = savingsRateFraction(input.ratePercent);
        // These two fractions stay in double, unlike the growth rate. A negative inflation rate
        // raises the value: -5 gives f = -0.05, and value - value * f is then 1.05 times the
        // value.
        const double f = input.inflationPercent.toDouble() / 100.0;
        const double k = input.increasePercent.toDouble() / 100.0;

        // The increase rate does not touch year 1; it is first applied to the amount of year 2.
        const Money first = input.lumpSum + input.annual;
        const Money firstGrowth = growthForYear(first, r);
        Money invested = first;
        const Money grown = first + firstGrowth;
        // From here the value is a double, carried unrounded to the next year.
        double value = grown.toDouble() - grown * f;
        // Year 1 is written outside the loop, so terms of 0 and 1 give the same single row. For
        // 1,000.00 at 20 percent with 5 percent inflation its value is 1,200.00 - 60.00 =
        // 1,140.00.
        result.rows.push_back({ 1, first, firstGrowth, Money::fromDouble(value) });

        Money annual = input.annual;
        for (int year = 2; year <= n; ++year) {
            // The raised amount goes back to Money each year and that stored amount is the base of
            // the next raise: 1,000.00 at 5 percent gives 1,050.00, then 1,102.50, then 1,157.625.
            annual = Money::fromDouble(annual.toDouble() + annual * k);
            // The sum is a double on purpose: it selects the double overload of growthForYear and
            // keeps the carried value unrounded.
            const double principal = annual.toDouble() + value;
            const Money growth = growthForYear(principal, r);
            value = principal + growth.toDouble();
            // Inflation comes after growth and lowers the whole sum, this year's investment
            // included. Continuing from 1,140.00: 2,140.00 grows by 428.00 to 2,568.00, and 5
            // percent off leaves 2,439.60.
            value = value - value * f;
            invested += annual;
            result.rows.push_back({ year, annual, growth, Money::fromDouble(value) });
        }
        result.years = n;
        // A term of 0 still has its year 1 row, so the totals row shows 1 in that case while years
        // stays 0.
        result.totalsYears = std::max(n, 1);
        result.totalInvested = invested;
        result.finalValue = Money::fromDouble(value);
        // Taken as a difference, so it includes the effect of inflation and need not equal the sum
        // of the growth column: the one-year example above shows 200.00 of growth but a total of
        // 140.00.
        result.totalGrowth = result.finalValue - result.totalInvested;
    } catch (const MoneyOverflow &) {
        // The overflow may come after several rows were stored; starting from an empty result
        // keeps a half-filled table from being shown with the message.
        result = SavingsResult();
        result.message = Message::WrongEntry;
    }
    return result;
}

GridModel savingsGridLayout(SavingsMode mode)
{
    GridModel grid;
    if (mode == SavingsMode::Calculation) {
        grid.setCols(4);
        grid.setRows(25);
        grid.setRowHeight0(500);
        grid.setWidthIncrements({ 300, 1400, 1400, 1510 });
        grid.setHeadings({ " Year Number", "     Annual       Investment",
            " Interest/Growth  Compounded", "        Current          Value" });
    } else {
        grid.setCols(8);
        // One row more than the limit, because row 0 holds the headings and comparison rows count
        // from 1.
        grid.setRows(SavingsComparisonLimit + 1);
        grid.setRowHeight0(510);
        grid.setWidthIncrements({ -80, 410, 400, 225, 225, 225, 500, 660 });
        grid.setHeadings(
            { "End Year", "Lump Sum Investment", "Annual Investment", "Interest/ Growth",
                "Increase Rate", "Inflation Rate", "Total Invested", "Current  Value" });
    }
    // The first column is centred and the loop aligns the others to the right. It reads the column
    // count from the grid, so setCols has to come before it.
    grid.setColAlignment(0, CellAlignment::Centre);
    for (int c = 1; c < grid.cols(); ++c)
        grid.setColAlignment(c, CellAlignment::Right);
    grid.setCurrent(1, 0);
    return grid;
}

int savingsGridRows(Money years)
{
    return yearGridRows(years, 4);
}

void showSavingsYears(GridModel &grid, const SavingsResult &result, const std::string &currency)
{
    // Row 0 is the heading, the year rows follow, then one row is left free. With 25 year rows the
    // totals stand in row 27.
    const int totalRow = static_cast<int>(result.rows.size()) + 2;
    // Rows count from 0, so showing row 27 takes 28 rows. The grid is enlarged when needed but not
    // shrunk here.
    if (grid.rows() <= totalRow)
        grid.setRows(totalRow + 1);
    showYearTable(grid, savingsTable(result), currency);
}

// The order invested, growth, value follows SavingsColumn and the headings of the calculation
// grid; the totals must keep the same order as the rows.
YearTable<Money> savingsTable(const SavingsResult &result)
{
    YearTable<Money> table;
    for (const SavingsYear &row : result.rows)
        table.rows.push_back({ row.year, { row.invested, row.growth, row.value } });
    table.totalsNumber = result.totalsYears;
    table.totals = { result.totalInvested, result.totalGrowth, result.finalValue };
    return table;
}

// The order matches the eight comparison headings. The increase rate comes before the inflation
// rate here, the reverse of their order in SavingsInput.
std::vector<std::string> savingsComparisonCells(
    const SavingsInput &input, const SavingsResult &result)
{
    return { formatNumber(Money::fromInt(result.totalsYears), "###"),
        formatNumber(input.lumpSum, ComparisonMoney), formatNumber(input.annual, ComparisonMoney),
        formatNumber(input.ratePercent, ComparisonRate) + "%",
        formatNumber(input.increasePercent, ComparisonRate) + "%",
        formatNumber(input.inflationPercent, ComparisonRate) + "%",
        formatNumber(result.totalInvested, ComparisonTotal),
        formatNumber(result.finalValue, ComparisonTotal) };
}

// The position of a text in the vector is its column. Unlike showSavingsYears this does not
// enlarge the grid, so the row must already exist.
void showSavingsComparisonRow(
    GridModel &grid, int row, const SavingsInput &input, const SavingsResult &result)
{
    const std::vector<std::string> cells = savingsComparisonCells(input, result);
    for (int c = 0; c < static_cast<int>(cells.size()); ++c)
        grid.setText(row, c, cells[static_cast<size_t>(c)]);
}

// The field widths and the three percent signs add up to 3 + 12 + 12 + 24 + 13 + 14 = 78, the
// width of the space and 77 underscores below them. Change both together.
std::string savingsComparisonLine(const SavingsInput &input, const SavingsResult &result)
{
    const std::string crlf = "\r\n";
    std::string line;
    appendField(line, 3, formatNumber(Money::fromInt(result.totalsYears), "##"));
    appendField(line, 12, formatNumber(input.lumpSum, ComparisonMoney));
    appendField(line, 12, formatNumber(input.annual, ComparisonMoney));
    for (const Money rate : { input.ratePercent, input.increasePercent, input.inflationPercent }) {
        appendField(line, 7, formatNumber(rate, ComparisonRate));
        line += "%";
    }
    appendField(line, 13, formatNumber(result.totalInvested, LineTotal));
    appendField(line, 14, formatNumber(result.finalValue, LineTotal));
    return line + crlf + " " + std::string(77, '_') + crlf + crlf;
}

std::string savingsRowLabel(int row)
{
    // The number keeps the place of its sign.
    return "Row  " + std::to_string(row);
}

// Built on a fresh layout instead of the screen's grid, so the export does not depend on what the
// grid holds.
ExportTable savingsExport(const SavingsResult &result)
{
    return yearTableExport(savingsGridLayout(SavingsMode::Calculation), savingsTable(result));
}

// The columns repeat the order of savingsComparisonCells and have to change along with it and with
// the headings.
ExportTable savingsComparisonExport(const std::vector<SavingsComparison> &rows)
{
    ExportTable sheet { headingCells(savingsGridLayout(SavingsMode::Comparisons)), {} };
    for (const SavingsComparison &row : rows)
        sheet.rows.push_back(
            { exportCount(row.result.totalsYears), exportNumber(row.input.lumpSum, ComparisonMoney),
                exportNumber(row.input.annual, ComparisonMoney),
                exportPercent(row.input.ratePercent, ComparisonRate),
                exportPercent(row.input.increasePercent, ComparisonRate),
                exportPercent(row.input.inflationPercent, ComparisonRate),
                exportNumber(row.result.totalInvested, ComparisonTotal),
                exportNumber(row.result.finalValue, ComparisonTotal) });
    return sheet;
}

// A long function only for its table of help lines.
// NOLINTNEXTLINE(readability-function-size)
std::string savingsHelpText(SavingsMode mode, const std::string &currency)
{
    const bool calculation = mode == SavingsMode::Calculation;
    struct Line
    {
        std::string text;
        // Counts the empty lines after the text, beyond the line's own end: 3 gives four line ends
        // in a row.
        int emptyAfter;
        bool calculationOnly = false;
    };
    // Each worked example is six value lines and a sentence. The values stand for lump sum, annual
    // amount, increase rate, growth rate, inflation rate and years, in that order.
    const std::vector<Line> lines = {
        { calculation
                ? " Always PgDn to End to read all text.          For results click Calculate."
                : " Change entries in any Input Box and click Calculate for comparisions.",
            0 },
        { " Click yellow box to change, start typing in numbers, deletes previous ones.", 1 },
        { "      0", 3 },
        { "1,000.00", 3 },
        { "       0%", 3 },
        { "      20%", 3 },
        { "       0%", 4 },
        { "       25", 1 },
        { std::string("Shows the future value of ") + currency
                + "1,000.00 invested each year for 25 years at a 20% Interest/Growth Rate "
                  "compounded annually.",
            3 },
        { "1,000.00", 3 },
        { "       0", 3 },
        { "       0%", 3 },
        { "      20%", 3 },
        { "       0%", 4 },
        { "       25", 1 },
        { std::string("Shows the future value of a lump sum of ") + currency
                + "1,000.00 invested for 25 years at a 20% Interest/Growth Rate compounded "
                  "annually.",
            3 },
        { "      0", 3 },
        { "1,000.00", 3 },
        { "       5%", 3 },
        { "      20%", 3 },
        { "       0%", 4 },
        { "        25", 0 },
        { std::string("Shows the future value of ") + currency
                + "1,000.00 invested the first year and increased by a 5% annual Rate in each "
                  "year, for 25 years at 20% Interest/Growth Rate compounded annually.",
            3 },
        { "30,000.00", 3 },
        { "       0", 3 },
        { "       0%", 3 },
        { "       0%", 3 },
        { "       5%", 4 },
        { "        25", 1 },
        { std::string("Shows you the future value of ") + currency
                + "30,000.00 at a 5% annnual inflation Rate for 25 years. What its future "
                  "purchasing power is compared to today.",
            2 },
        { "30,000.00", 3 },
        { "       0", 4 },
        { "       0%", 3 },
        { "       0%", 3 },
        { "       -5%", 4 },
        { "        25", 0 },
        { std::string("Shows the future value of ") + currency
                + "30,000.00 at 5% annual inflation Rate for 25 years. What it would have to be "
                  "worth in future to have the same buying power as today. Minus factor should be "
                  "used only in this one calculation.",
            1 },
        { "For Investments made on a more frequent basis than each year click Year button and "
          "enter Amount of each Investment, Annual Interest/Growth Rate and then select option "
          "whether Investments are made monthly, quarterly or semi-annually. Insert this Amount as "
          "your Annual Amount Invested each Year.",
            calculation ? 2 : 23 },
        { "As the program is very flexible you can tailor it to meet any situation such as varying "
          "the amounts invested or interest/growth Rates each year.",
            1, true },
        { std::string("For more complex calculations use several steps. For instance if you plan "
                      "on investing ")
                + currency + "1,000.00 each year for 5 years and then adding a lump sum of "
                + currency + "10,000.00 the sixth year for a total period of 25 years.",
            1, true },
        { std::string("First find Total Current Value for 5 years, add this to the ") + currency
                + "10,000.00, enter this figure in ' Amount of Lump Sum Invested at Start' and "
                  "calculate for the remaining 20 years.",
            1, true },
        { "Another situation may be investing varying amounts each year over 25 years. Enter as a "
          "lump sum each year and calculate for the remaining years (25, 24, ...1).",
            7, true },
    };
    const std::string crlf = "\r\n";
    std::string text;
    for (const Line &line : lines) {
        // Skipping a line drops its empty lines too, so the spacing in comparisons mode depends on
        // the lines that remain.
        if (line.calculationOnly && !calculation)
            continue;
        text += line.text + crlf;
        for (int i = 0; i < line.emptyAfter; ++i)
            text += crlf;
    }
    return text + std::string(50, ' ') + "End";
}

} // namespace tallimar
