// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printouts of the investment ledger: the records of one fund or of all
// funds with their totals, the average cost per share and, when it was
// worked out on the screen, the fund's current value; or the current value
// of all funds with each fund's share of the whole. No Qt here.

#include "core/common/money.h"
#include "core/common/printout.h"
#include "core/ledger/current_value.h"
#include "core/ledger/ledger.h"

#include <string>
#include <string_view>

namespace tallimar {

// The two reports of the table screen, each a whole document whose header
// line is the context's; the caller has asked for it.

// The records of fund (AllRecordsFund for all) with their totals and the
// average cost per share, then fundSummary: the lines fundSummaryText made
// of the fund's current value, empty when none was worked out. Returns the
// average cost per share as printed (negative too, unlike the screen's).
Money printRecordReport(const Ledger &ledger, int fund, std::string_view fundSummary,
    const ReportContext &context, Printout &printout);
// The current value of all funds, each with its share of the whole.
void printCurrentValueReport(
    const CurrentValues &values, const ReportContext &context, Printout &printout);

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
