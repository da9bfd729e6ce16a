// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A statement read from a broker's or bank's file (OFX/QFX, QIF or CSV):
// its transactions in the file's order, each already given one of the
// ledger's transaction codes with the amounts as the entry screen takes
// them, or marked as not an investment transaction. Reading a statement
// never touches a ledger; the import plan (statement_import.h) decides what
// becomes a record. No Qt here.

#include "core/common/dates.h"
#include "core/common/messages.h"
#include "core/ledger/ledger.h"
#include "core/ledger/transaction_rules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar {

// The largest statement read: some thousands of transactions with room to spare.
constexpr std::size_t StatementFileLimit = std::size_t { 8 } << 20;

enum class StatementFormat { Ofx, Qif, Csv };

// The order of day, month and year in a statement's numeric dates.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// Shares that come into or leave the account without a trade (a transfer
// from or to another broker): taken in as bought at their cost basis,
// sent out as units sold at cost.
enum class TransferKind { None, In, Out };

struct StatementLine
{
    int line = 0; // where the transaction stands in the file; 0 when unknown
    std::string dateText; // as the file has it
    std::optional<Date> date; // nothing when dateText is no date
    std::string fund; // the security's name
    std::string action; // the file's own word: BUYSTOCK, Buy, Kauf
    // The code the action maps to; nothing for a line that is no
    // investment transaction (reason then says why).
    std::optional<TransactionCode> code;
    TypedAmounts amounts; // shares positive, as typed on the entry screen
    std::optional<Money> total; // the transaction's total, as the file gives it
    // A split given as a ratio of new to old shares (QIF), which the
    // holdings turn into dividend shares or units at 0.0001.
    std::optional<double> splitRatio;
    std::string reason; // why a line is not imported or is refused by its reader
    std::optional<Message> refusal; // a catalogue message that refuses it
    // The statement's own id of the transaction (OFX FITID, a mapped id
    // column): the same transaction across statements, even corrected.
    std::string transactionId;
    // The security's id where the statement names one (CUSIP, ISIN, ticker).
    std::string securityId;
    TransferKind transfer = TransferKind::None;
    // A transfer without a stated cost basis, valued at the price of the day.
    bool pricedAtDay = false;
};

// A holding as the statement states it on its date (OFX INVPOSLIST), for
// the holdings check after the import.
struct StatementPosition
{
    std::string fund; // the security's name
    std::string securityId;
    std::optional<Date> date;
    Money units;
    std::optional<Money> unitPrice;
};

struct Statement
{
    StatementFormat format = StatementFormat::Csv;
    std::vector<StatementLine> lines;
    std::vector<StatementPosition> positions;
};

// A file that is no statement: the file, the line (0 for the whole file)
// and what is wrong, shown as "FILE, line N: WHAT", or as WHAT alone when
// it names the file itself ("cannot read FILE completely").
struct StatementError
{
    std::string file;
    int line = 0;
    std::string what;
    bool whatNamesFile = false;

    std::string text() const;
};

struct StatementRead
{
    std::optional<Statement> statement;
    StatementError error;

    bool ok() const { return statement.has_value(); }
};

// The file's bytes, read by the bounded rules of every file the program
// reads (a regular file only, never waiting on a FIFO, within
// StatementFileLimit); an error names the file.
struct StatementBytes
{
    std::optional<std::string> bytes;
    StatementError error;
};
StatementBytes readStatementBytes(const std::string &path);

// The file's texts as UTF-8: UTF-8 as it is (a byte-order mark dropped),
// anything else taken as Windows-1252. A UTF-16 or UTF-32 file, or one
// holding NUL bytes, is of an encoding the readers do not know: the line
// of the first such byte is returned in unknownEncodingLine.
struct DecodedText
{
    std::string text;
    int unknownEncodingLine = 0;
};
DecodedText decodeStatementText(std::string_view bytes);
// The refusal of a file of an encoding the readers do not know, on its line.
StatementError unknownEncodingError(const std::string &file, int line);

// A statement's number: blanks, a currency sign ($, €, £) and grouping
// marks allowed, a leading or trailing minus or parentheses for a negative
// value; decimalMark is '.' or ','. More than four decimals are rounded to
// four, half to even. Nothing for a text that is no number or lies beyond
// the money range.
std::optional<Money> parseStatementNumber(std::string_view text, char decimalMark = '.');

// A statement's date: day, month and year in the given order, separated by
// "/", ".", "-", "'" or a blank, a two-digit year after "'" meaning 2000-2099
// and otherwise 1930-2029; ISO YYYY-MM-DD is read in every order. Nothing
// for a text that is no calendar date.
std::optional<Date> parseStatementDate(std::string_view text, DateOrder order);

// A fund name as the ledger keeps it: control characters and double quotes
// (which the ledger file cannot hold) become blanks, blanks at the ends go.
std::string cleanFundName(std::string_view name);
// Two fund names are the same fund when they match without regard to case
// and blanks.
std::string fundKey(std::string_view name);

// The order names of the mapping form and --map: "MDY", "DMY", "YMD".
std::string dateOrderName(DateOrder order);
std::optional<DateOrder> dateOrderOf(std::string_view name);

} // namespace tallimar
