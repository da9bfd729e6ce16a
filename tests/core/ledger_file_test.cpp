// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_file.h"

#include "ledger_records.h"
#include "money_printer.h"
#include "save_failures.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tallimar;
using namespace std::chrono;
using tallimar::testing::contents;
using tallimar::testing::m;
using tallimar::testing::record;
using tallimar::testing::ScratchFolder;

namespace {

// Checks that a ledger turns into text and back without losing a byte, and that a failed read or
// write gives no result instead of a damaged one. Most tests build a Ledger with record(), pass it
// through ledgerFileText and parseLedgerFile, then compare the ledger, the text or both. The later
// ones go through the disk with writeLedgerFile and readLedgerFile in a ScratchFolder. ExampleFile
// and exampleLedger are the same ledger in two forms, so a change to one needs the same change in
// the other.
const std::string ExampleFile = "2,1,\"All Records\",\"31\"\r\n"
                                "\"XYZ mutual fund.\",\" 1\"\r\n"
                                "1,10,10,5,0,105,\"B\",#1998-12-31#\r\n"
                                "1,12,-40,25,0,-455,\"S\",#1999-03-15#\r\n";

// The book values follow from the other amounts: 10 * 10 + 5 = 105 for the purchase and -40 * 12 +
// 25 = -455 for the sale.
Ledger exampleLedger()
{
    Ledger ledger;
    ledger.addFund("XYZ mutual fund.");
    ledger.addRecord(record(1, TransactionCode::Bought, 10, 10, 5, 0, 105, 1998y / December / 31d));
    ledger.addRecord(record(1, TransactionCode::Sold, 12, -40, 25, 0, -455, 1999y / March / 15d));
    return ledger;
}

} // namespace

TEST(LedgerFile, ExampleLedgerIsWrittenByteForByteAndReadBack)
{
    // If the writer refuses, value_or gives an empty text, so the comparison fails and the test
    // goes on without an exception.
    EXPECT_EQ(ledgerFileText(exampleLedger()).value_or(""), ExampleFile);
    // An optional without a ledger never equals a ledger, so this also covers a failed read.
    EXPECT_EQ(parseLedgerFile(ExampleFile), exampleLedger());
}

TEST(LedgerFile, RoundTripKeepsCommasSmallAmountsAndEveryCode)
{
    Ledger ledger;
    ledger.addFund("Smith, Barney & Co.");
    ledger.addFund("Caf\xc3\xa9 Fund"); // é: one byte in the file
    // An empty name is still a fund: it must come back as fund 3, or the record of fund 3 below
    // would have no fund.
    ledger.addFund("");
    // 0.0001 is the smallest amount Money holds. It has to be written out in decimals, as the
    // search for 2,0.0001,100 below shows.
    ledger.addRecord(
        record(2, TransactionCode::DividendShares, 0.0001, 100, 0, 0, 0, 2001y / May / 7d));
    ledger.addRecord(record(2, TransactionCode::UnitFee, 0.0001, -50, 0, 0, 0, 2002y / June / 8d));
    ledger.addRecord(
        record(1, TransactionCode::CashDividend, 0, 0, 0, 0.5, -0.5, 2003y / July / 9d));
    ledger.addRecord(
        record(1, TransactionCode::FeeCash, 0, 0, 12.3456, 0, 12.3456, 2004y / August / 10d));
    // The book value is 1234567.8912 * 0.0001 = 123.45678912, rounded to four decimals. Year 1
    // needs padding to four digits in the file.
    ledger.addRecord(record(
        3, TransactionCode::Bought, 1234567.8912, 0.0001, 0, 0, 123.4568, 1y / January / 1d));
    const std::string text = ledgerFileText(ledger).value();
    EXPECT_NE(text.find("\"Smith, Barney & Co.\",\" 1\"\r\n"), std::string::npos);
    // The blank after \xe9 ends the hex escape; a hex digit in its place would be taken into the
    // escape.
    EXPECT_NE(text.find("\"Caf\xe9 Fund\""), std::string::npos);
    EXPECT_NE(text.find("2,0.0001,100,0,0,0,\"D\",#2001-05-07#\r\n"), std::string::npos);
    EXPECT_NE(text.find("#0001-01-01#"), std::string::npos);
    const auto read = parseLedgerFile(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, ledger);
    // Records count from 1, and one unit is 0.0001, so the smallest price came back neither as
    // zero nor rounded up.
    EXPECT_EQ(read->record(1).price, Money::fromUnits(1));
    EXPECT_EQ(ledgerFileText(*read), text);
}

TEST(LedgerFile, ReaderTakesWhatOtherWritersProduce)
{
    // Blanks around items, no digit before the point, a lone LF, an
    // unquoted fund number, a header whose pseudo-fund is named otherwise,
    // items spread over other lines, digits past the fourth decimal.
    const std::string text = " 2 , 1 , \"Alle\" , \"31\"\n"
                             "\"Fund\",1\r\n"
                             "1, .5, -.25, 0.00001, +0, 1.0,\"C\"\r\n"
                             "#1998-12-31#\r\n"
                             "1,1,1,0,0,1,\"B\",#1999-01-01#,\"anything after\"\r\n";
    const auto read = parseLedgerFile(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fundName(1), "Fund");
    EXPECT_EQ(read->record(1).price, m(0.5));
    EXPECT_EQ(read->record(1).shares, m(-0.25));
    // 0.00001 lies below the fourth decimal and is read as zero; it does not make the file
    // invalid.
    EXPECT_EQ(read->record(1).commission, Money());
    // The code ends one line and its date stands on the next, yet both belong to the same record:
    // items are counted, not lines.
    EXPECT_EQ(read->record(1).code, TransactionCode::CashDividend);
    // A right date here means the reader found the start of record 2 after the split record, and
    // that the extra item behind the date did no harm.
    EXPECT_EQ(read->record(2).date, 1999y / January / 1d);
}

TEST(LedgerFile, WrongFilesAreRefused)
{
    // These three parts make up a small valid file. Most cases below swap or drop one of them, so
    // that a single mistake is the reason for the refusal.
    const std::string fund = "\"F\",\" 1\"\r\n";
    const std::string header = "1,1,\"All Records\",\"31\"\r\n";
    const std::string good = "1,10,10,5,0,105,\"B\",#1998-12-31#\r\n";
    // Without this check a mistake in the shared parts would make the cases below pass for the
    // wrong reason.
    ASSERT_TRUE(parseLedgerFile(header + fund + good));
    // The counts in the header come as records, then funds. "too few records" announces 2 and
    // supplies 1, and "record of a fund not there" names fund 2 where the header announces 1.
    const std::pair<const char *, std::string> cases[] = {
        { "empty", "" },
        { "too few records", "2,1,\"All Records\",\"31\"\r\n" + fund + good },
        { "record count beyond 1000", "1001,1,\"All Records\",\"31\"\r\n" + fund + good },
        { "negative count", "-1,1,\"All Records\",\"31\"\r\n" + fund },
        { "fund count beyond 30", "0,31,\"All Records\",\"31\"\r\n" },
        { "count not whole", "1.5,1,\"All Records\",\"31\"\r\n" + fund + good },
        { "count as text", "\"1\",1,\"All Records\",\"31\"\r\n" + fund + good },
        { "no pseudo-fund", "0,0\r\n" },
        { "fund number not its row", header + "\"F\",\" 2\"\r\n" + good },
        { "fund number missing", header + "\"F\",\"\"\r\n" + good },
        { "record of fund 0", header + fund + "0,10,10,5,0,105,\"B\",#1998-12-31#\r\n" },
        { "record of a fund not there", header + fund + "2,10,10,5,0,105,\"B\",#1998-12-31#\r\n" },
        { "record fund not whole", header + fund + "1.5,10,10,5,0,105,\"B\",#1998-12-31#\r\n" },
        { "unknown code", header + fund + "1,10,10,5,0,105,\"X\",#1998-12-31#\r\n" },
        { "lower-case code", header + fund + "1,10,10,5,0,105,\"b\",#1998-12-31#\r\n" },
        { "code of two letters", header + fund + "1,10,10,5,0,105,\"BS\",#1998-12-31#\r\n" },
        { "text for an amount", header + fund + "1,ten,10,5,0,105,\"B\",#1998-12-31#\r\n" },
        { "amount missing", header + fund + "1,,10,5,0,105,\"B\",#1998-12-31#\r\n" },
        { "amount beyond range", header + fund + "1,1e30,10,5,0,105,\"B\",#1998-12-31#\r\n" },
        { "date as text", header + fund + "1,10,10,5,0,105,\"B\",\"12/31/1998\"\r\n" },
        { "date no date", header + fund + "1,10,10,5,0,105,\"B\",#1998-02-30#\r\n" },
        { "date cut", header + fund + "1,10,10,5,0,105,\"B\"\r\n" },
        { "open quote", header + "\"F,\" 1\"\r\n" + good },
        { "net-worth file",
            "2,1\r\n\"House\",250000,\"Mortgage\",100000\r\n"
            "\"Car\",9000,,\r\n,,,\r\n,,,\r\n" },
        { "empty net-worth file", "0,0\r\n,,,\r\n,,,\r\n" },
    };
    // The name is added to the failure message, since the text alone would hardly show which case
    // was accepted.
    for (const auto &[name, text] : cases)
        EXPECT_FALSE(parseLedgerFile(text)) << name;
}

TEST(LedgerFile, WhatCannotBeReadBackIsNotWritten)
{
    Ledger quoted;
    // Quotation marks also delimit a name in the file, so a name that contains them could not be
    // told from its own end.
    quoted.addFund("say \"hi\"");
    EXPECT_FALSE(ledgerFileText(quoted));
    Ledger badDate = exampleLedger();
    LedgerRecord r = badDate.record(1);
    // An empty Date has month 0 and day 0, which is no calendar day and which the reader would
    // refuse.
    r.date = Date {};
    badDate.replaceRecord(1, r);
    EXPECT_FALSE(ledgerFileText(badDate));
    Ledger marked = exampleLedger();
    // The mark for deletion has no item in a record's line, so writing the ledger would lose it.
    marked.markRecordForDeletion(2);
    EXPECT_FALSE(ledgerFileText(marked));
    Ledger longName;
    longName.addFund(std::string(5000, 'x'));
    EXPECT_FALSE(ledgerFileText(longName));
    ScratchFolder folder("ledger");
    const WriteResult result = writeLedgerFile(folder.path() / "q.KVS", quoted);
    EXPECT_FALSE(result);
    // The refusal must leave nothing behind in the folder, neither the target nor a temporary
    // file.
    EXPECT_EQ(folder.entries(), 0);
}

TEST(LedgerFile, FullLedgerRoundTripsByteForByte)
{
    Ledger ledger;
    for (int f = 1; f <= FundLimit; ++f)
        ledger.addFund("Fund number " + std::to_string(f));
    // The remainder spreads the records over the funds in turn: r = 0 belongs to fund 1, and r =
    // FundLimit to fund 1 again. Price, book value and date change with r, so two records that
    // changed places would be noticed.
    for (int r = 0; r < RecordLimit; ++r)
        ledger.addRecord(record(1 + r % FundLimit, TransactionCode::Bought, 10.25 + r, 3.3333, 9.99,
            0, (10.25 + r) * 3.3333 + 9.99, sys_days(1990y / January / 1d) + days(r)));
    ScratchFolder folder("ledger");
    const std::string first = folder.path() / "Full.KVS";
    const std::string second = folder.path() / "Again.KVS";
    ASSERT_TRUE(writeLedgerFile(first, ledger));
    const auto read = readLedgerFile(first);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, ledger);
    ASSERT_TRUE(writeLedgerFile(second, *read));
    // Comparing the files themselves also covers what the disk functions add to or change in the
    // text, which comparing two ledgers would not.
    EXPECT_EQ(contents(first), contents(second));
    EXPECT_FALSE(readLedgerFile(folder.path() / "missing.KVS"));
    // A folder can't be read as a ledger and gives no result, just as a missing file does.
    EXPECT_FALSE(readLedgerFile(folder.path()));
}

TEST(LedgerFile, SaveFailedAtAnyCallLeavesTheOldFileWhole)
{
    ScratchFolder folder("ledger");
    const std::string target = folder.path() / "MYFILE.KVS";
    const Ledger old = exampleLedger();
    ASSERT_TRUE(writeLedgerFile(target, old));
    // Taken from the disk before any further save, as the state that a failed save has to
    // preserve.
    const std::string oldBytes = contents(target);
    Ledger changed = exampleLedger();
    changed.addFund("Second fund");
    changed.addRecord(record(2, TransactionCode::Bought, 1, 1, 0, 0, 1, 2000y / January / 3d));
    const std::string newBytes = ledgerFileText(changed).value();

    // The first callback saves the changed ledger through the file operations it is handed, where
    // a call can be made to fail. The second saves the old ledger with the ordinary operations.
    tallimar::testing::expectFailedSavesLeaveTheFileWhole(
        { folder, target, oldBytes, newBytes },
        [&](FileOperations &operations) { return writeLedgerFile(target, changed, operations); },
        [&] { return writeLedgerFile(target, old); });
}

TEST(LedgerFile, SampleLedgerOpensAndSavesByteForByte)
{
    // The sample is copied beside the programs, in their samples folder.
    const std::filesystem::path sample
        = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "samples"
        / "DtaSampl.KVS";
    const std::string bytes = contents(sample);
    // Stops here with the path when the sample is absent or empty, before the parser reports a
    // less clear failure.
    ASSERT_FALSE(bytes.empty()) << sample;
    const auto read = parseLedgerFile(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fundCount(), 4);
    EXPECT_EQ(read->recordCount(), 29);
    std::string codes;
    bool split = false;
    bool reverseSplit = false;
    for (const LedgerRecord &record : read->records()) {
        // Adds a letter the first time it occurs. The order then depends on the records, which is
        // why codes is sorted before the comparison.
        if (codes.find(letterOf(record.code)) == std::string::npos)
            codes += letterOf(record.code);
        // A split is stored as dividend shares at the price 0.0001, and a reverse split as a unit
        // fee at that price. The |= keeps a hit from an earlier record.
        split |= record.code == TransactionCode::DividendShares && record.price == m(0.0001);
        reverseSplit |= record.code == TransactionCode::UnitFee && record.price == m(0.0001);
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, "BCDFSU");
    EXPECT_TRUE(split);
    EXPECT_TRUE(reverseSplit);
    EXPECT_EQ(ledgerFileText(*read), bytes);
}
