// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/qif_statement.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tallimar {

namespace {

// Returns a view into the caller's text, valid only as long as that text is. Text of nothing but
// blanks gives an empty view.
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
    int line = 0;
    // Keys are upper case, as readQifRecords stores them; asking for a lower-case letter finds
    // nothing.
    std::map<char, std::string> fields;

    // A missing field reads the same as an empty one. Use has() where the difference matters, as
    // lineOf does for T.
    std::string field(char letter) const
    {
        const auto it = fields.find(letter);
        return it == fields.end() ? std::string() : it->second;
    }
    bool has(char letter) const { return fields.count(letter) != 0; }
};

// Decides what becomes of a record: those under Investment and OtherAccount are kept apart, and
// those under None (before any header) or List are dropped.
enum class Section { None, Investment, OtherAccount, List };

struct ActionCode
{
    std::string_view word; // lower case
    // Empty for a split, whose code lineOf sets itself after reading the ratio.
    std::optional<TransactionCode> code;
    bool split = false;
};

// Consulted when the mapping has no code for the action. The words must be lower case, since they
// are compared with a lowered key. A form ending in x gets the same code as the form without it.
constexpr ActionCode BuiltInActions[] = {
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
    { "cgshort", TransactionCode::CashDividend },
    { "cgshortx", TransactionCode::CashDividend },
    { "reinvdiv", TransactionCode::DividendShares },
    { "reinvint", TransactionCode::DividendShares },
    { "reinvlg", TransactionCode::DividendShares },
    { "reinvsh", TransactionCode::DividendShares },
    { "reinvmd", TransactionCode::DividendShares },
    { "stksplit", std::nullopt, true },
    { "miscexp", TransactionCode::FeeCash },
    { "miscexpx", TransactionCode::FeeCash },
};

Money magnitude(Money amount)
{
    return amount < Money() ? -amount : amount;
}

// The record's amount by letter; an empty or missing field is 0, one that
// is no number leaves the record refused.
struct Amounts
{
    // A reference, so the record must outlive this object.
    const QifRecord &record;
    char decimalMark;
    bool broken = false;
    std::string brokenField;

    // Reads on after a bad field and returns 0 for it, so the caller can fetch all its amounts and
    // test broken once at the end.
    Money of(char letter)
    {
        const std::string text(trimmed(record.field(letter)));
        if (text.empty())
            return Money();
        const auto number = parseStatementNumber(text, decimalMark);
        if (!number) {
            // The first bad field is the one reported, letter included: a price line of I12x gives
            // "I12x".
            if (!broken)
                brokenField = std::string(1, letter) + text;
            broken = true;
            return Money();
        }
        return *number;
    }
};

// Settles the action first, then the fund, then the numbers, and returns at the first that fails.
// An unknown action or a missing fund leaves the line without a code; a bad number keeps a code
// but refuses the line.
StatementLine lineOf(const QifRecord &record, const ImportMapping &mapping, DateOrder order)
{
    StatementLine line;
    line.line = record.line;
    line.dateText = std::string(trimmed(record.field('D')));
    line.date = parseStatementDate(line.dateText, order);
    line.action = cleanFundName(record.field('N'));
    line.fund = cleanFundName(record.field('Y'));
    const std::string word = lowered(fundKey(line.action));

    bool split = false;
    // The mapping is asked first, so a profile can give a built-in word another code. A split word
    // mapped this way is then treated as an ordinary transaction, because split stays false.
    line.code = mapping.codeOf(line.action);
    if (!line.code) {
        const auto builtIn = std::find_if(std::begin(BuiltInActions), std::end(BuiltInActions),
            [&](const ActionCode &action) { return action.word == word; });
        if (builtIn != std::end(BuiltInActions)) {
            line.code = builtIn->code;
            split = builtIn->split;
        }
    }
    // A split has no code yet either, so both are tested to let it through.
    if (!line.code && !split) {
        if (word == "shrsin" || word == "shrsout")
            line.reason = line.action
                + " moves shares from or to another account: map it to a "
                  "code to import it";
        else
            line.reason
                = line.action.empty() ? "no action" : line.action + " is no investment transaction";
        return line;
    }
    // Comes after the action check, so a record with neither a known action nor a fund is
    // explained by its action.
    if (line.fund.empty()) {
        line.code.reset();
        line.reason = line.action + " names no security";
        return line;
    }

    Amounts amounts { record, mapping.decimalMark, false, {} };
    const Money price = magnitude(amounts.of('I'));
    // Kept with its sign, unlike price and commission; the cases below that store shares drop it
    // there.
    const Money quantity = amounts.of('Q');
    const Money commission = magnitude(amounts.of('O'));
    // U is read only when the record has no T at all. A T that is present but empty still wins and
    // counts as 0.
    Money total = amounts.of(record.has('T') ? 'T' : 'U');
    // The total keeps its sign and is set only when the record states one, so a stated 0 differs
    // from no total.
    if (record.has('T') || record.has('U'))
        line.total = total;
    if (amounts.broken) {
        line.refusal = Message::WrongEntry;
        line.reason = "not a number: " + amounts.brokenField;
        // Only a split gets here without a code. It is given the one it would have had, so the
        // line shows as refused and not as left out.
        if (!line.code)
            line.code = TransactionCode::DividendShares;
        return line;
    }
    if (split) {
        // Q: the new shares for each old one (2 for a two-for-one split).
        line.code = TransactionCode::DividendShares;
        // The record tells the ratio but not how many shares were held, so the share amounts are
        // left unset and the ratio is passed on.
        line.splitRatio = quantity.toDouble();
        return line;
    }
    // The code is certain to be set here: lines without one have returned above, and so have
    // splits.
    switch (*line.code) {
    case TransactionCode::Bought:
    case TransactionCode::Sold:
        line.amounts.price = price;
        line.amounts.shares = magnitude(quantity);
        line.amounts.commission = commission;
        break;
    case TransactionCode::DividendShares:
    case TransactionCode::UnitFee:
        line.amounts.price = price;
        line.amounts.shares = magnitude(quantity);
        break;
    case TransactionCode::CashDividend:
        line.amounts.cashDividend = magnitude(total);
        break;
    case TransactionCode::FeeCash:
        // Some records state a fee as the total, others as commission. A total of -12.50 gives
        // 12.50; a total of 0 with a commission of 4.95 gives 4.95.
        line.amounts.commission = total.isZero() ? commission : magnitude(total);
        break;
    }
    return line;
}

// The header is lowered and trimmed first, so "!Type:Invst" and "!type: invst " are the same
// section.
Section sectionOf(std::string_view header)
{
    const std::string low = lowered(trimmed(header));
    // rfind from position 0 tests for a prefix; the 6 below is the length of "!type:".
    if (low.rfind("!type:", 0) == 0) {
        const std::string type(trimmed(std::string_view(low).substr(6)));
        if (type == "invst")
            return Section::Investment;
        if (type == "bank" || type == "cash" || type == "ccard" || type == "oth a"
            || type == "oth l")
            return Section::OtherAccount;
        // An unlisted type is treated as a list, so its records are skipped and not mistaken for
        // transactions.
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
};

// The line of the text from pos on, without its line end; pos moves past it.
std::string_view nextLine(std::string_view text, std::size_t &pos)
{
    // Accepts "\n", "\r\n" and a lone "\r" as a line end. For "a\r\nb" it returns "a" and moves
    // pos to 3, past both characters, so the pair counts as one line.
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
        end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == '\r')
        ++pos;
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
    return raw;
}

// Walks the text line by line with one open record. A "^" line, a header or the end of the text
// closes it, and the current section decides where it goes.
QifRecords readQifRecords(std::string_view text)
{
    QifRecords records;
    Section section = Section::None;
    std::string sectionName;
    QifRecord record;
    bool inRecord = false;
    int lineNumber = 0;
    std::size_t pos = 0;
    // Stores the open record under the section current at the time of the call, then starts
    // afresh. A record without fields is not stored.
    const auto finish = [&] {
        if (inRecord && !record.fields.empty()) {
            if (section == Section::Investment)
                records.investments.push_back(record);
            else if (section == Section::OtherAccount)
                records.others.emplace_back(record, sectionName);
        }
        record = QifRecord();
        inRecord = false;
    };
    while (pos < text.size()) {
        const std::string_view item = trimmed(nextLine(text, pos));
        // Counted before blank lines are skipped, so the numbers agree with those of the file.
        ++lineNumber;
        if (item.empty())
            continue;
        if (item.front() == '!') {
            // Must come before the section changes, or a record lacking its "^" would be filed
            // under the next section.
            finish();
            // These are switches, not sections: the records after them still belong to the section
            // already open.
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
        // The record begins at its first field, not at the "^" before it or at a blank line
        // between.
        if (!inRecord) {
            record.line = lineNumber;
            inRecord = true;
        }
        // Raised to upper case so that "d" and "D" are the same field.
        const char letter
            = static_cast<char>(std::toupper(static_cast<unsigned char>(item.front())));
        // The first field of a letter counts (split lines repeat S, E, $).
        record.fields.emplace(letter, std::string(item.substr(1)));
    }
    // The last record may end with the text instead of a "^".
    finish();
    return records;
}

// A record of a cash account, listed as a line the import leaves out.
StatementLine cashAccountLine(
    const QifRecord &other, const std::string &name, const ImportMapping &mapping, DateOrder order)
{
    // No code is set, so the line is shown with its reason but adds no transaction.
    StatementLine line;
    line.line = other.line;
    line.dateText = std::string(trimmed(other.field('D')));
    line.date = parseStatementDate(line.dateText, order);
    line.fund = cleanFundName(other.field('P'));
    // Stays empty when the field is no number; on a line that is not imported this is no cause for
    // refusal.
    line.total = parseStatementNumber(other.field('T'), mapping.decimalMark);
    line.reason = "a line of a cash account (" + cleanFundName(name) + ")";
    return line;
}

} // namespace

// Looks at the first 64 bytes, after a UTF-8 byte order mark and any blanks, for one of four
// headers. parseQifStatement applies it to the decoded text.
bool looksLikeQif(std::string_view bytes)
{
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
    // Decoding comes first, because the format check and the records both work on the decoded
    // text.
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

    // Only the investment records take part in guessing the order; the cash account lines are then
    // read with the same result.
    std::vector<std::string> dateTexts;
    dateTexts.reserve(investments.size());
    for (const QifRecord &investment : investments)
        dateTexts.emplace_back(trimmed(investment.field('D')));
    // One order holds for the whole file, and the mapping's own order wins. With 03/04/2024 and
    // 25/04/2024, the 25 shows day first, so the first date is 3 April.
    const DateOrder order = mapping.dateOrder.value_or(guessDateOrder(dateTexts));

    Statement statement;
    statement.format = StatementFormat::Qif;
    for (const QifRecord &investment : investments)
        statement.lines.push_back(lineOf(investment, mapping, order));
    for (const auto &[other, name] : records.others)
        statement.lines.push_back(cashAccountLine(other, name, mapping, order));
    // The two groups were added one after the other; sorting by starting line puts them back in
    // the order of the file.
    std::stable_sort(statement.lines.begin(), statement.lines.end(),
        [](const StatementLine &a, const StatementLine &b) { return a.line < b.line; });
    read.statement = std::move(statement);
    return read;
}

} // namespace tallimar
