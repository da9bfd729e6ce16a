// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the money in each fund earned: its dated cash flows, the money put
// in and taken out, the current value at a valuation date, the total return
// and the money-weighted annualized return (the rate at which the flows'
// present value is 0, counting actual days / 365, as a spreadsheet's XIRR
// does). Beside the current value of all funds; it changes none of its
// figures. No Qt here.

#include "core/common/dates.h"
#include "core/common/grid_model.h"
#include "core/common/money.h"
#include "core/common/printout.h"
#include "core/ledger/current_value.h"
#include "core/ledger/ledger.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

struct CashFlow
{
    Date date {};
    Money amount; // + money that came to the owner, - money paid out
};

// The rates the solver looks for: -99.99 % to +10,000 % a year.
inline constexpr double LowestAnnualRate = -0.9999;
inline constexpr double HighestAnnualRate = 100.0;

// The annual rate r at which the sum of amount / (1 + r)^(days / 365) over
// the flows is 0, days counted from the first flow's date. Nothing where no
// rate in the range exists: every flow of one sign, every flow on one day,
// or a present value that keeps its sign over the whole range. Where
// several rates make it 0 (flows that change sign more than once) the one
// nearest 0 is given. Never NaN, never more than a bounded number of steps.
std::optional<double> annualizedReturn(std::vector<CashFlow> flows);

// The value of the flows at an annual rate on a date: at the first flow's
// date (their present value) without one. A rate that makes one of them 0
// makes every one of them 0.
double presentValue(
    const std::vector<CashFlow> &flows, double rate, std::optional<Date> at = std::nullopt);

// A fund's flows, in ledger order: B and F pay out their book value, S and C
// bring in what their book value takes off (the sale's proceeds, the cash
// dividend); D and U move shares and no money. The transaction rules decide
// each book value, so the flow of every record is its book value, negated.
std::vector<CashFlow> fundCashFlows(const Ledger &ledger, int fund);

struct FundReturn
{
    std::string name; // empty for the totals
    std::optional<Date> firstDate; // of the first record; none without records
    Money moneyPutIn; // purchases with their commission, and cash fees
    Money moneyTakenOut; // sale proceeds and cash dividends
    Money currentValue; // shares held x current price
    Money gain; // taken out + current value - put in
    std::optional<Money> totalReturnPercent; // gain / put in x 100; none without money put in
    std::optional<double> annualRate; // as a fraction (0.0725 for 7.25 %)
};

struct FundReturns
{
    std::vector<FundReturn> funds; // fund i at index i - 1
    FundReturn total; // every fund's flows together
    Date asOf {};
};

// The returns of every fund and of the whole ledger at the prices, valued
// on asOf (which the caller keeps on or after the last record's date).
// Arithmetic beyond the money range throws MoneyOverflow.
FundReturns computeFundReturns(const Ledger &ledger, const FundPrices &prices, Date asOf);

// The latest record date of the ledger; none without records.
std::optional<Date> lastRecordDate(const Ledger &ledger);

// The text a missing rate shows: an en dash.
inline constexpr std::string_view NoRateText = "\xe2\x80\x93";
// An annualized rate as a percentage in the money type (7.25 for 0.0725),
// as the grid and the returns chart show it.
Money ratePercent(double rate);
// An annualized return or total return as the grid shows it: "7.25%", or
// the en dash where there is none.
std::string returnPercentText(std::optional<double> rate);

// The returns table: 8 columns, 35 rows, a fund per row from row 1 and the
// totals three rows under the last fund, as the current-value table lays
// out its rows.
GridModel fundReturnsGrid(const FundReturns &returns, const std::string &currency);

// The same for spreadsheets: plain numbers, ISO dates, an empty cell where
// there is no rate.
ExportTable fundReturnsExport(const FundReturns &returns, const std::string &currency);

// The report's own context: what it takes from the settings and the header form.
// The printout of the returns table, with the page rules of the current
// value report.
void printFundReturnsReport(
    const FundReturns &returns, const ReportContext &context, Printout &printout);

// The Quick Help of the returns table.
std::string fundReturnsHelpText();

} // namespace tallimar
