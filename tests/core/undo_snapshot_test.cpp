// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo through snapshots: a random series of edits of the kinds the
// screens make, undone step by step back to the start, gives the file first
// opened byte for byte; redone, it gives the last state again.

#include "core/ledger/ledger_file.h"
#include "core/ledger/ledger_snapshot.h"
#include "core/ledger/ledger_sort.h"
#include "core/networth/net_worth_file.h"
#include "core/networth/net_worth_snapshot.h"
#include "ledger_records.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tallimar {
namespace {

using testing::m;
using testing::record;
using namespace std::chrono;

// One recorded edit with the state on either side of it: undo restores before, redo restores
// after. The ledger and net-worth tests share it with their own snapshot types.
template <typename Snapshot> struct Step
{
    std::string name;
    Snapshot before;
    Snapshot after;
};

// Both funds have records from the start, and the book values follow the entry rules: 10 * 100 +
// 50 = 1050 and 12 * -40 + 25 = -455.
Ledger firstLedger()
{
    Ledger ledger;
    ledger.addFund("Maple Growth");
    ledger.addFund("Harbour Bond, Series A");
    ledger.addRecord(record(1, TransactionCode::Bought, 10, 100, 50, 0, 1050));
    ledger.addRecord(
        record(2, TransactionCode::CashDividend, 0, 0, 0, 100, -100, year(1999) / March / 15));
    ledger.addRecord(record(1, TransactionCode::Sold, 12, -40, 25, 0, -455, year(1999) / May / 1));
    return ledger;
}

// Needs at least one fund, since a distribution from 1 to 0 is not valid. Dates fall within 3000
// days of 1 January 1995, prices run from 1 to 31 and shares from 1 to 301. The draws are made in
// separate statements, so their order is fixed and a seed repeats its run.
LedgerRecord randomRecord(std::mt19937 &random, int funds)
{
    std::uniform_int_distribution<int> fund(1, funds);
    std::uniform_int_distribution<int> day(0, 3000);
    std::uniform_int_distribution<int> kind(0, 5);
    const Date date = Date(sys_days(year(1995) / January / 1) + days(day(random)));
    const double price = 1 + day(random) / 100.0;
    const double shares = 1 + day(random) / 10.0;
    // Each case keeps the signs a stored record has: negative shares for Sold and UnitFee, a
    // negative book value for Sold and CashDividend, and a book value of zero where only shares
    // move.
    switch (kind(random)) {
    case 0:
        return record(fund(random), TransactionCode::Bought, price, shares, 9.95, 0,
            m(price) * m(shares) + m(9.95), date);
    case 1:
        return record(
            fund(random), TransactionCode::Sold, price, -shares, 0, 0, m(price) * m(-shares), date);
    case 2:
        return record(fund(random), TransactionCode::CashDividend, 0, 0, 0, price, -price, date);
    case 3:
        return record(fund(random), TransactionCode::DividendShares, 0.0001, shares, 0, 0, 0, date);
    case 4:
        return record(fund(random), TransactionCode::FeeCash, 0, 0, price, 0, price, date);
    default:
        return record(fund(random), TransactionCode::UnitFee, price, -shares, 0, 0, 0, date);
    }
}

// One edit as the manager makes it; false when it changed nothing (no step).
bool edit(LedgerSession &session, std::mt19937 &random, std::string &name)
{
    Ledger &ledger = session.ledger;
    std::uniform_int_distribution<int> kind(0, 7);
    // Two of the eight kinds add a record, so the ledger tends to have something for the
    // correcting, deleting and sorting kinds to work on.
    switch (kind(random)) {
    case 0:
        name = "Add Fund";
        // The name is formed from the count, so it can come up again after a fund has been
        // deleted.
        return ledger.addFund("Fund " + std::to_string(ledger.fundCount() + 1));
    case 1:
    case 2:
        name = "Add Record";
        if (ledger.fundCount() == 0)
            return false;
        session.changed = true;
        return ledger.addRecord(randomRecord(random, ledger.fundCount()));
    case 3: {
        name = "Correct Record";
        if (!ledger.hasRecords())
            return false;
        const int row = std::uniform_int_distribution<int>(1, ledger.recordCount())(random);
        LedgerRecord corrected = randomRecord(random, ledger.fundCount());
        // A correction keeps the record in its fund; the fund drawn by randomRecord is
        // overwritten.
        corrected.fund = ledger.record(row).fund;
        ledger.replaceRecord(row, corrected);
        session.changed = true;
        return true;
    }
    case 4: {
        name = "Delete Record";
        if (!ledger.hasRecords())
            return false;
        // Deleting takes three steps in this order: mark, sort, drop the last. removeLastRecord
        // takes whatever stands at the end, so the sort must have moved the marked record there
        // first.
        ledger.markRecordForDeletion(
            std::uniform_int_distribution<int>(1, ledger.recordCount())(random));
        EXPECT_TRUE(sortRecords(ledger));
        ledger.removeLastRecord();
        session.changed = true;
        return true;
    }
    case 5: {
        name = "Delete Fund";
        const std::optional<int> empty = firstEmptyFund(ledger);
        if (!empty)
            return false;
        // A fund goes the same way, with the reserved name as its mark. Only a fund without
        // records is chosen, so no record is left pointing at it.
        ledger.setFundName(*empty, std::string(DeletedFundName));
        sortFunds(ledger);
        ledger.removeLastFund();
        // Sorting can give funds other numbers, so prices held by number may no longer fit.
        session.forgetPrices();
        session.changed = true;
        return true;
    }
    case 6:
        name = "Sort";
        if (!ledger.hasRecords())
            return false;
        sortFunds(ledger);
        EXPECT_TRUE(sortRecords(ledger));
        session.forgetPrices();
        session.changed = true;
        return true;
    default: {
        // An import: the whole ledger replaced in one step.
        name = "Import";
        if (ledger.fundCount() == 0)
            return false;
        // The import is built on a copy and moved over the live ledger, so a snapshot taken
        // earlier must hold its state without relying on that object.
        Ledger imported = ledger;
        for (int i = 0; i < 5; ++i)
            imported.addRecord(randomRecord(random, imported.fundCount()));
        ledger = std::move(imported);
        // A price changes along with the ledger, so undoing an import has to bring back the prices
        // too.
        session.prices[1] = m(20);
        session.changed = true;
        return true;
    }
    }
}

// Each seed makes up to 60 edits, walks back through all of them and then forward again. The state
// is compared both as file text and as a snapshot, since prices and the changed flag belong to the
// session and not to the ledger.
TEST(UndoSnapshots, LedgerEditsUndoneGiveTheFileFirstOpened)
{
    const std::string opened = *ledgerFileText(firstLedger());
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        LedgerSession session;
        session.ledger = *parseLedgerFile(opened);
        // A price is set before the first snapshot because some edits forget prices, and undo must
        // then restore this one.
        session.prices[2] = m(12.5);
        const LedgerSnapshot first = snapshotOf(session);
        std::vector<Step<LedgerSnapshot>> steps;
        for (int i = 0; i < 60; ++i) {
            const LedgerSnapshot before = snapshotOf(session);
            std::string name;
            // An edit that reports no change adds no step. Had it changed something after all, the
            // chain of snapshots would break and the comparison during undo would show it.
            if (edit(session, random, name))
                steps.push_back({ name, before, snapshotOf(session) });
        }
        ASSERT_FALSE(steps.empty());
        const std::string last = *ledgerFileText(session.ledger);
        const LedgerSnapshot lastState = snapshotOf(session);

        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            // Before each step is undone, the session must equal the state recorded after it. This
            // checks every restore in turn, so a failure names the step where the states part.
            ASSERT_EQ(snapshotOf(session), step->after) << step->name;
            restoreSnapshot(session, step->before);
        }
        EXPECT_EQ(*ledgerFileText(session.ledger), opened);
        EXPECT_EQ(snapshotOf(session), first);
        EXPECT_FALSE(session.changed);

        // Redo runs forward through the same steps, each restoring its after state, and must end
        // where the edits did.
        for (const auto &step : steps)
            restoreSnapshot(session, step.after);
        EXPECT_EQ(*ledgerFileText(session.ledger), last);
        EXPECT_EQ(snapshotOf(session), lastState);
    }
}

// Fund 3 exists only in the later ledger, so the choice of fund has to travel with the snapshot.
// The average cost and the summary text were worked out for the later state and must be empty
// after going back.
TEST(UndoSnapshots, RestoringPutsBackTheChosenFundAndForgetsOldFigures)
{
    LedgerSession session;
    session.ledger = firstLedger();
    session.selectedFund = 2;
    const LedgerSnapshot before = snapshotOf(session);
    session.ledger.addFund("Third");
    session.selectedFund = 3;
    session.averageShareCost = m(9.9167);
    session.fundSummaryText = "figures";
    const LedgerSnapshot after = snapshotOf(session);
    restoreSnapshot(session, before);
    EXPECT_EQ(session.selectedFund, 2);
    EXPECT_TRUE(session.averageShareCost.isZero());
    EXPECT_TRUE(session.fundSummaryText.empty());
    restoreSnapshot(session, after);
    EXPECT_EQ(session.selectedFund, 3);
}

// The net-worth screen's steps: a typed cell, an inserted line, a total.
NetWorthSnapshot snapshotOfSheets(const NetWorthSheets &sheets, bool changed)
{
    NetWorthSnapshot snapshot;
    snapshot.sheets = sheets;
    snapshot.changed = changed;
    // Grid 0 belongs to the assets and grid 1 to the liabilities, both drawn from the same sheets
    // the snapshot holds.
    for (SheetSide side : { SheetSide::Assets, SheetSide::Liabilities })
        snapshot.grids[side == SheetSide::Assets ? 0 : 1] = netWorthGrid(sheets, side, "$");
    return snapshot;
}

TEST(UndoSnapshots, NetWorthEditsUndoneGiveTheFileFirstOpened)
{
    // Two filled lines are followed by blank ones for rows 3 to 31.
    const std::string opened = "2,1\r\n\"House\",950,\"Mortgage\",800\r\n\"Car\",120.5,,\r\n" + [] {
        std::string rows;
        for (int r = 3; r <= 31; ++r)
            rows += ",,,\r\n";
        return rows;
    }();
    // The text is parsed and written once to get the bytes to compare with, so the test does not
    // depend on how the typed text spells an amount such as 120.5.
    const std::string openedBytes = *netWorthFileText(*parseNetWorthFile(opened));
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        NetWorthSheets sheets = *parseNetWorthFile(opened);
        bool changed = false;
        std::vector<Step<NetWorthSnapshot>> steps;
        for (int i = 0; i < 50; ++i) {
            const NetWorthSnapshot before = snapshotOfSheets(sheets, changed);
            const SheetSide side = random() % 2 ? SheetSide::Assets : SheetSide::Liabilities;
            // Rows count from 1 and are used directly as indexes, so element 0 of a sheet is not
            // edited.
            const int row = std::uniform_int_distribution<int>(1, SheetRowLimit)(random);
            switch (random() % 4) {
            // One time in five the name is cleared instead of typed, so undo must also bring back
            // a cell that became empty.
            case 0:
                sheets.sheet(side)[static_cast<size_t>(row)].name
                    = random() % 5 ? SheetCell::text("Item " + std::to_string(i)) : SheetCell();
                break;
            case 1:
                sheets.sheet(side)[static_cast<size_t>(row)].value
                    = SheetCell::number(m(static_cast<double>(random() % 100000) / 100));
                break;
            case 2:
                // When no line can be inserted, continue leaves this round of the outer loop and
                // no step is recorded.
                if (!insertBlankLine(sheets, side, row))
                    continue;
                // The 0 is the outcome of the call and not a net worth, as the sheets hold random
                // amounts.
                ASSERT_EQ(totalNetWorth(sheets), 0);
                break;
            default:
                ASSERT_EQ(totalNetWorth(sheets), 0);
                changed = true;
                break;
            }
            steps.push_back({ "step", before, snapshotOfSheets(sheets, changed) });
        }
        const std::string last = *netWorthFileText(sheets);
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            // As with the ledger, every state on the way back is compared with the one recorded,
            // not only the first.
            ASSERT_TRUE(sameSheets(sheets, step->after.sheets));
            sheets = step->before.sheets;
            changed = step->before.changed;
        }
        EXPECT_EQ(*netWorthFileText(sheets), openedBytes);
        EXPECT_FALSE(changed);
        for (const auto &step : steps)
            sheets = step.after.sheets;
        EXPECT_EQ(*netWorthFileText(sheets), last);
    }
}

} // namespace
} // namespace tallimar
