// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current value of all funds: per fund the shares held, the book cost,
// today's price, the current total, the gain or loss in money and in
// percent and the money put in, and the totals over all funds; the table
// that shows them and its csv form (the chart screen's figures are handed
// over in core/state/chart_state.h). The prices are typed on the current-value screen (or given to
// the CLI) and are indexed by fund number 1..30. No Qt here.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/common/money.h"
#include "core/ledger/ledger.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tallimar {

using FundPrices = std::array<Money, FundLimit + 1>;

struct FundValue
{
    std::string name; // empty for the totals
    Money shares; // sum of the record shares; sales and unit fees count negative
    Money bookCost; // sum of the record book values
    Money price; // per share; not used in the totals
    Money currentTotal; // shares x price
    Money gain; // current total - book cost
    Money gainPercent;
    Money moneyPutIn; // book value of every record but the sales
};

struct CurrentValues
{
    std::vector<FundValue> funds; // fund i at index i - 1
    FundValue total;
};

// The shares, book cost and money put in of every fund, summed over its
// records, with the prices; no totals worked out yet.
std::vector<FundValue> sumFunds(const Ledger &ledger, const FundPrices &prices);

// The first named fund that holds shares but has no price above 0; the
// current value cannot be worked out while there is one.
std::optional<int> firstFundMissingPrice(const Ledger &ledger, const FundPrices &prices);

// Current totals, gains and gain percentages of every fund and the totals
// row. A fund with a book cost of 0 gains 100 %; one whose book cost is
// below 0.005 (sold at a profit) measures its gain against the money put in.
// Arithmetic beyond the money range throws MoneyOverflow.
CurrentValues computeCurrentValues(const Ledger &ledger, const FundPrices &prices);

// The table screen in its current-value layout: 7 columns, 35 rows, a fund
// per row from row 1 and the totals three rows under the last fund.
GridModel currentValueGrid(const CurrentValues &values, const std::string &currency);

// The table for spreadsheets: the headings of the table, a line per fund
// and the totals line, amounts as plain numbers with their stored decimals.
ExportTable currentValueExport(const CurrentValues &values, const std::string &currency);

// The comma-separated prices of the CLI, in fund order, each read as a box
// reads its text; funds without one get 0. Nothing for more than 30 prices.
std::optional<FundPrices> parsePriceList(const std::string &list);

// The Quick Help of the current prices screen.
std::string currentPricesHelpText();

} // namespace tallimar
