// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The investment ledger: up to 30 funds and up to 1000 records of
// transactions in them. A fund is a name; its number is its place in the
// list (1 for the first), so a record's fund number points straight at its
// name. Records of all funds lie in one sequence, in the order the user
// stored them until they are sorted. Every record's fund number lies
// between 1 and the number of funds; the mutators keep it so. No Qt here.

#include "core/common/dates.h"
#include "core/common/money.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar {

constexpr int FundLimit = 30;
constexpr int RecordLimit = 1000;
// The record table's pseudo-fund that lists every record.
constexpr int AllRecordsFund = 31;
inline constexpr std::string_view AllRecordsName = "All Records";
// A fund given this name sorts after every other name (deleting a fund).
inline constexpr std::string_view DeletedFundName = "zzzzzzzzz";

enum class TransactionCode : char {
    Bought = 'B',
    Sold = 'S',
    CashDividend = 'C',
    DividendShares = 'D', // also a stock split, at a price of 0.0001
    FeeCash = 'F',
    UnitFee = 'U', // units sold to pay a fee; also a reverse split
};

// The code of an upper-case code letter; nothing for any other character.
std::optional<TransactionCode> transactionCodeOf(char letter);
constexpr char letterOf(TransactionCode code)
{
    return static_cast<char>(code);
}

struct LedgerRecord
{
    int fund = 1;
    Money price; // per share; 0 when the transaction has none
    Money shares; // negative for Sold and UnitFee
    Money commission;
    Money cashDividend;
    Money bookValue; // + cash paid out, - cash received, 0 no cash moved
    TransactionCode code = TransactionCode::Bought;
    Date date {};
    // Set while the record is being deleted: it then sorts after every date.
    bool markedForDeletion = false;

    friend bool operator==(const LedgerRecord &, const LedgerRecord &) = default;
};

class Ledger
{
public:
    int fundCount() const { return static_cast<int>(funds_.size()); }
    int recordCount() const { return static_cast<int>(records_.size()); }
    bool hasRecords() const { return !records_.empty(); }

    // Fund 1..fundCount(), or AllRecordsFund for "All Records".
    const std::string &fundName(int fund) const;
    // The fund's number as the ledger file and the lists write it: " 5".
    static std::string fundNumberText(int fund);
    const std::vector<std::string> &fundNames() const { return funds_; }

    // Record 1..recordCount().
    const LedgerRecord &record(int row) const;
    const std::vector<LedgerRecord> &records() const { return records_; }

    // False (nothing added) at the limit of funds or records.
    bool addFund(std::string name);
    bool addRecord(const LedgerRecord &record);
    void replaceRecord(int row, const LedgerRecord &record);
    void setFundName(int fund, std::string name);
    void markRecordForDeletion(int row);

    // Exchanges the names of funds a and b and renumbers their records, so
    // that every record stays with its name.
    void exchangeFunds(int a, int b);
    void exchangeRecords(int a, int b);
    // Cut the last fund (which must have no record) or the last record.
    void removeLastFund();
    void removeLastRecord();

    void clear();

    friend bool operator==(const Ledger &, const Ledger &) = default;

private:
    void checkFund(int fund) const;
    void checkRow(int row) const;

    std::vector<std::string> funds_;
    std::vector<LedgerRecord> records_;
};

// The name the record table and the reports show for a record's
// transaction: "Bought  ", "Sold    ", "Cash Div.", "Div. Shares",
// "Fee Cash" or "Unit Fee".
std::string transactionNameOf(const LedgerRecord &record);

// The manager menu's information box: " MYFILE.KVS    Funds = 3    Records = 25 ".
std::string ledgerInfoText(const Ledger &ledger, const std::string &loadedFileName);

// The first named fund that has no record, which the current value of all
// funds cannot work with.
std::optional<int> firstEmptyFund(const Ledger &ledger);

// The investment manager's part of the application state: the ledger and
// what the manager's screens keep between them. It exists while the manager
// menu is open and is emptied when the user leaves the manager.
struct LedgerSession
{
    Ledger ledger;
    bool changed = false; // stored, deleted or sorted since opened or saved
    int selectedFund = 0; // 0 none, 1..30 a fund, AllRecordsFund
    bool currentValueShown = false; // the table shows the current values
    // Current prices typed on the current-value screen, fund 1..30; kept
    // between visits, forgotten when the ledger is sorted, opened or left.
    std::array<Money, FundLimit + 1> prices {};
    Money averageShareCost;
    // The last single-fund current value as the record report prints it.
    std::string fundSummaryText;

    void clear() { *this = LedgerSession(); }
    void forgetPrices() { prices.fill(Money()); }
};

} // namespace tallimar
