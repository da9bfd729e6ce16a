// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A broker's CSV file, parsed with libcsv (quoted fields, embedded line
// breaks) and read through an ImportMapping. No Qt here.

#include "core/import/import_mapping.h"
#include "core/import/statement.h"

#include <cstddef>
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

// The delimiter of the file's first lines: the one of comma, semicolon, tab
// and pipe that splits them into the most fields alike, comma when none does.
char guessDelimiter(std::string_view text);

// The header key of a row: its fields, trimmed, joined by "|", double quotes
// dropped, which finds the profile made for files of this broker.
std::string headerKeyOf(const CsvRow &row);

// A first mapping for a file no profile knows: the delimiter guessed, the
// columns found by their headings (Date/Datum, Fund/Security/Wertpapier,
// Action/Type/Aktion, Shares/Quantity/Units/Stück, Price/Kurs, Commission/
// Fee/Gebühr, Amount/Total/Betrag and their like), the decimal comma with a
// semicolon delimiter, and the usual action words (Buy, Kauf, Achat: B, ...)
// for the words the action column holds.
ImportMapping guessCsvMapping(std::string_view text);
// The distinct words of the mapping's action column after the skipped lines,
// in the order they first appear, at most limit of them.
std::vector<std::string> actionWordsOf(
    std::string_view text, const ImportMapping &mapping, std::size_t limit = 64);
// The code the usual action words of brokers mean, if any.
std::optional<TransactionCode> usualCodeOf(std::string_view word);

// The statement of a CSV file: every row after the skipped lines becomes a
// line. A row whose action word the mapping does not know is not an
// investment transaction; a mapped row whose number columns hold something
// that is no number makes the file an error naming its line. The mapping
// needs the date, fund and action columns.
StatementRead parseCsvStatement(
    std::string_view bytes, const std::string &file, const ImportMapping &mapping);

} // namespace tallimar
