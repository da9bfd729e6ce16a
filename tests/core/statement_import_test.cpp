// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/csv_statement.h"
#include "core/import/import_mapping.h"
#include "core/import/ofx_statement.h"
#include "core/import/qif_statement.h"
#include "core/import/statement_import.h"
#include "failing_file_operations.h"
#include "ledger_records.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tallimar;
using tallimar::testing::m;
using tallimar::testing::ymd;

namespace {

// Eight records, which the tests below index in this order. The purchase adds up: 40 shares at
// 30.50 and 7.50 commission make 1,227.50. The split's Q20 stands for 2 for 1. The second purchase
// has neither price nor total and the sale has a month 13, so both are there to be refused, and
// the bank record to be passed over.
const char *const QifText = "!Type:Invst\n"
                            "D3/15'23\nNBuy\nYAcme Tools\nI30.50\nQ40\nO7.50\nT1,227.50\n^\n"
                            "D6/30'23\nNDiv\nYAcme Tools\nT18.00\n^\n"
                            "D9/1'23\nNStkSplit\nYAcme Tools\nQ20\n^\n"
                            "D10/2'23\nNShrsIn\nYAcme Tools\nI11\nQ10\n^\n"
                            "D11/30'23\nNMiscExp\nYAcme Tools\nT12.00\n^\n"
                            "D12/1'23\nNBuy\nYAcme Tools\nQ5\n^\n"
                            "D13/1'23\nNSell\nYAcme Tools\nI5\nQ5\n^\n"
                            "!Type:Bank\nD12/2'23\nPGrocer\nT-40.00\n^\n";

// A failed read is noted as a test failure and comes back as an empty statement, so callers must
// check the number of lines before they index into it.
Statement qif(const char *text, const ImportMapping &mapping = {})
{
    const StatementRead read = parseQifStatement(text, "x.qif", mapping);
    EXPECT_TRUE(read.ok()) << read.error.text();
    return read.ok() ? *read.statement : Statement();
}

} // namespace

// The mark given is the decimal mark, and the other of point and comma only groups digits. Amounts
// keep four decimals: 0.00005 is half a unit and goes to the even 0, 0.00015 is one and a half
// units and goes to 2, or 0.0002. A number too large to hold is refused like one that is no
// number.
TEST(StatementNumbers, ReadsTheFormsBrokersWrite)
{
    struct Case
    {
        const char *text;
        char mark;
        std::optional<double> value;
    } cases[] = {
        { "1,234.5", '.', 1234.5 },
        { "1.234,5", ',', 1234.5 },
        { "-12.00", '.', -12 },
        { "(12.00)", '.', -12 },
        { "12.00-", '.', -12 },
        { "$ 7.25", '.', 7.25 },
        { "7,25 \xE2\x82\xAC", ',', 7.25 },
        { "31.123456", '.', 31.1235 },
        { "0.00005", '.', 0.0 }, // half to even
        { "0.00015", '.', 0.0002 },
        { "", '.', std::nullopt },
        { "abc", '.', std::nullopt },
        { "1.2.3", '.', std::nullopt },
        { "99999999999999999999", '.', std::nullopt },
    };
    for (const Case &c : cases) {
        const auto read = parseStatementNumber(c.text, c.mark);
        // Stops the test when only one side has a value, because the next check dereferences both.
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(*read, m(*c.value)) << c.text;
        }
    }
}

// The order settles only what the text leaves open: 4/5/2023 is 4 May with the day first, while a
// date that begins with its year ignores the order. A date that does not fit is not turned round
// to make it fit, so 15/3 with the month first gives nothing.
TEST(StatementDates, ReadsQifAndCsvForms)
{
    struct Case
    {
        const char *text;
        DateOrder order;
        std::optional<Date> date;
    } cases[] = {
        { "3/15'23", DateOrder::MonthDayYear, ymd(2023, 3, 15) },
        { "3/15/98", DateOrder::MonthDayYear, ymd(1998, 3, 15) },
        { "3/15/2023", DateOrder::MonthDayYear, ymd(2023, 3, 15) },
        { "15.3.2023", DateOrder::DayMonthYear, ymd(2023, 3, 15) },
        { "4/5/2023", DateOrder::DayMonthYear, ymd(2023, 5, 4) },
        { "2023-03-15", DateOrder::DayMonthYear, ymd(2023, 3, 15) },
        { "2/30/2023", DateOrder::MonthDayYear, std::nullopt },
        { "15/3/2023", DateOrder::MonthDayYear, std::nullopt },
        { "yesterday", DateOrder::MonthDayYear, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseStatementDate(c.text, c.order), c.date) << c.text;
    // A part above 12 cannot be a month, so the 13 decides for the whole list: in first place the
    // day leads, in second place the month. With no such part, the dots of 4.5.2023 speak for the
    // day first.
    EXPECT_EQ(guessDateOrder({ "4/5/2023", "13/5/2023" }), DateOrder::DayMonthYear);
    EXPECT_EQ(guessDateOrder({ "4/5/2023", "5/13/2023" }), DateOrder::MonthDayYear);
    EXPECT_EQ(guessDateOrder({ "4.5.2023" }), DateOrder::DayMonthYear);
}

TEST(QifStatement, MapsEachActionToItsCode)
{
    const Statement statement = qif(QifText);
    // Guards the fixed indexes below; the bank record counts as a line too.
    ASSERT_EQ(statement.lines.size(), 8u);
    const StatementLine &buy = statement.lines[0];
    EXPECT_EQ(buy.line, 2);
    EXPECT_EQ(buy.code, TransactionCode::Bought);
    // TypedAmounts lists price, shares, commission and cash dividend, in that order.
    EXPECT_EQ(buy.amounts, (TypedAmounts { m(30.5), m(40), m(7.5), Money() }));
    EXPECT_EQ(statement.lines[1].amounts.cashDividend, m(18));
    // QIF writes ten times the ratio, so Q20 reads as 2.
    EXPECT_EQ(statement.lines[2].splitRatio, 2.0);
    EXPECT_EQ(statement.lines[3].transfer, TransferKind::In) << "ShrsIn at its cost basis";
    EXPECT_EQ(statement.lines[3].amounts, (TypedAmounts { m(11), m(10), Money(), Money() }));
    EXPECT_EQ(statement.lines[4].amounts.commission, m(12));
    EXPECT_FALSE(statement.lines[7].code) << "a bank line is no investment transaction";

    // An action named in the mapping goes before the reader's own meaning: the same ShrsIn record
    // turns from a transfer into a purchase.
    ImportMapping mapping;
    mapping.actions = { { "ShrsIn", TransactionCode::Bought } };
    EXPECT_EQ(qif(QifText, mapping).lines[3].code, TransactionCode::Bought);
}

TEST(QifStatement, RefusesWhatIsNoQifFile)
{
    EXPECT_EQ(parseQifStatement("Date,Fund\n", "a.qif", {}).error.text(),
        "a.qif, line 1: not a QIF file (it does not begin with a !Type line)");
    EXPECT_EQ(
        parseQifStatement(std::string("!Type:Invst\nD1/1/23\n\0", 21), "b.qif", {}).error.line, 3);
}

TEST(ImportPlan, VerdictsLimitsAndTheSecondImport)
{
    Ledger ledger;
    ledger.addFund("ACME  tools"); // the same fund, without regard to case and blanks
    const Statement statement = qif(QifText);
    // Planning leaves the ledger as it was and puts the outcome in plan.result, which is why the
    // same ledger can be planned against again further down.
    const ImportPlan plan = planImport(ledger, statement);
    std::vector<ImportVerdict> verdicts;
    for (const ImportLine &line : plan.lines)
        verdicts.push_back(line.verdict);
    using enum ImportVerdict;
    EXPECT_EQ(verdicts,
        (std::vector { Added, Added, Added, Added, Added, Refused, Refused, NotImported }));
    EXPECT_EQ(verdictText(plan.lines[5]), "refused: a purchase needs a price per share");
    EXPECT_EQ(plan.lines[6].refusal, Message::InvalidDate);
    // The split: 40 shares held become 80, as dividend shares at 0.0001.
    EXPECT_EQ(plan.lines[2].record->code, TransactionCode::DividendShares);
    EXPECT_EQ(plan.lines[2].record->shares, m(40));
    EXPECT_EQ(plan.lines[2].record->price, Money::fromUnits(1));
    // Still one fund: the statement's "Acme Tools" was matched to the one already there.
    ASSERT_EQ(plan.result.fundCount(), 1);
    ASSERT_EQ(plan.result.recordCount(), 5);
    EXPECT_EQ(plan.result.record(1).bookValue, m(1227.5)) << "the rule table's book value";
    EXPECT_EQ(plan.result.record(2).bookValue, m(-18));

    // Importing the statement into its own result must find all five records again, the split
    // among them although it is stored as dividend shares, and change nothing.
    const ImportPlan again = planImport(plan.result, statement);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyInLedger, 5);
    EXPECT_EQ(again.result, plan.result);

    // Left out lines add nothing; the others still come in date order.
    const ImportPlan some = planImport(ledger, statement, { true });
    // The flags mark lines to leave out, and lines beyond the end of the list are kept. Of the
    // five that could be added, the purchase is left out and the split then has no shares to
    // multiply, since the ShrsIn comes a month later; three remain.
    EXPECT_EQ(some.lines[0].verdict, LeftOut);
    EXPECT_EQ(some.added, 3) << "no split without the shares bought";

    Ledger full;
    for (int fund = 1; fund <= FundLimit; ++fund)
        full.addFund("Fund " + std::to_string(fund));
    // None of the funds in the full ledger is Acme Tools, so the first line would need one more
    // than the limit allows.
    EXPECT_EQ(planImport(full, statement).lines[0].refusal, Message::FundLimit30);
}

TEST(CsvStatement, ReadsQuotedFieldsThroughTheMapping)
{
    const std::string text = "Date;Fund;Action;Shares;Price;Fee;Total\r\n"
                             "14.03.2023;\"Acme; Tools\";Kauf;25;44,10;4,95;\"1.107,45\"\r\n"
                             "15.03.2023;\"Two\nLines\";Dividende;;;;3,10\r\n"
                             "16.03.2023;Acme;Einzahlung;;;;100\r\n";
    // The semicolon must win although commas stand in the amounts and one semicolon is inside
    // quotes.
    EXPECT_EQ(guessDelimiter(text), ';');
    std::string error;
    const auto mapping = parseMappingSpec(
        "date=1;fund=2;action=3;shares=4;price=5;commission=6;amount=7;delimiter=semicolon;"
        "decimal=comma;dates=DMY;skip=1;Kauf=B;Dividende=C",
        error);
    ASSERT_TRUE(mapping) << error;
    // A mapping written out as a spec and parsed again must come back equal.
    EXPECT_EQ(parseMappingSpec(mappingSpec(*mapping), error), mapping);
    const StatementRead read = parseCsvStatement(text, "b.csv", *mapping);
    ASSERT_TRUE(read.ok()) << read.error.text();
    const auto &lines = read.statement->lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].fund, "Acme; Tools");
    EXPECT_EQ(lines[0].amounts, (TypedAmounts { m(44.1), m(25), m(4.95), Money() }));
    EXPECT_EQ(lines[1].line, 3);
    EXPECT_EQ(lines[1].fund, "Two Lines");
    EXPECT_EQ(lines[1].amounts.cashDividend, m(3.1));
    EXPECT_EQ(lines[2].line, 5);
    // The mapping has no word for Einzahlung; the row is kept as a line without a code and does
    // not fail the read.
    EXPECT_FALSE(lines[2].code);

    const StatementRead bad
        = parseCsvStatement("Date;Fund;Action;Shares\n1.1.2023;A;Kauf;many\n", "c.csv", *mapping);
    EXPECT_EQ(
        bad.error.text(), "c.csv, line 2: column 4 (shares) does not hold a number: \"many\"");
    EXPECT_EQ(parseCsvStatement("Date;Fund\n1.1.2023;\"open\n", "d.csv", *mapping).error.line, 2);
    // Begins with a UTF-16 byte order mark. The literal is in two pieces because D is a hex digit
    // and would be taken into the escape before it.
    EXPECT_FALSE(parseCsvStatement("\xFF\xFE"
                                   "D\0a",
        "e.csv", *mapping)
                     .ok());
}

TEST(StatementFiles, ReadingIsBoundedAndNeverWaits)
{
    const tallimar::testing::ScratchFolder scratch("import");
    const std::string folder = scratch.path().string();
    const std::string fifo = folder + "/pipe.ofx";
    // Opening a pipe that has no writer would normally block, so a reader that does not look at
    // the kind of file first would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readStatementFile(fifo, std::nullopt).error.text(), fifo + ": not a regular file");
    EXPECT_EQ(readStatementFile("/dev/zero", std::nullopt).error.what, "not a regular file");
    EXPECT_EQ(
        readStatementFile(folder + "/missing.qif", std::nullopt).error.what, "cannot be read");

    // Profiles: saved whole through the atomic writer, replaced by name, offered by header line.
    const std::filesystem::path file = folder + "/Profiles.tlm";
    std::string error;
    ImportMapping profile = *parseMappingSpec("date=1;fund=2;action=3;Kauf=B", error);
    profile.name = "My broker";
    profile.headerKey = "Datum|Fonds|Aktion";
    ASSERT_TRUE(saveProfile(file, profile));
    profile.skipLines = 2;
    // Same name, other content: the second save replaces the first, so one profile is read back,
    // with the new skipLines.
    ASSERT_TRUE(saveProfile(file, profile));
    const auto saved = readProfiles(file);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], profile);
    EXPECT_EQ(profileForText(saved, "Datum,Fonds,Aktion\n1.1.2023,A,Kauf\n"), profile);
    EXPECT_FALSE(profileForText(saved, "Date,Fund\n"));
    // Under a new name a save that worked would make two profiles. Each save that reports failure
    // must therefore leave exactly the one from before; a save that succeeds is not checked.
    profile.name = "Other";
    for (int failAt = 1; failAt <= 6; ++failAt) {
        tallimar::testing::FailingFileOperations failing(failAt);
        if (!saveProfile(file, profile, failing)) {
            EXPECT_EQ(readProfiles(file).size(), 1u)
                << "the old file stays after failure " << failAt;
        }
    }
    profile.name = "with \"quote\"";
    EXPECT_FALSE(saveProfile(file, profile));
}
