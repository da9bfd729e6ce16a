// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A broker's CSV file, parsed with libcsv (quoted fields, embedded line
// breaks) and read through an ImportMapping. No Qt here.

#include "core/import/import_mapping.h"
#include "core/import/statement.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar {

struct CsvRow
{
    int line = 0; // the file line where the row begins
    std::vector<std::string> fields;
};

struct CsvRows
{
    std::vector<CsvRow> rows;
    std::optional<StatementError> error;
};

// The rows of the text (already UTF-8), at most maxRows of them; a quote
// left open is an error at the line where its row begins.
CsvRows readCsvRows(std::string_view text, char delimiter, const std::string &file,
    std::size_t maxRows = std::numeric_limits<std::size_t>::max());

// Each row of the text in turn, without keeping them: the visitor returns
// false to stop. The error of a quote left open, at the line where its row
// begins.
std::optional<StatementError> forEachCsvRow(std::string_view text, char delimiter,
    const std::string &file, const std::function<bool(const CsvRow &)> &visit);

// The delimiter of the file's first lines: the one of comma, semicolon, tab
// and pipe that splits them into the most fields alike, comma when none does.
char guessDelimiter(std::string_view text);

// The header key of a row: its fields, trimmed, joined by "|", double quotes
// dropped, which finds the profile made for files of this broker.
std::string headerKeyOf(const CsvRow &row);

// The header line of a mapping: the last of its skipped lines; nothing when
// it skips none.
std::optional<CsvRow> headerRowOf(std::string_view text, const ImportMapping &mapping);
// The line of the header found in the text: the first line with as many
// fields as the rows below it (one that names a date column before others,
// so that a section of holdings above the transactions is passed over);
// 0 when there is none.
int findHeaderLine(std::string_view text, char delimiter);

// A first mapping for a file no profile knows: the delimiter guessed, the
// header line found (account text above it skipped), the columns found by
// their headings (Date/Trade Date/Run Date/Datum, Description/Security/
// Investment Name/Wertpapier, Action/Type/Transaction Type/Aktion, Symbol,
// Quantity/Shares/Stück, Price/Share Price/Kurs, Commission and Fees added,
// Net Amount/Amount/Principal Amount/Betrag and their like), the decimal
// comma with a semicolon delimiter, and the usual action words (Buy, Kauf,
// YOU BOUGHT*: B, ...) for the words the action column holds.
ImportMapping guessCsvMapping(std::string_view text);
// The distinct words of the mapping's action column after the skipped lines,
// in the order they first appear, at most limit of them. An action that
// holds its row's security ("YOU BOUGHT ACME CORP (ACME)") gives the words
// before it as a prefix ("YOU BOUGHT*").
std::vector<std::string> actionWordsOf(
    std::string_view text, const ImportMapping &mapping, std::size_t limit = 64);
// Those words, each with what the usual words of brokers make of it.
std::vector<std::pair<std::string, std::optional<ActionChoice>>> guessedActionsOf(
    std::string_view text, const ImportMapping &mapping, std::size_t limit = 64);
// The code the usual action words of brokers mean, if any.
std::optional<TransactionCode> usualCodeOf(std::string_view word);
// The same with transfers and splits.
std::optional<ActionChoice> usualChoiceOf(std::string_view word);

// The statement of a CSV file: every row after the skipped lines becomes a
// line. A row whose action word the mapping does not know is not an
// investment transaction; mapped rows whose number columns hold something
// that is no number make the file an error naming them (ten, then how many
// more). A reinvestment with a dividend of the same fund and day is bought
// with that dividend's money. The mapping needs the date and action columns
// and the fund's or the symbol's.
StatementRead parseCsvStatement(
    std::string_view bytes, const std::string &file, const ImportMapping &mapping);

} // namespace tallimar
