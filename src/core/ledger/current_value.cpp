// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/current_value.h"

#include "core/common/csv.h"
#include "core/common/help_text.h"
#include "core/common/number_format.h"

#include <algorithm>

namespace tallimar {

namespace {

// gain / base x 100, rounded to the money type.
Money percentOf(Money gain, Money base)
{
    // Divides as floating point, so the base must not be zero; callers test that first. A gain of
    // 50 on a base of 200 gives 25.
    return Money::fromDouble(gain.toDouble() / base.toDouble() * 100.0);
}

// One unit of Money is 0.0001, so 50 units are half a cent. A book cost below this would show as
// zero or is negative.
const Money HalfCent = Money::fromUnits(50); // 0.005

constexpr const char *AmountPattern = "####,,###.00";
constexpr const char *SharePattern = "####,,###.0000";

std::string amount(Money value)
{
    return formatNumber(value, AmountPattern);
}

std::string shares(Money value)
{
    return formatNumber(value, SharePattern);
}

} // namespace

std::vector<FundValue> sumFunds(const Ledger &ledger, const FundPrices &prices)
{
    // Fund numbers start at 1 and the vector at 0, hence the i - 1 here and below. The price array
    // is indexed by the fund number itself, so its slot 0 is never read.
    std::vector<FundValue> funds(static_cast<size_t>(ledger.fundCount()));
    for (int i = 1; i <= ledger.fundCount(); ++i) {
        FundValue &fund = funds[static_cast<size_t>(i - 1)];
        fund.name = ledger.fundName(i);
        // This index is not range-checked, so the ledger may hold no more than FundLimit funds.
        fund.price = prices[static_cast<size_t>(i)];
    }
    for (const LedgerRecord &record : ledger.records()) {
        // A record whose fund number is 0 or above the fund count makes at() throw
        // std::out_of_range instead of writing outside the vector.
        FundValue &fund = funds.at(static_cast<size_t>(record.fund - 1));
        fund.shares += record.shares;
        fund.bookCost += record.bookValue;
        // Sales lower the book cost but not the money put in, which keeps a usable base for the
        // percentage once sales have used up the book cost.
        if (record.code != TransactionCode::Sold)
            fund.moneyPutIn += record.bookValue;
    }
    return funds;
}

std::optional<int> firstFundMissingPrice(const Ledger &ledger, const FundPrices &prices)
{
    const std::vector<FundValue> funds = sumFunds(ledger, prices);
    for (size_t i = 0; i < funds.size(); ++i) {
        const FundValue &fund = funds[i];
        // Unnamed funds and funds without shares need no price, as their total is not held up by a
        // missing one. A negative share count still asks for a price.
        if (!fund.name.empty() && !fund.shares.isZero() && fund.price <= Money())
            return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

CurrentValues computeCurrentValues(const Ledger &ledger, const FundPrices &prices)
{
    CurrentValues values;
    values.funds = sumFunds(ledger, prices);
    FundValue &total = values.total;
    for (FundValue &fund : values.funds) {
        fund.currentTotal = fund.shares * fund.price;
        fund.gain = fund.currentTotal - fund.bookCost;
        // The zero test avoids a division by zero. The 100 stays only when no money was put in
        // either; otherwise the next step replaces it. For example, 1000 put in and 1200 taken out
        // by sales leave a book cost of -200; shares now worth 300 give a gain of 500, which is 50
        // % of the 1000 put in, not -250 %.
        fund.gainPercent
            = fund.bookCost.isZero() ? Money::fromInt(100) : percentOf(fund.gain, fund.bookCost);
        // Sold at a profit: the book cost no longer measures anything.
        if (fund.bookCost < HalfCent && !fund.moneyPutIn.isZero())
            fund.gainPercent = percentOf(fund.gain, fund.moneyPutIn);
        total.shares += fund.shares;
        total.bookCost += fund.bookCost;
        total.currentTotal += fund.currentTotal;
        total.gain += fund.gain;
        total.moneyPutIn += fund.moneyPutIn;
    }
    // The total percentage is worked from the summed money, not averaged over the funds. With
    // neither a book cost nor money put in it keeps its default value, unlike a single fund, which
    // gets 100.
    if (total.bookCost >= HalfCent)
        total.gainPercent = percentOf(total.gain, total.bookCost);
    else if (!total.moneyPutIn.isZero())
        total.gainPercent = percentOf(total.gain, total.moneyPutIn);
    return values;
}

namespace {

// The columns of the current-value grid, with the totals row under the funds.
enum class ValueColumn { Name, Shares, BookCost, Price, CurrentTotal, Gain, GainPercent, Count };

void setCell(GridModel &grid, int row, ValueColumn column, std::string text)
{
    grid.setText(row, static_cast<int>(column), std::move(text));
}

} // namespace

GridModel currentValueGrid(const CurrentValues &values, const std::string &currency)
{
    GridModel grid;
    grid.setCols(static_cast<int>(ValueColumn::Count));
    // Row 0 holds the headings. With 30 funds the totals land in row 33, so the fixed 35 rows are
    // enough.
    grid.setRows(35);
    grid.setRowHeight0(570);
    grid.setWidthIncrements({ 1950, 595, 595, 420, 616, 595, 420 });
    grid.setColAlignment(static_cast<int>(ValueColumn::Name), CellAlignment::Centre);
    for (int c = static_cast<int>(ValueColumn::Shares); c < static_cast<int>(ValueColumn::Count);
         ++c)
        grid.setColAlignment(c, CellAlignment::Right);
    grid.setHeadings({ "    Name of      Fund/Company", "Number of Shares", "   Book     Cost ",
        "  Current     Price ", "Current   Total ", "Gain or  Loss " + currency,
        "Gain or   Loss %" });

    const int funds = static_cast<int>(values.funds.size());
    for (int i = 1; i <= funds; ++i) {
        const FundValue &fund = values.funds[static_cast<size_t>(i - 1)];
        setCell(grid, i, ValueColumn::Name, fund.name);
        setCell(grid, i, ValueColumn::Shares, shares(fund.shares));
        setCell(grid, i, ValueColumn::BookCost, amount(fund.bookCost));
        setCell(grid, i, ValueColumn::Price, currency + amount(fund.price));
        setCell(grid, i, ValueColumn::CurrentTotal, amount(fund.currentTotal));
        setCell(grid, i, ValueColumn::Gain, amount(fund.gain));
        setCell(grid, i, ValueColumn::GainPercent, amount(fund.gainPercent) + "%");
    }
    const FundValue &total = values.total;
    // Two rows stay blank between the last fund and the totals: 4 funds fill rows 1 to 4 and the
    // totals go in row 7. The price column of that row is left empty.
    const int row = funds + 3;
    setCell(grid, row, ValueColumn::Name, "Total:");
    setCell(grid, row, ValueColumn::Shares, shares(total.shares));
    setCell(grid, row, ValueColumn::BookCost, currency + amount(total.bookCost));
    setCell(grid, row, ValueColumn::CurrentTotal, currency + amount(total.currentTotal));
    setCell(grid, row, ValueColumn::Gain, currency + amount(total.gain));
    setCell(grid, row, ValueColumn::GainPercent, amount(total.gainPercent) + "%");
    // No cell selected.
    grid.setCurrent(1, 0);
    return grid;
}

ExportTable currentValueExport(const CurrentValues &values, const std::string &currency)
{
    // The headings do not depend on the values, so a grid of empty values supplies them and both
    // tables keep the same column titles.
    ExportTable sheet { headingCells(currentValueGrid(CurrentValues {}, currency)), {} };
    // The grid shows the fund rows' price and the totals with the symbol.
    auto line
        = [&sheet](const FundValue &fund, const std::string &name, ExportCell price, bool total) {
              // The cells must follow the order of ValueColumn, since the headings come from the
              // grid.
              sheet.rows.push_back({ name, exportNumber(fund.shares, SharePattern),
                  exportNumber(fund.bookCost, AmountPattern, total), std::move(price),
                  exportNumber(fund.currentTotal, AmountPattern, total),
                  exportNumber(fund.gain, AmountPattern, total),
                  exportPercent(fund.gainPercent, AmountPattern) });
          };
    for (const FundValue &fund : values.funds)
        line(fund, fund.name, exportNumber(fund.price, AmountPattern, true), false);
    line(values.total, "Total:", "", true);
    return sheet;
}

std::optional<FundPrices> parsePriceList(const std::string &list)
{
    FundPrices prices {};
    size_t start = 0;
    int fund = 1;
    while (true) {
        const size_t comma = list.find(',', start);
        // Checked before the write below, so the index stays inside the array. A comma after the
        // 30th price starts a 31st entry and rejects the list, even if nothing follows it.
        if (fund > FundLimit)
            return std::nullopt;
        // Without a further comma the length is far larger than the text, and substr cuts it at
        // the end. In "12.5,,8" fund 2 gets whatever parseBoxText makes of an empty text, and fund
        // 3 gets the 8.
        prices[static_cast<size_t>(fund)]
            = parseBoxText(std::string_view(list).substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
        ++fund;
    }
    return prices;
}

std::string currentPricesHelpText()
{
    return HelpText()
        .line("Select Current Price cell by clicking on it or by using arrow keys to move around. "
              "Selected cell will have dotted lines around it.")
        .empty()
        .line("Cell will only accept input from number and period or decimal keys. Delete "
              "entries with Backspace key.")
        .empty()
        .line("For DtaSampl enter 20.00 for all Current Price inputs. ")
        .text();
}

} // namespace tallimar
