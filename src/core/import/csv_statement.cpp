// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/csv_statement.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <optional>
#include <set>

namespace tallimar {

namespace {

// What libcsv hands back, with the line each row begins on; each row goes
// to the visitor as it ends.
struct RowCollector
{
    // Borrowed from the caller of forEachCsvRow and dereferenced in rowDone, so it must be set
    // before the parser runs.
    const std::function<bool(const CsvRow &)> *visit = nullptr;
    // Its strings outlive the row to save allocations, so until rowDone trims it the vector may
    // still hold fields of a longer row before it.
    CsvRow current;
    std::size_t fieldCount = 0; // the fields of the current row
    // Set by the first finished field of a row; after a failure it tells whether current.line
    // belongs to the broken row.
    bool rowOpen = false;
    // Set once the visitor returns false; from then on finished rows are no longer handed over.
    bool stopped = false;
    int line = 1; // the line the parser is in
};

// Called by libcsv as a field ends. The bytes belong to the parser and carry their length, so they
// are copied at once.
void fieldDone(void *data, std::size_t size, void *collector)
{
    auto *rows = static_cast<RowCollector *>(collector);
    if (!rows->rowOpen) {
        rows->current.line = rows->line;
        rows->rowOpen = true;
    }
    // The strings of the last row are reused.
    if (rows->fieldCount < rows->current.fields.size())
        rows->current.fields[rows->fieldCount].assign(static_cast<const char *>(data), size);
    else
        rows->current.fields.emplace_back(static_cast<const char *>(data), size);
    ++rows->fieldCount;
}

void rowDone(int, void *collector)
{
    auto *rows = static_cast<RowCollector *>(collector);
    if (!rows->rowOpen)
        rows->current.line = rows->line;
    // Drops what is left of a longer row: after a row of five fields, a row of three would
    // otherwise still show the old fourth and fifth.
    rows->current.fields.resize(rows->fieldCount);
    // The stop flag is tested here as well as in the reading loop, because libcsv also ends rows
    // at a lone carriage return and one chunk can then finish several rows.
    if (!rows->stopped && !(*rows->visit)(rows->current))
        rows->stopped = true;
    rows->fieldCount = 0;
    rows->rowOpen = false;
}

// The blank test for tab-delimited text, where a tab separates fields and cannot count as padding
// around them.
int isBlank(unsigned char c)
{
    return c == CSV_SPACE ? 1 : 0;
}

int isBlankOrTab(unsigned char c)
{
    return c == CSV_SPACE || c == CSV_TAB ? 1 : 0;
}

// The result points into the given text and is valid no longer than that text. Line breaks are
// left in place.
std::string_view trimmedView(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string trimmed(std::string_view text)
{
    return std::string(trimmedView(text));
}

// Columns count from 1 and 0 means not mapped. An unmapped column and a row that is too short both
// read as empty, so callers need no range check of their own.
std::string_view fieldView(const CsvRow &row, int column)
{
    if (column <= 0 || static_cast<std::size_t>(column) > row.fields.size())
        return {};
    return trimmedView(row.fields[static_cast<std::size_t>(column - 1)]);
}

std::string fieldOf(const CsvRow &row, int column)
{
    return std::string(fieldView(row, column));
}

Money magnitude(Money amount)
{
    return amount < Money() ? -amount : amount;
}

} // namespace

// Feeds the text to libcsv and passes on each finished row until the visitor returns false. The
// row is reused for the next one, so a visitor must copy what it keeps. Text after a stop is not
// parsed, and an error there goes unreported.
std::optional<StatementError> forEachCsvRow(std::string_view text, char delimiter,
    const std::string &file, const std::function<bool(const CsvRow &)> &visit)
{
    csv_parser parser;
    // Strict mode refuses stray quotes inside a field, and the second flag makes a quoted field
    // still open at the end of the text an error.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        return StatementError { file, 0, "out of memory" };
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&parser, delimiter == '\t' ? isBlank : isBlankOrTab);
    RowCollector collector;
    collector.visit = &visit;
    // Line by line, so that each row knows the line it begins on.
    std::size_t pos = 0;
    bool failed = false;
    while (pos < text.size() && !collector.stopped) {
        // The chunk includes its newline, and a last line without one runs to the end of the text.
        // The parser keeps its state between chunks, so a quoted field may span several lines.
        std::size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::size_t length = end - pos;
        // libcsv returns the number of bytes it consumed; fewer than were given means it gave up
        // inside this chunk.
        if (csv_parse(&parser, text.data() + pos, length, fieldDone, rowDone, &collector)
            != length) {
            failed = true;
            break;
        }
        pos = end;
        ++collector.line;
    }
    // Finishing delivers a last row that has no line end, through the same callbacks. It is left
    // out after a stop, where the unread rest, such as a quote still open, is of no interest.
    if (!failed && !collector.stopped && csv_fini(&parser, fieldDone, rowDone, &collector) != 0)
        failed = true;
    std::optional<StatementError> error;
    if (failed) {
        // A broken row is reported at the line stored with its first finished field; if no field
        // was finished yet, the line being parsed is named.
        const int line = collector.rowOpen ? collector.current.line : collector.line;
        error = StatementError { file, line,
            csv_error(&parser) == CSV_EPARSE ? "a quoted field is not closed properly"
                                             : "cannot be read as CSV" };
    }
    // Freed after csv_error has been asked, since that reads the parser's state.
    csv_free(&parser);
    return error;
}

// Collects copies of the rows up to the limit. When parsing fails, the rows before the error stay
// in the result beside it.
CsvRows readCsvRows(
    std::string_view text, char delimiter, const std::string &file, std::size_t maxRows)
{
    CsvRows result;
    // The visitor stores a row before it compares the count, so a limit of 0 has to be handled up
    // front.
    if (maxRows == 0)
        return result;
    result.error = forEachCsvRow(text, delimiter, file, [&](const CsvRow &row) {
        result.rows.push_back(row);
        return result.rows.size() < maxRows;
    });
    return result;
}

// Counts each candidate per line over the first twenty lines, then scores how regular its counts
// are. Comma is the answer when no candidate qualifies.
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
        // A doubled quote inside a quoted field flips the flag twice and changes nothing. While
        // the flag is set, delimiters and line ends are text.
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
    // Takes in a last line without a line end. After twenty complete lines the counters are 0 and
    // nothing is added.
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
        // The middle value is not disturbed by a few title lines: counts 0, 0, 7, 7, 7 give 7. A
        // middle value of 0 rules the candidate out.
        const int usual = sorted[sorted.size() / 2];
        if (usual == 0)
            continue;
        const long alike = std::count(counts[k].begin(), counts[k].end(), usual);
        // The number of matching lines outweighs the number of fields: 18 lines with one delimiter
        // score 18001, 10 lines with seven score 10007. On an equal score the earlier candidate
        // stays.
        const long score = alike * 1000 + usual;
        if (score > bestScore) {
            bestScore = score;
            best = Candidates[k];
        }
    }
    return best;
}

// Joins the trimmed fields with bars and leaves out quotes and line breaks: the fields Trade Date
// and Amount give "Trade Date|Amount". An empty field still adds its bar, so the number of columns
// counts too.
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

// A word's letters and digits in lower case, the rest dropped: "Short-Term
// Cap Gain" is "shorttermcapgain", "Amount ($)" is "amount"; the letters
// of UTF-8 beyond ASCII stay (an upper-case Latin-1 letter made lower).
std::string wordKey(std::string_view text)
{
    std::string key;
    key.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z')
            key.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key.push_back(static_cast<char>(c));
        else if (c >= 0x80) {
            // In UTF-8 the letters from U+00C0 to U+00DE are 0xC3 followed by 0x80 to 0x9E, and
            // their small forms lie 0x20 higher: 0xC3 0x9C becomes 0xC3 0xBC. 0x97 is the
            // multiplication sign, which has no small form.
            const bool upperLatin1 = i > 0 && static_cast<unsigned char>(text[i - 1]) == 0xC3
                && c >= 0x80 && c <= 0x9E && c != 0x97;
            key.push_back(static_cast<char>(upperLatin1 ? c + 0x20 : c));
        }
    }
    return key;
}

// Tests the start of the key alone, so "bought" also accepts "boughttoopen". The words must be
// written as wordKey leaves them, in lower case without spaces.
bool startsWithAny(const std::string &key, std::initializer_list<std::string_view> words)
{
    for (std::string_view word : words)
        if (key.rfind(word, 0) == 0)
            return true;
    return false;
}

// Works byte by byte and keeps the length, so a position found in the lowered text is also valid
// in the text it came from. securityInAction and dateOfField rely on that.
std::string lowered(std::string_view text)
{
    std::string low(text);
    for (char &c : low)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return low;
}

} // namespace

// Guesses from how the word begins, in English and several other languages. The tests run in order
// and the first match decides; a word without a match gives nothing.
std::optional<ActionChoice> usualChoiceOf(std::string_view word)
{
    const std::string key = wordKey(word);
    if (key.empty())
        return std::nullopt;
    if (startsWithAny(key, { "stocksplit", "split", "aktiensplit", "reversesplit" }))
        return ActionChoice::of(ActionKind::Split);
    if (startsWithAny(key, { "transferin", "shrsin", "sharesin", "einlieferung" }))
        return ActionChoice::of(ActionKind::TransferIn);
    if (startsWithAny(key, { "transferout", "shrsout", "sharesout", "auslieferung" }))
        return ActionChoice::of(ActionKind::TransferOut);
    // Has to come before the dividends: "Dividend Reinvestment" becomes "dividendreinvestment",
    // which also starts with "div".
    if (startsWithAny(key, { "reinv", "wiederanlage", "dividendreinv" }))
        return TransactionCode::DividendShares;
    if (startsWithAny(key,
            { "buy", "bought", "youbought", "purchase", "kauf", "achat", "acquisto", "compra" }))
        return TransactionCode::Bought;
    if (startsWithAny(key,
            { "sell", "sold", "yousold", "sale", "redemption", "verkauf", "vente", "vendita",
                "venta" }))
        return TransactionCode::Sold;
    if (startsWithAny(key,
            { "div", "qualifieddiv", "nonqualifieddiv", "ordinarydiv", "cashdiv", "income",
                "interest", "capitalgain", "capgain", "longtermcapgain", "shorttermcapgain",
                "ltcapgain", "stcapgain", "aussch\xc3\xbcttung", "zins", "ertrag", "coupon" }))
        return TransactionCode::CashDividend;
    if (startsWithAny(key,
            { "fee", "expense", "servicefee", "advisoryfee", "managementfee", "geb\xc3\xbchr",
                "depotgeb", "entgelt", "frais", "spese" }))
        return TransactionCode::FeeCash;
    return std::nullopt;
}

// Splits and transfers give nothing here, because their kind is not a plain transaction code.
std::optional<TransactionCode> usualCodeOf(std::string_view word)
{
    const std::optional<ActionChoice> choice = usualChoiceOf(word);
    if (!choice || choice->kind != ActionKind::Code)
        return std::nullopt;
    return choice->code;
}

namespace {

// The words are in order of preference, as columnOfHeading goes through them one by one and looks
// at the columns for each.
struct Heading
{
    CsvField field;
    std::initializer_list<std::string_view> words; // the first found wins
};

// The heading words of each field, as wordKey writes them.
const Heading Headings[] = {
    { CsvField::Date,
        { "tradedate", "date", "rundate", "transactiondate", "datum", "buchungstag", "handelstag",
            "schlusstag", "geschäftstag", "data" } },
    { CsvField::Action,
        { "action", "transactiontype", "type", "transaction", "activity", "aktion", "transaktion",
            "buchungsart", "geschäftsart", "umsatzart", "vorgang", "art", "opération",
            "operation" } },
    { CsvField::Fund,
        { "investmentname", "security", "securityname", "securitydescription", "description",
            "fund", "fundname", "name", "wertpapier", "wertpapiername", "bezeichnung", "titre",
            "valeur" } },
    { CsvField::Symbol,
        { "symbol", "ticker", "tickersymbol", "symbolcusip", "cusip", "isin", "wkn",
            "securityid" } },
    { CsvField::Shares,
        { "quantity", "shares", "units", "qty", "stück", "stücke", "stücknom", "anzahl", "menge",
            "nominale", "quantité" } },
    { CsvField::Price,
        { "price", "shareprice", "unitprice", "pricepershare", "kurs", "preis", "ausführungskurs",
            "cours", "prix" } },
    { CsvField::Commission,
        { "commission", "commissions", "commissionfees", "commissionsfees", "commissionsandfees",
            "feescomm", "fees", "fee", "gebühr", "gebühren", "provision", "spesen", "entgelt",
            "frais" } },
    { CsvField::Amount,
        { "netamount", "amount", "total", "betrag", "umsatz", "montant", "value", "principalamount",
            "wert" } },
    { CsvField::Id,
        { "transactionid", "referencenumber", "reference", "refnumber", "id", "fitid", "referenz",
            "auftragsnummer", "ordernumber" } },
};

// Further costs beside the commission's column, added to it.
constexpr std::string_view CostWords[] = { "fees", "fee", "commission", "commissions", "regfee",
    "secfee", "transactionfee", "otherfees", "gebühr", "gebühren", "provision", "spesen", "entgelt",
    "fremdespesen", "frais" };

// The column of the first heading word the header holds that no other
// field has taken; 0 for none.
int columnOfHeading(
    const std::vector<std::string> &keys, const Heading &heading, const ImportMapping &mapping)
{
    // Words come before columns, so the better word wins wherever it stands: with the headings
    // "Amount" and "Net Amount", the amount is read from the second, as "netamount" is listed
    // first.
    for (std::string_view word : heading.words)
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int column = static_cast<int>(i) + 1;
            // A column already given to another field is passed over, so one column does not serve
            // two fields.
            const bool taken = std::find(mapping.columns.begin(), mapping.columns.end(), column)
                != mapping.columns.end();
            if (!taken && keys[i] == word)
                return column;
        }
    return 0;
}

// Works in three steps that build on each other: the fields take their columns, a description may
// then move from fund to action, and cost columns still free are added to the commission.
void mapHeadings(ImportMapping &mapping, const std::vector<std::string> &fields)
{
    std::vector<std::string> keys;
    keys.reserve(fields.size());
    for (const std::string &field : fields)
        keys.push_back(wordKey(field));
    for (const Heading &heading : Headings)
        mapping.setColumn(heading.field, columnOfHeading(keys, heading, mapping));
    // A description that says what was done ("Bought 10 ACME @ 5.00") with
    // a symbol column beside it and no action column: the symbol names the
    // fund and the description is the action.
    const int fund = mapping.column(CsvField::Fund);
    if (mapping.column(CsvField::Action) == 0 && fund > 0
        && keys[static_cast<std::size_t>(fund - 1)] == "description"
        && mapping.column(CsvField::Symbol) > 0) {
        // With the fund column cleared, lineOfRow uses the symbol as the fund's name.
        mapping.setColumn(CsvField::Action, fund);
        mapping.setColumn(CsvField::Fund, 0);
    }
    // Further cost columns are gathered only beside a main commission column.
    if (mapping.column(CsvField::Commission) == 0)
        return;
    // With "Commission", "Fees" and "Reg Fee" the first is the commission column, and the other
    // two land in addedCommissionColumns.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        const bool taken = std::find(mapping.columns.begin(), mapping.columns.end(), column)
            != mapping.columns.end();
        if (!taken
            && std::find(std::begin(CostWords), std::end(CostWords), keys[i])
                != std::end(CostWords))
            mapping.addedCommissionColumns.push_back(column);
    }
}

// A row of bare delimiters such as ",,," counts as blank, and so does a row with no fields.
bool isBlankRow(const CsvRow &row)
{
    return std::all_of(row.fields.begin(), row.fields.end(),
        [](const std::string &field) { return trimmedView(field).empty(); });
}

// Whether a row can be a header: some field holds a letter.
bool holdsWords(const CsvRow &row)
{
    return std::any_of(row.fields.begin(), row.fields.end(), [](const std::string &field) {
        return std::any_of(field.begin(), field.end(),
            [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    });
}

// Whether two rows have as many fields, but for an empty one at the end of
// the longer (a trailing delimiter).
bool sameFieldCount(const CsvRow &a, const CsvRow &b)
{
    const CsvRow &longer = a.fields.size() >= b.fields.size() ? a : b;
    const std::size_t difference = a.fields.size() > b.fields.size()
        ? a.fields.size() - b.fields.size()
        : b.fields.size() - a.fields.size();
    // A difference of one means the longer row has at least one field, so back() has something to
    // return.
    return difference == 0 || (difference == 1 && trimmedView(longer.fields.back()).empty());
}

// Whether the rows after the one at index have its number of fields (up to
// three of them, at least one).
bool rowsBelowAlike(const std::vector<CsvRow> &rows, std::size_t index)
{
    // Blank rows are passed over without being counted. One row of another width among the first
    // three refuses the candidate, and so does having no row below it.
    int below = 0;
    for (std::size_t i = index + 1; i < rows.size() && below < 3; ++i) {
        if (isBlankRow(rows[i]))
            continue;
        if (!sameFieldCount(rows[index], rows[i]))
            return false;
        ++below;
    }
    return below > 0;
}

// Runs the full heading rules on a scratch mapping, so a description column that stands in for the
// action counts as one.
bool namesDateAndAction(const CsvRow &row)
{
    ImportMapping mapping;
    mapHeadings(mapping, row.fields);
    return mapping.column(CsvField::Date) > 0 && mapping.column(CsvField::Action) > 0;
}

} // namespace

std::optional<CsvRow> headerRowOf(std::string_view text, const ImportMapping &mapping)
{
    std::optional<CsvRow> header;
    if (mapping.skipLines <= 0)
        return header;
    (void)forEachCsvRow(text, mapping.delimiter, {}, [&](const CsvRow &row) {
        if (row.line > mapping.skipLines)
            return false;
        header = row;
        return true;
    });
    return header;
}

// Prefers the first row whose headings give both a date and an action. Failing that, it returns
// the first row that merely looks like a header, and 0 when there is none.
int findHeaderLine(std::string_view text, char delimiter)
{
    const CsvRows rows = readCsvRows(text, delimiter, {}, 400);
    int first = 0;
    // The last row is left out because a header needs rows below it. Writing i + 1 on the left
    // avoids subtracting from an unsigned size of 0.
    for (std::size_t i = 0; i + 1 < rows.rows.size(); ++i) {
        const CsvRow &row = rows.rows[i];
        if (row.fields.size() < 3 || !holdsWords(row) || !rowsBelowAlike(rows.rows, i))
            continue;
        if (namesDateAndAction(row))
            return row.line;
        if (first == 0)
            first = row.line;
    }
    return first;
}

// The steps depend on each other: the header is searched with the guessed delimiter, the columns
// come from the header, and the action words need the columns, the decimal mark and the skipped
// lines.
ImportMapping guessCsvMapping(std::string_view text)
{
    ImportMapping mapping;
    mapping.delimiter = guessDelimiter(text);
    // Semicolons are the usual separator where the comma is the decimal mark.
    mapping.decimalMark = mapping.delimiter == ';' ? ',' : '.';
    const int headerLine = findHeaderLine(text, mapping.delimiter);
    // When no header is recognised, the first line is skipped and taken as the header.
    mapping.skipLines = headerLine > 0 ? headerLine : 1;
    const std::optional<CsvRow> header = headerRowOf(text, mapping);
    if (!header)
        return mapping;
    mapping.headerKey = headerKeyOf(*header);
    mapHeadings(mapping, header->fields);
    // Words without a guess are not stored, so they remain unmapped in the result.
    for (const auto &[word, choice] : guessedActionsOf(text, mapping))
        if (choice)
            mapping.actions.emplace_back(word, *choice);
    return mapping;
}

namespace {

// Where the security's name or symbol stands in an action text after its
// first words, at the start of a word; npos when it does not.
std::size_t securityInAction(const std::string &lowerAction, std::string_view name)
{
    const std::string needle = lowered(cleanFundName(name));
    // A needle of one character would match at the start of too many words.
    if (needle.size() < 2)
        return std::string::npos;
    // The search starts at 1, so at least one character stays in front as the action word and
    // reading the character before the match is in range.
    for (std::size_t at = lowerAction.find(needle, 1); at != std::string::npos;
         at = lowerAction.find(needle, at + 1)) {
        const char before = lowerAction[at - 1];
        if (before == ' ' || before == '(')
            return at;
    }
    return std::string::npos;
}

// Where the first word that is a number ("10", "-2.5", "$5") stands after
// the first word; npos when none does.
std::size_t numberInAction(const std::string &action)
{
    for (std::size_t at = action.find(' '); at != std::string::npos;
         at = action.find(' ', at + 1)) {
        // Signs before the digits are passed over, so "-$5" counts as a number; the position
        // returned is that of the sign.
        std::size_t digit = at + 1;
        while (digit < action.size() && (action[digit] == '-' || action[digit] == '$'))
            ++digit;
        if (digit < action.size() && action[digit] >= '0' && action[digit] <= '9')
            return at + 1;
    }
    return std::string::npos;
}

// The action word of a row: the words before the row's security or a
// number as a prefix ("YOU BOUGHT*", "Bought*"), or the whole action.
std::string actionWordOf(const CsvRow &row, const ImportMapping &mapping)
{
    std::string action = cleanFundName(fieldView(row, mapping.column(CsvField::Action)));
    const std::string lower = lowered(action);
    // npos is the largest value, so min ignores whatever was not found. In "Bought 10 ACME" the
    // number stands at 7 and ACME at 10; the cut at 7 leaves "Bought*".
    const std::size_t cut
        = std::min({ securityInAction(lower, fieldView(row, mapping.column(CsvField::Fund))),
            securityInAction(lower, fieldView(row, mapping.column(CsvField::Symbol))),
            numberInAction(action) });
    if (cut == std::string::npos)
        return action;
    std::string_view head = std::string_view(action).substr(0, cut);
    while (!head.empty() && (head.back() == ' ' || head.back() == '(' || head.back() == '-'))
        head.remove_suffix(1);
    // If nothing but blanks, brackets and dashes stands before the cut, the whole action is used
    // and gets no star.
    return head.empty() ? action : std::string(head) + "*";
}

// Text that is no number counts as no shares while guessing; lineOfRow reports it when the
// statement is read.
bool holdsNonZero(const CsvRow &row, int column, char decimalMark)
{
    const auto number = parseStatementNumber(fieldView(row, column), decimalMark);
    return number && !number->isZero();
}

} // namespace

// Lists the distinct action words in the order they first appear, with the choice guessed for
// each. The limit bounds the number of words, not the rows read.
std::vector<std::pair<std::string, std::optional<ActionChoice>>> guessedActionsOf(
    std::string_view text, const ImportMapping &mapping, std::size_t limit)
{
    std::vector<std::pair<std::string, std::optional<ActionChoice>>> words;
    const int column = mapping.column(CsvField::Action);
    if (column <= 0)
        return words;
    // keys, withShares and words grow together, so one index serves all three.
    std::vector<std::string> keys;
    std::vector<bool> withShares;
    (void)forEachCsvRow(text, mapping.delimiter, {}, [&](const CsvRow &row) {
        if (row.line <= mapping.skipLines)
            return true;
        std::string word = actionWordOf(row, mapping);
        // Two words with the same key are one entry, which keeps the spelling seen first.
        const std::string key = fundKey(word);
        if (key.empty())
            return true;
        const bool shares
            = holdsNonZero(row, mapping.column(CsvField::Shares), mapping.decimalMark);
        const auto known = std::find(keys.begin(), keys.end(), key);
        if (known != keys.end()) {
            const auto index = static_cast<std::size_t>(known - keys.begin());
            // One row with shares is enough, and rows are still looked at after the limit is
            // reached, since a known word may show its shares late.
            withShares[index] = withShares[index] || shares;
        } else if (words.size() < limit) {
            keys.push_back(key);
            withShares.push_back(shares);
            words.emplace_back(std::move(word), std::nullopt);
        }
        return true;
    });
    // Guessing waits until the rows have been read, because whether a word ever comes with shares
    // is known only then.
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::optional<ActionChoice> choice = usualChoiceOf(words[i].first);
        // A reinvestment without shares is the dividend of a pair ("Reinvest
        // Dividend" beside "Reinvest Shares").
        if (choice && *choice == ActionChoice(TransactionCode::DividendShares)
            && mapping.column(CsvField::Shares) > 0 && !withShares[i])
            choice = TransactionCode::CashDividend;
        words[i].second = choice;
    }
    return words;
}

std::vector<std::string> actionWordsOf(
    std::string_view text, const ImportMapping &mapping, std::size_t limit)
{
    std::vector<std::string> words;
    for (auto &[word, choice] : guessedActionsOf(text, mapping, limit))
        words.push_back(std::move(word));
    return words;
}

namespace {

// The number fields of a mapped row.
struct RowAmounts
{
    // Shares, price and amount keep the sign of the statement, which placeSplit needs for the
    // direction. The commission has lost its sign by the time readRowAmounts is done.
    Money shares;
    Money price;
    Money commission;
    Money amount;
};

// A number field of a mapped row: empty is 0, anything else must be a number.
std::optional<std::string> readAmount(
    const CsvRow &row, const ImportMapping &mapping, CsvField field, int column, Money &amount)
{
    // Reset first, so an empty or unreadable field leaves 0 and not an earlier value. The return
    // value is the problem, and nothing means success.
    amount = Money();
    const std::string_view text = fieldView(row, column);
    if (text.empty())
        return std::nullopt;
    const auto number = parseStatementNumber(text, mapping.decimalMark);
    if (!number)
        return "column " + std::to_string(column) + " (" + std::string(csvFieldName(field))
            + ") does not hold a number: \"" + cleanFundName(text) + "\"";
    amount = *number;
    return std::nullopt;
}

// Nothing, or the problem of the first field that holds no number.
std::optional<std::string> readRowAmounts(
    const CsvRow &row, const ImportMapping &mapping, RowAmounts &amounts)
{
    std::optional<std::string> problem;
    // After the first problem the later reads do nothing, so the message names the first bad field
    // in the order of the calls below.
    const auto read = [&](CsvField field, int column, Money &amount) {
        if (!problem)
            problem = readAmount(row, mapping, field, column, amount);
    };
    read(CsvField::Shares, mapping.column(CsvField::Shares), amounts.shares);
    read(CsvField::Price, mapping.column(CsvField::Price), amounts.price);
    read(CsvField::Commission, mapping.column(CsvField::Commission), amounts.commission);
    // Signs are dropped before adding, as costs may be listed as negative: -4.95 and 0.05 make
    // 5.00, where a signed sum would give -4.90.
    amounts.commission = magnitude(amounts.commission);
    for (const int column : mapping.addedCommissionColumns) {
        Money cost;
        read(CsvField::Commission, column, cost);
        if (problem)
            break;
        // A sum above this bound becomes a problem of the row and is not stored.
        if (amounts.commission + magnitude(cost) > Money::fromInt(1'000'000'000'000))
            problem = "the costs of column " + std::to_string(column) + " are too large";
        else
            amounts.commission += magnitude(cost);
    }
    read(CsvField::Amount, mapping.column(CsvField::Amount), amounts.amount);
    return problem;
}

// The price a trade's shares and total imply: (total - costs) / shares for
// a purchase, (total + costs) / shares for a sale.
Money priceOfTotal(Money total, Money commission, Money shares, bool sale)
{
    // Ten shares bought for 1,004.95 with 4.95 of costs, or sold for 995.05 with the same costs,
    // both come to 1,000.00 / 10 = 100.00 a share. Callers pass shares that are positive and not
    // 0.
    const double paid
        = magnitude(total).toDouble() + (sale ? commission.toDouble() : -commission.toDouble());
    const double price = paid / shares.toDouble();
    // Written as a negation so that a NaN is caught as well. A price of 0 means that none could be
    // derived.
    if (!(price > 0.0) || price > 1.0e12)
        return Money();
    return Money::fromDouble(price);
}

// A split's shares: added ones as dividend shares, removed ones as units
// sold, at 0.0001 as the record entry takes them.
void placeSplit(StatementLine &line, const RowAmounts &row, const ImportMapping &mapping)
{
    const int column = mapping.column(CsvField::Shares);
    if (column <= 0 || row.shares.isZero()) {
        // The line is kept with its refusal and reason, and its amounts are left as they were.
        line.refusal = Message::MissingEntry;
        line.reason = column <= 0
            ? "a split needs the shares it adds or takes; the mapping gives no shares column"
            : "a split needs the shares it adds or takes; column " + std::to_string(column)
                + " (shares) is empty";
        return;
    }
    // The sign picks the code and is then dropped: -50 shares become a UnitFee of 50, and 50
    // become DividendShares of 50.
    line.code = row.shares < Money() ? TransactionCode::UnitFee : TransactionCode::DividendShares;
    line.amounts = { Money::fromUnits(1), magnitude(row.shares), Money(), Money() };
}

// Shares transferred in or out, at their cost basis (the price, else the
// amount over the shares), or at the price of the day when none is given.
void placeTransfer(StatementLine &line, ActionChoice choice, const RowAmounts &row)
{
    line.transfer = choice.kind == ActionKind::TransferIn ? TransferKind::In : TransferKind::Out;
    line.amounts.shares = magnitude(row.shares);
    line.amounts.price = magnitude(row.price);
    // A price in the row takes precedence. Otherwise 100 shares with an amount of 2,500.00 give a
    // cost of 25.00 each; no commission is taken into account.
    if (line.amounts.price.isZero() && !row.amount.isZero() && !row.shares.isZero())
        line.amounts.price = priceOfTotal(row.amount, Money(), line.amounts.shares, false);
    line.pricedAtDay = line.amounts.price.isZero();
}

// The amounts the line's choice takes from its row, each without its sign.
void placeAmounts(
    StatementLine &line, ActionChoice choice, const RowAmounts &row, const ImportMapping &mapping)
{
    // Splits and transfers leave before the switch, which reads line.code and so needs a choice of
    // kind Code.
    if (choice.kind == ActionKind::Split) {
        placeSplit(line, row, mapping);
        return;
    }
    if (choice.kind != ActionKind::Code) {
        placeTransfer(line, choice, row);
        return;
    }
    // Set for every code here; the cash dividend and the cash fee clear it again below.
    line.amounts.price = magnitude(row.price);
    switch (*line.code) {
    case TransactionCode::Bought:
    case TransactionCode::Sold:
        line.amounts.shares = magnitude(row.shares);
        line.amounts.commission = row.commission;
        // The total is used only when the row gives no price, so a listed price is not overwritten
        // by a derived one.
        if (line.amounts.price.isZero() && !row.shares.isZero() && !row.amount.isZero())
            line.amounts.price = priceOfTotal(row.amount, row.commission, line.amounts.shares,
                *line.code == TransactionCode::Sold);
        break;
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
        // A fee may stand in either column; the commission is preferred, and an amount of 25.00
        // with no commission gives a fee of 25.00.
        line.amounts.commission = row.commission.isZero() ? magnitude(row.amount) : row.commission;
        break;
    }
}

// The lines with numbers that are no numbers: ten named, the rest counted.
struct BadNumbers
{
    std::vector<std::pair<int, std::string>> named;
    std::size_t more = 0;

    void add(int line, std::string problem)
    {
        if (named.size() < 10)
            named.emplace_back(line, std::move(problem));
        else
            ++more;
    }
    // Needs at least one problem, since it reads the first entry for the line of the error. Twelve
    // bad lines give ten described in full and "and 2 more".
    StatementError error(const std::string &file) const
    {
        StatementError error { file, named.front().first, named.front().second };
        for (std::size_t i = 1; i < named.size(); ++i)
            error.what += "; line " + std::to_string(named[i].first) + ": " + named[i].second;
        if (more > 0)
            error.what += "; and " + std::to_string(more) + " more";
        return error;
    }
};

// The date of a date field: "03/15/2024 as of 03/14/2024" is dated as listed.
std::string_view dateOfField(std::string_view text)
{
    const std::size_t asOf = lowered(text).find(" as of ");
    return asOf == std::string::npos ? text : trimmedView(text.substr(0, asOf));
}

// Turns one row into a statement line. A missing action or fund gives a line with a reason and no
// code, while an unreadable number goes to bad, which makes parseCsvStatement refuse the whole
// statement. The date stays text, as its order is not settled yet.
StatementLine lineOfRow(
    const CsvRow &row, const ImportMapping &mapping, const ActionMatcher &matcher, BadNumbers &bad)
{
    StatementLine line;
    line.line = row.line;
    line.dateText = fieldOf(row, mapping.column(CsvField::Date));
    line.securityId = cleanFundName(fieldView(row, mapping.column(CsvField::Symbol)));
    line.transactionId = cleanFundName(fieldView(row, mapping.column(CsvField::Id)));
    line.fund = cleanFundName(fieldView(row, mapping.column(CsvField::Fund)));
    if (line.fund.empty())
        line.fund = line.securityId;
    line.action = cleanFundName(fieldView(row, mapping.column(CsvField::Action)));
    const std::optional<ActionChoice> choice = matcher.choiceOf(line.action);
    if (!choice) {
        line.reason = line.action.empty() ? "no action word"
                                          : "\"" + line.action + "\" is not mapped to a code";
        return line;
    }
    if (line.fund.empty()) {
        line.reason = "\"" + line.action + "\" names no fund";
        return line;
    }
    line.code = choice->code;
    RowAmounts amounts;
    if (std::optional<std::string> problem = readRowAmounts(row, mapping, amounts)) {
        bad.add(row.line, std::move(*problem));
        return line;
    }
    // An empty amount field leaves the total untouched, while a listed 0.00 is stored.
    if (!fieldView(row, mapping.column(CsvField::Amount)).empty())
        line.total = amounts.amount;
    placeAmounts(line, *choice, amounts, mapping);
    return line;
}

// A reinvestment bought with the money of a dividend of the same fund and
// day moves no money: it is bought, not dividend shares beside the dividend.
void pairReinvestments(std::vector<StatementLine> &lines)
{
    // Holds fund key and day number. Lines without a date cannot be paired, so the dates must be
    // parsed before this runs.
    std::set<std::pair<std::string, int>> dividends;
    for (const StatementLine &line : lines)
        if (line.code == TransactionCode::CashDividend && line.date)
            dividends.emplace(
                fundKey(line.fund), std::chrono::sys_days(*line.date).time_since_epoch().count());
    if (dividends.empty())
        return;
    for (StatementLine &line : lines) {
        // Splits carry the DividendShares code too, so the action's own wording is checked again
        // to leave them out. Transfers and refused lines are left as they are.
        const bool reinvested = line.code == TransactionCode::DividendShares && line.date
            && !line.refusal && line.transfer == TransferKind::None
            && usualChoiceOf(line.action) == ActionChoice(TransactionCode::DividendShares);
        if (reinvested
            && dividends.count({ fundKey(line.fund),
                std::chrono::sys_days(*line.date).time_since_epoch().count() }))
            line.code = TransactionCode::Bought;
    }
}

// The columns a mapping needs; the error when one is missing.
std::optional<std::string> missingColumn(const ImportMapping &mapping)
{
    if (mapping.column(CsvField::Date) <= 0)
        return "the mapping gives no column for the date";
    // Either column will do, because lineOfRow takes the symbol for the fund when the fund is
    // empty.
    if (mapping.column(CsvField::Fund) <= 0 && mapping.column(CsvField::Symbol) <= 0)
        return "the mapping gives no column for the fund";
    if (mapping.column(CsvField::Action) <= 0)
        return "the mapping gives no column for the action";
    return std::nullopt;
}

} // namespace

// Gives a complete statement or an error: the statement is moved into the result at the very end,
// so lines read before a failure are not handed out.
StatementRead parseCsvStatement(
    std::string_view bytes, const std::string &file, const ImportMapping &mapping)
{
    StatementRead read;
    // Plain ASCII reads as it is, without a decoded copy of a large file.
    const bool ascii = std::none_of(bytes.begin(), bytes.end(),
        [](char c) { return c == '\0' || static_cast<unsigned char>(c) >= 0x80; });
    // A zero byte also leads to decoding, because UTF-16 text has one beside each ASCII letter.
    const DecodedText decoded = ascii ? DecodedText() : decodeStatementText(bytes);
    if (decoded.unknownEncodingLine > 0) {
        read.error = unknownEncodingError(file, decoded.unknownEncodingLine);
        return read;
    }
    if (const std::optional<std::string> missing = missingColumn(mapping)) {
        read.error = { file, 0, *missing };
        return read;
    }
    // A view of either the caller's bytes or the decoded copy, so decoded has to live until
    // parsing is done.
    const std::string_view text = ascii ? bytes : std::string_view(decoded.text);
    Statement statement;
    statement.format = StatementFormat::Csv;
    const auto lineEnds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // An estimate to save reallocations. The second bound keeps a text of mostly line ends from
    // reserving too much: 800 newlines reserve 101 lines, not 801.
    statement.lines.reserve(std::min(lineEnds + 1, text.size() / 8 + 1));
    const ActionMatcher matcher(mapping);
    DateOrderGuess guess;
    BadNumbers bad;
    const std::optional<StatementError> error
        = forEachCsvRow(text, mapping.delimiter, file, [&](const CsvRow &row) {
              if (row.line <= mapping.skipLines || isBlankRow(row))
                  return true;
              statement.lines.push_back(lineOfRow(row, mapping, matcher, bad));
              // Lines without a mapped action help the guess too, since their dates follow the
              // same order.
              guess.add(dateOfField(statement.lines.back().dateText));
              return true;
          });
    if (error) {
        read.error = *error;
        return read;
    }
    if (!bad.named.empty()) {
        read.error = bad.error(file);
        return read;
    }
    // The mapping's own order wins over the guess. Dates are parsed in a second pass because one
    // clear date settles the unclear ones: 03/04/2024 can be read two ways, 03/15/2024 only with
    // the month first.
    const DateOrder order = mapping.dateOrder.value_or(guess.order());
    for (StatementLine &line : statement.lines)
        line.date = parseStatementDate(dateOfField(line.dateText), order);
    pairReinvestments(statement.lines);
    read.statement = std::move(statement);
    return read;
}

} // namespace tallimar
