// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement/capital_required.h"

#include "core/common/csv.h"
#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/common/year_table.h"

#include <algorithm>
#include <cmath>

namespace tallimar {

// Solves for the yearly investment first, then replays the years with it to fill the rows and
// totals. The message tells callers whether the rows can be used.
CapitalRequiredResult calculateCapitalRequired(const CapitalRequiredInput &input)
{
    CapitalRequiredResult result;
    // The headings, an empty row and the totals row below the years.
    result.gridRows = yearGridRows(input.years, 4);
    const std::int64_t n = input.years.roundToWhole();
    // The term is tested after rounding, and the row count worked out from the typed years is
    // replaced so that an overlong term doesn't size the grid.
    if (n > LongestTerm) {
        result.message = Message::YearLimit50;
        result.gridRows = FewestGridRows;
        return result;
    }
    const double r = input.ratePercent.toDouble() / 100.0;
    // A zero rate or term divides by zero; a negative term has no meaning.
    if (r == 0.0 || n <= 0) {
        result.message = Message::WrongEntry;
        return result;
    }
    try {
        // An investment at the start of each year grows to A(1+r)((1+r)^n - 1)/r, solved here for
        // A. A capital of 231 at 10% over 2 years gives 231 / 2.31 = 100 a year.
        const double capital = input.capital.toDouble();
        const double annual
            = capital / ((1 + r) * (std::pow(1 + r, static_cast<double>(n)) - 1) / r);
        double value = 0;
        // The loop uses growth worked out before each pass, so year 1 needs its own: only the
        // first investment has earned anything yet.
        double growth = r * annual;
        double growthShown = r * annual;
        double totalInvested = 0;
        double totalGrowth = 0;
        const Money annualMoney = Money::fromDouble(annual);
        for (int year = 1; year <= n; ++year) {
            // With 100 a year at 10%, year 1 ends at 0 + 100 + 10 = 110 and year 2 at 110 + 100 +
            // 21 = 231, the capital asked for.
            value = value + annual + growth;
            totalInvested += annual;
            totalGrowth += growth;
            result.rows.push_back({ year, annualMoney, Money::fromDouble(growthShown),
                Money::fromDouble(value), annual, growthShown, value });
            // This is next year's growth: the value just reached plus next year's investment, both
            // earning for a full year.
            growth = r * (annual + value);
            // Rounded to cents for the growth column only. The value and the total carry the
            // unrounded growth, so the column can differ from its total by small amounts.
            growthShown = std::floor(100 * growth + 0.5) / 100;
        }
        result.totalInvested = Money::fromDouble(totalInvested);
        result.totalGrowth = Money::fromDouble(totalGrowth);
        result.finalValue = Money::fromDouble(value);
        result.exactTotalInvested = totalInvested;
        result.exactTotalGrowth = totalGrowth;
        result.exactFinalValue = value;
    } catch (const MoneyOverflow &) {
        // The overflow may come after some years are stored, so the partial table is dropped;
        // gridRows was set earlier and stays valid.
        result.rows.clear();
        result.message = Message::WrongEntry;
    }
    return result;
}

// The export is built from this layout too, so a change made for the screen can reach the exported
// table.
GridModel capitalRequiredGridLayout()
{
    GridModel grid;
    grid.setCols(4);
    grid.setRows(25);
    grid.setRowHeight0(500);
    grid.setWidthIncrements({ 365, 1400, 1400, 1450 });
    grid.setColAlignment(0, CellAlignment::Centre);
    for (int c = 1; c < 4; ++c)
        grid.setColAlignment(c, CellAlignment::Right);
    grid.setHeadings({ "Year Number", "     Annual       Investment", "Interest/Growth Compounded",
        "        Current           Value" });
    grid.setCurrent(1, 0);
    return grid;
}

void showCapitalRequired(
    GridModel &grid, const CapitalRequiredResult &result, const std::string &currency)
{
    // Resizing and clearing come before the message test, so a stopped calculation wipes the
    // earlier figures from the grid.
    grid.setRows(result.gridRows);
    grid.clearData();
    if (!result.message) {
        // The grid shows the amounts as calculated; the table keeps money.
        YearTable<double> exact;
        for (const CapitalRequiredRow &row : result.rows)
            exact.rows.push_back(
                { row.year, { row.exactInvestment, row.exactGrowthShown, row.exactValue } });
        exact.totals
            = { result.exactTotalInvested, result.exactTotalGrowth, result.exactFinalValue };
        showYearTable(grid, exact, currency);
    }
    grid.setCurrent(1, 0);
}

YearTable<Money> capitalRequiredTable(const CapitalRequiredResult &result)
{
    YearTable<Money> table;
    for (const CapitalRequiredRow &row : result.rows)
        table.rows.push_back({ row.year, { row.investment, row.growthShown, row.value } });
    // The totals are numbered one past the last year: 25 rows give 26.
    table.totalsNumber = static_cast<int>(result.rows.size()) + 1;
    table.totals = { result.totalInvested, result.totalGrowth, result.finalValue };
    return table;
}

ExportTable capitalRequiredExport(const CapitalRequiredResult &result)
{
    return yearTableExport(capitalRequiredGridLayout(), capitalRequiredTable(result));
}

// Only the currency varies. The sample figures are fixed text and don't follow the defaults in
// CapitalRequiredInput.
std::string capitalRequiredHelpText(const std::string &currency)
{
    const std::string crlf = "\r\n";
    auto empty = [&](int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += crlf;
        return s;
    };
    return empty(2) + "100,000.00" + crlf + empty(4) + "           20%" + crlf + empty(4)
        + "            25" + crlf + empty(11)
        + " Example. Will show how much annual savings are required to build your Capital" + crlf
        + " to " + currency + "100,000.00 at 20% compounded over 25 Years." + crlf + empty(1)
        + std::string(50, ' ') + "End";
}

} // namespace tallimar
