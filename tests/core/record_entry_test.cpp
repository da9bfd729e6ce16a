// SPDX-License-Identifier: GPL-3.0-or-later
// The record entry's states without a screen: browsing a fund's records,
// starting, saving and refusing an entry, deleting records and funds, and
// where Enter moves on for each code.

#include "core/common/dates.h"
#include "core/ledger/record_entry.h"
#include "ledger_records.h"

#include <gtest/gtest.h>

using namespace tallimar;
using namespace tallimar::testing;
using namespace std::chrono;

namespace {

// Acme (fund 1) in rows 1, 3 and 4, Zenith (fund 2) in row 2.
struct RecordEntryTest : ::testing::Test
{
    LedgerSession session;
    ModeCode mode;
    // Declared last because it is built on session and mode; it sees what the tests change in them
    // directly.
    RecordEntry entry { session, mode };

    void SetUp() override
    {
        Ledger &ledger = session.ledger;
        ledger.addFund("Acme");
        ledger.addFund("Zenith");
        ledger.addRecord(record(1, TransactionCode::Bought, 10, 100, 0, 0, 1000, 2020y / 1 / 2d));
        ledger.addRecord(record(2, TransactionCode::Bought, 5, 10, 0, 0, 50, 2020y / 1 / 3d));
        // A sale is held with negative shares and a negative book value: 12 times -40 is -480.
        ledger.addRecord(record(1, TransactionCode::Sold, 12, -40, 0, 0, -480, 2021y / 1 / 2d));
        ledger.addRecord(record(1, TransactionCode::CashDividend, 0, 0, 0, 7, -7, 2022y / 1 / 2d));
    }

    // An empty date stands for 5 March 2024, later than the fixture's own records. A test that
    // wants a blank date has to pass a space. The amounts are price, shares, commission and cash
    // dividend, in that order.
    TypedRecord typed(const char *code, TypedAmounts amounts, std::string date = "")
    {
        return { code, date.empty() ? shortDate(2024y / March / 5d) : date, amounts };
    }
};

} // namespace

TEST_F(RecordEntryTest, StepsThroughOneFundAndStopsAtTheEnds)
{
    // chooseFund() gives a false result when the choice worked, as the selected fund shows.
    ASSERT_FALSE(entry.chooseFund("Acme"));
    EXPECT_EQ(session.selectedFund, 1);
    EXPECT_EQ(entry.showFirstRecord(), 1);
    // The ordinal counts within the fund, while the shown record is a row of the whole ledger:
    // Acme's rows 1, 3 and 4 have ordinals 1, 2 and 3.
    EXPECT_EQ(entry.ordinal(), 1);

    EXPECT_TRUE(entry.stepForward());
    EXPECT_EQ(entry.shownRecord(), 3); // row 2 is Zenith's
    EXPECT_EQ(entry.ordinal(), 2);
    EXPECT_TRUE(entry.stepForward());
    EXPECT_EQ(entry.shownRecord(), 4);
    EXPECT_EQ(entry.ordinal(), 3);
    // A step past the last record returns false and leaves both the shown record and the cursor
    // where they were.
    EXPECT_FALSE(entry.stepForward());
    EXPECT_EQ(entry.shownRecord(), 4);
    EXPECT_EQ(entry.recordCursor(), 4);

    EXPECT_TRUE(entry.stepBack());
    EXPECT_TRUE(entry.stepBack());
    EXPECT_EQ(entry.shownRecord(), 1);
    EXPECT_FALSE(entry.stepBack());
    EXPECT_EQ(entry.recordCursor(), 1);
    EXPECT_EQ(entry.stage(), EntryStage::Browsing);
}

TEST_F(RecordEntryTest, FundsWithoutRecordsOrOfOneName)
{
    session.ledger.addFund("Acme"); // fund 3, no records
    ASSERT_FALSE(entry.chooseFund("Acme"));
    // With two funds of one name the later one is chosen, here fund 3 rather than fund 1.
    EXPECT_EQ(session.selectedFund, 3);
    EXPECT_EQ(entry.browseFund(), 3);
    // A fund without records gives no row, and the cursor, the shown record and the ordinal are
    // then 0, which is free for this because rows count from 1.
    EXPECT_EQ(entry.showFirstRecord(), std::nullopt);
    EXPECT_EQ(entry.recordCursor(), 0);
    EXPECT_EQ(entry.shownRecord(), 0);
    EXPECT_EQ(entry.ordinal(), 0);
    EXPECT_FALSE(entry.stepForward());
    EXPECT_EQ(entry.recordCursor(), 0);

    // A new fund is chosen at once, with nothing shown.
    entry.addFund("Delta");
    EXPECT_EQ(session.selectedFund, 4);
    EXPECT_EQ(entry.browseFund(), 4);
    EXPECT_EQ(entry.shownRecord(), 0);
    session.ledger.addFund("x");
    // At the start of each round the ledger holds one fund fewer than the counter says, so the
    // first round begins with five and the last one adds the fund that reaches the limit.
    for (int fund = 6; fund <= FundLimit; ++fund) {
        EXPECT_TRUE(entry.canAddFund());
        session.ledger.addFund("f");
    }
    EXPECT_FALSE(entry.canAddFund());
}

TEST_F(RecordEntryTest, StartingAndSavingAnEntry)
{
    struct Case
    {
        const char *name;
        bool correcting, listShowsFund, recordShown;
        EntryStart::Kind kind;
        // Compared for refused cases alone, so the started ones leave it empty.
        Message refusal;
    };
    // Adding needs a fund in the list but no shown record. Correcting needs both, and the missing
    // fund is reported first, with a message of its own.
    const Case cases[] = {
        { "add", false, true, false, EntryStart::Started, {} },
        { "add, no fund", false, false, false, EntryStart::Refused, Message::NoFundSelected },
        { "correct", true, true, true, EntryStart::Started, {} },
        { "correct, no fund", true, false, true, EntryStart::Refused, Message::NoRecordSelected },
        { "correct, no record", true, true, false, EntryStart::Refused,
            Message::NoRecordToCorrect },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordEntry fresh(session, mode);
        // The mode is shared by all rounds, and a correction that was started is still set at the
        // end of its round.
        mode.reset();
        if (c.correcting)
            fresh.beginCorrection();
        const EntryStart start = fresh.startOrSave(c.listShowsFund, c.recordShown);
        EXPECT_EQ(start.kind, c.kind);
        if (c.kind == EntryStart::Refused) {
            EXPECT_EQ(start.refusal, c.refusal);
            // A refused start also drops the correction begun above, so the user is back to
            // browsing and has to ask for it again.
            EXPECT_TRUE(mode.isReset());
            EXPECT_EQ(fresh.stage(), EntryStage::Browsing);
            continue;
        }
        EXPECT_EQ(fresh.stage(), c.correcting ? EntryStage::Correcting : EntryStage::Adding);
        // The same button saves: entry mode ends, the correction stays for the store.
        EXPECT_EQ(fresh.startOrSave(true, true).kind, EntryStart::Saving);
        EXPECT_FALSE(fresh.entryMode());
        // store() depends on this to choose between overwriting the shown row and adding a new
        // one.
        EXPECT_EQ(fresh.correcting(), c.correcting);
    }
}

TEST_F(RecordEntryTest, StoresANewRecordAfterTheLastAndACorrectionInPlace)
{
    entry.chooseFund("Acme");
    entry.showFirstRecord();
    entry.startOrSave(true, false);
    // The book value is price times shares plus commission: 10 times 100 plus 50 is 1050.
    const RecordEntryResult added = entry.checkEntry(typed("B", { m(10), m(100), m(50), m(0) }));
    ASSERT_TRUE(added.stored());
    EXPECT_EQ(added.record->fund, 1);
    // The fixture fills rows 1 to 4, so the new record becomes row 5, and the cursor moves to it.
    EXPECT_EQ(entry.store(*added.record), 5);
    EXPECT_EQ(entry.recordCursor(), 5);
    EXPECT_EQ(session.ledger.record(5).bookValue, m(1050));
    entry.endEntry();

    // The shown sale corrected without retyping its shares stays a sale.
    entry.stepBack();
    // Row 5 is Acme's too, so two steps back lead over row 4 to the sale in row 3.
    entry.stepBack();
    ASSERT_EQ(entry.shownRecord(), 3);
    entry.beginCorrection();
    // The first call starts the correction and the second one saves it, like two presses of the
    // same button.
    entry.startOrSave(true, true);
    entry.startOrSave(true, true);
    // The shares are typed as a positive 40. The code S makes them -40 in the stored record, and
    // the book value 15 times -40, which is -600.
    const RecordEntryResult corrected = entry.checkEntry(typed("S", { m(15), m(40), m(0), m(0) }));
    ASSERT_TRUE(corrected.stored());
    EXPECT_EQ(entry.store(*corrected.record), 3);
    // Still five rows: the correction replaced row 3 and added nothing.
    EXPECT_EQ(session.ledger.recordCount(), 5);
    EXPECT_EQ(session.ledger.record(3).shares, m(-40));
    EXPECT_EQ(session.ledger.record(3).bookValue, m(-600));
    entry.endEntry();
    EXPECT_TRUE(mode.isReset());
}

TEST_F(RecordEntryTest, RefusedEntries)
{
    struct Case
    {
        const char *name;
        bool correcting;
        TypedRecord typed;
        Message refusal;
    };
    // A price of 10, one share and a cash dividend of 5. A purchase takes no cash dividend, which
    // is the broken rule.
    const TypedAmounts dividendOnBought { m(10), m(1), m(0), m(5) };
    // The same broken rule gives a different message when correcting. The last case passes a space
    // as its date, because typed() would replace an empty one with its default.
    const Case cases[] = {
        { "broken rule", false, typed("B", dividendOnBought), Message::RecordNotSaved },
        { "broken correction", true, typed("B", dividendOnBought), Message::RecordNotCorrected },
        { "no code", false, typed("", dividendOnBought), Message::RecordNotSaved },
        { "no date", false, typed("B", {}, " "), Message::RecordNeedsDate },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the correction from the second case would carry over, and the missing code
        // would be answered with RecordNotCorrected.
        mode.reset();
        if (c.correcting)
            entry.beginCorrection();
        const RecordEntryResult result = entry.checkEntry(c.typed);
        EXPECT_FALSE(result.stored());
        EXPECT_EQ(result.refusal, c.refusal);
    }

    // A full ledger refuses even a correction of a valid record.
    while (session.ledger.recordCount() < RecordLimit)
        session.ledger.addRecord(session.ledger.record(1));
    // Storing this would overwrite a row and leave the count as it is, yet the limit is what gets
    // reported.
    entry.beginCorrection();
    const RecordEntryResult full = entry.checkEntry(typed("D", { m(0.0001), m(50), m(0), m(0) }));
    EXPECT_FALSE(full.stored());
    EXPECT_EQ(full.refusal, Message::RecordLimit1000);
}

TEST_F(RecordEntryTest, DeletesTheShownRecordThenTheEmptyFund)
{
    // Nothing shown yet: nothing goes.
    entry.chooseFund("Zenith");
    // Choosing a fund does not show a record, so there is nothing to delete until
    // showFirstRecord() has run.
    EXPECT_EQ(entry.deleteShownRecord(), RecordDeletion::NotShown);
    EXPECT_EQ(session.ledger.recordCount(), 4);

    // A record dated after the deletion marker stays.
    session.ledger.addRecord(record(1, TransactionCode::Bought, 1, 1, 0, 0, 1, 2090y / 1 / 1d));
    ASSERT_EQ(entry.showFirstRecord(), 2);
    EXPECT_TRUE(entry.selectedFundHasRecords());
    EXPECT_EQ(entry.deleteShownRecord(), RecordDeletion::Deleted);
    // Five rows less Zenith's one. The loop below makes sure that the row that went was not one of
    // Acme's.
    EXPECT_EQ(session.ledger.recordCount(), 4);
    for (const LedgerRecord &kept : session.ledger.records())
        EXPECT_EQ(kept.fund, 1);
    EXPECT_EQ(entry.showFirstRecord(), std::nullopt);
    EXPECT_FALSE(entry.selectedFundHasRecords());

    // Prices are indexed from 0 and funds numbered from 1, so this is the price of Zenith, fund 2.
    session.prices[1] = m(3);
    entry.deleteSelectedFund();
    EXPECT_EQ(session.ledger.fundNames(), std::vector<std::string> { "Acme" });
    // 0 means that no fund is selected; the deleted fund's number must not stay behind.
    EXPECT_EQ(session.selectedFund, 0);
    EXPECT_EQ(session.prices[1], m(0));
    EXPECT_TRUE(session.changed);
}

TEST_F(RecordEntryTest, UndoAndLeavingStartAgain)
{
    entry.chooseFund("Acme");
    entry.showFirstRecord();
    entry.stepForward();
    // restore() goes back to the first record of the selected fund, here from row 3 to row 1.
    EXPECT_EQ(entry.restore(), 1);
    EXPECT_EQ(entry.browseFund(), 1);
    // The selection is cleared behind the entry's back, so restore() has to read it from the
    // session again.
    session.selectedFund = 0;
    EXPECT_EQ(entry.restore(), std::nullopt);
    EXPECT_EQ(entry.browseFund(), 0);
    EXPECT_EQ(entry.recordCursor(), 0);

    entry.beginCorrection();
    // Leaving gives up a correction that was begun but not started, and the mode is clean for the
    // next visit.
    entry.leave();
    EXPECT_TRUE(mode.isReset());
    EXPECT_EQ(entry.shownRecord(), 0);
}

TEST(RecordEntryBoxes, EnterMovesToTheNextBoxTheCodeTakes)
{
    using enum RecordBox;
    struct Case
    {
        char code; // 0: none typed yet
        RecordBox afterDate, afterShares, afterCommission;
    };
    // Boxes that a code does not take are skipped. For B, Enter runs through Code, Date, Price,
    // Shares, Commission and Save; for F it goes from Date straight to Commission; for C from Date
    // to CashDividend. With no code typed the order is that of B.
    const Case cases[] = {
        { 'B', Price, Commission, Save },
        { 'S', Price, Commission, Save },
        { 'C', CashDividend, CashDividend, CashDividend },
        { 'D', Price, Save, Save },
        { 'F', Commission, Commission, Save },
        { 'U', Price, Save, Save },
        { 0, Price, Commission, Save },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<TransactionCode> code = transactionCodeOf(c.code);
        EXPECT_EQ(boxAfter(Code, code), Date);
        EXPECT_EQ(boxAfter(Date, code), c.afterDate);
        EXPECT_EQ(boxAfter(Shares, code), c.afterShares);
        EXPECT_EQ(boxAfter(Commission, code), c.afterCommission);
        EXPECT_EQ(boxAfter(CashDividend, code), Save);
    }
    EXPECT_EQ(boxAfter(Price, TransactionCode::Bought), Shares);
}

TEST(RecordEntryHelp, LinesAndExamples)
{
    const std::string text = recordEntryHelpText("5/3/2024");
    // A line end after the last line would make the loop below add an empty line and upset the
    // count.
    EXPECT_FALSE(text.ends_with("\r\n"));
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find("\r\n", start);
        // For the last line end is npos, and substr() then simply stops at the end of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    // Fourteen paragraphs, each with a blank line after it, make 28 lines. Six blocks of 23, one
    // for each code, make 138, and the closing part has 15, so there are 181 in all. The indexes
    // below are built from the same numbers: the sixth block starts at 28 + 5 * 23, which is 143.
    ASSERT_EQ(lines.size(), 14u * 2 + 6 * 23 + 15);
    EXPECT_EQ(lines[0].substr(0, 30), "On startup the edit/display fo");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[10], "              To Create a New File.");
    // The first block (B) starts after the paragraphs; the sixth (U) ends with the reverse split.
    EXPECT_EQ(lines[28], " Shows data entry for shares Bought.");
    // The date passed in appears as it was given, without being reformatted.
    EXPECT_EQ(lines[28 + 5], " 5/3/2024");
    EXPECT_EQ(lines[28 + 11], " 50.00 or 0");
    EXPECT_EQ(lines[28 + 4 * 23 + 12], " 100.00 ");
    EXPECT_EQ(lines[28 + 5 * 23 + 20], " Number of Shares reduction.");
    EXPECT_EQ(lines[28 + 6 * 23 + 3],
        "click Correct Record button. Only cells used by that transaction type code will be "
        "active. ");
    EXPECT_EQ(lines.back(), "Load the file DtaSampl.KVS and try out all the features.");
}
