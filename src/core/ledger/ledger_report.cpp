// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_report.h"

#include "core/common/dates.h"
#include "core/common/number_format.h"
#include "core/common/report_table.h"

#include <algorithm>

namespace tallimar {

namespace {

// Prints two reports: the records of one fund or of all funds, and the current value of all funds.
// Both print title, headings and a rule, then the rows, a second rule and the totals, and end the
// document. The record report adds up its totals while it prints and returns the average share
// cost; the value report gets its figures ready made. Page breaks follow from counted lines:
// PageCounter is told of each record row, FundBlockPages of each fund's block, and both start from
// the same layout.
const std::string Rule = " " + std::string(78, '_');

// Lines of the first page before the first table line, and of a further
// page (its start and two empty lines); a further page repeats no headings.
constexpr int FirstPageStart = 10;
constexpr int FurtherPageStart = 3;

PageCounter::Layout counterLayout()
{
    PageCounter::Layout layout;
    layout.start = FirstPageStart;
    layout.restart = FurtherPageStart;
    // Belongs to FurtherPageStart, which counts the page's start and these two lines: 1 + 2 = 3.
    // Change both together.
    layout.emptyLinesAfterStart = 2;
    return layout;
}

void ruleAndEmptyLine(Printout &p)
{
    printLine(p, 1, Rule);
    p.endLine();
}

bool isListed(const LedgerRecord &record, int fund)
{
    return fund == AllRecordsFund || record.fund == fund;
}

// The value of the shares a dividend-shares or unit-fee record moved.
Money dividendShareValue(const LedgerRecord &record)
{
    // The shares of a unit fee are negative, so its value is too: -3 shares at 20 give -60 and
    // lower the column's total.
    if (record.code == TransactionCode::DividendShares || record.code == TransactionCode::UnitFee)
        return record.price * record.shares;
    return Money();
}

} // namespace

Money printRecordReport(const Ledger &ledger, int fund, std::string_view fundSummary,
    const ReportContext &context, Printout &p)
{
    const std::string &currency = context.currency;
    openCalculatorReport(p, context);
    printTitle(p, 32, ledger.fundName(fund));
    printLine(
        p, 2, "Trans-           Trade    Share   Number     Comm     Div.    Cash        Book");
    printLine(
        p, 2, "action            Date    Price   Shares     Fees   Shares    Div.       Value");
    ruleAndEmptyLine(p);

    // The sums take the full amounts, not the shortened text of the columns, so a printed total
    // can differ from the sum of the printed rows. averageShareCost stays 0 unless the shares
    // exceed 50 money units, which keeps the division away from 0; 100 shares with a book value of
    // 1250 give 12.5.
    Money shares, book, commission, cash, dividendShares, averageShareCost;
    PageCounter counter(p, context, counterLayout());
    for (const LedgerRecord &record : ledger.records()) {
        if (!isListed(record, fund))
            continue;
        const Money shareValue = dividendShareValue(record);
        p.printAt(2, transactionNameOf(record));
        p.printAt(14, printedDate(record.date));
        p.printRight(24, 9, formatNumber(record.price, "##,,##0.00"));
        p.printRight(33, 9, formatNumber(record.shares, "##,,##0.000"));
        p.printRight(42, 9, formatNumber(record.commission, "##,,##0.00"));
        p.printRight(51, 9, formatNumber(shareValue, "##,,##0.00"));
        p.printRight(60, 9, formatNumber(record.cashDividend, "#,,##0.00"));
        p.printRight(69, 11, formatNumber(record.bookValue, "###,,##0.00"));
        p.endLine();
        dividendShares += shareValue;
        commission += record.commission;
        cash += record.cashDividend;
        shares += record.shares;
        book += record.bookValue;
        counter.countLine();
    }
    // Unlike the screen, the printout shows a negative average cost.
    if (shares > Money::fromUnits(50))
        averageShareCost = Money::fromDouble(book.toDouble() / shares.toDouble());

    ruleAndEmptyLine(p);
    p.printAt(2, "Total:");
    p.printRight(30, 11, formatNumber(shares, "###,,###.000"));
    p.printRight(42, 9, currency + formatNumber(commission, "##,,###.00"));
    p.printRight(51, 9, currency + formatNumber(dividendShares, "##,,###.00"));
    p.printRight(60, 9, currency + formatNumber(cash, "##,,###.00"));
    p.printRight(69, 11, currency + formatNumber(book, "###,,###.00"));
    p.endLine();

    p.emptyLines(2);
    p.printAt(2, "Average Cost per Share   =");
    p.printRight(p.position(), 12, currency + formatNumber(averageShareCost, "##,,###.0000"));
    p.endLine();

    if (!fundSummary.empty())
        printPreparedLines(p, fundSummary);
    p.endDocument();
    return averageShareCost;
}

FundBlockPages::FundBlockPages(Printout &printout, const ReportContext &context)
    : printout_(printout)
    , pages_(printout, context, counterLayout())
    , counter_(FirstPageStart)
{
}

// To be called once after each fund's block. With 60 lines per page the count goes from 10 in
// steps of 4 to 58 after twelve blocks; 58 + 2 is 60, so the page breaks there and the count
// restarts at 3.
void FundBlockPages::blockPrinted()
{
    counter_ += 4;
    const int perPage = printout_.linesPerPage();
    bool pageEnds = false;
    // Four counts are tested because the steps of 4 could jump over the multiple, as from 58 to
    // 62. A page length of 0 skips the loop, so nothing is divided by 0 and no page breaks.
    for (int k = 0; k < 4 && perPage > 0; ++k)
        pageEnds = pageEnds || (counter_ + k) % perPage == 0;
    if (pageEnds) {
        pages_.breakPage();
        counter_ = FurtherPageStart;
    }
}

// The share is cut, not rounded: 1 of 3 gives 3333 hundredths and "33.33". The product is taken in
// 128 bits because units x 10000 need not fit in 64.
std::string shareOfTotalText(Money fundTotal, Money total)
{
    if (fundTotal <= Money() || total <= Money())
        return "0";
    // Hundredths of a percent, cut.
    const auto hundredths = static_cast<long long>(
        static_cast<__int128>(fundTotal.units()) * 10000 / static_cast<__int128>(total.units()));
    std::string text = hundredths >= 100 ? std::to_string(hundredths / 100) : std::string();
    long long fraction = hundredths % 100;
    if (fraction != 0) {
        // Adding 100 keeps a zero in front: 5 becomes "105" and then "05". A fraction other than 0
        // ends in at most one zero, so one pop_back is enough: 50 becomes "5".
        std::string digits = std::to_string(100 + fraction).substr(1);
        if (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text.empty() ? "0" : text;
}

void printCurrentValueReport(const CurrentValues &values, const ReportContext &context, Printout &p)
{
    const std::string &currency = context.currency;
    openCalculatorReport(p, context);
    printLine(p, 30, "Current Value of all Funds.");
    p.endLine();
    printLine(
        p, 2, "  Name of     Number         Book    Current      Current       Gain/    Gain/");
    printLine(p, 2,
        "     Fund     Shares         Cost      Price        Total      Loss " + currency
            + "   Loss %");
    ruleAndEmptyLine(p);

    FundBlockPages pages(p, context);
    for (const FundValue &fund : values.funds) {
        printLine(p, 2,
            fund.name + " (" + shareOfTotalText(fund.currentTotal, values.total.currentTotal)
                + "%)");
        p.endLine();
        p.printRight(10, 12, formatNumber(fund.shares, "##,,###.0000"));
        p.printRight(23, 12, formatNumber(fund.bookCost, "####,,###.00"));
        p.printRight(38, 8, formatNumber(fund.price, "###.00"));
        p.printRight(47, 12, formatNumber(fund.currentTotal, "###,,###.00"));
        p.printRight(60, 11, formatNumber(fund.gain, "##,,###.00"));
        p.printRight(72, 7, formatNumber(fund.gainPercent, "##.00"));
        p.print("%");
        p.endLine();
        // Name, empty line, figures and this empty line make the 4 lines that blockPrinted adds; a
        // change of the block needs a change there.
        p.endLine();
        // The page can break after the last fund too; the totals then stand on a new page.
        pages.blockPrinted();
    }

    ruleAndEmptyLine(p);
    const FundValue &total = values.total;
    p.printAt(2, "Total: ");
    p.printRight(p.position(), 11, formatNumber(total.shares, "###,,###.0000"));
    p.printRight(23, 12, currency + formatNumber(total.bookCost, "###,,###.00"));
    p.printRight(47, 12, currency + formatNumber(total.currentTotal, "###,,###.00"));
    p.printRight(60, 11, currency + formatNumber(total.gain, "###,,###.00"));
    p.printRight(72, 7, formatNumber(total.gainPercent, "##0.00"));
    p.print("%");
    p.endLine();
    p.endDocument();
}

} // namespace tallimar
