// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_sort.h"

#include "ledger_records.h"

#include <gtest/gtest.h>

#include <random>

using namespace tallimar;
using namespace std::chrono;

namespace {

// A purchase of a fund on a date, told apart by its shares.
LedgerRecord recordOn(int fund, Date date, Money shares = Money())
{
    // Sorting does not look at the amounts, so the shares are free to serve as a label that shows
    // where a record went.
    return tallimar::testing::record(fund, TransactionCode::Bought, 0, shares, 0, 0, 0, date);
}

std::vector<std::string> namesOf(const Ledger &ledger)
{
    return ledger.fundNames();
}

// The procedure as it is written down, on a plain array with row 0 unused:
// gaps m/2 .. 1, for i = gap .. m-1, j = i-gap+1 stepping back by gap.
template <typename T, typename NotAfter>
void referenceShellSort(std::vector<T> &rows, NotAfter notAfter)
{
    // Row 0 is a filler, so m is the number of real rows. With one row or none the gap starts at 0
    // and nothing is compared.
    const int m = static_cast<int>(rows.size()) - 1;
    int gap = m / 2;
    while (gap > 0) {
        // i stops at m - 1 because the upper row compared is j + gap = i + 1, which must not pass
        // m. With m = 5 and gap 2, i runs from 2 to 4 and compares rows 1 and 3, 2 and 4, 3 and 5.
        for (int i = gap; i <= m - 1; ++i) {
            int j = i - gap + 1;
            // Keeps the stepping back from reaching row 0.
            while (j >= 1) {
                // Equal rows count as in order and are not swapped. They can still pass each other
                // when a wider gap moves one of them over the other.
                if (notAfter(rows[j], rows[j + gap]))
                    break;
                std::swap(rows[j], rows[j + gap]);
                j -= gap;
            }
        }
        gap /= 2;
    }
}

} // namespace

TEST(LedgerSort, FundsSortByCharacterCodeAndRecordsFollowTheirNames)
{
    Ledger ledger;
    for (const char *name : { "beta", "Alpha", "Gamma" })
        ledger.addFund(name);
    ledger.addRecord(recordOn(1, 1999y / March / 1d, Money::fromInt(1)));
    ledger.addRecord(recordOn(2, 1999y / March / 2d, Money::fromInt(2)));
    ledger.addRecord(recordOn(3, 1999y / March / 3d, Money::fromInt(3)));
    sortFunds(ledger);
    // Upper case comes before lower case by character code, so "beta" ends last.
    EXPECT_EQ(namesOf(ledger), (std::vector<std::string> { "Alpha", "Gamma", "beta" }));
    // Each record keeps its place in the ledger and its fund's name.
    EXPECT_EQ(ledger.record(1).fund, 3); // beta's
    // A record's fund is a number, so sorting the funds has to renumber the records. The records
    // themselves do not move.
    EXPECT_EQ(ledger.record(2).fund, 1); // Alpha's
    EXPECT_EQ(ledger.record(3).fund, 2); // Gamma's
    EXPECT_EQ(ledger.record(1).shares, Money::fromInt(1));
}

TEST(LedgerSort, NameOrder)
{
    struct Case
    {
        const char *a;
        const char *b;
        bool notAfter;
    };
    // Nine letters z are the name of a fund marked for deletion. It goes after any other name,
    // even after ten letters z or a name whose first byte is above 'z'.
    const Case cases[] = {
        { "Zeta", "alpha", true }, // upper case before lower case
        { "abc", "abcd", true }, // a shorter name before a longer one
        { "abcd", "abc", false },
        { "same", "same", true },
        { "{brace}", "zzzzzzzzz", true }, // '{' comes after 'z', the marker still last
        { "zzzzzzzzz", "{brace}", false },
        { "zzzzzzzzzz", "zzzzzzzzz", true },
        { "\xc3\xa9t\xc3\xa9", "zzzzzzzzz", true },
        { "zzzzzzzzz", "zzzzzzzzz", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(fundNameNotAfter(c.a, c.b), c.notAfter) << c.a << " / " << c.b;
}

TEST(LedgerSort, RecordsSortByDateWithTheirAmountsAndMarkedOnesLast)
{
    Ledger ledger;
    ledger.addFund("f");
    ledger.addRecord(recordOn(1, 1999y / March / 15d, Money::fromInt(15)));
    ledger.addRecord(recordOn(1, 1998y / December / 31d, Money::fromInt(31)));
    ledger.addRecord(recordOn(1, 2090y / January / 1d, Money::fromInt(2090)));
    ledger.addRecord(recordOn(1, 1999y / January / 1d, Money::fromInt(1)));
    // Record 2 has the earliest date, so ending last can only come from its mark.
    ledger.markRecordForDeletion(2);
    ASSERT_TRUE(sortRecords(ledger));
    std::vector<std::int64_t> order;
    for (const LedgerRecord &record : ledger.records())
        order.push_back(record.shares.units() / Money::Scale);
    EXPECT_EQ(order, (std::vector<std::int64_t> { 1, 15, 2090, 31 }));
    // The mark has to travel with its record; if it stayed in place, another record would be
    // deleted.
    EXPECT_TRUE(ledger.record(4).markedForDeletion);
}

TEST(LedgerSort, AMarkedFundEndsLastEvenAfterNamesBeyondZ)
{
    Ledger ledger;
    for (const char *name : { "zzzzzzzzz", "~tilde", "{brace}", "Able" })
        ledger.addFund(name);
    // This record belongs to "~tilde", which moves from number 2 to 3. The last check looks it up
    // by name and so notices a missed renumbering.
    ledger.addRecord(recordOn(2, 1999y / March / 15d));
    sortFunds(ledger);
    EXPECT_EQ(
        namesOf(ledger), (std::vector<std::string> { "Able", "{brace}", "~tilde", "zzzzzzzzz" }));
    EXPECT_EQ(ledger.fundName(ledger.record(1).fund), "~tilde");
}

TEST(LedgerSort, OneFundOrOneRecordIsLeftAlone)
{
    Ledger ledger;
    ledger.addFund("only");
    // Such a date makes the sort fail when there are two records, as the next test shows with
    // February 30.
    ledger.addRecord(recordOn(1, Date {})); // no date, but nothing to compare
    const Ledger before = ledger;
    sortFunds(ledger);
    EXPECT_TRUE(sortRecords(ledger));
    EXPECT_EQ(ledger, before);
}

TEST(LedgerSort, ADateThatIsNoDateStopsTheSort)
{
    Ledger ledger;
    ledger.addFund("f");
    ledger.addRecord(recordOn(1, 1999y / March / 15d));
    ledger.addRecord(recordOn(1, 1999y / February / 30d));
    EXPECT_FALSE(sortRecords(ledger));
    // A refused sort must leave the first record where it was, not stop halfway through.
    EXPECT_EQ(ledger.record(1).date, 1999y / March / 15d);
}

// Equal keys: the sort must leave them exactly where the procedure does,
// which no stable sort would. Random ledgers with many ties, against the
// procedure run on plain arrays.
TEST(LedgerSort, TiesEndWhereTheProcedureLeavesThem)
{
    // A fixed seed gives the same ledgers on each run, so the round named in a failure can be
    // repeated.
    std::mt19937 random(20261220);
    for (int round = 0; round < 300; ++round) {
        // At least one fund, because the records below take the remainder by this number. The
        // number of records may be 0.
        const int funds = 1 + static_cast<int>(random() % FundLimit);
        const int records = static_cast<int>(random() % 60);
        // Seven names for up to FundLimit funds make equal names frequent. Five dates do the same
        // for the records.
        const char *pool[] = { "a", "B", "b", "ab", "zzzzzzzzz", "~", "A" };
        Ledger ledger;
        for (int f = 0; f < funds; ++f)
            ledger.addFund(pool[random() % std::size(pool)]);
        for (int r = 0; r < records; ++r) {
            LedgerRecord record = recordOn(1 + static_cast<int>(random() % funds),
                sys_days(1998y / January / 1d) + days(random() % 5),
                Money::fromUnits(r)); // the shares tell the records apart
            record.markedForDeletion = random() % 8 == 0;
            ledger.addRecord(record);
        }

        // Funds: the name and the original fund number travel together.
        std::vector<std::pair<std::string, int>> expectedFunds(1);
        for (int f = 1; f <= funds; ++f)
            expectedFunds.emplace_back(ledger.fundName(f), f);
        // Runs on copies before sortFunds changes the ledger, so the expectation comes from the
        // same starting order.
        referenceShellSort(expectedFunds,
            [](const auto &a, const auto &b) { return fundNameNotAfter(a.first, b.first); });
        // Turns the sorted list around, from new place to old number into old number to new place.
        // If old fund 3 stands in row 1, entry 3 becomes 1.
        std::vector<int> newNumberOf(static_cast<size_t>(funds) + 1);
        for (int f = 1; f <= funds; ++f)
            newNumberOf[static_cast<size_t>(expectedFunds[f].second)] = f;
        // Has to be collected before sortFunds, which overwrites the fund numbers it starts from.
        std::vector<int> expectedRecordFunds;
        for (const LedgerRecord &record : ledger.records())
            expectedRecordFunds.push_back(newNumberOf[static_cast<size_t>(record.fund)]);

        sortFunds(ledger);
        for (int f = 1; f <= funds; ++f)
            ASSERT_EQ(ledger.fundName(f), expectedFunds[f].first) << "round " << round;
        std::vector<int> recordFunds;
        for (const LedgerRecord &record : ledger.records())
            recordFunds.push_back(record.fund);
        ASSERT_EQ(recordFunds, expectedRecordFunds) << "round " << round;

        // Copied after sortFunds, so that the expected records already carry the new fund numbers.
        std::vector<LedgerRecord> expectedRecords(1);
        for (const LedgerRecord &record : ledger.records())
            expectedRecords.push_back(record);
        referenceShellSort(expectedRecords, [](const LedgerRecord &a, const LedgerRecord &b) {
            // The later row is tested first, so two marked records count as equal and stay
            // unswapped. Testing a first would report them as out of order.
            if (b.markedForDeletion)
                return true;
            if (a.markedForDeletion)
                return false;
            return sys_days(a.date) <= sys_days(b.date);
        });
        // Removes the filler row, which the ledger's own list does not have.
        expectedRecords.erase(expectedRecords.begin());
        ASSERT_TRUE(sortRecords(ledger));
        ASSERT_EQ(ledger.records(), expectedRecords) << "round " << round;
    }
}
