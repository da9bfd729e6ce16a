// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transaction rules of the ledger: which amounts each transaction code
// takes, which of them must be 0, may be 0 or must be above 0, how the
// shares are signed when stored and how the book value is worked out. The
// entry screen reads the same table to know which boxes a code shows, and
// turns what the user typed into a stored record here. No Qt here.

#include "core/common/messages.h"
#include "core/common/money.h"
#include "core/ledger/ledger.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

enum class AmountRule {
    Zero, // the code does not take the amount: it must be 0
    Any, // 0 or more
    Positive, // above 0
};

// InputValues of the record entry: the four amounts of the record being
// typed (shares always positive); elements 0 and 5 are not used.
enum class RecordSlot { Price = 1, Shares = 2, Commission = 3, CashDividend = 4 };
constexpr int RecordSlotCount = 6; // InputValues 0..5
// The amount slots in the order of their boxes.
inline constexpr std::array<RecordSlot, 4> RecordAmountSlots { RecordSlot::Price,
    RecordSlot::Shares, RecordSlot::Commission, RecordSlot::CashDividend };

enum class BookValueRule {
    PriceTimesSharesPlusCommission, // the stored (signed) shares
    MinusCashDividend,
    Commission,
    Zero,
};

struct TransactionRule
{
    TransactionCode code;
    AmountRule price;
    AmountRule shares; // as typed: always entered positive
    AmountRule commission;
    AmountRule cashDividend;
    bool sharesStoredNegative;
    BookValueRule bookValue;

    // A code takes an amount (its box is shown and enabled) unless the
    // amount must be 0.
    bool takesPrice() const { return price != AmountRule::Zero; }
    bool takesShares() const { return shares != AmountRule::Zero; }
    bool takesCommission() const { return commission != AmountRule::Zero; }
    bool takesCashDividend() const { return cashDividend != AmountRule::Zero; }
    bool takes(RecordSlot slot) const;
};

// In the order of the Entry Help: B, S, C, D, F, U.
const std::array<TransactionRule, 6> &transactionRules();
const TransactionRule &transactionRuleOf(TransactionCode code);

// The four amounts of the entry boxes, shares as typed (never negative).
struct TypedAmounts
{
    Money price;
    Money shares;
    Money commission;
    Money cashDividend;

    Money in(RecordSlot slot) const;

    friend bool operator==(const TypedAmounts &, const TypedAmounts &) = default;
};

bool amountFitsRule(Money amount, AmountRule rule);
bool amountsFitRule(const TypedAmounts &amounts, const TransactionRule &rule);

// What the user typed for a new record or a correction.
struct TypedRecord
{
    std::string codeText; // the code box: its first character is the code
    std::string dateText; // the short date form
    TypedAmounts amounts;
};

enum class EntryKind {
    NewRecord,
    Correction,
};

// Either the record to store or the catalogue message that refuses it:
// RecordNeedsDate for an empty date, DateFormat for a text that is no
// date, and RecordNotSaved (a new record) or RecordNotCorrected (a
// correction) for a code or amounts that break the rules, or a book value
// beyond the money range.
struct RecordEntryResult
{
    std::optional<LedgerRecord> record;
    Message refusal = Message::RecordNotSaved;

    bool stored() const { return record.has_value(); }
};

RecordEntryResult recordFromEntry(const TypedRecord &typed, int fund, EntryKind kind);

// The record of a code and amounts on a date, by the same rules as a typed
// record (the statements of the import come through here); nothing when the
// amounts break the code's rules or the book value leaves the money range.
std::optional<LedgerRecord> recordFromAmounts(
    TransactionCode code, Date date, const TypedAmounts &amounts, int fund);

// The stored record's amounts as the entry boxes show them again: shares
// without their sign.
TypedAmounts typedAmountsOf(const LedgerRecord &record);

// Entry box text of a stored amount: "####,,##0.0000", with the currency
// symbol in front when one is given; empty for 0 unless keepZero.
std::string entryAmountText(Money amount, std::string_view currencySymbol, bool keepZero = false);

} // namespace tallimar
