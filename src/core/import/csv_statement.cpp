// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/csv_statement.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <optional>

namespace tallimar {

namespace {

// What libcsv hands back, with the line each row begins on.
struct RowCollector
{
    std::vector<CsvRow> rows;
    CsvRow current;
    // True from the first finished field of a row until the row ends.
    bool rowOpen = false;
    // Advanced by readCsvRows after each piece of text up to a newline, so line breaks inside
    // quoted fields count as well.
    int line = 1; // the line the parser is in
    std::size_t maxRows = 0;
};

// The libcsv callback for a finished field. The first field to finish fixes the row's line and
// later ones leave it alone, so a line break inside a later quoted field does not move the row.
void fieldDone(void *data, std::size_t size, void *collector)
{
    auto *rows = static_cast<RowCollector *>(collector);
    if (!rows->rowOpen) {
        rows->current.line = rows->line;
        rows->rowOpen = true;
    }
    rows->current.fields.emplace_back(static_cast<const char *>(data), size);
}

// The libcsv callback for a finished row. The limit is tested here as well as in the reading loop,
// because libcsv also ends rows at a carriage return and one piece of text can therefore finish
// several rows. Rows past the limit are dropped.
void rowDone(int, void *collector)
{
    auto *rows = static_cast<RowCollector *>(collector);
    if (!rows->rowOpen)
        rows->current.line = rows->line;
    if (rows->rows.size() < rows->maxRows)
        rows->rows.push_back(std::move(rows->current));
    // The row may have been moved from, so a new one gives the next row a known empty start.
    rows->current = CsvRow();
    rows->rowOpen = false;
}

// The padding test for tab-delimited text, where a tab separates fields.
int isBlank(unsigned char c)
{
    return c == CSV_SPACE ? 1 : 0;
}

int isBlankOrTab(unsigned char c)
{
    return c == CSV_SPACE || c == CSV_TAB ? 1 : 0;
}

// Strips spaces and tabs but no line breaks, which a quoted field may hold at its ends. A text of
// blanks alone becomes empty.
std::string trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

// A number field of a mapped row: empty is 0, anything else must be a number.
bool readAmount(const CsvRow &row, const ImportMapping &mapping, CsvField field, Money &amount,
    std::string &problem)
{
    // Columns count from 1, and 0 means the field is not mapped. An unmapped field, or a row too
    // short to reach the column, reads as 0 just like an empty field.
    const int column = mapping.column(field);
    amount = Money();
    if (column <= 0 || static_cast<std::size_t>(column) > row.fields.size())
        return true;
    const std::string text = trimmed(row.fields[static_cast<std::size_t>(column - 1)]);
    if (text.empty())
        return true;
    const auto number = parseStatementNumber(text, mapping.decimalMark);
    if (!number) {
        // Gives a text such as: column 5 (price) does not hold a number: "abc". The caller adds
        // the file and the line.
        problem = "column " + std::to_string(column) + " (" + std::string(csvFieldName(field))
            + ") does not hold a number: \"" + cleanFundName(text) + "\"";
        return false;
    }
    amount = *number;
    return true;
}

// Takes a column counted from 1. An unmapped column, a short row and a blank field give the same
// empty text, so callers cannot tell them apart.
std::string fieldOf(const CsvRow &row, int column)
{
    if (column <= 0 || static_cast<std::size_t>(column) > row.fields.size())
        return {};
    return trimmed(row.fields[static_cast<std::size_t>(column - 1)]);
}

Money magnitude(Money amount)
{
    return amount < Money() ? -amount : amount;
}

// The number fields of a mapped row.
struct RowAmounts
{
    Money shares;
    Money price;
    Money commission;
    Money amount;
};

// Nothing, or the problem of the first field that holds no number.
std::optional<std::string> readRowAmounts(
    const CsvRow &row, const ImportMapping &mapping, RowAmounts &amounts)
{
    std::string problem;
    // The chain stops at the first failure, so with several bad fields the order shares, price,
    // commission, amount decides which one is named.
    if (!readAmount(row, mapping, CsvField::Shares, amounts.shares, problem)
        || !readAmount(row, mapping, CsvField::Price, amounts.price, problem)
        || !readAmount(row, mapping, CsvField::Commission, amounts.commission, problem)
        || !readAmount(row, mapping, CsvField::Amount, amounts.amount, problem))
        return problem;
    return std::nullopt;
}

// The amounts the line's code takes from its row, each without its sign.
void placeAmounts(StatementLine &line, const RowAmounts &row)
{
    // The code must be set before this is called, since the switch dereferences it. The price is
    // filled in first for every code, and the two cash codes clear it again. With the signs gone,
    // the code alone tells a sale from a purchase.
    line.amounts.price = magnitude(row.price);
    switch (*line.code) {
    case TransactionCode::Bought:
    case TransactionCode::Sold:
        line.amounts.shares = magnitude(row.shares);
        line.amounts.commission = magnitude(row.commission);
        break;
    // These codes move shares without a commission, so a value in the commission column is not
    // taken over.
    case TransactionCode::DividendShares:
    case TransactionCode::UnitFee:
        line.amounts.shares = magnitude(row.shares);
        break;
    case TransactionCode::CashDividend:
        line.amounts.price = Money();
        line.amounts.cashDividend = magnitude(row.amount);
        break;
    case TransactionCode::FeeCash:
        line.amounts.price = Money();
        // The fee comes from the commission column, or from the amount column when the commission
        // is zero or missing: commission 0 and amount -12.50 give a commission of 12.50.
        line.amounts.commission
            = row.commission.isZero() ? magnitude(row.amount) : magnitude(row.commission);
        break;
    }
}

} // namespace

// Feeds the text to libcsv one line at a time and lets the two callbacks build the rows. Strict
// mode makes a misplaced quote an error, and the second flag does the same for a quote still open
// at the end. After an error the rows finished before it are returned beside it, so a caller that
// needs the whole file has to test the error first.
CsvRows readCsvRows(
    std::string_view text, char delimiter, const std::string &file, std::size_t maxRows)
{
    CsvRows result;
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        result.error = StatementError { file, 0, "out of memory" };
        return result;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&parser, delimiter == '\t' ? isBlank : isBlankOrTab);
    RowCollector collector;
    collector.maxRows = maxRows;
    // Line by line, so that each row knows the line it begins on.
    std::size_t pos = 0;
    bool failed = false;
    while (pos < text.size() && collector.rows.size() < maxRows) {
        // The piece includes its newline, since the parser needs it to end the row. The last piece
        // of the text may have none.
        std::size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::size_t length = end - pos;
        // libcsv reports a parse error by consuming fewer bytes than it was given.
        if (csv_parse(&parser, text.data() + pos, length, fieldDone, rowDone, &collector)
            != length) {
            failed = true;
            break;
        }
        pos = end;
        ++collector.line;
    }
    // Finishing delivers a last row that has no newline. It is left out once the limit is reached,
    // because the parser has then not seen the whole text and an open quote would mean nothing.
    if (!failed && collector.rows.size() < maxRows
        && csv_fini(&parser, fieldDone, rowDone, &collector) != 0)
        failed = true;
    if (failed) {
        // A row with at least one finished field is named by its own line, otherwise the parser's
        // current line is used.
        const int line = collector.rowOpen ? collector.current.line : collector.line;
        result.error = StatementError { file, line,
            csv_error(&parser) == CSV_EPARSE ? "a quoted field is not closed properly"
                                             : "cannot be read as CSV" };
    }
    // Success and failure both pass here, and the error code has been read before the parser is
    // released.
    csv_free(&parser);
    result.rows = std::move(collector.rows);
    return result;
}

// Counts each candidate per line over at most 20 lines, takes its median count as the usual one,
// and scores how many lines share that count. A line break within quotes does not end a line.
char guessDelimiter(std::string_view text)
{
    // The first lines, outside quotes.
    constexpr std::array<char, 4> Candidates { ',', ';', '\t', '|' };
    std::array<std::vector<int>, 4> counts;
    std::array<int, 4> inLine {};
    bool quoted = false;
    int lines = 0;
    for (std::size_t i = 0; i < text.size() && lines < 20; ++i) {
        const char c = text[i];
        // A doubled quote inside a quoted field flips the state twice and so leaves it as it was.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\n') {
            for (std::size_t k = 0; k < Candidates.size(); ++k) {
                counts[k].push_back(inLine[k]);
                inLine[k] = 0;
            }
            ++lines;
        } else if (!quoted)
            for (std::size_t k = 0; k < Candidates.size(); ++k)
                inLine[k] += c == Candidates[k] ? 1 : 0;
    }
    // A last line without a newline has not been counted yet. Candidates absent from it add no
    // zero.
    for (std::size_t k = 0; k < Candidates.size(); ++k)
        if (inLine[k] > 0)
            counts[k].push_back(inLine[k]);
    // The one that splits most lines alike, into the most fields.
    char best = ',';
    long bestScore = 0;
    for (std::size_t k = 0; k < Candidates.size(); ++k) {
        if (counts[k].empty())
            continue;
        std::vector<int> sorted = counts[k];
        std::sort(sorted.begin(), sorted.end());
        // The upper median. When it is 0 the candidate is missing from more than half of the lines
        // and drops out.
        const int usual = sorted[sorted.size() / 2];
        if (usual == 0)
            continue;
        const long alike = std::count(counts[k].begin(), counts[k].end(), usual);
        // Agreement between lines weighs more than the number of fields. Over ten lines, three
        // semicolons in each score 10 * 1000 + 3 = 10003, while a single comma in six of them
        // scores 6001.
        const long score = alike * 1000 + usual;
        // A tie keeps the earlier candidate, so comma wins over the others.
        if (score > bestScore) {
            bestScore = score;
            best = Candidates[k];
        }
    }
    return best;
}

// Fields " Date " and "Fund" give Date|Fund. Quotes and line breaks are dropped within the fields
// too, which matters because saveProfile refuses a header key that holds them.
std::string headerKeyOf(const CsvRow &row)
{
    std::string key;
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        if (i > 0)
            key += '|';
        for (const char c : trimmed(row.fields[i]))
            if (c != '"' && c != '\r' && c != '\n')
                key.push_back(c);
    }
    return key;
}

namespace {

// Lowers the key byte by byte. The cast to unsigned char is needed because std::tolower is
// undefined for negative values, which bytes of UTF-8 letters can be as plain char.
std::string lowerKey(std::string_view text)
{
    std::string key = fundKey(text);
    for (char &c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool startsWithAny(const std::string &key, std::initializer_list<std::string_view> words)
{
    // A search from the end limited to position 0 tests the start of the key alone.
    for (std::string_view word : words)
        if (key.rfind(word, 0) == 0)
            return true;
    return false;
}

} // namespace

// Matches on the beginning of the word, so "Verkauf" is a sale although it contains "kauf", and
// "Buying" is a purchase. No prefix of one group begins a prefix of another, so the order of the
// tests does not affect the answer. A new prefix should keep to that or be placed with care.
// UnitFee is not among the guesses.
std::optional<TransactionCode> usualCodeOf(std::string_view word)
{
    const std::string key = lowerKey(word);
    if (key.empty())
        return std::nullopt;
    if (startsWithAny(key, { "reinv", "wiederanlage" }))
        return TransactionCode::DividendShares;
    if (startsWithAny(key, { "buy", "bought", "purchase", "kauf", "achat", "acquisto", "compra" }))
        return TransactionCode::Bought;
    if (startsWithAny(key, { "sell", "sold", "sale", "verkauf", "vente", "vendita", "venta" }))
        return TransactionCode::Sold;
    if (startsWithAny(key,
            { "div", "income", "interest", "aussch\xc3\xbcttung", "zins", "ertrag", "coupon" }))
        return TransactionCode::CashDividend;
    if (startsWithAny(key, { "fee", "expense", "geb\xc3\xbchr", "depotgeb", "frais", "spese" }))
        return TransactionCode::FeeCash;
    return std::nullopt;
}

// Builds the mapping in dependent steps: the delimiter splits the heading row, the headings give
// the columns, and the action column gives the words to map. What is not recognised stays unset,
// so the result may still lack columns that parseCsvStatement demands.
ImportMapping guessCsvMapping(std::string_view text)
{
    ImportMapping mapping;
    mapping.delimiter = guessDelimiter(text);
    // With semicolons between the fields a comma is free to be the decimal mark, as in 12,50.
    mapping.decimalMark = mapping.delimiter == ';' ? ',' : '.';
    const CsvRows first = readCsvRows(text, mapping.delimiter, {}, 1);
    // Without a first row there are no headings to match, so just the delimiter and the decimal
    // mark are set.
    if (first.rows.empty())
        return mapping;
    mapping.headerKey = headerKeyOf(first.rows.front());
    struct Heading
    {
        CsvField field;
        std::initializer_list<std::string_view> words;
    };
    const Heading headings[] = {
        { CsvField::Date, { "date", "datum", "tradedate", "buchungstag", "handelstag", "data" } },
        { CsvField::Fund,
            { "fund", "security", "securityname", "wertpapier", "name", "titre", "valeur",
                "description", "symbol" } },
        { CsvField::Action,
            { "action", "type", "transaction", "aktion", "transaktion", "buchungsart", "art",
                "opération", "operation" } },
        { CsvField::Shares,
            { "shares", "quantity", "units", "stück", "anzahl", "menge", "quantit\xc3\xa9" } },
        { CsvField::Price, { "price", "unitprice", "kurs", "preis", "cours", "prix" } },
        { CsvField::Commission,
            { "commission", "fee", "fees", "geb\xc3\xbchr", "provision", "spesen", "frais" } },
        { CsvField::Amount, { "amount", "total", "betrag", "montant", "netamount", "value" } },
    };
    const std::vector<std::string> &fields = first.rows.front().fields;
    for (const Heading &heading : headings) {
        // The leftmost matching column wins, since the loop ends once the field has one. Headings
        // must equal a listed word in full: "Price" matches, "Price per unit" does not.
        for (std::size_t i = 0; i < fields.size() && mapping.column(heading.field) == 0; ++i) {
            const std::string key = lowerKey(fields[i]);
            // Keeps a column from serving two fields, should two word lists ever share a word.
            bool taken = false;
            for (const int column : mapping.columns)
                taken = taken || column == static_cast<int>(i) + 1;
            for (std::string_view word : heading.words)
                if (!taken && key == word)
                    mapping.setColumn(heading.field, static_cast<int>(i) + 1);
        }
    }
    // Needs the action column found above, as the word list is empty without it. Words without a
    // usual code get no entry, and their rows later carry a reason instead of a code.
    for (const std::string &word : actionWordsOf(text, mapping))
        if (const auto code = usualCodeOf(word))
            mapping.actions.emplace_back(word, *code);
    return mapping;
}

std::vector<std::string> actionWordsOf(
    std::string_view text, const ImportMapping &mapping, std::size_t limit)
{
    std::vector<std::string> words;
    const int column = mapping.column(CsvField::Action);
    if (column <= 0)
        return words;
    // An error in the text is not looked at here: the rows read before it still supply their
    // words.
    const CsvRows rows = readCsvRows(text, mapping.delimiter, {});
    std::vector<std::string> keys;
    for (const CsvRow &row : rows.rows) {
        if (row.line <= mapping.skipLines)
            continue;
        const std::string word = cleanFundName(fieldOf(row, column));
        const std::string key = fundKey(word);
        // Words are the same when their keys are equal, and the spelling met first is the one
        // returned.
        if (key.empty() || std::find(keys.begin(), keys.end(), key) != keys.end())
            continue;
        keys.push_back(key);
        words.push_back(word);
        if (words.size() >= limit)
            break;
    }
    return words;
}

// Goes from bytes to text, rows, one date order for the whole file, and then statement lines. A
// failure in the encoding, the mapping, the CSV or a number returns an error without a statement,
// while a row that merely lacks a known action or a fund stays in the statement with its reason.
StatementRead parseCsvStatement(
    std::string_view bytes, const std::string &file, const ImportMapping &mapping)
{
    StatementRead read;
    const DecodedText decoded = decodeStatementText(bytes);
    if (decoded.unknownEncodingLine > 0) {
        read.error = unknownEncodingError(file, decoded.unknownEncodingLine);
        return read;
    }
    for (const CsvField needed : { CsvField::Date, CsvField::Fund, CsvField::Action })
        if (mapping.column(needed) <= 0) {
            read.error = { file, 0,
                "the mapping gives no column for the " + std::string(csvFieldName(needed)) };
            return read;
        }
    CsvRows rows = readCsvRows(decoded.text, mapping.delimiter, file);
    if (rows.error) {
        read.error = *rows.error;
        return read;
    }
    // Rows come in file order, so everything from the first row past the skipped lines onwards is
    // data.
    const auto firstRow = std::find_if(rows.rows.begin(), rows.rows.end(),
        [&](const CsvRow &row) { return row.line > mapping.skipLines; });

    std::vector<std::string> dateTexts;
    for (auto row = firstRow; row != rows.rows.end(); ++row)
        dateTexts.push_back(fieldOf(*row, mapping.column(CsvField::Date)));
    // The order is settled from the whole file before any date is parsed. 03/04/2024 alone could
    // be read either way, but a later 25/04/2024 shows that the day comes first. An order given in
    // the mapping wins over the guess.
    const DateOrder order = mapping.dateOrder.value_or(guessDateOrder(dateTexts));

    Statement statement;
    statement.format = StatementFormat::Csv;
    for (auto row = firstRow; row != rows.rows.end(); ++row) {
        // A row of delimiters alone, such as ;;;, yields no statement line.
        const bool blank = std::all_of(row->fields.begin(), row->fields.end(),
            [](const std::string &field) { return trimmed(field).empty(); });
        if (blank)
            continue;
        StatementLine line;
        line.line = row->line;
        line.dateText = fieldOf(*row, mapping.column(CsvField::Date));
        line.date = parseStatementDate(line.dateText, order);
        line.fund = cleanFundName(fieldOf(*row, mapping.column(CsvField::Fund)));
        line.action = cleanFundName(fieldOf(*row, mapping.column(CsvField::Action)));
        line.code = mapping.codeOf(line.action);
        // The code is cleared again, so the line counts as unmapped and its reason names the
        // missing fund.
        if (line.code && line.fund.empty()) {
            line.code.reset();
            line.reason = "\"" + line.action + "\" names no fund";
            statement.lines.push_back(std::move(line));
            continue;
        }
        // Leaves before the numbers are read, so text in the number columns of an unmapped row
        // does not fail the file.
        if (!line.code) {
            line.reason = line.action.empty() ? "no action word"
                                              : "\"" + line.action + "\" is not mapped to a code";
            statement.lines.push_back(std::move(line));
            continue;
        }
        RowAmounts amounts;
        if (const std::optional<std::string> problem = readRowAmounts(*row, mapping, amounts)) {
            // One bad number in a mapped row ends the import, and the lines gathered so far are
            // not returned.
            read.error = { file, row->line, *problem };
            return read;
        }
        // The total is set just when the amount field holds something, which keeps a missing total
        // apart from a total of 0. It keeps its sign, unlike the values placeAmounts stores.
        if (mapping.column(CsvField::Amount) > 0
            && !fieldOf(*row, mapping.column(CsvField::Amount)).empty())
            line.total = amounts.amount;
        placeAmounts(line, amounts);
        statement.lines.push_back(std::move(line));
    }
    read.statement = std::move(statement);
    return read;
}

} // namespace tallimar
