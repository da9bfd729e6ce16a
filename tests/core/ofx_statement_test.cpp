// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/ofx_scan.h"
#include "core/import/ofx_statement.h"
#include "core/import/statement_import.h"
#include "ledger_records.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallimar;
using tallimar::testing::m;
using tallimar::testing::ymd;

namespace {

const std::string SgmlHeader = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
                               "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\n"
                               "OLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";

// An SGML statement of one account around its transactions (one a line),
// with the security list of funds 111 (Evergreen Growth Fund) and 222.
std::string sgmlStatement(const std::string &transactions, const std::string &positions = {})
{
    return SgmlHeader
        + "<OFX>\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
          "<DTSERVER>20240105120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n"
          "<INVSTMTMSGSRSV1><INVSTMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
          "<INVSTMTRS><DTASOF>20240105213000.000[-5:EST]<CURDEF>USD\n"
          "<INVACCTFROM><BROKERID>broker.example<ACCTID>1</INVACCTFROM>\n"
          "<INVTRANLIST><DTSTART>20230101<DTEND>20231231\n"
        + transactions + "</INVTRANLIST>\n" + positions
        + "</INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1>\n"
          "<SECLISTMSGSRSV1><SECLIST>\n"
          "<MFINFO><SECINFO><SECID><UNIQUEID>111<UNIQUEIDTYPE>CUSIP</SECID>"
          "<SECNAME>Evergreen Growth Fund<TICKER>EVGRX</SECINFO></MFINFO>\n"
          "<STOCKINFO><SECINFO><SECID><UNIQUEID>222<UNIQUEIDTYPE>CUSIP</SECID>"
          "<SECNAME>Acme Tools Inc.<TICKER>ACME</SECINFO></STOCKINFO>\n"
          "</SECLIST></SECLISTMSGSRSV1>\n</OFX>\n";
}

// The amounts are passed as raw tags, so a case can leave out elements, add costs or change their
// order. The date is put in unchecked as well, which lets a case write a day that does not exist.
// The text ends with a line break and holds no other, so a purchase takes exactly one line.
std::string buy(const std::string &id, const std::string &date, const std::string &amounts)
{
    return "<BUYMF><INVBUY><INVTRAN><FITID>" + id + "<DTTRADE>" + date
        + "</INVTRAN><SECID><UNIQUEID>111<UNIQUEIDTYPE>CUSIP</SECID>" + amounts
        + "<SUBACCTSEC>CASH<SUBACCTFUND>CASH</INVBUY><BUYTYPE>BUY</BUYMF>\n";
}

// A failed parse is recorded as a test failure with its error text, and an empty statement is
// returned, so that the caller goes on without dereferencing a missing one. Callers that index
// into the lines or positions therefore assert their number first.
Statement read(const std::string &text, const OfxReadOptions &options = {})
{
    // The name given here, "s.ofx", is the one that error texts start with or mention.
    const StatementRead statement = parseOfxStatement(text, "s.ofx", options);
    EXPECT_TRUE(statement.ok()) << statement.error.text();
    return statement.ok() ? *statement.statement : Statement();
}

// The time zone of the C library for a scope.
class ZoneGuard
{
public:
    // Sets TZ for the whole process and calls tzset(), because localtime_r() need not look at a
    // changed TZ by itself.
    explicit ZoneGuard(const char *zone)
    {
        // The old value is copied into a string of our own before setenv(), since the pointer from
        // getenv() may be invalid once the variable is replaced.
        if (const char *old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A copy would put the old zone back a second time, possibly while another guard's zone should
    // be in force.
    ZoneGuard(const ZoneGuard &) = delete;
    ZoneGuard &operator=(const ZoneGuard &) = delete;
    // Also runs when an ASSERT leaves the test early, so a failing zone does not leak into the
    // tests that follow.
    ~ZoneGuard()
    {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all. That differs from a TZ set to an empty text: unset means
    // the zone of the system, so the destructor has to remove the variable again rather than set
    // it to nothing.
    std::optional<std::string> old_;
};

// Builds the record that ofxStatementLine() takes without going through a file. What is not set
// here keeps the default of OfxTransaction. Units are optional because a split and an income have
// none of their own; those tests pass {}.
OfxTransaction transaction(OfxTransaction::Kind kind, const char *type, std::optional<double> units)
{
    OfxTransaction t;
    t.kind = kind;
    t.typeName = type;
    t.security = "Fund";
    t.date = ymd(2023, 1, 2);
    t.units = units;
    return t;
}

} // namespace

// Checks the mapping alone, with no text, scan or libofx run. The records are built on each other:
// the sale is a copy of the purchase and the second split reuses the first, so the order of the
// assignments decides what an expectation sees.
TEST(OfxStatement, MapsLibofxTransactions)
{
    using Kind = OfxTransaction::Kind;
    // The numbers agree as on a real statement: 100 units at 9.12 are 912, and the load of 25
    // makes 937. The amount is negative because the money leaves the account.
    OfxTransaction buy = transaction(Kind::Buy, "BUYMF", 100.0);
    buy.unitPrice = 9.12;
    buy.amount = -937.0;
    buy.load = 25.0;
    StatementLine line = ofxStatementLine(buy);
    EXPECT_EQ(line.code, TransactionCode::Bought);
    // The four amounts are the price, the shares, the commission and the cash amount of a
    // dividend. A purchase leaves the last one empty.
    EXPECT_EQ(line.amounts, (TypedAmounts { m(9.12), m(100), m(25), Money() }))
        << "the load is a cost of the purchase";
    EXPECT_EQ(line.total, m(-937));
    EXPECT_EQ(line.dateText, "2023-01-02");

    // Copied before withholding is set on the purchase below, and with its load of 25, which
    // counts in the sum for the sale too.
    OfxTransaction sale = buy;
    sale.kind = Kind::Sell;
    sale.commission = 1.0;
    sale.fees = 2.0;
    sale.taxes = 3.0;
    sale.withholding = 4.0;
    sale.stateWithholding = 5.0;
    sale.penalty = 6.0;
    // The load and the six costs of the sale go into one commission: 25 + 1 + 2 + 3 + 4 + 5 + 6 =
    // 46.
    EXPECT_EQ(ofxStatementLine(sale).amounts.commission, m(46));
    // The same 4.0 that counted in the sale must leave the commission of the purchase at 25, its
    // load.
    buy.withholding = 4.0;
    EXPECT_EQ(ofxStatementLine(buy).amounts.commission, m(25)) << "withholding is a sale's";

    // A split becomes the change in units, not the new count. From 100 to 50 units, 50 units go
    // away, which the ledger writes as a unit fee. From 50 to 100, as in the file case further
    // down, 50 units arrive as dividend shares.
    OfxTransaction split = transaction(Kind::Split, "SPLIT", {});
    split.oldUnits = 100.0;
    split.newUnits = 50.0;
    EXPECT_EQ(ofxStatementLine(split).code, TransactionCode::UnitFee) << "a reverse split";
    EXPECT_EQ(ofxStatementLine(split).amounts.shares, m(50));
    // A kind without a counterpart in the ledger still gives a line, but one without a code.
    EXPECT_FALSE(ofxStatementLine(transaction(Kind::Other, "JRNLSEC", 5.0)).code);
    // With both unit counts gone, the number of units that change cannot be worked out from the
    // transaction, so the line carries the ratio instead: 3 for 2 is 1.5.
    split.oldUnits.reset();
    split.newUnits.reset();
    split.numerator = 3.0;
    split.denominator = 2.0;
    EXPECT_EQ(ofxStatementLine(split).splitRatio, 1.5) << "a split by its ratio alone";
    // Income is expected as money coming in. With a negative amount the line gets a refusal of its
    // own already at the mapping, before a plan for the import is made.
    OfxTransaction income = transaction(Kind::Income, "INCOME", {});
    income.amount = -18.4;
    EXPECT_EQ(ofxStatementLine(income).refusal, Message::WrongEntry) << "income taken back";

    // Transfers: in as bought, out as units sold, at the cost basis a share,
    // else the unit price, else at the price of the day.
    struct Case
    {
        // The direction the file states. None stands for a file that states none, and then the
        // sign of the units decides: -4 units are a transfer out.
        TransferKind action;
        double units;
        // The basis comes before the price. The first case has both, 8.5 and 9, and must show 8.5;
        // the second has no basis and shows 9.
        std::optional<double> basis, price;
        TransactionCode code;
        TransferKind transfer;
        Money shownPrice;
        // True when neither a basis nor a price is given. The price shown is then zero, and this
        // flag tells that zero from a real price.
        bool pricedAtDay;
    } cases[] = {
        { TransferKind::In, 10, 8.5, 9, TransactionCode::Bought, TransferKind::In, m(8.5), false },
        { TransferKind::In, 10, {}, 9, TransactionCode::Bought, TransferKind::In, m(9), false },
        { TransferKind::Out, 4, {}, {}, TransactionCode::UnitFee, TransferKind::Out, m(0), true },
        { TransferKind::None, -4, 7, {}, TransactionCode::UnitFee, TransferKind::Out, m(7), false },
    };
    for (const Case &c : cases) {
        OfxTransaction transfer = transaction(Kind::Transfer, "TRANSFER", c.units);
        transfer.unitPrice = c.price;
        transfer.averageCostBasis = c.basis;
        transfer.transfer = c.action;
        line = ofxStatementLine(transfer);
        EXPECT_EQ(line.code, c.code) << c.units;
        EXPECT_EQ(line.transfer, c.transfer) << c.units;
        // Shares are a count without a sign, since the code and the transfer kind already carry
        // the direction. So -4 units are expected as 4 shares.
        EXPECT_EQ(line.amounts.shares, m(c.units < 0 ? -c.units : c.units));
        EXPECT_EQ(line.amounts.price, c.shownPrice) << c.units;
        EXPECT_EQ(line.pricedAtDay, c.pricedAtDay) << c.units;
    }
}

// The first eight digits are the date. A time and a zone after them have to be well formed but do
// not move it: 21:30 at -5 hours is already March 16 in UTC, and midnight at +14 hours is still
// March 14 there, yet both stay March 15.
TEST(OfxStatement, ReadsDatesAsTheFileWritesThem)
{
    struct Case
    {
        const char *text;
        // Empty for a text that must be turned down as a whole. February 29 passes because 2024 is
        // a leap year, while February 30, month 13, hour 25 and minute 60 do not, nor do seven or
        // nine digits in place of eight.
        std::optional<Date> date;
    } cases[] = {
        { "20240315", ymd(2024, 3, 15) },
        { "20240315213000.000[-5:EST]", ymd(2024, 3, 15) },
        { "20240315000000.000[+14:LINT]", ymd(2024, 3, 15) },
        { "20240315235959[-10:HST]", ymd(2024, 3, 15) },
        { "202403151200", ymd(2024, 3, 15) },
        { "20240315120000.000", ymd(2024, 3, 15) },
        { " 20240315120000 [0:GMT] ", ymd(2024, 3, 15) },
        { "20240229", ymd(2024, 2, 29) },
        { "20240230", {} },
        { "00000000", {} },
        { "00000101", {} },
        { "999990101", {} },
        { "-0050101", {} },
        { "2024031", {} },
        { "20241301", {} },
        { "20240315250000", {} },
        { "20240315126000", {} },
        { "2024-03-15", {} },
        { "20240315x", {} },
        { "", {} },
    };
    // The text is quoted in the message so that blanks around it, and the empty case, can be seen
    // when a check fails.
    for (const Case &c : cases)
        EXPECT_EQ(ofxDate(c.text), c.date) << '"' << c.text << '"';
}

// The trade date is the calendar date the file writes, on a computer in
// any zone; so the same file imported again in another zone adds nothing.
TEST(OfxStatement, DatesDoNotFollowTheComputersZone)
{
    // The times are chosen so that a conversion to local time would move some of them to March 14
    // or 16 in one zone or another. T4 has a settlement date and no trade date, so its date has to
    // come from DTSETTLE. The second position has no DTPRICEASOF and takes the date of the
    // statement.
    const std::string text
        = sgmlStatement(buy("T1", "20240315213000.000[-5:EST]", "<UNITS>1<UNITPRICE>1<TOTAL>-1")
                + buy("T2", "20240315120000.000[-5:EST]", "<UNITS>2<UNITPRICE>1<TOTAL>-2")
                + buy("T3", "20240315000000.000[+14:LINT]", "<UNITS>3<UNITPRICE>1<TOTAL>-3")
                + "<SELLMF><INVSELL><INVTRAN><FITID>T4<DTSETTLE>20240315235959[-10:HST]</INVTRAN>"
                  "<SECID><UNIQUEID>111<UNIQUEIDTYPE>CUSIP</SECID><UNITS>-1<UNITPRICE>1<TOTAL>1"
                  "<SUBACCTSEC>CASH<SUBACCTFUND>CASH</INVSELL><SELLTYPE>SELL</SELLMF>\n",
            "<INVPOSLIST><POSMF><INVPOS><SECID><UNIQUEID>111<UNIQUEIDTYPE>CUSIP</SECID>"
            "<HELDINACCT>CASH<POSTYPE>LONG<UNITS>5<UNITPRICE>1<MKTVAL>5"
            "<DTPRICEASOF>20240104233000.000[-5:EST]</INVPOS></POSMF>"
            "<POSSTOCK><INVPOS><SECID><UNIQUEID>222<UNIQUEIDTYPE>CUSIP</SECID>"
            "<HELDINACCT>CASH<POSTYPE>LONG<UNITS>1<UNITPRICE>1<MKTVAL>1</INVPOS></POSSTOCK>"
            "</INVPOSLIST>\n");
    // The ledger after the import in the first zone. The rounds in the other zones plan the same
    // text against it.
    std::optional<Ledger> imported;
    // Offsets in seconds east of UTC on March 15, 2024. Los Angeles is at -7 hours and not -8,
    // because daylight time has begun there by that day.
    const std::pair<const char *, long> zones[]
        = { { "UTC", 0 }, { "America/Los_Angeles", -7 * 3600 }, { "Asia/Tokyo", 9 * 3600 },
              { "Pacific/Kiritimati", 14 * 3600 } };
    for (const auto &[zone, offset] : zones) {
        // Made anew in each round, so the zone of the computer is back before the next one is set.
        const ZoneGuard guard(zone);
        // The zone is in force: its offset at noon UTC that day.
        const std::time_t noon = 1710504000;
        std::tm local {};
        ASSERT_TRUE(::localtime_r(&noon, &local));
        // A zone name that the system does not know is commonly treated as UTC. Without this check
        // the later rounds could then pass without having changed the zone at all.
        ASSERT_EQ(local.tm_gmtoff, offset) << zone;
        const Statement statement = read(text);
        ASSERT_EQ(statement.lines.size(), 4u) << zone;
        for (const StatementLine &line : statement.lines)
            EXPECT_EQ(line.date, ymd(2024, 3, 15)) << zone << " " << line.dateText;
        ASSERT_EQ(statement.positions.size(), 2u);
        // 23:30 on January 4 at -5 hours is January 5 in UTC; the date written in the file counts
        // here as it does for trades.
        EXPECT_EQ(statement.positions[0].date, ymd(2024, 1, 4)) << zone << ", DTPRICEASOF";
        EXPECT_EQ(statement.positions[1].date, ymd(2024, 1, 5)) << zone << ", DTASOF";
        // The first round fills the ledger with the four trades. From then on the plan must find
        // them there again, so whatever a line is recognised by has to come out the same in the
        // other zones.
        if (!imported) {
            imported = planImport(Ledger(), statement).result;
            EXPECT_EQ(imported->recordCount(), 4);
        } else {
            EXPECT_EQ(planImport(*imported, statement).added, 0) << zone;
        }
    }
}

// Small statements, one fault each, and what the line read from each becomes.
TEST(OfxStatement, ReadsEachLineAsTheFileMeansIt)
{
    // The totals in the texts fit the amounts expected. Costs of 1, 2, 3 and 4 on 10 units at 10
    // make 110, in whatever order the elements stand. A sale of 10 at 10 less costs of 15,
    // withholding included, pays 85.
    struct Case
    {
        const char *what;
        std::string transaction;
        std::optional<TransactionCode> code;
        TypedAmounts amounts;
        // Empty for a date that is no calendar day. The line keeps its code and its amounts all
        // the same, and dateText keeps what the file wrote, so the user can be shown it.
        std::optional<Date> date;
        std::string dateText;
    } cases[] = {
        { "a load", buy("L", "20240102", "<UNITS>100<UNITPRICE>9.12<LOAD>25<TOTAL>-937"),
            TransactionCode::Bought, { m(9.12), m(100), m(25), Money() }, ymd(2024, 1, 2),
            "20240102" },
        { "every cost of a purchase",
            buy("C", "20240102",
                "<UNITS>10<UNITPRICE>10<COMMISSION>1<TAXES>2<FEES>3<LOAD>4<TOTAL>-110"),
            TransactionCode::Bought, { m(10), m(10), m(10), Money() }, ymd(2024, 1, 2),
            "20240102" },
        { "costs out of the order libofx expects",
            buy("O", "20240102",
                "<UNITPRICE>10<UNITS>10<LOAD>4<COMMISSION>1<FEES>3<TAXES>2<TOTAL>-110"),
            TransactionCode::Bought, { m(10), m(10), m(10), Money() }, ymd(2024, 1, 2),
            "20240102" },
        { "a split",
            "<SPLIT><INVTRAN><FITID>P<DTTRADE>20240104</INVTRAN><SECID><UNIQUEID>111"
            "<UNIQUEIDTYPE>CUSIP</SECID><SUBACCTSEC>CASH<OLDUNITS>50<NEWUNITS>100<NUMERATOR>2"
            "<DENOMINATOR>1</SPLIT>\n",
            TransactionCode::DividendShares, { Money::fromUnits(1), m(50), Money(), Money() },
            ymd(2024, 1, 4), "20240104" },
        { "withholding of a sale",
            "<SELLMF><INVSELL><INVTRAN><FITID>W<DTTRADE>20240103</INVTRAN><SECID><UNIQUEID>111"
            "<UNIQUEIDTYPE>CUSIP</SECID><UNITS>-10<UNITPRICE>10<COMMISSION>1<TAXES>2<FEES>3"
            "<LOAD>4<WITHHOLDING>5<TOTAL>85<SUBACCTSEC>CASH<SUBACCTFUND>CASH</INVSELL>"
            "<SELLTYPE>SELL</SELLMF>\n",
            TransactionCode::Sold, { m(10), m(10), m(15), Money() }, ymd(2024, 1, 3), "20240103" },
        { "February 30", buy("D1", "20240230", "<UNITS>1<UNITPRICE>1<TOTAL>-1"),
            TransactionCode::Bought, { m(1), m(1), Money(), Money() }, std::nullopt, "20240230" },
        { "a date of zeros", buy("D2", "00000000", "<UNITS>1<UNITPRICE>1<TOTAL>-1"),
            TransactionCode::Bought, { m(1), m(1), Money(), Money() }, std::nullopt, "00000000" },
        { "a nine-digit year", buy("D3", "999990101", "<UNITS>1<UNITPRICE>1<TOTAL>-1"),
            TransactionCode::Bought, { m(1), m(1), Money(), Money() }, std::nullopt, "999990101" },
        { "a negative year", buy("D4", "-0050101", "<UNITS>1<UNITPRICE>1<TOTAL>-1"),
            TransactionCode::Bought, { m(1), m(1), Money(), Money() }, std::nullopt, "-0050101" },
        { "a transfer in at its cost basis",
            "<TRANSFER><INVTRAN><FITID>X1<DTTRADE>20230301</INVTRAN><SECID><UNIQUEID>111"
            "<UNIQUEIDTYPE>CUSIP</SECID><SUBACCTSEC>CASH<UNITS>10<TFERACTION>IN<POSTYPE>LONG"
            "<AVGCOSTBASIS>8.5<UNITPRICE>9</TRANSFER>\n",
            TransactionCode::Bought, { m(8.5), m(10), Money(), Money() }, ymd(2023, 3, 1),
            "20230301" },
        { "a transfer out without a cost basis",
            "<TRANSFER><INVTRAN><FITID>X2<DTTRADE>20230302</INVTRAN><SECID><UNIQUEID>111"
            "<UNIQUEIDTYPE>CUSIP</SECID><SUBACCTSEC>CASH<UNITS>-4<TFERACTION>OUT<POSTYPE>LONG"
            "</TRANSFER>\n",
            TransactionCode::UnitFee, { Money(), m(4), Money(), Money() }, ymd(2023, 3, 2),
            "20230302" },
    };
    // Each transaction is read in a statement of its own, so one case cannot hide or change the
    // result of another.
    for (const Case &c : cases) {
        const Statement statement = read(sgmlStatement(c.transaction));
        ASSERT_EQ(statement.lines.size(), 1u) << c.what;
        const StatementLine &line = statement.lines[0];
        EXPECT_EQ(line.code, c.code) << c.what;
        EXPECT_EQ(line.amounts, c.amounts) << c.what;
        EXPECT_EQ(line.date, c.date) << c.what;
        EXPECT_EQ(line.dateText, c.dateText) << c.what;
        // The lines are counted from the start of the file, header included: ten lines of header,
        // six of opening tags, then the transaction.
        EXPECT_EQ(line.line, 17) << c.what;
        EXPECT_EQ(line.securityId, "111") << c.what;
        EXPECT_FALSE(line.transactionId.empty()) << c.what;
        // Planned against an empty ledger, so nothing can be taken for a line imported before.
        const ImportPlan plan = planImport(Ledger(), statement);
        // A bad date does not fail the reading of the file. The line is refused when the import is
        // planned, which leaves the other lines of a statement usable.
        if (!c.date) {
            EXPECT_EQ(plan.lines[0].refusal, Message::InvalidDate) << c.what;
            // rfind() with position 0 looks at the start of the text alone, so this asks whether
            // the verdict begins with these words; what follows them is left open.
            EXPECT_EQ(verdictText(plan.lines[0]).rfind("refused: Not a valid date", 0), 0u)
                << verdictText(plan.lines[0]);
        } else if (line.total && plan.lines[0].record && line.transfer == TransferKind::None) {
            // The book value the ledger works out is the statement's total.
            EXPECT_EQ(plan.lines[0].record->bookValue, -*line.total) << c.what;
        }
    }
}

// Whole files that are refused, or read, before libofx sees them.
TEST(OfxStatement, RefusesFilesNoStatementIs)
{
    // Elements nested this deep, <OFX> the first of them.
    const auto nested = [](int depth) {
        std::string text = "<OFX>\n";
        for (int i = 1; i < depth; ++i)
            text += "<INVTRANLIST>";
        return text + "\n</OFX>\n";
    };
    struct Case
    {
        const char *what;
        // The text with the NUL byte is built with an explicit length, because a string made from
        // the literal alone would end at that byte. In the marked section case, substr(6) drops
        // the <OFX> line that nested() writes, so that the section can stand before the nesting.
        std::string text;
        std::string error;
    } cases[] = {
        { "a file of another kind", "!Type:Invst\nD1/2/2024\n^\n",
            "s.ofx, line 1: not an OFX statement (no OFX header or <OFX> element)" },
        { "a header alone", "OFXHEADER:100\nDATA:OFXSGML\n\n",
            "s.ofx, line 4: the OFX header is not followed by an <OFX> element" },
        { "nesting beyond OFX's", nested(OfxNestingLimit + 1),
            "s.ofx, line 2: elements nested more than 64 deep, deeper than any OFX statement" },
        { "a hostile nesting", nested(50000),
            "s.ofx, line 2: elements nested more than 64 deep, deeper than any OFX statement" },
        { "a nesting behind a marked section that never ends",
            "<OFX>\n<![X>" + nested(OfxNestingLimit + 1).substr(6),
            "s.ofx, line 2: elements nested more than 64 deep, deeper than any OFX statement" },
        { "a NUL byte", std::string("OFXHEADER:100\n\n<OFX>\0</OFX>", 26),
            "s.ofx, line 3: an encoding the import cannot read (save the file as UTF-8 or "
            "Windows-1252)" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseOfxStatement(c.text, "s.ofx").error.text(), c.error) << c.what;
    // The limit itself is allowed; one level more is not. The text holds no statement and may be
    // refused for another reason, so the check is that this reason is not given, rather than that
    // the read succeeds.
    EXPECT_NE(parseOfxStatement(nested(64), "s.ofx").error.what,
        "elements nested more than 64 deep, deeper than any OFX statement");
}

// A file whose first tag is <OFX>, without a header, is read as OFX.
TEST(OfxStatement, ReadsAFileWithoutAHeader)
{
    std::string body = sgmlStatement(buy("T1", "20240102", "<UNITS>1<UNITPRICE>2<TOTAL>-2"));
    body = body.substr(SgmlHeader.size());
    // What may come before the first tag: nothing, blanks, a byte order mark, an XML declaration,
    // or a mark, a declaration and a comment together. The last variant replaces the five
    // characters of <OFX> by <ofx>, so the case of the tag must not matter either.
    for (const std::string &text : { body, "\n \t" + body, "\xEF\xBB\xBF" + body,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body,
             "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a broker's note -->\n<ofx>"
                 + body.substr(5) }) {
        EXPECT_TRUE(looksLikeOfx(text)) << text.substr(0, 40);
        // Goes through parseStatement(), whose result says which format was found, instead of
        // straight to the OFX reader. The local name hides the helper read() within the loop.
        const StatementRead read = parseStatement(text, "s.ofx", std::nullopt);
        ASSERT_TRUE(read.ok()) << read.error.text();
        ASSERT_EQ(read.statement->format, StatementFormat::Ofx);
        ASSERT_EQ(read.statement->lines.size(), 1u);
        // The transaction has the id 111 and no name, so the fund name shows that the security
        // list was read and matched.
        EXPECT_EQ(read.statement->lines[0].fund, "Evergreen Growth Fund");
    }
    // A longer tag name, text before the tag, a CSV heading with the tag in it, and XML with
    // another root element must be left to other readers.
    for (const char *text : { "<OFXX>", "x<OFX>", "Date,<OFX>\n", "<?xml version=\"1.0\"?><QIF>" })
        EXPECT_FALSE(looksLikeOfx(text)) << text;
}

namespace {

// A statement of 40 purchases, longer than the copy failures below let
// libofx write.
std::string longStatement()
{
    std::string transactions;
    // The ids run from T0 to T39, so the 40 purchases are distinct although they agree in date and
    // amounts.
    for (int i = 0; i < 40; ++i)
        transactions += buy("T" + std::to_string(i), "20240102", "<UNITS>1<UNITPRICE>2<TOTAL>-2");
    return sgmlStatement(transactions);
}

// Limits how large a file this process can write, for as long as the object lives. A write past
// the limit then fails as it would on a full disk, which lets the test cut off libofx's copy at a
// chosen byte.
struct FileSizeLimit
{
    // The signal is ignored before the limit is set. By default SIGXFSZ ends the process; ignored,
    // it leaves the write to fail with an error that the writer can go on from.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers the soft limit and keeps the hard one. A process without privileges cannot raise
        // its hard limit again, and the destructor has to.
        const rlimit limit { bytes, old.rlim_max };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Two owners of the saved limit and handler would restore them twice, the second time perhaps
    // under a limit set since.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old);
        // Follows the limit, in the reverse order of the constructor, so no write can meet the
        // lowered limit while the default action of the signal is back.
        std::signal(SIGXFSZ, previous);
    }
    rlimit old {};
    void (*previous)(int) = nullptr;
};

} // namespace

// libofx's own copy of the statement goes to a folder of ours; when that
// copy fails, the statement is refused, never read in part.
TEST(OfxStatement, RefusesWhatLibofxReadsOnlyInPart)
{
    // A root of its own, so that the count of entries at the end tells whether a folder of these
    // reads was left behind.
    const tallimar::testing::ScratchFolder scratch("ofx");
    const std::string text = longStatement();
    OfxReadOptions options;
    options.temporaryRoot = scratch.path().string();
    std::string folder;
    std::optional<std::string> tmpdirThen;
    // Called with the path of the new folder before libofx runs. The mode 0700 matters because the
    // folder will hold the statement in clear. A failed ASSERT in here leaves the hook and not the
    // test.
    options.beforeLibofx = [&](const std::string &path) {
        folder = path;
        struct stat info = {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // Copied inside the hook, because TMPDIR names the folder just for the time of the read
        // and has its old value again afterwards.
        if (const char *tmpdir = std::getenv("TMPDIR"))
            tmpdirThen = tmpdir;
    };
    const char *tmpdir = std::getenv("TMPDIR");
    const std::string before = tmpdir ? tmpdir : "/tmp";
    EXPECT_EQ(read(text, options).lines.size(), 40u);
    // The process id in the name is what later tells a folder of a process that is gone from one
    // still in use, as the next test shows. The rest of the name is left open.
    EXPECT_EQ(folder.rfind(
                  scratch.path().string() + "/tallimar-ofx-" + std::to_string(::getpid()) + "-", 0),
        0u)
        << folder;
    EXPECT_EQ(tmpdirThen, folder) << "libofx writes where TMPDIR says";
    EXPECT_EQ(std::getenv("TMPDIR"), before) << "set back";
    EXPECT_FALSE(std::filesystem::exists(folder)) << "removed afterwards";

    // One message for the different ways of failing. It gives no line, since the fault is in the
    // copy and not in the file of the user.
    const std::string refusal = "cannot read s.ofx completely";
    // A folder that cannot be written: libofx reads nothing.
    options.beforeLibofx = [](const std::string &path) { std::filesystem::remove_all(path); };
    // Here the hook removes the folder after it was made and before libofx writes into it. Having
    // read nothing must give the refusal, not an empty statement that looks like success.
    EXPECT_EQ(parseOfxStatement(text, "s.ofx", options).error.text(), refusal);
    // A full disk: libofx's copy ends after 2 KB, with a few transactions.
    std::optional<FileSizeLimit> limit;
    // The limit starts inside the hook, so it affects what is written from then on. It lives in
    // the optional outside, which keeps it in force after the hook returns and until reset() ends
    // it before the next case.
    options.beforeLibofx = [&](const std::string &) { limit.emplace(2048); };
    EXPECT_EQ(parseOfxStatement(text, "s.ofx", options).error.text(), refusal);
    limit.reset();
    // The same when it ends within the security list, after every
    // transaction: within the first security, after the id of the second.
    for (const char *end : { "<UNIQUEIDTYPE>CUSIP</SECID><SECNAME>Evergreen",
             "<UNIQUEID>222<UNIQUEIDTYPE>CUSIP</SECID><SECNAME>Acme" }) {
        // The copy libofx reads lacks the header.
        const auto cut = static_cast<rlim_t>(text.find(end) + 10 - SgmlHeader.size());
        // The cut lies ten bytes into the text searched for, less the header. Both search texts
        // reach into the name of the security, which transactions do not contain, so they are
        // found in the security list. All 40 purchases are complete by then, so counting
        // transactions would not reveal the loss.
        options.beforeLibofx = [&](const std::string &) { limit.emplace(cut); };
        EXPECT_EQ(parseOfxStatement(text, "s.ofx", options).error.text(), refusal) << end;
        limit.reset();
    }
    // Holds for the refused reads as well as for the successful one, and for the case where the
    // hook had already removed the folder.
    EXPECT_EQ(scratch.entries(), 0) << "no folder is left";
}

// A folder left by a process that was killed while libofx read holds a
// statement in clear: the next read removes it, and only such ones.
TEST(OfxStatement, RemovesTheFoldersOfProcessesThatAreGone)
{
    const tallimar::testing::ScratchFolder scratch("ofx");
    // A child that ends at once gives a process id that did exist and is now free. It leaves
    // through _exit(), so that it does not run the exit handlers or flush the output buffers it
    // shares a copy of with the test program.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // The waitpid() that follows is needed: until the parent has collected it, an ended child
    // remains as a zombie and its id still counts as a process.
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::filesystem::path root = scratch.path();
    const std::filesystem::path gone = root / ("tallimar-ofx-" + std::to_string(child) + "-aB3xYz");
    // Process 1 is running on any Unix system, so this folder stands for another copy of the
    // program that is reading at the moment.
    const std::filesystem::path running = root / "tallimar-ofx-1-aB3xYz";
    const std::filesystem::path other = root / "unrelated";
    // Carries the name of a folder to be removed but leads to the unrelated one. Following it
    // would delete files outside the folders that the import made.
    const std::filesystem::path link = root / ("tallimar-ofx-" + std::to_string(child) + "-link");
    // The folders get a file inside, so the removal has to cope with content, and the ones that
    // stay can be checked for having kept theirs.
    for (const auto &folder : { gone, running, other }) {
        std::filesystem::create_directory(folder);
        tallimar::testing::putFile(folder / "libofxtmpAbCdEf", "OFX");
    }
    std::filesystem::create_directory_symlink(other, link);
    OfxReadOptions options;
    options.temporaryRoot = root.string();
    // The statement itself does not matter here; the removal happens as part of a read with this
    // root.
    read(sgmlStatement(buy("T1", "20240102", "<UNITS>1<UNITPRICE>2<TOTAL>-2")), options);
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_TRUE(std::filesystem::exists(running / "libofxtmpAbCdEf"));
    EXPECT_TRUE(std::filesystem::exists(other / "libofxtmpAbCdEf")) << "a link is not followed";
    // is_symlink() looks at the link and not at its target, so this shows that the link was left
    // in place too.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

namespace {

// The ending follows the last line as well. One item of the list is one line of the text, so the
// position of an item is the line number to expect; adjacent literals without a comma between them
// are a single item.
std::string joined(std::initializer_list<const char *> lines, const char *end)
{
    std::string text;
    for (const char *line : lines)
        text += std::string(line) + end;
    return text;
}

// What one line should become. A line without a code or a total has std::nullopt there, and one
// without a security has an empty securityId, so a missing value is checked like a present one.
struct Expected
{
    int line;
    Date date;
    std::optional<TransactionCode> code;
    TypedAmounts amounts;
    // Signed as the file writes it: negative when money leaves the account.
    std::optional<Money> total;
    const char *transactionId;
    const char *securityId;
    const char *fund;
};

// Compares in the order of the file. A wrong number of lines ends this function but not the test
// that called it, so a caller that goes on to index the lines has to assert the number itself.
void expectLines(const Statement &statement, const std::vector<Expected> &expected)
{
    ASSERT_EQ(statement.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StatementLine &line = statement.lines[i];
        const Expected &e = expected[i];
        EXPECT_EQ(line.line, e.line) << e.transactionId;
        EXPECT_EQ(line.date, e.date) << e.transactionId;
        EXPECT_EQ(line.code, e.code) << e.transactionId;
        EXPECT_EQ(line.amounts, e.amounts) << e.transactionId;
        EXPECT_EQ(line.total, e.total) << e.transactionId;
        EXPECT_EQ(line.transactionId, e.transactionId);
        EXPECT_EQ(line.securityId, e.securityId) << e.transactionId;
        EXPECT_EQ(line.fund, e.fund) << e.transactionId;
    }
}

} // namespace

// A broker's OFX 1.0.2 statement as brokers write it: every kind of line,
// a cash line among them, costs in four elements, positions.
TEST(OfxStatement, ReadsABrokersSgmlStatement)
{
    const std::string text = joined(
        {
            "OFXHEADER:100",
            "DATA:OFXSGML",
            "VERSION:102",
            "SECURITY:NONE",
            "ENCODING:USASCII",
            "CHARSET:1252",
            "COMPRESSION:NONE",
            "OLDFILEUID:NONE",
            "NEWFILEUID:NONE",
            "",
            "<OFX>",
            "<SIGNONMSGSRSV1>",
            "<SONRS>",
            "<STATUS>",
            "<CODE>0",
            "<SEVERITY>INFO",
            "</STATUS>",
            "<DTSERVER>20240105213512.123[-5:EST]",
            "<LANGUAGE>ENG",
            "<FI>",
            "<ORG>Example Brokerage",
            "<FID>7776",
            "</FI>",
            "</SONRS>",
            "</SIGNONMSGSRSV1>",
            "<INVSTMTMSGSRSV1>",
            "<INVSTMTTRNRS>",
            "<TRNUID>0",
            "<STATUS>",
            "<CODE>0",
            "<SEVERITY>INFO",
            "</STATUS>",
            "<INVSTMTRS>",
            "<DTASOF>20240105160000.000[-5:EST]",
            "<CURDEF>USD",
            "<INVACCTFROM>",
            "<BROKERID>example.com",
            "<ACCTID>X0000001",
            "</INVACCTFROM>",
            "<INVTRANLIST>",
            "<DTSTART>20230101000000.000[-5:EST]",
            "<DTEND>20240105160000.000[-5:EST]",
            "<BUYMF>", // line 43
            "<INVBUY>",
            "<INVTRAN>",
            "<FITID>20230215-B-0001",
            "<DTTRADE>20230215000000.000[-5:EST]",
            "<DTSETTLE>20230217000000.000[-5:EST]",
            "<MEMO>YOU BOUGHT",
            "</INVTRAN>",
            "<SECID>",
            "<UNIQUEID>316071109",
            "<UNIQUEIDTYPE>CUSIP",
            "</SECID>",
            "<UNITS>100.000",
            "<UNITPRICE>9.12",
            "<COMMISSION>4.95",
            "<FEES>0.05",
            "<LOAD>25.00",
            "<TOTAL>-942.00",
            "<SUBACCTSEC>CASH",
            "<SUBACCTFUND>CASH",
            "</INVBUY>",
            "<BUYTYPE>BUY",
            "</BUYMF>",
            "<INVBANKTRAN>", // line 66
            "<STMTTRN>",
            "<TRNTYPE>CREDIT",
            "<DTPOSTED>20230301",
            "<TRNAMT>500.00",
            "<FITID>20230301-C-0002",
            "<NAME>ELECTRONIC FUNDS TRANSFER",
            "</STMTTRN>",
            "<SUBACCTFUND>CASH",
            "</INVBANKTRAN>",
            "<SELLSTOCK>", // line 76
            "<INVSELL>",
            "<INVTRAN>",
            "<FITID>20231016-S-0003",
            "<DTTRADE>20231016213000.000[-5:EST]",
            "<DTSETTLE>20231018",
            "</INVTRAN>",
            "<SECID>",
            "<UNIQUEID>000360206",
            "<UNIQUEIDTYPE>CUSIP",
            "</SECID>",
            "<UNITS>-20",
            "<UNITPRICE>51.00",
            "<COMMISSION>7.95",
            "<FEES>0.12",
            "<WITHHOLDING>40.80",
            "<TOTAL>971.13",
            "<SUBACCTSEC>CASH",
            "<SUBACCTFUND>CASH",
            "</INVSELL>",
            "<SELLTYPE>SELL",
            "</SELLSTOCK>",
            "<INCOME>", // line 98
            "<INVTRAN>",
            "<FITID>20231229-D-0004",
            "<DTTRADE>20231229",
            "<MEMO>DIVIDEND RECEIVED",
            "</INVTRAN>",
            "<SECID>",
            "<UNIQUEID>316071109",
            "<UNIQUEIDTYPE>CUSIP",
            "</SECID>",
            "<INCOMETYPE>DIV",
            "<TOTAL>18.40",
            "<SUBACCTSEC>CASH",
            "<SUBACCTFUND>CASH",
            "</INCOME>",
            "<REINVEST>", // line 113
            "<INVTRAN>",
            "<FITID>20231229-R-0005",
            "<DTTRADE>20231229",
            "</INVTRAN>",
            "<SECID>",
            "<UNIQUEID>316071109",
            "<UNIQUEIDTYPE>CUSIP",
            "</SECID>",
            "<INCOMETYPE>DIV",
            "<TOTAL>-18.40",
            "<SUBACCTSEC>CASH",
            "<UNITS>1.84",
            "<UNITPRICE>10.00",
            "</REINVEST>",
            "<TRANSFER>", // line 128
            "<INVTRAN>",
            "<FITID>20240102-T-0006",
            "<DTTRADE>20240102",
            "</INVTRAN>",
            "<SECID>",
            "<UNIQUEID>000360206",
            "<UNIQUEIDTYPE>CUSIP",
            "</SECID>",
            "<SUBACCTSEC>CASH",
            "<UNITS>30",
            "<TFERACTION>IN",
            "<POSTYPE>LONG",
            "<AVGCOSTBASIS>44.50",
            "</TRANSFER>",
            "</INVTRANLIST>",
            "<INVPOSLIST>",
            "<POSMF>",
            "<INVPOS>",
            "<SECID>",
            "<UNIQUEID>316071109",
            "<UNIQUEIDTYPE>CUSIP",
            "</SECID>",
            "<HELDINACCT>CASH",
            "<POSTYPE>LONG",
            "<UNITS>101.84",
            "<UNITPRICE>10.25",
            "<MKTVAL>1043.86",
            "<DTPRICEASOF>20240104160000.000[-5:EST]",
            "</INVPOS>",
            "</POSMF>",
            "<POSSTOCK>",
            "<INVPOS>",
            "<SECID>",
            "<UNIQUEID>000360206",
            "<UNIQUEIDTYPE>CUSIP",
            "</SECID>",
            "<HELDINACCT>CASH",
            "<POSTYPE>LONG",
            "<UNITPRICE>52.10", // out of the usual order
            "<UNITS>10",
            "<MKTVAL>521.00",
            "<DTPRICEASOF>20240105",
            "</INVPOS>",
            "</POSSTOCK>",
            "</INVPOSLIST>",
            "<INVBAL>",
            "<AVAILCASH>1490.13",
            "<MARGINBALANCE>0",
            "<SHORTBALANCE>0",
            "</INVBAL>",
            "</INVSTMTRS>",
            "</INVSTMTTRNRS>",
            "</INVSTMTMSGSRSV1>",
            "<SECLISTMSGSRSV1>",
            "<SECLIST>",
            "<MFINFO>",
            "<SECINFO>",
            "<SECID>",
            "<UNIQUEID>316071109",
            "<UNIQUEIDTYPE>CUSIP",
            "</SECID>",
            "<SECNAME>EVERGREEN GROWTH FUND CL A",
            "<TICKER>EVGRX",
            "</SECINFO>",
            "<MFTYPE>OPENEND",
            "</MFINFO>",
            "<STOCKINFO>",
            "<SECINFO>",
            "<SECID>",
            "<UNIQUEID>000360206",
            "<UNIQUEIDTYPE>CUSIP",
            "</SECID>",
            "<SECNAME>ACME TOOLS INC",
            "<TICKER>ACME",
            "</SECINFO>",
            "</STOCKINFO>",
            "</SECLIST>",
            "</SECLISTMSGSRSV1>",
            "</OFX>",
        },
        "\r\n");
    // The sale at 21:30 on October 16, at -5 hours, is October 17 in both zones. The expected
    // dates are the same for both, so a conversion would show.
    for (const char *zone : { "UTC", "Asia/Tokyo" }) {
        const ZoneGuard guard(zone);
        const Statement statement = read(text);
        using C = TransactionCode;
        // The costs of the purchase are 4.95 + 0.05 + 25 = 30, and with 912 for the units they
        // make 942. Those of the sale are 7.95 + 0.12 + 40.80 = 48.87, which leaves 971.13 of
        // 1020. The cash line has no security, so its name stands in the fund and it keeps its
        // total without a code.
        expectLines(statement,
            {
                { 43, ymd(2023, 2, 15), C::Bought, { m(9.12), m(100), m(30), Money() }, m(-942),
                    "20230215-B-0001", "316071109", "EVERGREEN GROWTH FUND CL A" },
                { 66, ymd(2023, 3, 1), std::nullopt, {}, m(500), "20230301-C-0002", "",
                    "ELECTRONIC FUNDS TRANSFER" },
                { 76, ymd(2023, 10, 16), C::Sold, { m(51), m(20), m(48.87), Money() }, m(971.13),
                    "20231016-S-0003", "000360206", "ACME TOOLS INC" },
                { 98, ymd(2023, 12, 29), C::CashDividend, { Money(), Money(), Money(), m(18.4) },
                    m(18.4), "20231229-D-0004", "316071109", "EVERGREEN GROWTH FUND CL A" },
                { 113, ymd(2023, 12, 29), C::DividendShares, { m(10), m(1.84), Money(), Money() },
                    m(-18.4), "20231229-R-0005", "316071109", "EVERGREEN GROWTH FUND CL A" },
                { 128, ymd(2024, 1, 2), C::Bought, { m(44.5), m(30), Money(), Money() },
                    std::nullopt, "20240102-T-0006", "000360206", "ACME TOOLS INC" },
            });
        // Asserted again, because a failure in expectLines() returns from there and the sixth line
        // is used next.
        ASSERT_EQ(statement.lines.size(), 6u);
        EXPECT_EQ(statement.lines[5].transfer, TransferKind::In);
        // The file gives a cost basis of 44.50, so no price of the day is needed.
        EXPECT_FALSE(statement.lines[5].pricedAtDay);
        ASSERT_EQ(statement.positions.size(), 2u);
        const StatementPosition &fund = statement.positions[0];
        EXPECT_EQ(fund.fund, "EVERGREEN GROWTH FUND CL A");
        EXPECT_EQ(fund.securityId, "316071109");
        EXPECT_EQ(fund.date, ymd(2024, 1, 4));
        EXPECT_EQ(fund.units, m(101.84));
        EXPECT_EQ(fund.unitPrice, m(10.25));
        EXPECT_EQ(statement.positions[1].date, ymd(2024, 1, 5));
        // This position writes its price before its units; neither value may be lost or swapped by
        // that.
        EXPECT_EQ(statement.positions[1].units, m(10));
        EXPECT_EQ(statement.positions[1].unitPrice, m(52.1));

        // The book value of each trade is the statement's total.
        const ImportPlan plan = planImport(Ledger(), statement);
        // The plan has its lines in the order of the statement: 0 is the purchase and 2 the sale,
        // with the cash line between them. A purchase adds its total to the book value with the
        // sign turned, and a sale takes it off.
        EXPECT_EQ(plan.lines[0].record->bookValue, m(942));
        EXPECT_EQ(plan.lines[2].record->bookValue, m(-971.13));
    }
}

// A fund company's OFX 2.1.1 statement in XML, of two accounts; and a
// Quicken download (QFX) of the same lines.
TEST(OfxStatement, ReadsXmlAndQfxStatements)
{
    // The two percent signs are places for an id, the first for the transaction and the second for
    // the account.
    const std::string account = "<INVSTMTTRNRS><TRNUID>%</TRNUID><STATUS><CODE>0</CODE>"
                                "<SEVERITY>INFO</SEVERITY></STATUS><INVSTMTRS>"
                                "<DTASOF>20240105</DTASOF><CURDEF>USD</CURDEF><INVACCTFROM>"
                                "<BROKERID>funds.example</BROKERID><ACCTID>%</ACCTID>"
                                "</INVACCTFROM><INVTRANLIST><DTSTART>20230101</DTSTART>"
                                "<DTEND>20240105</DTEND>\n";
    // Works on a copy of the template, so it can be used for both accounts. The first replacement
    // removes the first mark, which is why the same search then finds the second; an id with a
    // percent sign in it would break that.
    const auto accountOf = [&](const char *id) {
        std::string text = account;
        text.replace(text.find('%'), 1, id);
        text.replace(text.find('%'), 1, id);
        return text;
    };
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                            "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" "
                            "OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n"
                            "<OFX>\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE>"
                            "<SEVERITY>INFO</SEVERITY></STATUS><DTSERVER>20240105120000.000"
                            "</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n"
                            "<INVSTMTMSGSRSV1>"
        + accountOf("111-1")
        + "<BUYMF><INVBUY><INVTRAN><FITID>A1</FITID><DTTRADE>20230703</DTTRADE>"
          "<MEMO></MEMO></INVTRAN><SECID><UNIQUEID>US9219378356</UNIQUEID>"
          "<UNIQUEIDTYPE>ISIN</UNIQUEIDTYPE></SECID><UNITS>12.5</UNITS>"
          "<UNITPRICE>80.00</UNITPRICE><LOAD>30.00</LOAD><TOTAL>-1030.00</TOTAL>"
          "<SUBACCTSEC>CASH</SUBACCTSEC><SUBACCTFUND>CASH</SUBACCTFUND></INVBUY>"
          "<BUYTYPE>BUY</BUYTYPE></BUYMF>\n"
          "</INVTRANLIST></INVSTMTRS></INVSTMTTRNRS>\n"
        + accountOf("222-2")
        + "<SELLMF><INVSELL><INVTRAN><FITID>B1</FITID><DTTRADE>20231201120000.000[-8:PST]"
          "</DTTRADE></INVTRAN><SECID><UNIQUEID>US9219378356</UNIQUEID>"
          "<UNIQUEIDTYPE>ISIN</UNIQUEIDTYPE></SECID><UNITS>-2.5</UNITS>"
          "<UNITPRICE>84.00</UNITPRICE><FEES>1.00</FEES><TOTAL>209.00</TOTAL>"
          "<SUBACCTSEC>CASH</SUBACCTSEC><SUBACCTFUND>CASH</SUBACCTFUND></INVSELL>"
          "<SELLTYPE>SELL</SELLTYPE></SELLMF>\n"
          "</INVTRANLIST></INVSTMTRS></INVSTMTTRNRS>\n"
          "</INVSTMTMSGSRSV1>\n<SECLISTMSGSRSV1><SECLIST><MFINFO><SECINFO><SECID>"
          "<UNIQUEID>US9219378356</UNIQUEID><UNIQUEIDTYPE>ISIN</UNIQUEIDTYPE></SECID>"
          "<SECNAME>Meridian Total Bond Index</SECNAME><TICKER>MTBIX</TICKER></SECINFO>"
          "</MFINFO></SECLIST></SECLISTMSGSRSV1>\n</OFX>\n";
    using C = TransactionCode;
    // The lines of both accounts end up in one list, in the order of the file. The line numbers 6
    // and 9 follow from the line breaks in the text above: five lines before the purchase, then
    // the end of the first account and the opening of the second.
    expectLines(read(xml),
        {
            { 6, ymd(2023, 7, 3), C::Bought, { m(80), m(12.5), m(30), Money() }, m(-1030), "A1",
                "US9219378356", "Meridian Total Bond Index" },
            { 9, ymd(2023, 12, 1), C::Sold, { m(84), m(2.5), m(1), Money() }, m(209), "B1",
                "US9219378356", "Meridian Total Bond Index" },
        });

    // There is no blank line between this header and <OFX>, and the sign-on holds INTU elements
    // that OFX itself does not define. Neither may stop the read. The security is identified by
    // its ticker instead of a CUSIP.
    const std::string qfx = joined(
        {
            "OFXHEADER:100",
            "DATA:OFXSGML",
            "VERSION:102",
            "SECURITY:NONE",
            "ENCODING:USASCII",
            "CHARSET:1252",
            "COMPRESSION:NONE",
            "OLDFILEUID:NONE",
            "NEWFILEUID:NONE",
            "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO<MESSAGE>Successful "
            "Sign On</STATUS><DTSERVER>20240105083015.000[-5:EST]<LANGUAGE>ENG<DTPROFUP>"
            "20010918083000<FI><ORG>Example Funds<FID>1234</FI><INTU.BID>1234<INTU.USERID>user"
            "</SONRS></SIGNONMSGSRSV1>",
            "<INVSTMTMSGSRSV1><INVSTMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>"
            "<INVSTMTRS><DTASOF>20240105083015.000[-5:EST]<CURDEF>USD<INVACCTFROM>"
            "<BROKERID>funds.example<ACCTID>111-1</INVACCTFROM><INVTRANLIST>"
            "<DTSTART>20230101000000.000[-5:EST]<DTEND>20240105083015.000[-5:EST]",
            "<BUYMF><INVBUY><INVTRAN><FITID>Q1<DTTRADE>20230703160000.000[-4:EDT]</INVTRAN>"
            "<SECID><UNIQUEID>MTBIX<UNIQUEIDTYPE>TICKER</SECID><UNITS>12.5<UNITPRICE>80.00"
            "<LOAD>30.00<TOTAL>-1030.00<SUBACCTSEC>CASH<SUBACCTFUND>CASH</INVBUY>"
            "<BUYTYPE>BUY</BUYMF>",
            "</INVTRANLIST></INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1>",
            "<SECLISTMSGSRSV1><SECLIST><MFINFO><SECINFO><SECID><UNIQUEID>MTBIX"
            "<UNIQUEIDTYPE>TICKER</SECID><SECNAME>Meridian Total Bond Index<TICKER>MTBIX"
            "</SECINFO></MFINFO></SECLIST></SECLISTMSGSRSV1></OFX>",
        },
        "\n");
    // The trade at 16:00 on July 3, at -4 hours, is already July 4 in Tokyo, so a date in local
    // time would fail here.
    const ZoneGuard tokyo("Asia/Tokyo");
    expectLines(read(qfx),
        {
            { 12, ymd(2023, 7, 3), C::Bought, { m(80), m(12.5), m(30), Money() }, m(-1030), "Q1",
                "MTBIX", "Meridian Total Bond Index" },
        });
}

// The scan before libofx: where transactions start and what they write,
// in SGML and XML, past comments and marked sections, on any line ends.
TEST(OfxStatement, ScansTheTagsOfEitherForm)
{
    const OfxScan sgml = scanOfx("<OFX>\r<!-- <BUYMF> -->\r<INVTRANLIST>\r<BUYMF><INVBUY><INVTRAN>"
                                 "<FITID>1<DTTRADE> 20240102 \r<MEMO>\r</INVTRAN></INVBUY></BUYMF>"
                                 "<INVBANKTRAN><STMTTRN><FITID>2<DTPOSTED>20240103</STMTTRN>"
                                 "</INVBANKTRAN></INVTRANLIST></OFX>");
    ASSERT_EQ(sgml.transactions.size(), 2u) << "a comment holds no transaction";
    EXPECT_EQ(sgml.ofxLine, 1);
    EXPECT_EQ(sgml.transactions[0].line, 4) << "a lone CR ends a line";
    EXPECT_EQ(sgml.transactions[0].tradeDate, "20240102");
    EXPECT_EQ(sgml.transactions[1].aggregate, "INVBANKTRAN") << "its STMTTRN is part of it";
    // A bank transaction has a posting date and no trade date, so the scan keeps the two apart.
    EXPECT_EQ(sgml.transactions[1].postedDate, "20240103");
    EXPECT_EQ(sgml.transactions[1].transactionId, "2");

    // Differs from the SGML form in what can confuse a scan for tags: a lower case root, elements
    // that are empty or close themselves, and a value in a marked section.
    const OfxScan xml = scanOfx("<?xml version=\"1.0\"?>\n<ofx><INVTRANLIST>\n"
                                "<SELLMF><INVSELL><INVTRAN><FITID>3</FITID><MEMO></MEMO><MEMO/>"
                                "<DTTRADE>20240104</DTTRADE></INVTRAN><UNITS><![CDATA[-1]]></UNITS>"
                                "<TOTAL>5</TOTAL></INVSELL></SELLMF>\n"
                                "<SELLMF><INVSELL><INVTRAN><FITID>4</FITID></INVTRAN></INVSELL>"
                                "</SELLMF></INVTRANLIST></ofx>");
    ASSERT_EQ(xml.transactions.size(), 2u);
    EXPECT_EQ(xml.ofxLine, 2);
    EXPECT_EQ(xml.transactions[0].line, 3);
    EXPECT_EQ(xml.transactions[0].tradeDate, "20240104") << "past empty elements";
    EXPECT_EQ(xml.transactions[0].total, "5");
    // The second sale has an id and no date or amounts; it must still be found and not merged with
    // the first.
    EXPECT_EQ(xml.transactions[1].transactionId, "4");
    // Lines count from 1, so 0 means that no element was nested too deep.
    EXPECT_EQ(xml.tooDeepLine, 0);
}
