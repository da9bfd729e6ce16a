// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/qif_statement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace tallimar {

namespace {

// The result is a view into the caller's text, so that text must outlive it; a text of nothing but
// blanks gives an empty view. The cast to unsigned char is needed because std::isspace is
// undefined for negative values, which the bytes of non-ASCII letters can be.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text)
{
    std::string low(text);
    std::transform(low.begin(), low.end(), low.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return low;
}

// One record: its fields by letter (the first of each), the line it begins on.
struct QifRecord
{
    // Counted from 1 over the decoded text; parseQifStatement sorts the finished lines by it.
    int line = 0;
    std::map<char, std::string> fields;

    // An absent letter reads as an empty string, just like an empty field; code that must tell the
    // two apart asks has().
    std::string field(char letter) const
    {
        const auto it = fields.find(letter);
        return it == fields.end() ? std::string() : it->second;
    }
    bool has(char letter) const { return fields.count(letter) != 0; }
};

// Decides where a finished record goes: Investment to the lines to import, OtherAccount to the
// lines that are only listed, Securities to the symbols. Records under None (before any header) or
// List are dropped.
enum class Section { None, Investment, OtherAccount, Securities, List };

struct BuiltInAction
{
    // Must hold no blanks either, since choiceOfAction compares it with a key that fundKey has
    // stripped: "Reinv Div" arrives as "reinvdiv".
    std::string_view word; // lower case
    ActionChoice choice;
};

// A word with a trailing x takes the same code as the word without it; after the lookup only the
// line's action text still tells them apart.
constexpr BuiltInAction BuiltInActions[] = {
    { "buy", TransactionCode::Bought },
    { "buyx", TransactionCode::Bought },
    { "sell", TransactionCode::Sold },
    { "sellx", TransactionCode::Sold },
    { "div", TransactionCode::CashDividend },
    { "divx", TransactionCode::CashDividend },
    { "intinc", TransactionCode::CashDividend },
    { "intincx", TransactionCode::CashDividend },
    { "cglong", TransactionCode::CashDividend },
    { "cglongx", TransactionCode::CashDividend },
    { "cgmid", TransactionCode::CashDividend },
    { "cgmidx", TransactionCode::CashDividend },
    { "cgshort", TransactionCode::CashDividend },
    { "cgshortx", TransactionCode::CashDividend },
    { "reinvdiv", TransactionCode::DividendShares },
    { "reinvint", TransactionCode::DividendShares },
    { "reinvlg", TransactionCode::DividendShares },
    { "reinvmd", TransactionCode::DividendShares },
    { "reinvsh", TransactionCode::DividendShares },
    { "stksplit", ActionChoice::of(ActionKind::Split) },
    { "shrsin", ActionChoice::of(ActionKind::TransferIn) },
    { "shrsout", ActionChoice::of(ActionKind::TransferOut) },
    { "miscexp", TransactionCode::FeeCash },
    { "miscexpx", TransactionCode::FeeCash },
};

Money magnitude(Money amount)
{
    // Used where the action already gives the direction: a sale written with Q-10 still sells 10
    // shares.
    return amount < Money() ? -amount : amount;
}

// The record's amount by letter; an empty or missing field is 0, one that
// is no number leaves the record refused.
struct Amounts
{
    const QifRecord &record;
    char decimalMark;
    // Stays set once a field has failed, so lineOf can fetch all the fields first and check once
    // at the end.
    bool broken = false;
    std::string brokenField;

    Money of(char letter)
    {
        // Copied into a string because field() returns a temporary; a bare view of it would dangle
        // after this statement.
        const std::string text(trimmed(record.field(letter)));
        if (text.empty())
            return Money();
        const auto number = parseStatementNumber(text, decimalMark);
        if (!number) {
            // Only the first bad field is kept for the message, with its letter in front: "T12x".
            // The 0 returned below lets the caller finish, and lineOf then refuses the line.
            if (!broken)
                brokenField = std::string(1, letter) + text;
            broken = true;
            return Money();
        }
        return *number;
    }
};

// A date as the personal-finance programs pad it, a blank for a leading
// zero ("3/ 5'24", "1/28' 5"), with the zero.
std::string unpaddedDate(std::string_view text)
{
    std::string date(trimmed(text));
    // Starts at 1 because each step looks at the character before. "3/ 5'24" becomes "3/05'24"; a
    // blank that follows a digit stays, as parseStatementDate takes it for a separator.
    for (std::size_t i = 1; i < date.size(); ++i)
        if (date[i] == ' '
            && (date[i - 1] == '/' || date[i - 1] == '\'' || date[i - 1] == '.'
                || date[i - 1] == '-'))
            date[i] = '0';
    return date;
}

// The price a trade's total implies: (T - O) / Q for a purchase,
// (T + O) / Q for a sale; 0 when there is none.
Money priceOfTotal(Money total, Money commission, Money shares, bool sale)
{
    // Without shares there is nothing to divide by, and a total of 0 would turn a commission into
    // a price.
    if (shares.isZero() || total.isZero())
        return Money();
    // The total already includes the commission: buying 100 shares for 1010 with a commission of
    // 10 gives 1000 / 100 = 10, and selling them for 990 gives (990 + 10) / 100 = 10 as well.
    const double paid
        = magnitude(total).toDouble() + (sale ? commission.toDouble() : -commission.toDouble());
    const double price = paid / magnitude(shares).toDouble();
    // The negated test also catches NaN. A commission as large as the purchase total, or a price
    // beyond 1e12, counts as no price rather than reaching Money::fromDouble.
    if (!(price > 0.0) || price > 1.0e12)
        return Money();
    return Money::fromDouble(price);
}

// A ratio as the refusal names it: "200-for-1", "1-for-200".
std::string ratioText(double ratio)
{
    const auto number = [](double value) {
        std::array<char, 32> text {};
        const auto end
            = std::to_chars(text.data(), text.data() + text.size(), std::round(value * 100) / 100)
                  .ptr;
        return std::string(text.data(), end);
    };
    // Ratios below 1 are turned over so that both forms read as whole steps: 0.005 gives 1 / 0.005
    // = 200, hence "1-for-200".
    return ratio >= 1.0 ? number(ratio) + "-for-1" : "1-for-" + number(1.0 / ratio);
}

// A split's Q: new shares for ten old ones (Q20 is two for one), or a
// ratio written as new:old; refused beyond 100-for-1 or 1-for-100.
void placeSplit(StatementLine &line, const QifRecord &record, char decimalMark)
{
    // Set before any check, so a refused split still carries its code; splitRatio is filled only
    // when every check has passed.
    line.code = TransactionCode::DividendShares;
    const std::string text(trimmed(record.field('Q')));
    double ratio = 0.0;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        const auto quantity = parseStatementNumber(text, decimalMark);
        // An empty Q is let through here with a ratio of 0, so that it is reported below as a
        // missing entry and not as a wrong number.
        if (!quantity && !text.empty()) {
            line.refusal = Message::WrongEntry;
            line.reason = "not a number: Q" + text;
            return;
        }
        ratio = quantity ? quantity->toDouble() / 10.0 : 0.0;
    } else {
        const auto newShares = parseStatementNumber(text.substr(0, colon));
        const auto oldShares = parseStatementNumber(text.substr(colon + 1));
        // "3:2" gives 1.5. A side that is no number, or an old count of 0, gives 0 and ends in the
        // refusal for a missing ratio.
        ratio = newShares && oldShares && !oldShares->isZero()
            ? newShares->toDouble() / oldShares->toDouble()
            : 0.0;
    }
    // Written as a negation so that NaN fails too; zero and negative ratios end here as well.
    if (!(ratio > 0.0)) {
        line.refusal = Message::MissingEntry;
        line.reason = "a split needs its ratio (Q)";
        return;
    }
    // The bounds themselves are allowed: Q1000 is 1000 / 10 = 100 and passes, while Q2000 is
    // refused as "200-for-1".
    if (ratio > 100.0 || ratio < 0.01) {
        line.refusal = Message::WrongEntry;
        line.reason = "a split of " + ratioText(ratio) + " (Q" + text
            + "): a split is at most 100-for-1 or 1-for-100";
        return;
    }
    line.splitRatio = ratio;
}

// Shares moved in or out at their cost basis (I, else T over Q), or at the
// price of the day when the file gives none.
void placeTransfer(
    StatementLine &line, ActionChoice choice, Money price, Money quantity, Money total)
{
    // Every kind other than TransferIn becomes a transfer out, so the caller must have dealt with
    // splits and plain codes before.
    line.transfer = choice.kind == ActionKind::TransferIn ? TransferKind::In : TransferKind::Out;
    line.amounts.shares = magnitude(quantity);
    line.amounts.price = price.isZero() ? priceOfTotal(total, Money(), quantity, false) : price;
    line.pricedAtDay = line.amounts.price.isZero();
}

// What the record's action becomes: the mapping's word, else the built-in one.
std::optional<ActionChoice> choiceOfAction(const std::string &action, const ActionMatcher &matcher)
{
    // The mapping is asked first, so a user can give a built-in word another meaning.
    if (const std::optional<ActionChoice> mapped = matcher.choiceOf(action))
        return mapped;
    // fundKey drops the blanks inside the word, so "Stk Split" finds "stksplit". The whole word
    // must match; an unknown one gives nullopt, and lineOf then keeps the line with a reason but
    // no code.
    const std::string word = lowered(fundKey(action));
    const auto builtIn = std::find_if(std::begin(BuiltInActions), std::end(BuiltInActions),
        [&](const BuiltInAction &each) { return each.word == word; });
    if (builtIn == std::end(BuiltInActions))
        return std::nullopt;
    return builtIn->choice;
}

// Needs line.code to be set, as the switch dereferences it. All four amounts are read before the
// switch, so a bad field refuses the line even when its code does not use that field.
void placeAmounts(StatementLine &line, Amounts &amounts, const QifRecord &record)
{
    const Money price = magnitude(amounts.of('I'));
    const Money quantity = amounts.of('Q');
    const Money commission = magnitude(amounts.of('O'));
    // T wins when a record has both T and U, even if T is empty.
    const Money total = amounts.of(record.has('T') ? 'T' : 'U');
    // Recorded with the sign the file gives it, while the amounts below take magnitudes; a record
    // with neither field leaves the total unset.
    if (record.has('T') || record.has('U'))
        line.total = total;
    switch (*line.code) {
    case TransactionCode::Bought:
    case TransactionCode::Sold:
        line.amounts.shares = magnitude(quantity);
        line.amounts.commission = commission;
        line.amounts.price = price.isZero()
            ? priceOfTotal(total, commission, quantity, *line.code == TransactionCode::Sold)
            : price;
        break;
    // UnitFee is not among the built-in words, so it comes here only through the mapping. The
    // commission plays no part in the price of either code.
    case TransactionCode::DividendShares:
    case TransactionCode::UnitFee:
        line.amounts.shares = magnitude(quantity);
        line.amounts.price = price.isZero() ? priceOfTotal(total, Money(), quantity, false) : price;
        break;
    case TransactionCode::CashDividend:
        line.amounts.cashDividend = magnitude(total);
        break;
    case TransactionCode::FeeCash:
        // A fee may be given as the total or only as a commission; the total is preferred when it
        // is not 0.
        line.amounts.commission = total.isZero() ? commission : magnitude(total);
        break;
    }
}

// Builds a line even for a record that cannot be imported: the text fields are filled first, and
// an unknown action or a missing security then returns early with a reason and no code.
StatementLine lineOf(
    const QifRecord &record, const ActionMatcher &matcher, char decimalMark, DateOrder order)
{
    StatementLine line;
    line.line = record.line;
    line.dateText = std::string(trimmed(record.field('D')));
    // The date is parsed from the padded copy, while dateText keeps the file's own spelling.
    line.date = parseStatementDate(unpaddedDate(line.dateText), order);
    line.action = cleanFundName(record.field('N'));
    line.fund = cleanFundName(record.field('Y'));
    const std::optional<ActionChoice> choice = choiceOfAction(line.action, matcher);
    if (!choice) {
        line.reason
            = line.action.empty() ? "no action" : line.action + " is no investment transaction";
        return line;
    }
    if (line.fund.empty()) {
        line.reason = line.action + " names no security";
        return line;
    }
    line.code = choice->code;
    Amounts amounts { record, decimalMark, false, {} };
    if (choice->kind == ActionKind::Split) {
        placeSplit(line, record, decimalMark);
    } else if (choice->kind != ActionKind::Code) {
        const Money quantity = amounts.of('Q');
        const Money price = magnitude(amounts.of('I'));
        const Money total = amounts.of(record.has('T') ? 'T' : 'U');
        if (record.has('T') || record.has('U'))
            line.total = total;
        placeTransfer(line, *choice, price, quantity, total);
    } else {
        placeAmounts(line, amounts, record);
    }
    // Has to follow the placing, since the fields are parsed there. A split reads its Q without
    // Amounts and sets its own refusal, so this check leaves that one alone.
    if (amounts.broken) {
        line.refusal = Message::WrongEntry;
        line.reason = "not a number: " + amounts.brokenField;
        line.splitRatio.reset();
    }
    return line;
}

Section sectionOf(std::string_view header)
{
    const std::string low = lowered(trimmed(header));
    if (low.rfind("!type:", 0) == 0) {
        // The 6 is the length of "!type:"; trimming again accepts "!Type: Bank".
        const std::string type(trimmed(std::string_view(low).substr(6)));
        if (type == "invst")
            return Section::Investment;
        if (type == "security")
            return Section::Securities;
        if (type == "bank" || type == "cash" || type == "ccard" || type == "oth a"
            || type == "oth l")
            return Section::OtherAccount;
        // A type not named above, such as a category list, has its records read and dropped
        // instead of being taken for transactions.
        return Section::List;
    }
    return Section::List; // !Account, !Option, !Clear and the lists
}

// The records of a QIF text: those of the investment accounts, and those of
// other accounts with the "!Type" line of their section.
struct QifRecords
{
    std::vector<QifRecord> investments;
    std::vector<std::pair<QifRecord, std::string>> others;
    // The symbols of the securities list (!Type:Security), by fund key.
    std::map<std::string, std::string> symbols;
};

// The line of the text from pos on, without its line end; pos moves past it.
std::string_view nextLine(std::string_view text, std::size_t &pos)
{
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
        end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end;
    // CR, LF and CR LF each count as one line end, so line numbers come out right for all three:
    // on "a\r\nb" the first call returns "a" and leaves pos at 3.
    if (pos < text.size() && text[pos] == '\r')
        ++pos;
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
    return raw;
}

// Walks the text once, gathering fields into one record until "^", a header or the end of the text
// closes it through finish, which files the record under the current section.
QifRecords readQifRecords(std::string_view text)
{
    QifRecords records;
    Section section = Section::None;
    std::string sectionName;
    QifRecord record;
    bool inRecord = false;
    int lineNumber = 0;
    std::size_t pos = 0;
    const auto finish = [&] {
        if (inRecord && !record.fields.empty()) {
            if (section == Section::Investment)
                records.investments.push_back(record);
            else if (section == Section::OtherAccount)
                records.others.emplace_back(record, sectionName);
            else if (section == Section::Securities && record.has('S'))
                records.symbols.emplace(
                    fundKey(cleanFundName(record.field('N'))), cleanFundName(record.field('S')));
        }
        record = QifRecord();
        inRecord = false;
    };
    while (pos < text.size()) {
        const std::string_view item = trimmed(nextLine(text, pos));
        // Counted before the empty-line test, so blank lines keep the numbers in messages true to
        // the file.
        ++lineNumber;
        if (item.empty())
            continue;
        if (item.front() == '!') {
            // Must come before section changes: an open record without its "^" still belongs to
            // the section above the header.
            finish();
            // These two switch settings and open no list, so the section before them goes on.
            if (lowered(item).rfind("!option", 0) == 0 || lowered(item).rfind("!clear", 0) == 0)
                continue;
            section = sectionOf(item);
            sectionName = std::string(item);
            continue;
        }
        if (item.front() == '^') {
            finish();
            continue;
        }
        if (!inRecord) {
            record.line = lineNumber;
            inRecord = true;
        }
        // Upper case, so "n" and "N" are the same field for the lookups elsewhere.
        const char letter
            = static_cast<char>(std::toupper(static_cast<unsigned char>(item.front())));
        // The first field of a letter counts (split lines repeat S, E, $).
        record.fields.emplace(letter, std::string(item.substr(1)));
    }
    // Keeps the last record of a text that ends without "^".
    finish();
    return records;
}

// A record of a cash account, listed as a line the import leaves out.
StatementLine cashAccountLine(
    const QifRecord &other, const std::string &name, char decimalMark, DateOrder order)
{
    // No code is ever set here, so the reason is what explains the line. The payee (P) stands in
    // for the security, and an amount that cannot be read leaves the total empty without a
    // refusal.
    StatementLine line;
    line.line = other.line;
    line.dateText = std::string(trimmed(other.field('D')));
    line.date = parseStatementDate(unpaddedDate(line.dateText), order);
    line.fund = cleanFundName(other.field('P'));
    line.total = parseStatementNumber(other.field('T'), decimalMark);
    line.reason = "a line of a cash account (" + cleanFundName(name) + ")";
    return line;
}

// The decimal mark a file's amounts show, each form with the first line
// that shows it; dotted dates (17.01.2022) settle a file whose amounts show
// neither.
struct DecimalGuess
{
    char mark = '.';
    std::optional<std::string> problem;
};

struct MarkSeen
{
    int count = 0;
    int line = 0;
    std::string field;
};

// Adds one record to running tallies, which the caller starts at zero and shares over all records;
// dotted is never set back to false.
void noteMarks(const QifRecord &record, MarkSeen &comma, MarkSeen &point, bool &dotted)
{
    for (const auto &[letter, value] : record.fields) {
        const std::string_view text = trimmed(value);
        if (letter == 'D') {
            dotted = dotted || unpaddedDate(text).find('.') != std::string::npos;
            continue;
        }
        // Only amount fields are asked, because a comma or point in a name or memo says nothing
        // about how numbers are written.
        if (std::string_view("IQTUO$").find(letter) == std::string_view::npos)
            continue;
        const std::optional<char> mark = decimalMarkShownBy(text);
        if (!mark)
            continue;
        MarkSeen &seen = *mark == ',' ? comma : point;
        // The count goes up for every sighting, but the line and field stay those of the first,
        // for the message.
        if (seen.count++ == 0) {
            seen.line = record.line;
            seen.field = std::string(1, letter) + std::string(text);
        }
    }
}

DecimalGuess guessDecimalMark(const QifRecords &records)
{
    MarkSeen comma;
    MarkSeen point;
    bool dotted = false;
    for (const QifRecord &record : records.investments)
        noteMarks(record, comma, point, dotted);
    for (const auto &[record, name] : records.others)
        noteMarks(record, comma, point, dotted);
    DecimalGuess guess;
    if (comma.count > 0 && point.count > 0) {
        // Picks which answer the message offers first: the form seen more often, or on a tie the
        // comma if the dates are dotted. It does not settle the file, which is refused either way.
        const bool commaFirst = comma.count > point.count || (comma.count == point.count && dotted);
        const std::string first = commaFirst ? "comma" : "point";
        const std::string second = commaFirst ? "point" : "comma";
        guess.problem = "amounts are written both with a decimal comma (line "
            + std::to_string(comma.line) + ": " + cleanFundName(comma.field)
            + ") and with a decimal point (line " + std::to_string(point.line) + ": "
            + cleanFundName(point.field) + "); give --map decimal=" + first
            + " (or decimal=" + second + ") to say which the file uses";
        return guess;
    }
    // A mark seen in amounts outweighs the dates: 1234.56 beside 17.01.2022 still means the point.
    // With no evidence at all the point is used.
    guess.mark = comma.count > 0 || (point.count == 0 && dotted) ? ',' : '.';
    return guess;
}

} // namespace

bool looksLikeQif(std::string_view bytes)
{
    // Needed for raw bytes; parseQifStatement passes text whose byte order mark is already gone.
    // The header must lie within the first 64 bytes left, blanks before it included.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::string head = lowered(trimmed(bytes.substr(0, 64)));
    return head.rfind("!type:", 0) == 0 || head.rfind("!account", 0) == 0
        || head.rfind("!option", 0) == 0 || head.rfind("!clear", 0) == 0;
}

StatementRead parseQifStatement(
    std::string_view bytes, const std::string &file, const ImportMapping &mapping)
{
    StatementRead read;
    const DecodedText decoded = decodeStatementText(bytes);
    if (decoded.unknownEncodingLine > 0) {
        read.error = unknownEncodingError(file, decoded.unknownEncodingLine);
        return read;
    }
    if (!looksLikeQif(decoded.text)) {
        read.error = { file, 1, "not a QIF file (it does not begin with a !Type line)" };
        return read;
    }
    const QifRecords records = readQifRecords(decoded.text);
    const std::vector<QifRecord> &investments = records.investments;

    std::vector<std::string> dateTexts;
    dateTexts.reserve(investments.size());
    for (const QifRecord &investment : investments)
        dateTexts.push_back(unpaddedDate(investment.field('D')));
    // One order serves the whole file, as a date like 3/5/24 cannot settle it alone. The guess
    // looks at the investment records only, but cash account lines are read with its result too.
    const DateOrder order = mapping.dateOrder.value_or(guessDateOrder(dateTexts));
    char decimalMark = mapping.decimalMark;
    // Guesses only when the mapping leaves the mark open; a comma in the mapping is taken as it
    // is.
    if (!mapping.decimalMarkGiven && decimalMark == '.') {
        const DecimalGuess guess = guessDecimalMark(records);
        if (guess.problem) {
            read.error = { file, 0, *guess.problem };
            return read;
        }
        decimalMark = guess.mark;
    }

    Statement statement;
    statement.format = StatementFormat::Qif;
    const ActionMatcher matcher(mapping);
    for (const QifRecord &investment : investments) {
        statement.lines.push_back(lineOf(investment, matcher, decimalMark, order));
        const auto symbol = records.symbols.find(fundKey(statement.lines.back().fund));
        if (symbol != records.symbols.end())
            statement.lines.back().securityId = symbol->second;
    }
    for (const auto &[other, name] : records.others)
        statement.lines.push_back(cashAccountLine(other, name, decimalMark, order));
    // The two groups were appended one after the other; sorting brings them back into the order of
    // the file.
    std::stable_sort(statement.lines.begin(), statement.lines.end(),
        [](const StatementLine &a, const StatementLine &b) { return a.line < b.line; });
    read.statement = std::move(statement);
    return read;
}

} // namespace tallimar
