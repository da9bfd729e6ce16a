// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/record_table.h"

#include "core/common/csv.h"
#include "core/common/dates.h"
#include "core/common/export_table.h"
#include "core/common/number_format.h"

#include <cmath>
#include <cstdint>

namespace tallimar {

namespace {

// Prices and share counts are shown with four decimals, which is all that Money stores; the
// amounts below are shown with two.
constexpr std::string_view SharePattern = "####,,###.0000";
constexpr std::string_view AmountPattern = "####,,###.00";
constexpr int RecordColumns = 8;
// Money counts in units of 1/10000, so 50 units make 0.005. Anything below that counts as no book
// value in the average and in the gain.
constexpr Money HalfCent = Money::fromUnits(50); // 0.005

bool hasShareValue(TransactionCode code)
{
    return code == TransactionCode::DividendShares || code == TransactionCode::UnitFee;
}

// The stored shares keep their sign, so a unit fee, whose shares are stored negative, gives a
// negative value and lowers the total of this column. Codes other than D and U give 0.
Money shareValueOf(const LedgerRecord &record)
{
    return hasShareValue(record.code) ? record.price * record.shares : Money();
}

std::string withCurrency(std::string_view currency, Money amount, std::string_view pattern)
{
    return std::string(currency) + formatNumber(amount, pattern);
}

// a / b rounded to four decimals, half to even; nothing for b = 0 or a
// quotient beyond the money range.
std::optional<Money> divide(Money a, Money b)
{
    if (b.isZero())
        return std::nullopt;
    // Both operands carry the scale, and dividing would cancel it, so the numerator is scaled once
    // more first. 100 / 3 becomes 1,000,000 * 10,000 / 30,000 = 333,333 units, or 33.3333. The
    // product can exceed 64 bits, hence the wide type.
    WideInt numerator = static_cast<WideInt>(a.units()) * Money::Scale;
    WideInt denominator = b.units();
    // The rounding below compares the remainder with the denominator and needs the denominator
    // positive; flipping both signs leaves the quotient unchanged.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    WideInt quotient = numerator / denominator;
    WideInt rest = numerator % denominator;
    // Division in C++ cuts towards zero. This turns the result into a floor with a remainder of 0
    // or more, so one rounding test serves both signs.
    if (rest < 0) {
        rest += denominator;
        quotient -= 1;
    }
    // Above half goes up, and an exact half goes up only from an odd quotient. For -0.0005 / 2 the
    // floor is -3 units with half left over; -3 is odd, so the result is -2 units, or -0.0002.
    if (2 * rest > denominator || (2 * rest == denominator && quotient % 2 != 0))
        quotient += 1;
    if (quotient > INT64_MAX || quotient < INT64_MIN)
        return std::nullopt;
    return Money::fromUnits(static_cast<std::int64_t>(quotient));
}

} // namespace

// The count, the totals, the grid and the export all select records through this one test, so the
// rows shown and the sums below them cover the same records.
bool isListed(const LedgerRecord &record, int fund)
{
    return fund == AllRecordsFund || record.fund == fund;
}

int listedRecordCount(const Ledger &ledger, int fund)
{
    int n = 0;
    for (const LedgerRecord &record : ledger.records())
        n += isListed(record, fund) ? 1 : 0;
    return n;
}

RecordTotals recordTotals(const Ledger &ledger, int fund)
{
    RecordTotals totals;
    for (const LedgerRecord &record : ledger.records()) {
        if (!isListed(record, fund))
            continue;
        totals.shares += record.shares;
        totals.bookValue += record.bookValue;
        // Sales are left out here so that the cost of the purchases is still known when sales have
        // brought the book value to 0 or below; fundCurrentValue falls back on this sum.
        if (record.code != TransactionCode::Sold)
            totals.bookValueWithoutSales += record.bookValue;
        totals.commission += record.commission;
        totals.cashDividends += record.cashDividend;
        totals.dividendShareValue += shareValueOf(record);
    }
    return totals;
}

Money averageShareCost(const RecordTotals &totals)
{
    // The two limits differ at the edge: shares of exactly 0.005 give 0, while a book value of
    // exactly 0.005 is still divided. Past this test the divisor is above 0, so divide can only
    // fail on a quotient out of range, which also becomes 0.
    if (totals.shares <= HalfCent || totals.bookValue < HalfCent)
        return Money();
    return divide(totals.bookValue, totals.shares).value_or(Money());
}

RecordTable recordTable(const Ledger &ledger, int fund, std::string_view currencySymbol)
{
    RecordTable table;
    GridModel &grid = table.grid;
    const int n = listedRecordCount(ledger, fund);
    table.listedRecords = n;
    grid.setCols(RecordColumns);
    // The last row written here is n + 4, and the current value later goes down to n + 9, so n +
    // 11 leaves room for both. With 13 records that would be 24, so the minimum of 25 applies; 14
    // records give 25 as well.
    grid.setRows(n > 13 ? n + 11 : 25);
    grid.setRowHeight0(570);
    grid.setWidthIncrements({ 530, 595, 595, 630, 505, 505, 505, 750 });
    grid.setColAlignment(0, CellAlignment::Centre);
    grid.setColAlignment(1, CellAlignment::Centre);
    for (int c = 2; c < RecordColumns; ++c)
        grid.setColAlignment(c, CellAlignment::Right);
    grid.setHeadings(
        { "Type of Transaction", "Date of Transaction", "Price of Each Share", "Number of Shares",
            "Commission or Fees", "Div. Shares Value", "Cash Dividend", "   Book    Value" });
    grid.setCurrent(1, 0);

    // Counts listed records only, not ledger positions, so the records fill rows 1 to n without
    // gaps and the footer rows placed from n stay clear of them.
    int row = 0;
    for (const LedgerRecord &record : ledger.records()) {
        if (!isListed(record, fund))
            continue;
        ++row;
        grid.setText(row, 0, transactionNameOf(record));
        // A date that is no calendar date leaves the cell blank; the record is still listed and
        // still counts in the totals.
        grid.setText(row, 1, record.date.ok() ? shortDate(record.date) : std::string());
        grid.setText(row, 2, formatNumber(record.price, SharePattern));
        grid.setText(row, 3, formatNumber(record.shares, SharePattern));
        grid.setText(row, 4, formatNumber(record.commission, AmountPattern));
        grid.setText(row, 5, formatNumber(shareValueOf(record), AmountPattern));
        grid.setText(row, 6, formatNumber(record.cashDividend, AmountPattern));
        grid.setText(row, 7, formatNumber(record.bookValue, AmountPattern));
    }

    table.totals = recordTotals(ledger, fund);
    table.averageShareCost = averageShareCost(table.totals);
    const RecordTotals &totals = table.totals;
    grid.setText(n + 2, 0, "Total:");
    grid.setText(n + 2, 3, formatNumber(totals.shares, SharePattern));
    grid.setText(n + 2, 4, withCurrency(currencySymbol, totals.commission, AmountPattern));
    grid.setText(n + 2, 5, withCurrency(currencySymbol, totals.dividendShareValue, AmountPattern));
    grid.setText(n + 2, 6, withCurrency(currencySymbol, totals.cashDividends, AmountPattern));
    grid.setText(n + 2, 7, withCurrency(currencySymbol, totals.bookValue, AmountPattern));
    grid.setText(n + 4, 0, "Average per");
    grid.setText(n + 4, 1, "share cost = ");
    grid.setText(n + 4, 2, withCurrency(currencySymbol, table.averageShareCost, SharePattern));
    table.lastRow = n + 4;
    return table;
}

std::optional<FundCurrentValue> fundCurrentValue(const RecordTotals &totals, Money price)
{
    try {
        FundCurrentValue result;
        result.price = price;
        // Both this product and the subtraction after it can leave the money range; the handler
        // below then gives the same empty result as a missing base.
        result.value = price * totals.shares;
        result.gain = result.value - totals.bookValue;
        // Against the money paid in while some of it is still in the fund;
        // once the sales have brought back more than was paid (book value
        // below 0.005), against what the purchases cost.
        const Money base
            = totals.bookValue >= HalfCent ? totals.bookValue : totals.bookValueWithoutSales;
        if (base.isZero())
            return std::nullopt;
        // With 1000 paid in and everything sold for 1500, the book value is -500 and the value 0.
        // The gain is 500 against purchases of 1000, so 50 %.
        result.gainPercent = result.gain.toDouble() / base.toDouble() * 100.0;
        // This comes after the value and the gain are worked out, so it changes only the price
        // shown. It also applies to a book value below 0, as after selling out at a profit.
        if (totals.bookValue < HalfCent && result.value.isZero())
            result.price = Money();
        return result;
    } catch (const MoneyOverflow &) {
        return std::nullopt;
    }
}

void showFundCurrentValue(
    GridModel &grid, int lastRow, const FundCurrentValue &value, std::string_view currencySymbol)
{
    const int b = lastRow;
    // A grid filled by recordTable already has these rows; a smaller one is enlarged, and a larger
    // one is never cut.
    if (grid.rows() < b + 6)
        grid.setRows(b + 6);
    const std::string currency(currencySymbol);
    const std::string lines[4][4] = {
        { "Current   ", "Total      ", "Gain or   ", "Gain or   " },
        { "Price   ", "Value    ", "Loss " + currency + "   ", "Loss %   " },
        { "___________", "___________", "__________", "__________" },
        { withCurrency(currency, value.price, AmountPattern),
            withCurrency(currency, value.value, AmountPattern),
            withCurrency(currency, value.gain, AmountPattern),
            formatNumber(value.gainPercent, "###.00") + "%" },
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setText(b + 2 + r, 2 + c, lines[r][c]);
}

std::string fundSummaryText(const FundCurrentValue &value, std::string_view currencySymbol)
{
    const std::string crlf = "\r\n";
    const std::string currency(currencySymbol);
    std::string text = crlf + crlf + crlf;
    text += " Current Price                   Value                Gain $            Gain %";
    text += crlf;
    text += " _____________________________________________________________________________";
    text += crlf + crlf;
    // The gaps and field widths are fixed so that the figures stand under the headings: 5 + 9, 12
    // + 12, 12 + 10, 11 + 6 and the percent sign make 78 characters when each figure fits its
    // field.
    text
        += std::string(5, ' ') + rightAlign(currency + formatNumber(value.price, "#,,###.0000"), 9);
    text += std::string(12, ' ')
        + rightAlign(currency + formatNumber(value.value, "####,,###.00"), 12);
    text += std::string(12, ' ')
        + rightAlign(currency + formatNumber(value.gain, "###,,###.00"), 10);
    text += std::string(11, ' ') + rightAlign(formatNumber(value.gainPercent, "##0.00"), 6) + "%";
    text += crlf;
    return text;
}

ExportTable recordTableExport(
    const Ledger &ledger, int fund, const std::optional<FundCurrentValue> &currentValue)
{
    // The table is built for its headings and totals, so the export repeats the screen's sums; the
    // record rows are written afresh from the ledger because the grid holds only formatted text.
    const RecordTable table = recordTable(ledger, fund, "");
    // All Records name each record's fund in a column of their own, in front.
    const bool named = fund == AllRecordsFund;
    ExportTable out { headingCells(table.grid), {} };
    if (named)
        out.headings.insert(out.headings.begin(), "Fund");
    auto add = [&out, named](std::string fundName, ExportRow row) {
        if (named)
            row.insert(row.begin(), ExportCell(std::move(fundName)));
        out.rows.push_back(std::move(row));
    };
    // A summary row's label stands in the first column.
    auto summary = [&add, named](const std::string &label, ExportRow row) {
        // Without the fund column the label replaces the row's first cell, so a summary row must
        // not be empty. With it, the label goes into the added column and the row stays as passed.
        if (!named)
            row.front() = ExportCell(label);
        add(named ? label : std::string(), std::move(row));
    };
    const std::string shares(SharePattern), amount(AmountPattern);
    for (const LedgerRecord &record : ledger.records()) {
        if (!isListed(record, fund))
            continue;
        // The name is looked up for every record, but add drops it when a single fund is exported.
        add(ledger.fundName(record.fund),
            { foldBlanks(transactionNameOf(record)),
                record.date.ok() ? exportDate(record.date) : ExportCell(),
                exportNumber(record.price, shares), exportNumber(record.shares, shares),
                exportNumber(record.commission, amount), exportNumber(shareValueOf(record), amount),
                exportNumber(record.cashDividend, amount),
                exportNumber(record.bookValue, amount) });
    }
    const RecordTotals &totals = table.totals;
    summary("Total:",
        { "", "", "", exportNumber(totals.shares, shares),
            exportNumber(totals.commission, amount, true),
            exportNumber(totals.dividendShareValue, amount, true),
            exportNumber(totals.cashDividends, amount, true),
            exportNumber(totals.bookValue, amount, true) });
    summary("Average per share cost",
        { "", "", exportNumber(table.averageShareCost, shares, true), "", "", "", "", "" });
    if (currentValue) {
        // Rounded to two decimals before it becomes Money, which would otherwise keep four:
        // 51.2649 is exported as 51.26.
        const double percent = std::round(currentValue->gainPercent * 100.0) / 100.0;
        // Price, value, gain and percent take columns 2 to 5, as in showFundCurrentValue; a fund
        // column in front moves them one to the right.
        summary("Current Value",
            { "", "", exportNumber(currentValue->price, amount, true),
                exportNumber(currentValue->value, amount, true),
                exportNumber(currentValue->gain, amount, true),
                exportPercent(Money::fromDouble(percent), "###.00"), "", "" });
    }
    return out;
}

} // namespace tallimar
