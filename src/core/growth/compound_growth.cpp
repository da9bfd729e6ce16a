// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth/compound_growth.h"

#include "core/common/csv.h"
#include "core/common/help_text.h"
#include "core/common/messages.h"
#include "core/common/number_format.h"

#include <cmath>

namespace tallimar {

namespace {
constexpr const char *MoneyPattern = "####,,###.00";
// One heading row and 23 below it, enough for the 22 comparison rows.
constexpr int GridRows = 24;
} // namespace

// The checks run in a fixed order and the first that fails sets the message, so a wrong entry is
// reported as such even when the table is full. The caller must look at message before using row,
// and adds the row to its own list itself; nothing is kept here.
CompoundGrowthResult calculateCompoundGrowth(const CompoundGrowthInput &input, int rowsSoFar)
{
    CompoundGrowthResult result;
    const Money zero;
    // A term between 50 and 51, such as 50.5, passes; 51 is the first refused.
    if (input.years >= Money::fromInt(51)) {
        result.message = Message::YearLimit50;
        return result;
    }
    // The boxes take no minus sign; a negative amount or term has no rate.
    if (input.years <= zero || input.value <= zero || input.cost <= zero) {
        // The zero cases matter as much as the negative ones: cost and years are divisors below,
        // and the logarithm needs a ratio above zero.
        result.message = Message::WrongEntry;
        return result;
    }
    if (rowsSoFar >= MaxCompoundRows) {
        result.message = Message::Limit22;
        return result;
    }
    CompoundGrowthRow &row = result.row;
    row.name = input.name;
    row.years = input.years;
    row.cost = input.cost;
    row.value = input.value;
    // The rate is worked out in floating point. For 1,000 growing to 2,000 in 5 years, the
    // logarithm of 2 is 0.693147, a fifth of it 0.138629, and its exponential less 1 gives a rate
    // of 0.148698. The gain is 1, the whole cost once over.
    const double cost = input.cost.toDouble();
    const double value = input.value.toDouble();
    // The rate that grows C to V in T yearly compounding steps.
    row.rate = std::exp(std::log(value / cost) / input.years.toDouble()) - 1;
    row.gain = (value - cost) / cost;
    // A very short term can give a rate too large for Money: doubling in 0.01 years multiplies the
    // cost by 2 to the power 100 within one year. The other fields of row are already filled by
    // then, but the message marks the result as refused.
    try {
        row.ratePercent = Money::fromDouble(100 * row.rate);
    } catch (const MoneyOverflow &) {
        result.message = Message::WrongEntry;
    }
    return result;
}

GridModel compoundGrowthGridLayout()
{
    GridModel grid;
    grid.setCols(6);
    grid.setRows(GridRows);
    grid.setRowHeight0(500);
    grid.setWidthIncrements({ 1570, 200, 750, 750, 400, 400 });
    grid.setColAlignment(0, CellAlignment::Centre);
    grid.setColAlignment(1, CellAlignment::Centre);
    for (int c = 2; c < 6; ++c)
        grid.setColAlignment(c, CellAlignment::Right);
    grid.setHeadings({ "     Name of      Investment", "Term in Years", "   Cost of     Investment",
        "  Current or    Future Value", "Annual Compound", "Total Gain/Loss" });
    grid.setCurrent(1, 0);
    return grid;
}

// Rows are meant to come in order from 1, as k of 1 clears what an earlier series left in the
// grid.
void showCompoundGrowthRow(
    GridModel &grid, int k, const CompoundGrowthRow &row, const std::string &currency)
{
    if (k == 1) {
        grid.setRows(GridRows);
        grid.clearData();
    }
    // k is an index and rows() a count, so row 24 would need 25 rows. Up to the limit of 22 the
    // grid does not grow.
    if (k >= grid.rows())
        grid.setRows(k + 1);
    grid.setText(k, 0, row.name);
    grid.setText(k, 1, plainNumber(row.years));
    grid.setText(k, 2, currency + formatNumber(row.cost, MoneyPattern));
    grid.setText(k, 3, currency + formatNumber(row.value, MoneyPattern));
    // The rate and the gain are passed as fractions, with the percent sign in the pattern;
    // compoundGrowthExport passes them already multiplied by 100.
    grid.setText(k, 4, formatNumber(row.rate, "#,,###.000%"));
    grid.setText(k, 5, formatNumber(row.gain, "#,,###.00%"));
    grid.setCurrent(1, 0);
}

std::string compoundGrowthReportLines(const CompoundGrowthRow &row, const std::string &currency)
{
    const std::string lineBreak = "\r\n";
    std::string lines;
    if (!row.name.empty())
        lines += lineBreak + " " + row.name;
    // The fields and gaps add up to 79 characters: 5, 6, 14, 5, 14, 7, 12, 4 and 12. Changing one
    // width moves every column to its right, and any heading printed above has to match.
    lines += lineBreak + rightAlign(formatNumber(row.years, "###"), 5) + std::string(6, ' ')
        + rightAlign(currency + formatNumber(row.cost, MoneyPattern), 14) + std::string(5, ' ')
        + rightAlign(currency + formatNumber(row.value, MoneyPattern), 14) + std::string(7, ' ')
        + rightAlign(formatNumber(row.rate, "#,,###.0000%"), 12) + std::string(4, ' ')
        + rightAlign(formatNumber(row.gain, "#,,###.0000%"), 12);
    // The rule ends with a line break and the next row starts with one, which leaves an empty line
    // between two rows.
    lines += lineBreak + " " + std::string(78, '_') + " " + lineBreak;
    return lines;
}

ExportTable compoundGrowthExport(const std::vector<CompoundGrowthRow> &rows)
{
    // The headings come from the grid's layout, so the six cells of each row below must stay in
    // the order of its columns.
    ExportTable sheet { headingCells(compoundGrowthGridLayout()), {} };
    // The rate and the gain in percent, with four decimals as the printout has them.
    for (const CompoundGrowthRow &row : rows)
        sheet.rows.push_back({ row.name, exportNumber(row.years, "0.####"),
            exportNumber(row.cost, MoneyPattern, true), exportNumber(row.value, MoneyPattern, true),
            exportPercent(row.ratePercent, "#,,###.000"),
            exportPercent(100 * row.gain, formatNumber(100 * row.gain, "0.####"), "#,,###.00") });
    return sheet;
}

// The rates in the examples are fixed text, not calculated here. They agree with
// calculateCompoundGrowth: 25,000 to 200,000 is a factor of 8, and its twentieth root is 1.109569.
// A change to the formula means changing them by hand.
std::string compoundGrowthHelpText(const std::string &currency)
{
    return HelpText()
        .empty()
        .line(" To compare different investments on an annual compound yield basis.")
        .empty()
        .line(" Enter the Cost of your Investment, then the Present or Future Value and")
        .line(" the term in years it has or will be held. Change any entry and Calculate again.")
        .empty()
        .line(" Example 1. Amount invested in Mutual Fund = " + currency
            + "1,000.00, 5 years later with")
        .line(" all dividends and capital gains reinvested it is worth " + currency
            + "2,000.00 for an annual")
        .line(" compound growth rate of 14.8698%.")
        .empty()
        .line(" Example 2. House bought for " + currency
            + "25,000.00, 20 years ago now worth 200,000")
        .line(" for an annual compound growth rate of 10.9569%.")
        .empty()
        .line(" Example 3. Stripped Bond with a redemption value of " + currency
            + "1,000.00 in 6 years")
        .line(" bought for " + currency + "500.00. Annual compound growth rate = 12.2462%.")
        .empty(14)
        .end()
        .text();
}

} // namespace tallimar
