// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printouts of the investment ledger: the records of one fund or of all
// funds with their totals, the average cost per share and, when it was
// worked out on the screen, the fund's current value; or the current value
// of all funds with each fund's share of the whole. No Qt here.

#include "core/common/money.h"
#include "core/common/printout.h"
#include "core/state/app_state.h"

#include <string>

namespace tallimar {

// The report of what the table screen shows: the current value of all
// funds while state.ledger.currentValueShown, else the records of
// state.ledger.selectedFund (AllRecordsFund for all). The header line is
// state.printHeaderLine; the caller has asked for it. The record report
// leaves its average cost per share in state.ledger.averageShareCost.
void printLedgerReport(AppState &state, Printout &printout);

void printRecordReport(AppState &state, Printout &printout);
// The current value at the prices of state.ledger.prices.
void printCurrentValueReport(AppState &state, Printout &printout);

// The page rules of the reports that print a block of four lines per fund
// under the ledger's headings: a block never straddles a page end.
class FundBlockPages
{
public:
    FundBlockPages(Printout &printout, const ReportContext &context);
    // After each fund's block.
    void blockPrinted();

private:
    Printout &printout_;
    PageCounter pages_;
    int counter_;
};

// A fund's share of the total current value in percent, cut (not rounded)
// to two decimals and written without trailing zeros: "33.33", "50", ".5".
// 0 when the fund's current total or the total is not above 0.
std::string shareOfTotalText(Money fundTotal, Money total);

} // namespace tallimar
