// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/transaction_rules.h"

#include "core/common/dates.h"
#include "core/common/internal_error.h"
#include "core/common/number_format.h"

namespace tallimar {

namespace {

using enum AmountRule;

// Turns typed entry amounts into ledger records through one table with a row per transaction code.
// A row gives the condition each amount must meet, the sign the shares are stored with and the
// formula for the book value. recordFromEntry parses the date and the code, then hands over to
// recordFromAmounts, which looks up the row, checks the amounts, signs the shares and works out
// the book value. Input that breaks a rule comes back as an empty record, while an enum value no
// switch or row covers mostly throws InternalError.
constexpr std::array<TransactionRule, 6> Rules { {
    { TransactionCode::Bought, Positive, Positive, Any, Zero, false,
        BookValueRule::PriceTimesSharesPlusCommission },
    { TransactionCode::Sold, Positive, Positive, Any, Zero, true,
        BookValueRule::PriceTimesSharesPlusCommission },
    { TransactionCode::CashDividend, Zero, Zero, Zero, Positive, false,
        BookValueRule::MinusCashDividend },
    { TransactionCode::DividendShares, Positive, Positive, Zero, Zero, false, BookValueRule::Zero },
    { TransactionCode::FeeCash, Zero, Zero, Positive, Zero, false, BookValueRule::Commission },
    { TransactionCode::UnitFee, Positive, Positive, Zero, Zero, true, BookValueRule::Zero },
} };

// Reads the shares from the record, so their sign must already be set. A sale of 10 shares at 5
// with commission 2 gives 5 x -10 + 2 = -48.
Money bookValueOf(const TransactionRule &rule, const LedgerRecord &record)
{
    switch (rule.bookValue) {
    case BookValueRule::PriceTimesSharesPlusCommission:
        return record.price * record.shares + record.commission;
    case BookValueRule::MinusCashDividend:
        return -record.cashDividend;
    case BookValueRule::Commission:
        return record.commission;
    case BookValueRule::Zero:
        return Money();
    }
    throw InternalError("unknown book value rule");
}

} // namespace

bool TransactionRule::takes(RecordSlot slot) const
{
    switch (slot) {
    case RecordSlot::Price:
        return takesPrice();
    case RecordSlot::Shares:
        return takesShares();
    case RecordSlot::Commission:
        return takesCommission();
    case RecordSlot::CashDividend:
        return takesCashDividend();
    }
    throw InternalError("unknown record slot");
}

Money TypedAmounts::in(RecordSlot slot) const
{
    switch (slot) {
    case RecordSlot::Price:
        return price;
    case RecordSlot::Shares:
        return shares;
    case RecordSlot::Commission:
        return commission;
    case RecordSlot::CashDividend:
        return cashDividend;
    }
    throw InternalError("unknown record slot");
}

const std::array<TransactionRule, 6> &transactionRules()
{
    return Rules;
}

// The reference points into the constant table, so it stays valid for the whole run.
const TransactionRule &transactionRuleOf(TransactionCode code)
{
    for (const TransactionRule &rule : Rules)
        if (rule.code == code)
            return rule;
    throw InternalError("unknown transaction code");
}

bool amountFitsRule(Money amount, AmountRule rule)
{
    switch (rule) {
    case Zero:
        return amount.isZero();
    case Any:
        return amount >= Money();
    case Positive:
        return amount > Money();
    }
    // Reached only by a value outside the enumerators; such a rule accepts no amount.
    return false;
}

bool amountsFitRule(const TypedAmounts &amounts, const TransactionRule &rule)
{
    return amountFitsRule(amounts.price, rule.price) && amountFitsRule(amounts.shares, rule.shares)
        && amountFitsRule(amounts.commission, rule.commission)
        && amountFitsRule(amounts.cashDividend, rule.cashDividend);
}

RecordEntryResult recordFromEntry(const TypedRecord &typed, int fund, EntryKind kind)
{
    RecordEntryResult result;
    const Message broken
        = kind == EntryKind::Correction ? Message::RecordNotCorrected : Message::RecordNotSaved;
    // An empty text, or one of only spaces and tabs, gets its own message before parsing is tried.
    if (typed.dateText.find_first_not_of(" \t") == std::string::npos) {
        result.refusal = Message::RecordNeedsDate;
        return result;
    }
    const std::optional<Date> date = parseDate(typed.dateText);
    if (!date) {
        result.refusal = Message::DateFormat;
        return result;
    }
    // Set ahead of the code and amount checks, so both failures below report it. It also stays set
    // on success, so callers must test stored() and not the refusal.
    result.refusal = broken;
    // The empty test comes first because front() on an empty string is undefined.
    const std::optional<TransactionCode> code
        = typed.codeText.empty() ? std::nullopt : transactionCodeOf(typed.codeText.front());
    if (!code)
        return result;
    result.record = recordFromAmounts(*code, *date, typed.amounts, fund);
    return result;
}

std::optional<LedgerRecord> recordFromAmounts(
    TransactionCode code, Date date, const TypedAmounts &amounts, int fund)
{
    const TransactionRule &rule = transactionRuleOf(code);
    if (!amountsFitRule(amounts, rule))
        return std::nullopt;
    LedgerRecord record;
    record.fund = fund;
    record.code = code;
    record.date = date;
    record.price = amounts.price;
    // The amounts were checked as typed, above 0 for B, S, D and U; the sign goes on only now, and
    // before bookValueOf needs it.
    record.shares = rule.sharesStoredNegative ? -amounts.shares : amounts.shares;
    record.commission = amounts.commission;
    record.cashDividend = amounts.cashDividend;
    try {
        record.bookValue = bookValueOf(rule, record);
    } catch (const MoneyOverflow &) {
        // A book value out of range is refused like a broken rule, so the exception doesn't reach
        // the caller.
        return std::nullopt;
    }
    return record;
}

TypedAmounts typedAmountsOf(const LedgerRecord &record)
{
    // Dropping the sign lets the amounts pass the Positive rule again: a unit fee stored as -3
    // shares comes back as 3, and recordFromAmounts makes it -3 once more.
    const Money shares = record.shares < Money() ? -record.shares : record.shares;
    return { record.price, shares, record.commission, record.cashDividend };
}

std::string entryAmountText(Money amount, std::string_view currencySymbol, bool keepZero)
{
    if (amount.isZero() && !keepZero)
        return {};
    return std::string(currencySymbol) + formatNumber(amount, "####,,##0.0000");
}

} // namespace tallimar
