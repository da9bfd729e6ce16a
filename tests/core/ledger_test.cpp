// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/internal_error.h"
#include "core/ledger/ledger.h"

#include "ledger_records.h"

#include <gtest/gtest.h>

using namespace tallimar;
using namespace std::chrono;

namespace {

// A record of a fund with only its code and book value.
LedgerRecord recordOf(int fund, TransactionCode code, Money bookValue = Money())
{
    return tallimar::testing::record(fund, code, 0, 0, 0, 0, bookValue);
}

} // namespace

TEST(Ledger, InfoTextWithAndWithoutFileName)
{
    Ledger ledger;
    EXPECT_EQ(ledgerInfoText(ledger, ""), " Funds = 0    Records = 0 ");
    for (const char *name : { "a", "b", "c" })
        ASSERT_TRUE(ledger.addFund(name));
    // The fund number cycles 1, 2, 3, 1 and so on, because funds count from 1, not 0. The 25
    // records fall 9, 8 and 8 on the three funds.
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(ledger.addRecord(recordOf(1 + i % 3, TransactionCode::Bought)));
    // A file name goes in front of the counts with one leading space and four spaces after it.
    // With an empty name the text begins at the fund count.
    EXPECT_EQ(ledgerInfoText(ledger, "MYFILE.KVS"), " MYFILE.KVS    Funds = 3    Records = 25 ");
}

TEST(Ledger, LimitsRefuseTheThirtyFirstFundAndTheThousandFirstRecord)
{
    Ledger ledger;
    // Each add up to the limit must succeed, so that the refusal after the loop can only come from
    // the limit itself.
    for (int i = 0; i < FundLimit; ++i)
        ASSERT_TRUE(ledger.addFund("f" + std::to_string(i)));
    // A full ledger answers false, while a record with a bad fund number throws InternalError.
    EXPECT_FALSE(ledger.addFund("one too many"));
    for (int i = 0; i < RecordLimit; ++i)
        ASSERT_TRUE(ledger.addRecord(recordOf(1, TransactionCode::Bought)));
    EXPECT_FALSE(ledger.addRecord(recordOf(1, TransactionCode::Bought)));
    // A refused add must leave nothing behind, so both counts still stand exactly at their limits.
    EXPECT_EQ(ledger.fundCount(), FundLimit);
    EXPECT_EQ(ledger.recordCount(), RecordLimit);
}

TEST(Ledger, RecordsKeepPointingAtAFund)
{
    Ledger ledger;
    ledger.addFund("only");
    // With one fund the only valid fund number is 1, so both 2 and 0 throw.
    EXPECT_THROW(ledger.addRecord(recordOf(2, TransactionCode::Bought)), InternalError);
    EXPECT_THROW(ledger.addRecord(recordOf(0, TransactionCode::Bought)), InternalError);
    ASSERT_TRUE(ledger.addRecord(recordOf(1, TransactionCode::Bought)));
    // The fund still has a record, and removing it would leave that record pointing at nothing.
    EXPECT_THROW(ledger.removeLastFund(), InternalError);
    // Records count from 1 as well. Number 2 does not exist, which also shows that the two refused
    // records were not stored.
    EXPECT_THROW(ledger.record(2), InternalError);
    EXPECT_EQ(ledger.fundName(AllRecordsFund), "All Records");
    EXPECT_EQ(Ledger::fundNumberText(5), " 5");
}

TEST(Ledger, ExchangingFundsRenumbersTheirRecords)
{
    Ledger ledger;
    for (const char *name : { "beta", "Alpha", "Gamma" })
        ledger.addFund(name);
    ledger.addRecord(recordOf(1, TransactionCode::Bought));
    ledger.addRecord(recordOf(2, TransactionCode::Sold));
    ledger.addRecord(recordOf(3, TransactionCode::FeeCash));
    // The exchange swaps the two names and rewrites the fund number in the records, so record 1
    // stays with "beta", now fund 2. The order of the records does not change.
    ledger.exchangeFunds(1, 2);
    EXPECT_EQ(ledger.fundName(1), "Alpha");
    EXPECT_EQ(ledger.fundName(2), "beta");
    EXPECT_EQ(ledger.record(1).fund, 2);
    EXPECT_EQ(ledger.record(2).fund, 1);
    EXPECT_EQ(ledger.record(3).fund, 3);
}

TEST(Ledger, TransactionNamesByCode)
{
    const struct
    {
        TransactionCode code;
        Money bookValue;
        const char *name;
    } cases[] = {
        { TransactionCode::Bought, Money::fromInt(1050), "Bought  " },
        { TransactionCode::Sold, Money::fromInt(-950), "Sold    " },
        { TransactionCode::CashDividend, Money::fromInt(-100), "Cash Div." },
        { TransactionCode::DividendShares, Money(), "Div. Shares" },
        // A record off its code's usual form is still named by its code.
        { TransactionCode::DividendShares, Money::fromInt(5), "Div. Shares" },
        { TransactionCode::FeeCash, Money::fromInt(100), "Fee Cash" },
        { TransactionCode::UnitFee, Money(), "Unit Fee" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(transactionNameOf(recordOf(1, c.code, c.bookValue)), c.name) << c.name;
    // Codes are matched by exact letter: a lower-case letter is not folded to upper case, and no
    // match gives an empty optional.
    EXPECT_EQ(transactionCodeOf('b'), std::nullopt);
    EXPECT_EQ(transactionCodeOf('U'), TransactionCode::UnitFee);
}

TEST(Ledger, FirstEmptyFundSkipsUnnamedFunds)
{
    Ledger ledger;
    for (const char *name : { "a", "", "c", "d" })
        ledger.addFund(name);
    ledger.addRecord(recordOf(1, TransactionCode::Bought));
    ledger.addRecord(recordOf(4, TransactionCode::Bought));
    // Fund 2 has no records either, but its empty name rules it out, so the answer is 3. Once fund
    // 3 has a record, no named fund is left empty.
    EXPECT_EQ(firstEmptyFund(ledger), 3);
    ledger.addRecord(recordOf(3, TransactionCode::Bought));
    EXPECT_EQ(firstEmptyFund(ledger), std::nullopt);
}
