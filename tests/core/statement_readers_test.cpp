// SPDX-License-Identifier: GPL-3.0-or-later
// The QIF and CSV readers on small statements, each showing one way real
// files are written, and the mapping that reads brokers' layouts.
#include "core/import/csv_statement.h"
#include "core/import/import_mapping.h"
#include "core/import/qif_statement.h"
#include "ledger_records.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tallimar;
using tallimar::testing::m;
using tallimar::testing::ymd;

namespace {

// A spec that does not parse is noted as a failure, and the default mapping stands in so that the
// caller can go on.
ImportMapping mappingOf(const char *text)
{
    std::string error;
    const std::optional<ImportMapping> mapping = parseMappingSpec(text, error);
    EXPECT_TRUE(mapping) << error;
    return mapping.value_or(ImportMapping());
}

StatementRead readQif(const std::string &records, const char *mapping = "")
{
    return parseQifStatement("!Type:Invst\n" + records, "x.qif", mappingOf(mapping));
}

StatementRead readCsv(const std::string &text, const char *mapping)
{
    return parseCsvStatement(text, "x.csv", mappingOf(mapping));
}

// One statement, one thing a reader must get right about its first line.
struct Fixture
{
    const char *name;
    // Called by runFixtures and not while the table is built, so that failures inside the read are
    // reported under the fixture's name.
    std::function<StatementRead()> read;
    std::function<void(const StatementLine &)> check;
};

// An ASSERT that fails returns from this function: the fixtures after it are not run, but the test
// that called it goes on. The two ASSERTs keep the statement from being used when the read failed,
// and front() from being called on no lines.
void runFixtures(const std::vector<Fixture> &fixtures)
{
    for (const Fixture &fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const StatementRead read = fixture.read();
        ASSERT_TRUE(read.ok()) << read.error.text();
        ASSERT_FALSE(read.statement->lines.empty());
        fixture.check(read.statement->lines.front());
    }
}

// A refusal of the reader, with the words its reason must hold.
std::function<void(const StatementLine &)> refusedSaying(const char *words)
{
    // Keeps the pointer and not a copy, so the words must outlive the check; string literals do.
    // The read itself is still ok here, as the refusal belongs to the one line.
    return [words](const StatementLine &line) {
        EXPECT_TRUE(line.refusal);
        EXPECT_NE(line.reason.find(words), std::string::npos) << line.reason;
    };
}

} // namespace

TEST(QifReader, ReadsWhatPersonalFinanceProgramsWrite)
{
    // Builds a split record around the given Q and hands back the reader for it, so the table
    // shows only the part that differs.
    const auto split = [](const char *q) {
        return [q] { return readQif(std::string("D9/1'23\nNStkSplit\nYAcme\nQ") + q + "\n^\n"); };
    };
    // Compared without a tolerance, which works because 2, 0.5 and 1.5 are exact in binary.
    const auto ratio = [](double expected) {
        return [expected](const StatementLine &line) {
            EXPECT_FALSE(line.refusal) << line.reason;
            EXPECT_EQ(line.splitRatio, expected);
        };
    };
    const auto dated = [](Date expected) {
        return [expected](const StatementLine &line) { EXPECT_EQ(line.date, expected); };
    };
    // Does not look at the code, so sales and transfers use it as well. The arguments are captured
    // by copy because the returned check runs after this call has ended.
    const auto bought = [](TypedAmounts expected, TransferKind transfer, bool atDay) {
        return [=](const StatementLine &line) {
            EXPECT_FALSE(line.refusal) << line.reason;
            EXPECT_EQ(line.amounts, expected);
            EXPECT_EQ(line.transfer, transfer);
            EXPECT_EQ(line.pricedAtDay, atDay);
        };
    };
    using enum TransferKind;
    // Q20 is 2 for 1 and Q5 is 1 for 2, but 3:2 is the ratio itself and is not divided by ten.
    // Q2000 makes 200 and Q0.05 makes 1 in 200, both past the limits. A missing price comes from
    // the total: the purchase is (1,009.95 - 9.95) / 10 = 100, while the sale adds the commission
    // back, (990.05 + 9.95) / 10 = 100. Shares moved in at a total of 100 for 8 cost 12.50 each.
    // Shares moved out with no cost keep a zero price and are marked to be priced at the day.
    runFixtures({
        { "Q is ten times the ratio", split("20"), ratio(2.0) },
        { "a reverse split", split("5"), ratio(0.5) },
        { "a ratio written new:old", split("3:2"), ratio(1.5) },
        { "beyond 100-for-1", split("2000"), refusedSaying("200-for-1") },
        { "beyond 1-for-100", split("0.05"), refusedSaying("1-for-200") },
        { "no ratio", split(""), refusedSaying("ratio (Q)") },
        { "a blank for the day's zero", [] { return readQif("D3/ 5'24\nNDiv\nYAcme\nT1\n^\n"); },
            dated(ymd(2024, 3, 5)) },
        { "a blank for the year's zero", [] { return readQif("D1/28' 5\nNDiv\nYAcme\nT1\n^\n"); },
            dated(ymd(2005, 1, 28)) },
        { "both padded", [] { return readQif("D1/ 5'05\nNDiv\nYAcme\nT1\n^\n"); },
            dated(ymd(2005, 1, 5)) },
        { "a purchase priced from T and O",
            [] { return readQif("D1/5/24\nNBuy\nYAcme\nQ10\nO9.95\nT1,009.95\n^\n"); },
            bought({ m(100), m(10), m(9.95), Money() }, None, false) },
        { "a sale priced from T and O",
            [] { return readQif("D1/5/24\nNSell\nYAcme\nQ10\nO9.95\nT990.05\n^\n"); },
            bought({ m(100), m(10), m(9.95), Money() }, None, false) },
        { "ShrsIn at its price", [] { return readQif("D1/5/24\nNShrsIn\nYAcme\nI12\nQ10\n^\n"); },
            bought({ m(12), m(10), Money(), Money() }, In, false) },
        { "ShrsIn at its cost basis",
            [] { return readQif("D1/5/24\nNShrsIn\nYAcme\nQ8\nT100\n^\n"); },
            bought({ m(12.5), m(8), Money(), Money() }, In, false) },
        { "ShrsOut without a cost", [] { return readQif("D1/5/24\nNShrsOut\nYAcme\nQ8\n^\n"); },
            bought({ Money(), m(8), Money(), Money() }, Out, true) },
        { "the symbol of the securities list",
            [] {
                // The transaction gives only the name Acme Corp; the symbol comes from the
                // securities section before it, where N holds the name and S the symbol.
                return parseQifStatement("!Type:Security\nNAcme Corp\nSACME\nTStock\n^\n"
                                         "!Type:Invst\nD1/5/24\nNDiv\nYAcme Corp\nT3\n^\n",
                    "x.qif", {});
            },
            [](const StatementLine &line) { EXPECT_EQ(line.securityId, "ACME"); } },
        { "a European file",
            [] { return readQif("D17.01.2022\nNBuy\nYAcme\nI346,3\nQ10\nO12,15\nT3.475,15\n^\n"); },
            [](const StatementLine &line) {
                // Nothing in the mapping says how the file is written. The 17 can only be a day,
                // and the commas must be found to be decimal marks: 346.30 times 10 and 12.15 make
                // the total of 3,475.15.
                EXPECT_EQ(line.date, ymd(2022, 1, 17));
                EXPECT_EQ(line.amounts, (TypedAmounts { m(346.3), m(10), m(12.15), Money() }));
                EXPECT_EQ(line.total, m(3475.15));
            } },
        { "dotted dates and whole amounts",
            [] { return readQif("D17.01.2022\nNBuy\nYAcme\nI1.234\nQ10\n^\n"); },
            [](const StatementLine &line) { EXPECT_EQ(line.amounts.price, m(1234)); } },
        { "a chosen point is kept",
            [] {
                // Once the mapping names the point, the comma in 346,3 merely groups digits and
                // the price is 3463. The same mixture without that choice is refused below.
                return readQif("D17.01.2022\nNBuy\nYAcme\nI346,3\nQ10\n^\nD18.01.2022\nNBuy\n"
                               "YAcme\nI30.50\nQ1\n^\n",
                    "decimal=point");
            },
            [](const StatementLine &line) { EXPECT_EQ(line.amounts.price, m(3463)); } },
    });
    // With two marks and no choice, either reading would make some amounts wrong by powers of ten,
    // so the whole file is refused. The message gives the line on which each record begins, 2 and
    // 8, not the line of the amount.
    const StatementRead both = readQif(
        "D17.01.2022\nNBuy\nYAcme\nI346,3\nQ10\n^\nD1/18/2022\nNBuy\nYAcme\nI30.50\nQ1\n^\n");
    ASSERT_FALSE(both.ok());
    EXPECT_EQ(both.error.text(),
        "x.qif: amounts are written both with a decimal comma (line 2: I346,3) and with a "
        "decimal point (line 8: I30.50); give --map decimal=comma (or decimal=point) to say "
        "which the file uses");
}

TEST(CsvReader, ReadsWhatBrokersExport)
{
    // Ends in a semicolon so that each fixture can add its action words to it.
    const char *const full = "date=1;fund=2;action=3;shares=4;price=5;commission=6;amount=7;";
    // The row text and the words are captured by value, as the reader runs long after the table is
    // built. The joined mapping needs a variable of its own to stay alive while readCsv uses its
    // characters.
    const auto csv = [full](std::string rows, std::string words) {
        return [full, rows, words] {
            const std::string mapping = full + words;
            return readCsv(
                "Date,Fund,Action,Shares,Price,Commission,Amount\n" + rows, mapping.c_str());
        };
    };
    // Amounts are price, shares, commission and cash dividend. The signs that brokers put on
    // amounts and on shares taken away do not appear in them: a split of -5 becomes a unit fee of
    // 5 shares.
    const auto becomes = [](TransactionCode code, TypedAmounts amounts) {
        return [=](const StatementLine &line) {
            EXPECT_FALSE(line.refusal) << line.reason;
            EXPECT_EQ(line.code, code);
            EXPECT_EQ(line.amounts, amounts);
        };
    };
    using enum TransactionCode;
    // A star ends a prefix, which is matched without regard to case and repeated blanks; when two
    // prefixes fit, the longer decides. A CSV split gives the shares gained or lost and not a
    // ratio, so it is booked at one unit of Money, 0.0001 a share. A reinvestment counts as a
    // purchase only beside a dividend of the same fund, day and amount. In the lone case the
    // dividend is a day later, so the mapped code D stays.
    runFixtures({
        { "costs in two columns",
            [] {
                // Columns 6 and 7 are added, 1.00 + 0.25 = 1.25, which moves the amount to column
                // 8.
                return readCsv("d,f,a,s,p,c,x,a\n1/2/2024,Acme,Buy,10,5,1.00,0.25,-51.25\n",
                    "date=1;fund=2;action=3;shares=4;price=5;commission=6+7;amount=8;Buy=B");
            },
            becomes(Bought, { m(5), m(10), m(1.25), Money() }) },
        { "an action word by its prefix",
            csv("1/2/2024,Acme,you  bought ACME CORP (ACME),10,5,0,-50\n", "YOU BOUGHT*=B"),
            becomes(Bought, { m(5), m(10), Money(), Money() }) },
        { "the longest prefix wins",
            csv("1/2/2024,Acme,YOU BOUGHT BACK,10,5,0,50\n", "YOU BOUGHT*=B;YOU BOUGHT BACK*=S"),
            becomes(Sold, { m(5), m(10), Money(), Money() }) },
        { "a split adds shares", csv("1/2/2024,Acme,Stock Split,10,,,\n", "Stock Split=split"),
            becomes(DividendShares, { Money::fromUnits(1), m(10), Money(), Money() }) },
        { "a reverse split takes them",
            csv("1/2/2024,Acme,Stock Split,-5,,,\n", "Stock Split=split"),
            becomes(UnitFee, { Money::fromUnits(1), m(5), Money(), Money() }) },
        { "a split without its shares", csv("1/2/2024,Acme,Stock Split,,,,\n", "Stock Split=split"),
            refusedSaying("column 4 (shares) is empty") },
        { "a transfer at its cost basis",
            csv("1/2/2024,Acme,Transfer,8,,,100\n", "Transfer=transfer in"),
            [](const StatementLine &line) {
                // The price is the cost basis over the shares, 100 / 8 = 12.50, so no price of the
                // day is wanted.
                EXPECT_EQ(line.transfer, TransferKind::In);
                EXPECT_EQ(line.amounts, (TypedAmounts { m(12.5), m(8), Money(), Money() }));
                EXPECT_FALSE(line.pricedAtDay);
            } },
        { "a transfer out at the price of the day",
            csv("1/2/2024,Acme,Transfer,8,,,\n", "Transfer=transfer out"),
            [](const StatementLine &line) {
                // With neither price nor amount there is nothing to work out a price from. The
                // line leaves as a unit fee and is marked to be priced at the day.
                EXPECT_EQ(line.transfer, TransferKind::Out);
                EXPECT_EQ(line.code, UnitFee);
                EXPECT_TRUE(line.pricedAtDay);
            } },
        { "a purchase priced from its amount", csv("1/2/2024,Acme,Buy,10,,1,-51\n", "Buy=B"),
            becomes(Bought, { m(5), m(10), m(1), Money() }) },
        { "a reinvestment with its dividend is bought",
            csv("1/2/2024,Acme,Reinvestment,2,5,,-10\n1/2/2024,ACME,Dividend,,,,10\n",
                "Reinvestment=D;Dividend=C"),
            becomes(Bought, { m(5), m(2), Money(), Money() }) },
        { "a lone reinvestment is dividend shares",
            csv("1/2/2024,Acme,Reinvestment,2,5,,-10\n1/3/2024,Acme,Dividend,,,,10\n",
                "Reinvestment=D;Dividend=C"),
            becomes(DividendShares, { m(5), m(2), Money(), Money() }) },
        { "ids and a fund named by its symbol",
            [] {
                // No fund column is mapped, so the symbol serves as the fund's name as well. Of
                // the two dates in the cell, the first counts.
                return readCsv("Ref,Date,Sym,Action\nT-17,03/15/2024 as of 03/14/2024,ACME,Div\n",
                    "id=1;date=2;symbol=3;action=4;Div=C");
            },
            [](const StatementLine &line) {
                EXPECT_EQ(line.transactionId, "T-17");
                EXPECT_EQ(line.securityId, "ACME");
                EXPECT_EQ(line.fund, "ACME");
                EXPECT_EQ(line.date, ymd(2024, 3, 15));
            } },
    });
}

TEST(CsvReader, NamesEveryLineWithBadNumbers)
{
    std::string rows = "Date,Fund,Action,Shares\n1/2/2024,Acme,Buy,abc\n";
    for (int i = 0; i < 11; ++i)
        rows += "1/2/2024,Acme,Buy," + std::string(i % 2 ? "x" : "10") + "\n";
    const StatementRead read = readCsv(rows, "date=1;fund=2;action=3;shares=4;Buy=B");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error.text(),
        "x.csv, line 2: column 4 (shares) does not hold a number: \"abc\"; line 4: column 4 "
        "(shares) does not hold a number: \"x\"; line 6: column 4 (shares) does not hold a "
        "number: \"x\"; line 8: column 4 (shares) does not hold a number: \"x\"; line 10: "
        "column 4 (shares) does not hold a number: \"x\"; line 12: column 4 (shares) does not "
        "hold a number: \"x\"");
    for (int i = 0; i < 20; ++i)
        rows += "1/2/2024,Acme,Buy,y\n";
    const std::string many = readCsv(rows, "date=1;fund=2;action=3;shares=4;Buy=B").error.text();
    EXPECT_NE(many.find("line 17: "), std::string::npos) << many;
    EXPECT_EQ(many.find("line 18: "), std::string::npos) << "ten lines named: " << many;
    EXPECT_EQ(many.substr(many.size() - 13), "; and 16 more") << many;
}

TEST(CsvMapping, GuessesBrokersLayoutsFromTheirHeaders)
{
    struct Layout
    {
        const char *name;
        std::string text;
        // Lines above the first transaction, with the header itself and blank lines counted in.
        int skip;
        std::vector<int>
            columns; // date, fund, action, shares, price, commission, amount, id, symbol
        // Columns count from 1, and 0 means the layout has no such column. Cost columns after the
        // first go in addedCosts, and their values are added to the commission.
        std::vector<int> addedCosts;
        const char *action; // the first action word and the code guessed for it
        const char *choice;
    };
    // Each layout has a trap for the guess: a settlement date beside the trade date, accrued
    // interest that is no cost, a holdings table with a header of its own, a principal amount
    // beside the net amount that is wanted. Some literals are cut in two after an escape, because
    // the next letter is a hex digit and would be read as part of it.
    const Layout layouts[] = {
        { "account text above, costs in two columns",
            "\n\nBrokerage\nAccount X1234\n\nRun Date,Action,Symbol,Description,Type,Quantity,"
            "Price ($),Commission ($),Fees ($),Accrued Interest ($),Amount ($),Settlement Date\n"
            "01/02/2024,YOU BOUGHT ACME CORP (ACME) (Cash),ACME,ACME CORP,Cash,10,5,1,0.5,,"
            "-51.5,01/04/2024\n01/03/2024,YOU BOUGHT OTHER CO (OTH) (Cash),OTH,OTHER CO,Cash,1,"
            "5,0,0,,-5,01/05/2024\n",
            6, { 1, 4, 2, 6, 7, 8, 11, 0, 3 }, { 9 }, "YOU BOUGHT*", "B" },
        { "one cost column",
            "\"Date\",\"Action\",\"Symbol\",\"Description\",\"Quantity\",\"Price\",\"Fees & "
            "Comm\",\"Amount\"\n\"03/15/2024\",\"Reinvest Dividend\",\"ACME\",\"ACME CORP\",\"\","
            "\"\",\"\",\"$10.00\"\n\"03/15/2024\",\"Reinvest Shares\",\"ACME\",\"ACME CORP\",\"2\","
            "\"$5.00\",\"\",\"-$10.00\"\n",
            1, { 1, 4, 2, 5, 6, 7, 8, 0, 3 }, {}, "Reinvest Dividend", "C" },
        { "holdings above the transactions, a trailing delimiter in the header",
            "Account Number,Investment Name,Symbol,Shares,Share Price,Total Value\n"
            "123,ACME FUND,ACMX,10,5,50\n123,OTHER FUND,OTHX,1,5,5\n\n\n"
            "Account Number,Trade Date,Settlement Date,Transaction Type,Transaction Description,"
            "Investment Name,Symbol,Shares,Share Price,Principal Amount,Commission Fees,Net "
            "Amount,Accrued Interest,Account Type,\n123,2024-01-02,2024-01-03,Buy,Buy,ACME FUND,"
            "ACMX,10,5,-50,0,-50,0,CASH\n123,2024-01-03,2024-01-04,Dividend,Dividend,ACME FUND,"
            "ACMX,0,0,3,0,3,0,CASH\n",
            6, { 2, 6, 4, 8, 9, 11, 12, 0, 7 }, {}, "Buy", "B" },
        { "the description says what was done",
            "DATE,TRANSACTION ID,DESCRIPTION,QUANTITY,SYMBOL,PRICE,COMMISSION,AMOUNT,REG FEE\n"
            "01/02/2024,123,Bought 10 ACME @ 5.00,10,ACME,5.00,1.00,-51.02,0.02\n"
            "01/03/2024,124,ORDINARY DIVIDEND (ACME),,ACME,,,3.00,\n",
            1, { 1, 0, 3, 4, 6, 7, 8, 2, 5 }, { 9 }, "Bought*", "B" },
        { "German headings",
            "Buchungstag;Wertpapier;ISIN;Gesch\xc3\xa4"
            "ftsart;St\xc3\xbc"
            "ck;Kurs;"
            "Geb\xc3\xbc"
            "hren;Betrag\n02.01.2024;Acme;DE0001;Kauf;10;5,00;1,00;-51,00\n"
            "03.01.2024;Acme;DE0001;Verkauf;1;5,00;1,00;4,00\n",
            1, { 1, 2, 4, 5, 6, 7, 8, 0, 3 }, {}, "Kauf", "B" },
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        const ImportMapping mapping = guessCsvMapping(layout.text);
        EXPECT_EQ(mapping.skipLines, layout.skip);
        // Copied into a vector so that all nine columns can be compared, and printed on failure,
        // at once.
        EXPECT_EQ(std::vector<int>(mapping.columns.begin(), mapping.columns.end()), layout.columns);
        EXPECT_EQ(mapping.addedCommissionColumns, layout.addedCosts);
        const auto words = guessedActionsOf(layout.text, mapping);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.front().first, layout.action);
        // The word must have a guess before it is dereferenced; a word can come without one.
        ASSERT_TRUE(words.front().second);
        EXPECT_EQ(actionChoiceName(*words.front().second), layout.choice);
        const std::optional<CsvRow> header = headerRowOf(layout.text, mapping);
        ASSERT_TRUE(header);
        // The key made from the header row must be the one the mapping stores, since a saved
        // profile is found again by its header.
        EXPECT_EQ(headerKeyOf(*header), mapping.headerKey);
        const StatementRead read = parseCsvStatement(layout.text, "broker.csv", mapping);
        ASSERT_TRUE(read.ok()) << read.error.text();
        // The guessed mapping is used as it is, with no words added. The last row must get a code
        // too, which shows that the guess covers more than the first action word.
        EXPECT_TRUE(read.statement->lines.back().code) << read.statement->lines.back().reason;
    }
    // The same header below other account text finds the saved profile.
    ImportMapping profile = guessCsvMapping(layouts[0].text);
    profile.name = "Broker";
    const auto found = profileForText({ profile }, "Other text\n" + layouts[0].text);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->skipLines, 7);
}

TEST(CsvMapping, ExtendsKeepsAndReadsBackEveryForm)
{
    std::string error;
    const ImportMapping profile
        = mappingOf("date=1;fund=2;action=3;commission=6+7;decimal=comma;Buy=B;YOU SOLD*=S");
    // The new spec is laid over the profile: fund moves from 2 to 4 and buy=S takes the place of
    // Buy=B, as words match without regard to case, while the items it does not name stay.
    const std::optional<ImportMapping> extended
        = extendMapping(profile, "fund=4;symbol=5;id=8;buy=S;Split=split", error);
    ASSERT_TRUE(extended) << error;
    EXPECT_EQ(extended->column(CsvField::Fund), 4);
    EXPECT_EQ(extended->column(CsvField::Date), 1) << "the profile's items stay";
    EXPECT_EQ(extended->codeOf("BUY"), TransactionCode::Sold) << "the map's words win";
    EXPECT_EQ(extended->choiceOf("you sold acme"), ActionChoice(TransactionCode::Sold));
    EXPECT_EQ(extended->choiceOf("split"), ActionChoice::of(ActionKind::Split));
    // The result mixes sums of columns, a prefix and a split, and all of them must survive being
    // written as a spec and parsed again.
    EXPECT_EQ(parseMappingSpec(mappingSpec(*extended), error), extended);

    ImportMapping saved = *extended;
    saved.name = "Mine";
    saved.headerKey = "Date|Fund";
    // The same round trip through the profiles file's own text, which also has to carry the name
    // and the header key.
    const std::vector<ImportMapping> back = parseProfiles(profilesText({ saved }));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], saved);
    // A line of the earlier form, without the id columns.
    const auto earlier
        = parseProfiles("\"Old\",\"Date|Fund\",1,2,3,4,5,6,7,\"comma\",\"point\",\"MDY\",1,"
                        "\"Kauf\",\"B\"\r\n");
    ASSERT_EQ(earlier.size(), 1u);
    EXPECT_EQ(earlier[0].codeOf("kauf"), TransactionCode::Bought);
    EXPECT_TRUE(earlier[0].decimalMarkGiven);

    // In turn: a part that is no number, column 0 in a sum, two columns for a date, an unknown
    // action, and a star with no prefix before it, which would fit every word.
    for (const char *wrong :
        { "commission=6+x", "commission=0+9", "date=1+2", "Buy=transfer sideways", "*=B" })
        EXPECT_FALSE(parseMappingSpec(wrong, error)) << wrong;
}
