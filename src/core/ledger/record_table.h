// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record table of "Display Data": the records of one fund (or of all
// funds) in ledger order, one grid row each, with their totals and the
// average cost per share below them; and, for one fund, its current value
// at a price the user types, in four rows under the table and as the text
// the record printout ends with. Shared by the table screen, the printouts
// and the CLI. No Qt here.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/common/money.h"
#include "core/ledger/ledger.h"

#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

// The sums over the listed records.
struct RecordTotals
{
    Money shares; // signed: sales and unit fees reduce it
    Money bookValue;
    Money bookValueWithoutSales; // every listed record except S
    Money commission;
    Money cashDividends;
    Money dividendShareValue; // price x shares of the D and U records
};

// Whether record belongs to fund (1..30, or AllRecordsFund for every record).
bool isListed(const LedgerRecord &record, int fund);
int listedRecordCount(const Ledger &ledger, int fund);
// Money overflow throws MoneyOverflow.
RecordTotals recordTotals(const Ledger &ledger, int fund);

// Book value / shares, rounded to four decimals (half to even); 0 when the
// shares are not above 0.005 or the book value is below 0.005.
Money averageShareCost(const RecordTotals &totals);

// What fills the table screen.
struct RecordTable
{
    GridModel grid;
    RecordTotals totals;
    Money averageShareCost;
    int listedRecords = 0; // n
    int lastRow = 0; // the last row used: n + 4 ("Average per")
};

// The grid of 8 columns: headings, widths, alignments, rows n + 11 (at
// least 25), one row per listed record, "Total:" at row n + 2 and the
// average cost per share at row n + 4. Amount columns carry the currency
// symbol on the totals only. fund: 1..fundCount() or AllRecordsFund.
RecordTable recordTable(const Ledger &ledger, int fund, std::string_view currencySymbol);

// The current value of one fund at a price.
struct FundCurrentValue
{
    Money price; // as shown: 0 when the fund holds no value and no book value
    Money value; // price x total shares
    Money gain; // value - book value
    double gainPercent = 0; // 51.26 for 51.26 %
};

// Nothing ("Cannot calculate.") when the arithmetic fails: the book value
// is below 0.005 and so is every purchase (the book value without sales is
// 0), or an amount leaves the money range. The gain is measured against
// the book value when it is at least 0.005, else against the book value
// without sales (every share sold at a profit leaves a book value below 0).
std::optional<FundCurrentValue> fundCurrentValue(const RecordTotals &totals, Money price);

// Writes the value in rows lastRow + 2 .. lastRow + 5, columns 2 to 5.
void showFundCurrentValue(
    GridModel &grid, int lastRow, const FundCurrentValue &value, std::string_view currencySymbol);

// The text the record printout ends with: the headings, a rule and one line
// of price, value, gain and gain %, lines ended by CR LF.
std::string fundSummaryText(const FundCurrentValue &value, std::string_view currencySymbol);

// The record table for spreadsheets: the heading line, one line per listed
// record, the totals, the average cost per share and, when given, the
// current value (price, value, gain and gain % in the columns the screen
// shows them in). Amounts with their stored decimals. All Records have the
// fund's name in a first column of each record.
ExportTable recordTableExport(const Ledger &ledger, int fund,
    const std::optional<FundCurrentValue> &currentValue = std::nullopt);

} // namespace tallimar
