// SPDX-License-Identifier: GPL-3.0-or-later
// The import plan on small statements, one fault each, and the memory of
// ids and links kept beside the ledger.
#include "core/import/import_memory.h"
#include "core/import/statement_import.h"
#include "core/ledger/ledger_file.h"
#include "core/ledger/transaction_rules.h"
#include "failing_file_operations.h"
#include "ledger_records.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace tallimar;
using tallimar::testing::contents;
using tallimar::testing::m;
using tallimar::testing::ScratchFolder;
using tallimar::testing::ymd;

namespace {

// Plans imports of small statements built in memory and checks each line's verdict, the ledger and
// memory that come out, and the texts shown to the user. planImport leaves its inputs alone and
// hands back a new ledger and memory, so importing again means feeding plan.result, and where ids
// or links matter plan.memory, into a second call. User choices match statement lines by index.
// The last tests write ledger and memory to disk, with each file call made to fail in turn. Lines
// made here carry positive shares, for sales too, and no total or id until a helper adds one.
StatementLine trade(Date date, std::string fund, TransactionCode code, double shares, double price,
    double commission = 0)
{
    StatementLine line;
    line.date = date;
    line.dateText = isoDate(date);
    line.fund = std::move(fund);
    line.code = code;
    line.amounts = { m(price), m(shares), m(commission), Money() };
    return line;
}

// An empty transaction id with a security id gives a line known only by its security, as the fund
// test needs.
StatementLine withId(StatementLine line, std::string id, std::string securityId = {})
{
    line.transactionId = std::move(id);
    line.securityId = std::move(securityId);
    return line;
}

// A total that is set is compared with the worked figure even when it is 0; only a line without
// one goes uncompared.
StatementLine withTotal(StatementLine line, double total)
{
    line.total = m(total);
    return line;
}

Statement statementOf(std::vector<StatementLine> lines)
{
    Statement statement;
    statement.format = StatementFormat::Ofx;
    statement.lines = std::move(lines);
    return statement;
}

// Records must carry fund 1, the number the only fund gets here.
Ledger ledgerWith(const std::string &fund, const std::vector<LedgerRecord> &records)
{
    Ledger ledger;
    ledger.addFund(fund);
    for (const LedgerRecord &record : records)
        ledger.addRecord(record);
    return ledger;
}

// The transaction rules work out the book value, so these records compare equal to what an import
// of the same figures stores.
LedgerRecord bought(Date date, double shares, double price)
{
    return recordFromAmounts(
        TransactionCode::Bought, date, { m(price), m(shares), Money(), Money() }, 1)
        .value();
}

// The three dates rise in this order; the tests of sales, splits and holdings lean on it.
const Date Jan5 = ymd(2024, 1, 5);
const Date Feb10 = ymd(2024, 2, 10);
const Date Mar1 = ymd(2024, 3, 1);

} // namespace

// Each statement holds one fault; the plan says so on its line.
TEST(ImportPlan, OneFaultEachIsSaidOnItsLine)
{
    StatementLine load = trade(Jan5, "Acme Tools Inc", TransactionCode::Bought, 100, 9.12);
    // 100 at 9.12 is 912, so 25 of cost is unaccounted for. The total is negative because the
    // money goes out; the verdict prints it without the sign.
    load.total = m(-937);
    StatementLine sameTotal = trade(Jan5, "Acme Tools Inc", TransactionCode::Bought, 100, 9.12, 25);
    sameTotal.total = m(-937);
    // 12.34567 a share, rounded for the ledger: 0.30 apart over 10,000 shares.
    StatementLine rounded = trade(Jan5, "Acme", TransactionCode::Bought, 10000, 12.3457);
    // Rounding to four decimals moves a price by at most 0.00005, which is 0.50 over 10,000
    // shares, so 0.30 can come from rounding alone.
    rounded.total = m(-123456.70);
    StatementLine yearZero = trade(Jan5, "Acme", TransactionCode::Bought, 1, 1);
    // Only the date changes; dateText still says 2024. The verdict must therefore name the date
    // itself, not the text.
    yearZero.date = ymd(0, 1, 5);
    StatementLine transferIn = trade(Jan5, "Acme", TransactionCode::Bought, 10, 5);
    transferIn.transfer = TransferKind::In;
    transferIn.pricedAtDay = true;
    struct Case
    {
        const char *name;
        // The lines before the last set up the holding that the last one is judged against.
        std::vector<StatementLine> lines;
        std::string verdict; // of the last line
    } cases[] = {
        { "a total that is not the worked figure", { load },
            "refused: statement total 937.00, worked 912.00" },
        { "every cost counted", { sameTotal }, "will be added, new fund Acme Tools Inc" },
        { "a price rounded to four decimals", { rounded }, "will be added, new fund Acme" },
        { "a sale of more than is held",
            { trade(Jan5, "Acme", TransactionCode::Bought, 10, 5),
                trade(Feb10, "Acme", TransactionCode::Sold, 50, 6) },
            "refused: sells 50.0000 shares, 10.0000 held on 2/10/2024" },
        { "a sale dated before its purchase, whatever the file's order",
            { trade(Feb10, "Acme", TransactionCode::Bought, 10, 5),
                trade(Jan5, "Acme", TransactionCode::Sold, 5, 6) },
            "refused: sells 5.0000 shares, 0.0000 held on 1/5/2024" },
        { "a purchase without shares", { trade(Jan5, "Acme", TransactionCode::Bought, 0, 5) },
            "refused: a purchase needs a number of shares" },
        { "a sale without a price",
            { trade(Jan5, "Acme", TransactionCode::Bought, 5, 5),
                trade(Jan5, "Acme", TransactionCode::Sold, 5, 0) },
            "refused: a sale needs a price per share" },
        { "a date of the year 0", { yearZero },
            "refused: the ledger keeps dates of the years 1 to 9999, not 0000-01-05" },
        { "a name longer than the ledger keeps with its links",
            { trade(Jan5, std::string(5000, 'x'), TransactionCode::Bought, 1, 1) },
            "refused: a name longer than 255 characters" },
        { "a transfer in without its cost", { transferIn },
            "will be added, new fund Acme, shares transferred in, bought at the price of the "
            "day" },
    };
    for (const Case &c : cases) {
        // An empty ledger each time, so the shares held come from the case's own lines. They are
        // counted by date: the sale of 1/5 finds 0 shares although the purchase of 2/10 stands
        // before it in the list.
        const ImportPlan plan = planImport(Ledger(), statementOf(c.lines));
        EXPECT_EQ(verdictText(plan.lines.back()), c.verdict) << c.name;
    }
}

TEST(ImportPlan, AcceptedTotalsAndTheNoticesAtTheTop)
{
    StatementLine load = trade(Jan5, "Acme", TransactionCode::Bought, 100, 9.12);
    load.total = m(-937);
    // With the first purchase refused, the sale of 500 finds no shares, so all three lines are
    // refused, for two different reasons.
    const Statement statement
        = statementOf({ load, trade(Feb10, "Acme", TransactionCode::Sold, 500, 9), load });
    const ImportPlan refused = planImport(Ledger(), statement);
    EXPECT_EQ(refused.refused, 3);
    EXPECT_EQ(refused.lines[0].refusalKind, RefusalKind::TotalMismatch);
    EXPECT_TRUE(refused.lines[0].acceptable());
    // Refusals are gathered by reason, one sentence for each, with the wording following the
    // count.
    EXPECT_EQ(importNotices(refused),
        (std::vector<std::string> { "2 lines refused: the statement's total is not the worked "
                                    "figure",
            "1 line refused: they sell more shares than are held" }));

    ImportChoices choices;
    // One entry for three lines: a line past the end of the list counts as not accepted, which the
    // last check confirms for the second 937.
    choices.acceptedTotals = { true };
    const ImportPlan accepted = planImport(Ledger(), ImportMemory(), statement, choices);
    EXPECT_EQ(accepted.lines[0].verdict, ImportVerdict::Added);
    // Accepting a total lets the line in but does not change the figures: 912 is stored, not the
    // statement's 937.
    EXPECT_EQ(accepted.lines[0].record->bookValue, m(912)) << "added as worked";
    EXPECT_EQ(verdictText(accepted.lines[0]),
        "will be added, new fund Acme, statement total 937.00 accepted as worked 912.00");
    EXPECT_EQ(accepted.lines[2].verdict, ImportVerdict::Refused) << "only the line accepted";
}

TEST(ImportPlan, LimitsAreCountedAtTheTop)
{
    Ledger full;
    for (int fund = 1; fund <= FundLimit; ++fund)
        full.addFund("Fund " + std::to_string(fund));
    // Two lines need a fund that no longer fits. The third names a fund already there, so the
    // limit does not touch it.
    const ImportPlan plan = planImport(full,
        statementOf({ trade(Jan5, "New", TransactionCode::Bought, 1, 1),
            trade(Jan5, "Newer", TransactionCode::Bought, 1, 1),
            trade(Jan5, "Fund 3", TransactionCode::Bought, 1, 1) }));
    EXPECT_EQ(plan.refusedAtLimits, 2);
    EXPECT_EQ(plan.added, 1);
    EXPECT_EQ(importNotices(plan),
        std::vector<std::string> { "2 lines refused: the ledger holds 30 funds, its limit" });
}

TEST(ImportPlan, FundsByLinkByIdAndByNameWithoutPunctuation)
{
    Ledger ledger;
    ledger.addFund("Acme Tools Inc");
    ledger.addFund("Evergreen Growth");
    ImportMemory memory;
    // This link sends the security id to another fund than the one the second line names, to show
    // which of the two wins.
    memory.remember(SecurityLink { "000886309", "ACME", "Evergreen Growth" });
    ImportChoices choices;
    // A link chosen by the user, without an id, so it can only match by the statement's name.
    choices.links = { { "", "EVG Fund", "Acme Tools Inc" } };
    // The first line differs from the fund's name in case and in the full stop, and is still found
    // without any link.
    const Statement statement
        = statementOf({ trade(Jan5, "ACME TOOLS INC.", TransactionCode::Bought, 1, 1),
            withId(trade(Jan5, "Acme Tools Inc", TransactionCode::Bought, 2, 1), "", "000886309"),
            trade(Jan5, "EVG Fund", TransactionCode::Bought, 3, 1) });
    const ImportPlan plan = planImport(ledger, memory, statement, choices);
    EXPECT_EQ(plan.lines[0].fundName, "Acme Tools Inc") << "by name";
    EXPECT_EQ(plan.lines[1].fundName, "Evergreen Growth") << "the id before the name";
    EXPECT_EQ(plan.lines[2].fundName, "Acme Tools Inc") << "the user's link";
    // Each line found a fund that was there, so none was added.
    EXPECT_EQ(plan.result.fundCount(), 2);
    // Looked up in small letters: names in the memory match whatever their case.
    ASSERT_NE(plan.memory.link({}, "evg fund"), nullptr) << "the user's link is remembered";
    EXPECT_EQ(plan.memory.link({}, "evg fund")->fundName, "Acme Tools Inc");

    // A name of punctuation alone has no loose key, and still finds the fund
    // an earlier import made of it.
    const Statement odd = statementOf({ trade(Jan5, "^", TransactionCode::Bought, 1, 1) });
    const ImportPlan first = planImport(Ledger(), odd);
    // If "^" were not recognised, the line would be added a second time.
    EXPECT_EQ(planImport(first.result, first.memory, odd).added, 0);
}

// What the same statement gives when it is imported again, with what the
// first import remembers: nothing more.
TEST(ImportPlan, ASecondImportAddsNothing)
{
    const struct
    {
        const char *what;
        Statement statement;
        // How many lines the first import adds, and so how many the second must find again.
        int added;
    } cases[] = {
        // Many statements list the newest first: the sale before the
        // purchase of its day, which it still may sell.
        { "a sale listed before its day's purchase",
            statementOf({ trade(Jan5, "Acme", TransactionCode::Sold, 4, 30),
                trade(Jan5, "Acme", TransactionCode::Bought, 10, 30) }),
            2 },
        // An id given to two transactions names neither: both go by their
        // figures.
        // A line refused for its total takes no match from the lines of the
        // same figures.
        { "a refused total among lines of the same figures",
            statementOf({ trade(Jan5, "Acme", TransactionCode::Bought, 10, 30),
                withTotal(trade(Jan5, "Acme", TransactionCode::Bought, 10, 30), 0),
                trade(Jan5, "Acme", TransactionCode::Bought, 10, 30) }),
            2 },
        { "one id on two transactions",
            statementOf({ withId(trade(Jan5, "Acme", TransactionCode::Bought, 10, 30), "T1"),
                withId(trade(Feb10, "Acme", TransactionCode::Bought, 2, 31), "T1") }),
            2 },
    };
    for (const auto &c : cases) {
        const ImportPlan first = planImport(Ledger(), ImportMemory(), c.statement);
        EXPECT_EQ(first.added, c.added) << c.what;
        // In the case with a refused total, three lines share their figures but only two records
        // exist. If the refused middle line used up one of them, the last line would find none and
        // be added again.
        const ImportPlan again = planImport(first.result, first.memory, c.statement);
        EXPECT_EQ(again.added, 0) << c.what;
        // Counting the lines found guards against a second import that adds nothing only because
        // it refused them.
        EXPECT_EQ(again.alreadyInLedger, c.added) << c.what;
    }
}

TEST(ImportPlan, TransactionIdsFindLinesAgainAndCorrections)
{
    // T1 comes to 10 at 32.50 and 4.95 commission, 329.95; at the corrected price of 32 it comes
    // to 324.95.
    const Statement first = statementOf(
        { withId(trade(Jan5, "Acme", TransactionCode::Bought, 10, 32.5, 4.95), "T1", "ACME"),
            withId(trade(Feb10, "Acme", TransactionCode::Bought, 5, 30), "T2") });
    const ImportPlan imported = planImport(Ledger(), ImportMemory(), first);
    ASSERT_EQ(imported.added, 2);
    ASSERT_NE(imported.memory.transaction("T1"), nullptr);

    // The broker corrected the price of T1 and the mapping now rounds T2
    // the same: found by the id, not the figures.
    const Statement corrected = statementOf(
        { withId(trade(Jan5, "Acme", TransactionCode::Bought, 10, 32, 4.95), "T1", "ACME"),
            withId(trade(Feb10, "Acme", TransactionCode::Bought, 5, 30), "T2") });
    // The memory has to go in with the ledger: T1 no longer has the figures of its record, so only
    // the id ties the two together.
    const ImportPlan again = planImport(imported.result, imported.memory, corrected);
    EXPECT_EQ(again.lines[1].verdict, ImportVerdict::AlreadyInLedger);
    ASSERT_EQ(again.lines[0].verdict, ImportVerdict::Corrected);
    EXPECT_EQ(verdictText(again.lines[0]),
        "corrected by the statement: ledger B 1/5/2024 10.0000 at 32.5000, 329.95; statement B "
        "1/5/2024 10.0000 at 32.0000, 324.95, replaces the ledger's record");
    EXPECT_EQ(again.result.recordCount(), 2) << "replaced, not added";
    EXPECT_EQ(again.result.record(1).bookValue, m(324.95));
    // The memory takes over the corrected record as well; with the old one it would no longer
    // match the ledger.
    EXPECT_EQ(again.memory.transaction("T1")->record.bookValue, m(324.95));

    ImportChoices keep;
    // Leaving out the first line declines the correction, and the ledger must come out exactly as
    // it went in.
    keep.leftOut = { true };
    const ImportPlan kept = planImport(imported.result, imported.memory, corrected, keep);
    EXPECT_FALSE(kept.lines[0].ticked());
    EXPECT_EQ(kept.result, imported.result);

    // An id whose record left the ledger is forgotten: the line comes back.
    Ledger emptied = imported.result;
    // This removes the record of T2, while the memory passed below still knows its id. An id
    // counts only as long as its record is in the ledger.
    emptied.removeLastRecord();
    const ImportPlan restored = planImport(emptied, imported.memory, first);
    EXPECT_EQ(restored.lines[1].verdict, ImportVerdict::Added);
}

TEST(ImportPlan, SplitsByTheHoldingOnTheirDateAndFoundAgain)
{
    StatementLine split;
    split.date = Mar1;
    split.dateText = "3/1/2024";
    split.fund = "Acme";
    split.code = TransactionCode::DividendShares;
    // Two shares for one: the record adds as many shares as are held, and so depends on the
    // holding of that day.
    split.splitRatio = 2.0;
    // The sale before the split comes after it in the file.
    const Statement statement = statementOf({ trade(Jan5, "Acme", TransactionCode::Bought, 100, 5),
        split, trade(Feb10, "Acme", TransactionCode::Sold, 20, 6) });
    const ImportPlan plan = planImport(Ledger(), statement);
    ASSERT_EQ(plan.added, 3);
    EXPECT_EQ(plan.lines[1].record->shares, m(80)) << "80 held on the day of the split";
    // No memory is passed, so the lines are found by their figures. The split has to be worked out
    // from the same 80 shares again, without counting its own record.
    const ImportPlan again = planImport(plan.result, statement);
    EXPECT_EQ(again.alreadyInLedger, 3);
    EXPECT_EQ(again.result, plan.result);
}

TEST(ImportPlan, HoldingsBesideTheStatementsPositions)
{
    // 90 shares here and 10 from the statement make the 100 that its positions are compared with.
    const Ledger ledger = ledgerWith("Acme", { bought(Jan5, 90, 5) });
    Statement statement = statementOf({ trade(Feb10, "Acme", TransactionCode::Bought, 10, 5) });
    // The first position is 10 shares off and matches the fund despite its capitals. The second is
    // off by 0.0001, which is let pass. The third names a fund the ledger doesn't have, which
    // counts as a difference.
    statement.positions = { { "ACME", "", Mar1, m(110), std::nullopt },
        { "Acme", "", Feb10, m(100.0001), std::nullopt },
        { "Harbor Bond", "", Mar1, m(5), std::nullopt } };
    const ImportPlan plan = planImport(ledger, statement);
    ASSERT_EQ(plan.holdings.size(), 3U);
    EXPECT_EQ(holdingText(plan.holdings[0]),
        "holding: statement 110.0000 on 3/1/2024, ledger 100.0000, differs by 10.0000");
    EXPECT_FALSE(plan.holdings[1].differs) << "within 0.0001 share";
    EXPECT_TRUE(plan.holdings[2].differs);
    EXPECT_EQ(plan.holdingDifferences, 2);
    EXPECT_NE(tableCsv(importPreviewExport(plan)).find("differs by 10.0000"), std::string::npos);
}

TEST(ImportPlan, PreviewShowsWhatCanBeImportedAndCountsTheRest)
{
    std::vector<StatementLine> lines(1200);
    for (StatementLine &line : lines)
        line.reason = "a line of a bank or cash account";
    // The only line that can be imported stands last, at index 1200, where a plain cut after the
    // limit would hide it.
    lines.push_back(trade(Jan5, "Acme", TransactionCode::Bought, 1, 1));
    const ImportPlan plan = planImport(Ledger(), statementOf(lines));
    std::size_t hidden = 0;
    const std::vector<std::size_t> shown = shownLines(plan, hidden);
    EXPECT_EQ(shown.size(), ImportShownLimit);
    EXPECT_EQ(shown.back(), 1200U) << "the line that will be added is shown";
    // 1,201 lines less the 1,000 shown.
    EXPECT_EQ(hidden, 201U);
    const GridModel grid = importPreviewGrid(plan, "$");
    // The 1,000 lines shown and two rows more.
    EXPECT_EQ(grid.rows(), 1002);
    const std::string report = importReport(plan, "x.ofx", "$");
    // A search that may only match at position 0 checks how the report begins.
    EXPECT_EQ(report.rfind("Import of x.ofx\n1 will be added, 0 already in the ledger, 0 refused, "
                           "1200 not imported\n",
                  0),
        0U);
    EXPECT_NE(report.find("201 more lines"), std::string::npos);
}

TEST(ImportMemory, WritesReadsBackAndIsOptional)
{
    ImportMemory memory;
    // Quotes and a percent sign in the id and the name, to see that they come back from the file's
    // text unchanged.
    KnownTransaction known { "FIT\"1%", "Acme \"Tools\"", bought(Jan5, 10, 5) };
    memory.remember(known);
    memory.remember(SecurityLink { "000886309", "ACME TOOLS INC.", "Acme" });
    memory.remember(SecurityLink { "000886309", "Acme", "Harbor" }); // replaces by its id
    // The second link has the same id under another name, and takes the place of the first.
    EXPECT_EQ(memory.links.size(), 1U);
    const std::optional<ImportMemory> read = parseImportMemory(importMemoryText(memory));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, memory);
    EXPECT_EQ(importMemoryPathOf("/a/MYFILE.KVS"), "/a/MYFILE.KVI");
    // Only a dot in the file's own name starts an extension; the one in the folder's name is left
    // alone.
    EXPECT_EQ(importMemoryPathOf("/a.b/ledger"), "/a.b/ledger.KVI");

    ScratchFolder folder("memory");
    const std::string ledgerPath = folder.path() / "L.KVS";
    const Ledger ledger = ledgerWith("Acme", { bought(Jan5, 10, 5) });
    ASSERT_TRUE(writeLedgerWithMemory(ledgerPath, ledger, ImportMemory()));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "L.KVI")) << "no memory, no file";
    // A memory file that isn't there is the usual case, not a problem.
    EXPECT_TRUE(readImportMemory(ledgerPath).problem.empty());

    ASSERT_TRUE(writeLedgerWithMemory(ledgerPath, ledger, memory));
    EXPECT_EQ(readImportMemory(ledgerPath).memory, memory);
    // Saving an empty memory over a full one must still keep the old text in the backup.
    ASSERT_TRUE(writeLedgerWithMemory(ledgerPath, ledger, ImportMemory()));
    EXPECT_EQ(contents(folder.path() / "L.KVI~"), importMemoryText(memory)) << "backed up";

    // An empty file counts as damaged, unlike a missing one. The reader then gives an empty memory
    // and says why, so the ledger can be used without it.
    for (const char *damaged : { "\"Tallimar import memory\",1,5,0\r\n", "\"x\r\n", "" }) {
        tallimar::testing::putFile(folder.path() / "L.KVI", damaged);
        const ImportMemoryRead again = readImportMemory(ledgerPath);
        EXPECT_TRUE(again.memory.empty());
        EXPECT_EQ(again.problem, "L.KVI is damaged and was left alone") << damaged;
    }
}

// Whatever call of the save fails, the ledger and its memory are each old
// or new and whole, the memory never newer than the ledger, and a failure
// is never reported as success.
TEST(ImportMemory, FailedSavesLeaveBothFilesWhole)
{
    ScratchFolder folder("memory-save");
    const std::string ledgerPath = folder.path() / "L.KVS";
    const std::string memoryPath = folder.path() / "L.KVI";
    const Ledger old = ledgerWith("Acme", { bought(Jan5, 10, 5) });
    ImportMemory oldMemory;
    oldMemory.remember(KnownTransaction { "A", "Acme", old.record(1) });
    Ledger changed = old;
    changed.addRecord(bought(Feb10, 1, 6));
    // The new memory is the old one and one transaction more, whose record only the changed ledger
    // holds.
    ImportMemory newMemory = oldMemory;
    newMemory.remember(KnownTransaction { "B", "Acme", changed.record(2) });
    ASSERT_TRUE(writeLedgerWithMemory(ledgerPath, old, oldMemory));
    const std::string oldLedger = contents(ledgerPath);
    const std::string oldText = contents(memoryPath);
    // The exact texts of both files, so that a half-written file matches neither the old nor the
    // new.
    const std::string newLedger = ledgerFileText(changed).value();
    const std::string newText = importMemoryText(newMemory);

    // The bound only stops a runaway loop; the test ends at the first save in which no call was
    // made to fail.
    for (int failAt = 1; failAt < 200; ++failAt) {
        // At most 5 bytes go out in one write, so many of the failures fall in the middle of a
        // file.
        tallimar::testing::FailingFileOperations operations(failAt, 5);
        const WriteResult result
            = writeLedgerWithMemory(ledgerPath, changed, newMemory, operations);
        const std::string ledgerNow = contents(ledgerPath);
        const std::string memoryNow = contents(memoryPath);
        EXPECT_TRUE(ledgerNow == oldLedger || ledgerNow == newLedger) << failAt;
        EXPECT_TRUE(memoryNow == oldText || memoryNow == newText) << failAt;
        // A newer memory would know a transaction that the ledger beside it lacks. The other way
        // round is allowed: a new ledger with the old memory.
        EXPECT_FALSE(ledgerNow == oldLedger && memoryNow == newText) << failAt;
        if (result) {
            // With the check above, this proves the ledger new as well: a new memory beside the
            // old ledger has already failed.
            EXPECT_EQ(memoryNow, newText) << failAt;
        } else {
            EXPECT_FALSE(result.reason.empty()) << failAt;
        }
        // The ledger, its memory and a backup of each make four.
        EXPECT_LE(folder.entries(), 4) << "a temporary file is left after call " << failAt;
        // Left only after the checks, so the save that ran without a failure is checked too.
        if (!operations.failed())
            break;
        // Puts the old pair back without failing calls; otherwise the next round would start from
        // whatever this one left, and "old" would mean nothing.
        ASSERT_TRUE(writeLedgerWithMemory(ledgerPath, old, oldMemory));
    }
}
