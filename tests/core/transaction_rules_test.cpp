// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/dates.h"
#include "core/ledger/transaction_rules.h"

#include <gtest/gtest.h>

using namespace tallimar;
using namespace std::chrono;

namespace {

Money m(double value)
{
    return Money::fromDouble(value);
}

// Each entry carries the same valid date, 5 March 2024, so a refusal in the table tests comes from
// the code or the amounts and not from the date.
TypedRecord typed(std::string code, TypedAmounts amounts)
{
    return { std::move(code), shortDate(2024y / March / 5d), amounts };
}

// The amounts are as typed, without a sign, while shares and bookValue are the expected stored
// values with theirs. A sale of 100 shares is typed as 100 and expected as -100.
struct StoredCase
{
    const char *code;
    TypedAmounts amounts;
    Money shares;
    Money bookValue;
};

} // namespace

// A purchase of 100 shares at 10 with a commission of 50 stores 10 * 100 + 50 = 1050. The sale
// stores 10 * -100 + 50 = -950, so the commission is added in both directions. A cash dividend
// lowers the book value by its amount, a fee raises it, and D and U entries leave it at 0.
TEST(TransactionRules, AcceptedEntriesStoreTheirSignedSharesAndBookValue)
{
    // The typed amounts stand in the order price, shares, commission, cash dividend. In the
    // rounding cases 0.3333 * 3 + 0.0001 gives exactly 1.0000, and 1.0005 * 0.5 = 0.50025 goes to
    // the even 0.5002.
    const StoredCase cases[] = {
        { "B", { m(10), m(100), m(50), m(0) }, m(100), m(1050) },
        { "S", { m(10), m(100), m(50), m(0) }, m(-100), m(-950) },
        { "B", { m(10), m(100), m(0), m(0) }, m(100), m(1000) },
        { "C", { m(0), m(0), m(0), m(100) }, m(0), m(-100) },
        { "F", { m(0), m(0), m(100), m(0) }, m(0), m(100) },
        { "D", { m(10), m(10), m(0), m(0) }, m(10), m(0) },
        { "U", { m(10), m(5), m(0), m(0) }, m(-5), m(0) },
        // a stock split and a reverse split
        { "D", { m(0.0001), m(50), m(0), m(0) }, m(50), m(0) },
        { "U", { m(0.0001), m(50), m(0), m(0) }, m(-50), m(0) },
        // four decimals of a product are kept, the fifth rounded half to even
        { "B", { m(0.3333), m(3), m(0.0001), m(0) }, m(3), m(1.0) },
        { "B", { m(1.0005), m(0.5), m(0), m(0) }, m(0.5), m(0.5002) },
    };
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.code);
        const RecordEntryResult result
            = recordFromEntry(typed(c.code, c.amounts), 3, EntryKind::NewRecord);
        // This has to be an assertion that stops the test, because the optional record is
        // dereferenced right after it.
        ASSERT_TRUE(result.stored());
        const LedgerRecord &record = *result.record;
        EXPECT_EQ(record.fund, 3);
        EXPECT_EQ(letterOf(record.code), c.code[0]);
        EXPECT_EQ(record.date, 2024y / March / 5d);
        // Price, commission and cash dividend are stored just as typed; only the shares take a
        // sign from the code.
        EXPECT_EQ(record.price, c.amounts.price);
        EXPECT_EQ(record.shares, c.shares);
        EXPECT_EQ(record.commission, c.amounts.commission);
        EXPECT_EQ(record.cashDividend, c.amounts.cashDividend);
        EXPECT_EQ(record.bookValue, c.bookValue);
        EXPECT_FALSE(record.markedForDeletion);
    }
}

// Each entry is tried both as a new record and as a correction, because the rules are the same but
// the refusal message differs.
TEST(TransactionRules, EntriesThatBreakTheRulesAreRefused)
{
    const std::pair<const char *, TypedAmounts> cases[] = {
        { "B", { m(10), m(100), m(0), m(5) } }, // a cash dividend
        { "B", { m(0), m(100), m(0), m(0) } }, // no price
        { "B", { m(10), m(0), m(0), m(0) } }, // no shares
        { "S", { m(10), m(100), m(-1), m(0) } }, // a negative commission
        { "C", { m(1), m(0), m(0), m(100) } }, // a price
        { "C", { m(0), m(0), m(0), m(0) } }, // no dividend
        { "F", { m(0), m(5), m(100), m(0) } }, // shares
        { "F", { m(0), m(0), m(0), m(0) } }, // no fee
        { "D", { m(10), m(10), m(1), m(0) } }, // a commission
        { "U", { m(10), m(5), m(0), m(1) } }, // a cash dividend
        { "X", { m(10), m(5), m(0), m(0) } }, // no code at all
        { "", { m(10), m(5), m(0), m(0) } },
        { "b", { m(10), m(5), m(0), m(0) } }, // the screen upper-cases the code
        // a book value beyond the money range
        { "B", { Money::fromUnits(INT64_MAX), m(1000), m(0), m(0) } },
    };
    for (const auto &[code, amounts] : cases) {
        SCOPED_TRACE(code);
        const RecordEntryResult added
            = recordFromEntry(typed(code, amounts), 1, EntryKind::NewRecord);
        EXPECT_FALSE(added.stored());
        EXPECT_EQ(added.refusal, Message::RecordNotSaved);
        const RecordEntryResult corrected
            = recordFromEntry(typed(code, amounts), 1, EntryKind::Correction);
        EXPECT_FALSE(corrected.stored());
        EXPECT_EQ(corrected.refusal, Message::RecordNotCorrected);
    }
}

// The code X with no amounts would be refused on its own account, so getting a date message shows
// that the date is looked at first. A blank date and one that cannot be read have separate
// messages, and both kinds of entry go through the check.
TEST(TransactionRules, TheDateIsCheckedBeforeTheAmounts)
{
    TypedRecord entry = typed("X", {});
    entry.dateText = "  ";
    EXPECT_EQ(recordFromEntry(entry, 1, EntryKind::Correction).refusal, Message::RecordNeedsDate);
    entry.dateText = "13/45/2024x";
    EXPECT_EQ(recordFromEntry(entry, 1, EntryKind::NewRecord).refusal, Message::DateFormat);
}

// Typed shares carry no sign, so a correction must derive it from the code again. For S, 100 is
// stored as -100, shown as 100 and stored as -100 once more; showing the sign or dropping it on
// the way back would make the records differ.
TEST(TransactionRules, CorrectingWithoutRetypingKeepsTheStoredSign)
{
    for (const char *code : { "S", "U", "B" }) {
        SCOPED_TRACE(code);
        // These amounts are acceptable for all three codes: U takes a price and shares, and its
        // commission and dividend are zero here.
        const LedgerRecord stored
            = *recordFromEntry(typed(code, { m(10), m(100), m(0), m(0) }), 2, EntryKind::NewRecord)
                   .record;
        // the boxes show the shares without their sign
        const TypedAmounts shown = typedAmountsOf(stored);
        EXPECT_EQ(shown.shares, m(100));
        TypedRecord again { code, shortDate(stored.date), shown };
        const RecordEntryResult corrected = recordFromEntry(again, 2, EntryKind::Correction);
        ASSERT_TRUE(corrected.stored());
        EXPECT_EQ(*corrected.record, stored);
    }
}

// The four flags say which boxes a code takes. They agree with the refusals above: a box that is
// not taken must stay zero, as with the commission of a D entry.
TEST(TransactionRules, TheTableGivesTheBoxesOfEachCode)
{
    // price, shares, commission, cash dividend
    const std::pair<TransactionCode, std::array<bool, 4>> cases[] = {
        { TransactionCode::Bought, { true, true, true, false } },
        { TransactionCode::Sold, { true, true, true, false } },
        { TransactionCode::CashDividend, { false, false, false, true } },
        { TransactionCode::DividendShares, { true, true, false, false } },
        { TransactionCode::FeeCash, { false, false, true, false } },
        { TransactionCode::UnitFee, { true, true, false, false } },
    };
    for (const auto &[code, boxes] : cases) {
        const TransactionRule &rule = transactionRuleOf(code);
        EXPECT_EQ(rule.code, code);
        const std::array<bool, 4> taken { rule.takesPrice(), rule.takesShares(),
            rule.takesCommission(), rule.takesCashDividend() };
        EXPECT_EQ(taken, boxes) << letterOf(code);
    }
    // The order of the table is checked as well as its contents, so moving a row fails here even
    // when every rule is still right.
    std::string order;
    for (const TransactionRule &rule : transactionRules())
        order += letterOf(rule.code);
    EXPECT_EQ(order, "BSCDFU");
}

// Amounts have four decimals and thousands separators, with the minus sign after the currency
// symbol. Zero gives an empty text unless the last argument is true.
TEST(TransactionRules, EntryAmountTexts)
{
    EXPECT_EQ(entryAmountText(m(1050), "$"), "$1,050.0000");
    EXPECT_EQ(entryAmountText(m(-950), "$", true), "$-950.0000");
    EXPECT_EQ(entryAmountText(m(0), "$"), "");
    EXPECT_EQ(entryAmountText(m(0), "$", true), "$0.0000");
    EXPECT_EQ(entryAmountText(m(0.0001), ""), "0.0001");
}
