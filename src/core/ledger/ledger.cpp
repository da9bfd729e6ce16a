// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger.h"

#include "core/common/internal_error.h"

#include <utility>

namespace tallimar {

// Keeps funds and records in two vectors whose places, counted from 1, are the fund and row
// numbers callers use; a number is checked before it becomes an index. A number outside the ledger
// throws InternalError, while a full ledger only makes addFund and addRecord return false. A
// record points at its fund by number, so a fund has to be added before its records, and whatever
// moves or cuts a fund must look at the records too.
std::optional<TransactionCode> transactionCodeOf(char letter)
{
    switch (letter) {
    case 'B':
        return TransactionCode::Bought;
    case 'S':
        return TransactionCode::Sold;
    case 'C':
        return TransactionCode::CashDividend;
    case 'D':
        return TransactionCode::DividendShares;
    case 'F':
        return TransactionCode::FeeCash;
    case 'U':
        return TransactionCode::UnitFee;
    default:
        return std::nullopt;
    }
}

const std::string &Ledger::fundName(int fund) const
{
    // Static, because a reference is returned and must outlive the call. The pseudo-fund's 31 lies
    // above FundLimit, so it cannot hide a real fund; it is tested first because checkFund would
    // refuse it.
    static const std::string allRecords(AllRecordsName);
    if (fund == AllRecordsFund)
        return allRecords;
    checkFund(fund);
    return funds_[static_cast<size_t>(fund - 1)];
}

std::string Ledger::fundNumberText(int fund)
{
    return " " + std::to_string(fund);
}

const LedgerRecord &Ledger::record(int row) const
{
    checkRow(row);
    return records_[static_cast<size_t>(row - 1)];
}

bool Ledger::addFund(std::string name)
{
    if (fundCount() >= FundLimit)
        return false;
    funds_.push_back(std::move(name));
    return true;
}

bool Ledger::addRecord(const LedgerRecord &record)
{
    // The limit comes before the fund check: a full ledger returns false even for a record with a
    // bad fund number, which otherwise throws.
    if (recordCount() >= RecordLimit)
        return false;
    checkFund(record.fund);
    records_.push_back(record);
    return true;
}

void Ledger::replaceRecord(int row, const LedgerRecord &record)
{
    // Both checks come before the assignment, so a throw leaves the old record whole.
    checkRow(row);
    checkFund(record.fund);
    records_[static_cast<size_t>(row - 1)] = record;
}

void Ledger::setFundName(int fund, std::string name)
{
    checkFund(fund);
    funds_[static_cast<size_t>(fund - 1)] = std::move(name);
}

void Ledger::markRecordForDeletion(int row)
{
    checkRow(row);
    records_[static_cast<size_t>(row - 1)].markedForDeletion = true;
}

void Ledger::exchangeFunds(int a, int b)
{
    checkFund(a);
    checkFund(b);
    std::swap(funds_[static_cast<size_t>(a - 1)], funds_[static_cast<size_t>(b - 1)]);
    for (LedgerRecord &record : records_) {
        // The else keeps a record from being renumbered twice: with a = 1 and b = 3, a record of
        // fund 1 becomes 3 and would go straight back to 1 if the second test still ran.
        if (record.fund == a)
            record.fund = b;
        else if (record.fund == b)
            record.fund = a;
    }
}

void Ledger::exchangeRecords(int a, int b)
{
    checkRow(a);
    checkRow(b);
    std::swap(records_[static_cast<size_t>(a - 1)], records_[static_cast<size_t>(b - 1)]);
}

void Ledger::removeLastFund()
{
    // Cutting an earlier fund would shift the numbers that records hold. Without funds this is 0,
    // which checkFund refuses.
    const int last = fundCount();
    checkFund(last);
    for (const LedgerRecord &record : records_)
        if (record.fund == last)
            throw InternalError("removing fund " + std::to_string(last) + " that has records");
    funds_.pop_back();
}

void Ledger::removeLastRecord()
{
    // An empty ledger gives row 0 and throws, so pop_back never runs on an empty vector.
    checkRow(recordCount());
    records_.pop_back();
}

void Ledger::clear()
{
    funds_.clear();
    records_.clear();
}

void Ledger::checkFund(int fund) const
{
    if (fund < 1 || fund > fundCount())
        throw InternalError("fund " + std::to_string(fund) + " outside a ledger of "
            + std::to_string(fundCount()) + " funds");
}

void Ledger::checkRow(int row) const
{
    if (row < 1 || row > recordCount())
        throw InternalError("record " + std::to_string(row) + " outside a ledger of "
            + std::to_string(recordCount()) + " records");
}

std::string transactionNameOf(const LedgerRecord &record)
{
    // Each code has one name. A record that breaks its code's usual form (a
    // dividend-share record with a book value, a cash dividend with a price)
    // is still named by its code rather than by whatever came before it.
    switch (record.code) {
    case TransactionCode::Bought:
        return "Bought  ";
    case TransactionCode::Sold:
        return "Sold    ";
    case TransactionCode::FeeCash:
        return "Fee Cash";
    case TransactionCode::UnitFee:
        return "Unit Fee";
    case TransactionCode::CashDividend:
        return "Cash Div.";
    case TransactionCode::DividendShares:
        return "Div. Shares";
    }
    throw InternalError("unknown transaction code");
}

std::string ledgerInfoText(const Ledger &ledger, const std::string &loadedFileName)
{
    std::string counts = " Funds = " + std::to_string(ledger.fundCount())
        + "    Records = " + std::to_string(ledger.recordCount()) + " ";
    if (loadedFileName.empty())
        return counts;
    return " " + loadedFileName + "   " + counts;
}

std::optional<int> firstEmptyFund(const Ledger &ledger)
{
    for (int fund = 1; fund <= ledger.fundCount(); ++fund) {
        // A fund without a name is passed over: funds "A", "" and "B" with records only for "A"
        // give 3.
        if (ledger.fundName(fund).empty())
            continue;
        bool found = false;
        for (const LedgerRecord &record : ledger.records())
            if (record.fund == fund) {
                found = true;
                break;
            }
        if (!found)
            return fund;
    }
    return std::nullopt;
}

} // namespace tallimar
