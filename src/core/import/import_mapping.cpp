// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/import_mapping.h"

#include "core/common/codepage.h"
#include "core/common/sequential_file.h"
#include "core/common/settings.h"
#include "core/import/csv_statement.h"

#include <algorithm>
#include <charconv>

namespace tallimar {

namespace {

// The position of each name is the numeric value of its CsvField: csvFieldName casts the field to
// an index, and applyMappingItem casts a found position back to a field. The order here must
// therefore follow the enum, or columns land on the wrong field without an error.
constexpr std::array<std::string_view, CsvColumnCount> FieldNames { "date", "fund", "action",
    "shares", "price", "commission", "amount", "id", "symbol" };

// A profiles file larger than this is no profiles file.
constexpr std::size_t ProfilesFileLimit = std::size_t { 1 } << 20;
constexpr std::size_t ProfileLineLimit = std::size_t { 64 } * 1024;

// The result points into the caller's text and is valid only as long as that text is. Only blanks
// and tabs go; line breaks stay.
std::string_view trimmedView(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A number from 0 to most, with blanks around it allowed. Empty text, a sign, an overflowing
// number and a value above most all give nothing.
std::optional<int> smallNumber(std::string_view text, int most)
{
    int value = 0;
    text = trimmedView(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so without the test of end "12a"
    // would pass as 12.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most)
        return std::nullopt;
    return value;
}

// An action word's key: without case and blanks, a trailing "*" of a
// prefix dropped.
std::string actionKey(std::string_view word, bool &prefix)
{
    word = trimmedView(word);
    // The star is looked for after trimming, so "YOU BOUGHT* " is still a prefix. A bare "*"
    // leaves nothing before it, which is why callers test the key for being empty.
    prefix = !word.empty() && word.back() == '*';
    if (prefix)
        word.remove_suffix(1);
    return fundKey(word);
}

} // namespace

std::string_view csvFieldName(CsvField field)
{
    return FieldNames[static_cast<std::size_t>(field)];
}

// The texts written here go into specs and profiles, and actionChoiceOf has to read each of them
// back: "transfer in" returns as the key "transferin".
std::string actionChoiceName(ActionChoice choice)
{
    switch (choice.kind) {
    case ActionKind::TransferIn:
        return "transfer in";
    case ActionKind::TransferOut:
        return "transfer out";
    case ActionKind::Split:
        return "split";
    case ActionKind::Code:
        break;
    }
    return std::string(1, letterOf(choice.code));
}

std::optional<ActionChoice> actionChoiceOf(std::string_view text)
{
    const std::string key = fundKey(text);
    if (key == "transferin")
        return ActionChoice::of(ActionKind::TransferIn);
    if (key == "transferout")
        return ActionChoice::of(ActionKind::TransferOut);
    if (key == "split")
        return ActionChoice::of(ActionKind::Split);
    if (key.size() != 1)
        return std::nullopt;
    // The key is in small letters, so the letter is raised again before the lookup. The cast
    // matters because toupper is undefined for negative char values, which bytes outside ASCII can
    // be.
    const auto code
        = transactionCodeOf(static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    if (!code)
        return std::nullopt;
    return ActionChoice(*code);
}

// Works out the key of each action word once, so that matching many rows only has to make the key
// of the row's own word.
ActionMatcher::ActionMatcher(const ImportMapping &mapping)
{
    words_.reserve(mapping.actions.size());
    for (const auto &[word, choice] : mapping.actions) {
        Word each;
        each.key = actionKey(word, each.prefix);
        each.choice = choice;
        // An empty key with the prefix flag would match every word, since comparing zero
        // characters always succeeds.
        if (!each.key.empty())
            words_.push_back(std::move(each));
    }
}

// Tries every entry and keeps the longest match, so the order of the list does not decide between
// a short and a long prefix. With "div*" and "dividend*", the word "Dividend received" fits both,
// and the second wins with 8 characters against 3.
std::optional<ActionChoice> ActionMatcher::choiceOf(std::string_view word) const
{
    const std::string key = fundKey(word);
    if (key.empty())
        return std::nullopt;
    std::optional<ActionChoice> best;
    std::size_t bestLength = 0;
    bool bestExact = false;
    for (const Word &each : words_) {
        const bool exact = each.key == key;
        // A word shorter than the prefix cannot match: compare then sees fewer characters than the
        // key has and reports a difference.
        if (!exact && !(each.prefix && key.compare(0, each.key.size(), each.key) == 0))
            continue;
        // The longest match; a whole word before a prefix of the same length.
        if (!best || each.key.size() > bestLength
            || (each.key.size() == bestLength && exact && !bestExact)) {
            best = each.choice;
            bestLength = each.key.size();
            bestExact = exact;
        }
    }
    return best;
}

// Builds a matcher for this one word. A caller with many rows should keep one ActionMatcher
// instead, or every key is made anew for each row.
std::optional<ActionChoice> ImportMapping::choiceOf(std::string_view word) const
{
    return ActionMatcher(*this).choiceOf(word);
}

// The kind of the choice is not looked at here; a caller that must tell transfers and splits from
// plain codes uses choiceOf.
std::optional<TransactionCode> ImportMapping::codeOf(std::string_view word) const
{
    const std::optional<ActionChoice> choice = choiceOf(word);
    if (!choice)
        return std::nullopt;
    return choice->code;
}

// Any character other than the three named is called a comma. delimiterOf reads these names back.
std::string delimiterName(char delimiter)
{
    switch (delimiter) {
    case ';':
        return "semicolon";
    case '\t':
        return "tab";
    case '|':
        return "pipe";
    default:
        return "comma";
    }
}

// extendMapping cuts its items at ";", so in a spec the semicolon has to be given by its name; the
// sign itself can only come from elsewhere.
std::optional<char> delimiterOf(std::string_view name)
{
    const std::string key = fundKey(name);
    if (key == "comma" || key == ",")
        return ',';
    if (key == "semicolon" || key == ";")
        return ';';
    if (key == "tab")
        return '\t';
    if (key == "pipe" || key == "|")
        return '|';
    return std::nullopt;
}

namespace {

// applyMappingSetting treats any name that is not delimiter, decimal or dates as skip, so a name
// added here needs its own branch there. These names are also taken before action words are
// considered.
bool isMappingSetting(std::string_view name)
{
    return name == "delimiter" || name == "decimal" || name == "dates" || name == "skip";
}

// A delimiter, decimal, dates or skip item into the mapping; the error on a
// wrong value.
std::optional<std::string> applyMappingSetting(
    ImportMapping &mapping, const std::string &name, std::string_view value)
{
    if (name == "delimiter") {
        const auto delimiter = delimiterOf(value);
        if (!delimiter)
            return "--map delimiter takes comma, semicolon, tab or pipe";
        mapping.delimiter = *delimiter;
    } else if (name == "decimal") {
        const std::string key = fundKey(value);
        if (key != "point" && key != "comma" && key != "." && key != ",")
            return "--map decimal takes point or comma";
        mapping.decimalMark = key == "point" || key == "." ? '.' : ',';
        // Set for a point as well, although that may be the mark already: mappingSpec and
        // profilesText use the flag to tell a chosen point from one merely assumed.
        mapping.decimalMarkGiven = true;
    } else if (name == "dates") {
        // A wrong value empties the order already set. That does no harm because extendMapping
        // works on a copy and drops it on an error.
        mapping.dateOrder = dateOrderOf(value);
        if (!mapping.dateOrder)
            return "--map dates takes MDY, DMY or YMD";
    } else {
        // The limit of 1000 lines is the one readProfileSettings applies, so a skip accepted here
        // can be read back from a saved profile.
        const auto skip = smallNumber(value, 1000);
        if (!skip)
            return "--map skip takes a number of lines";
        mapping.skipLines = *skip;
    }
    return std::nullopt;
}

// A field's column, or for the commission several columns joined by "+".
std::optional<std::string> applyColumns(
    ImportMapping &mapping, CsvField field, std::string_view value)
{
    const std::string name(csvFieldName(field));
    std::vector<int> columns;
    // Cuts the value at each plus sign: "9+10+11" gives 9, 10 and 11. The loop ends only after a
    // piece with no plus behind it, so "9+" leaves an empty last piece, which smallNumber refuses.
    while (true) {
        const std::size_t plus = value.find('+');
        const auto column = smallNumber(value.substr(0, plus), 999);
        if (!column)
            return "--map " + name
                + (field == CsvField::Commission ? " takes a column number or columns joined by +"
                                                 : " takes a column number");
        columns.push_back(*column);
        if (plus == std::string_view::npos)
            break;
        value.remove_prefix(plus + 1);
    }
    if (columns.size() > 1 && field != CsvField::Commission)
        return "--map " + name + " takes a column number";
    // Column 0 means that the field has no column. Alone it is allowed and clears the field, but
    // in a sum it would name nothing to add.
    if (columns.size() > 1 && std::find(columns.begin(), columns.end(), 0) != columns.end())
        return "--map commission adds columns numbered from 1";
    if (columns.size() > 16)
        return "--map commission adds at most 16 columns";
    mapping.setColumn(field, columns.front());
    // The first column is the field's own and the rest are the added ones. Assigning replaces the
    // whole list, so "commission=9" over a base with "9+10" also removes the 10.
    if (field == CsvField::Commission)
        mapping.addedCommissionColumns.assign(columns.begin() + 1, columns.end());
    return std::nullopt;
}

// One NAME=VALUE item into the mapping: a field's column, a setting, or the
// code of an action word; the error on a wrong item.
std::optional<std::string> applyMappingItem(ImportMapping &mapping, std::string_view item)
{
    // The first equals sign divides the item, so a name or action word cannot contain one.
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return "--map item \"" + std::string(item) + "\" is not NAME=VALUE";
    const std::string name = fundKey(item.substr(0, equals));
    const std::string_view value = trimmedView(item.substr(equals + 1));
    // Field names are tried first, then settings, and only what is left is an action word. A word
    // spelled like a field, such as "Price", is therefore read as a column.
    const auto field = std::find(FieldNames.begin(), FieldNames.end(), name);
    if (field != FieldNames.end())
        return applyColumns(mapping, static_cast<CsvField>(field - FieldNames.begin()), value);
    if (isMappingSetting(name))
        return applyMappingSetting(mapping, name, value);
    const auto choice = actionChoiceOf(value);
    const std::string word(trimmedView(item.substr(0, equals)));
    bool prefix = false;
    if (!choice || actionKey(word, prefix).empty())
        return "--map " + word
            + " takes a code: B, S, C, D, F or U, or transfer in, transfer out or split";
    bool samePrefix = false;
    const std::string key = actionKey(word, samePrefix);
    // A word given again replaces its earlier entry instead of standing beside it. Case and blanks
    // do not count, so "BUY" replaces "Buy", but "Buy" and "Buy*" are different entries and both
    // stay.
    std::erase_if(mapping.actions, [&](const auto &action) {
        bool actionPrefix = false;
        return actionKey(action.first, actionPrefix) == key && actionPrefix == samePrefix;
    });
    mapping.actions.emplace_back(word, *choice);
    return std::nullopt;
}

} // namespace

std::optional<ImportMapping> parseMappingSpec(std::string_view items, std::string &error)
{
    return extendMapping(ImportMapping(), items, error);
}

// Applies the items from left to right to a copy, so a later item overrides an earlier one and the
// base is never half changed. At the first wrong item the error is set and nothing is returned; on
// success the error text is left as it was.
std::optional<ImportMapping> extendMapping(
    const ImportMapping &base, std::string_view items, std::string &error)
{
    ImportMapping mapping = base;
    while (!items.empty()) {
        const std::size_t end = items.find(';');
        const std::string_view item = trimmedView(items.substr(0, end));
        // The last item has no semicolon behind it, so the whole rest is removed; end + 1 would
        // wrap round to 0 there and the loop would never finish.
        items.remove_prefix(end == std::string_view::npos ? items.size() : end + 1);
        // Empty items are passed over, which allows a semicolon at the end or two in a row.
        if (item.empty())
            continue;
        if (const std::optional<std::string> problem = applyMappingItem(mapping, item)) {
            error = *problem;
            return std::nullopt;
        }
    }
    return mapping;
}

// Writes the items that parseMappingSpec reads; the profile's name and header key are not among
// them. With date 1, action 3, commission 9 plus 10 and otherwise a comma delimiter and nothing
// skipped, the text is "date=1;action=3;commission=9+10;delimiter=comma;skip=0".
std::string mappingSpec(const ImportMapping &mapping)
{
    std::string items;
    for (int i = 0; i < CsvColumnCount; ++i) {
        if (mapping.columns[static_cast<std::size_t>(i)] <= 0)
            continue;
        items += std::string(FieldNames[static_cast<std::size_t>(i)]) + "="
            + std::to_string(mapping.columns[static_cast<std::size_t>(i)]);
        if (static_cast<CsvField>(i) == CsvField::Commission)
            for (const int added : mapping.addedCommissionColumns)
                items += "+" + std::to_string(added);
        items += ";";
    }
    items += "delimiter=" + delimiterName(mapping.delimiter) + ";";
    // A point that nobody chose is left out, so that reading the text back does not turn an
    // assumption into a given mark.
    if (mapping.decimalMarkGiven || mapping.decimalMark == ',')
        items += std::string("decimal=") + (mapping.decimalMark == ',' ? "comma" : "point") + ";";
    if (mapping.dateOrder)
        items += "dates=" + dateOrderName(*mapping.dateOrder) + ";";
    // Skip is always written and has no semicolon after it; each action word brings its own in
    // front.
    items += "skip=" + std::to_string(mapping.skipLines);
    for (const auto &[word, choice] : mapping.actions)
        items += ";" + word + "=" + actionChoiceName(choice);
    return items;
}

namespace {

// The first two numbers of a date text, each with its count of digits (read
// up to eight), and whether a point follows one of them.
struct LeadingNumbers
{
    int parts[2] = { 0, 0 };
    int digits[2] = { 0, 0 };
    bool dotted = false;
};

// "13.02.2024" gives 13 and 2, two digits each, with dotted set; the second point ends the reading
// and the year is never looked at.
LeadingNumbers leadingNumbers(std::string_view text)
{
    LeadingNumbers numbers;
    int part = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // Stopping at eight digits keeps the value below 100,000,000, so a long run of digits
            // cannot overflow the int.
            if (part < 2 && numbers.digits[part] < 8) {
                numbers.parts[part] = numbers.parts[part] * 10 + (c - '0');
                ++numbers.digits[part];
            }
        } else if (numbers.digits[part < 2 ? part : 1] > 0) {
            // A separator counts only once the current number has a digit. Text before the first
            // number and the blank in "3. 4. 2024" thus do not use up a part.
            numbers.dotted = numbers.dotted || c == '.';
            if (++part > 1)
                break;
        }
    }
    return numbers;
}

} // namespace

// Takes one date text after another. The first that can be read in only one order settles the
// guess, and later texts no longer change it.
void DateOrderGuess::add(std::string_view text)
{
    if (settled_)
        return;
    const LeadingNumbers numbers = leadingNumbers(text);
    dotted_ = dotted_ || numbers.dotted;
    const auto &parts = numbers.parts;
    const auto &digits = numbers.digits;
    // A year in front, as in 2024-01-05, or digits run together, as in 20240105, do not show
    // whether day or month comes first.
    if (digits[0] == 4 || digits[0] > 2 || digits[1] > 2)
        return;
    // A number above 12 can only be a day: 13/02 means day first, 02/13 month first. 05/06 fits
    // both orders and 13/14 neither, so they settle nothing.
    if (parts[0] > 12 && parts[1] <= 12)
        settled_ = DateOrder::DayMonthYear;
    else if (parts[1] > 12 && parts[0] <= 12)
        settled_ = DateOrder::MonthDayYear;
}

// Without a settling text, points between the numbers suggest day first; otherwise, and when no
// text was added, month first is assumed.
DateOrder DateOrderGuess::order() const
{
    if (settled_)
        return *settled_;
    return dotted_ ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
}

// Judges a single number by its form and gives nothing when the form allows both readings.
std::optional<char> decimalMarkShownBy(std::string_view number)
{
    const std::size_t point = number.rfind('.');
    const std::size_t comma = number.rfind(',');
    // With both marks present the later one is the decimal mark: the comma in "1.234,56", the
    // point in "1,234.56".
    if (point != std::string_view::npos && comma != std::string_view::npos)
        return point > comma ? '.' : ',';
    const std::size_t at = point != std::string_view::npos ? point : comma;
    if (at == std::string_view::npos)
        return std::nullopt;
    const char mark = number[at];
    const char other = mark == '.' ? ',' : '.';
    if (std::count(number.begin(), number.end(), mark) > 1)
        return other; // 1.234.567 groups its digits
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t after = 0;
    while (at + 1 + after < number.size() && isDigit(number[at + 1 + after]))
        ++after;
    std::size_t before = 0;
    while (before < at && isDigit(number[at - 1 - before]))
        ++before;
    // A mark with no digit right after it, as in "12.", shows nothing.
    if (after == 0)
        return std::nullopt;
    // Three digits after a mark that follows one to three digits (but not
    // a lone 0) may group thousands.
    const bool mayGroup
        = after == 3 && before >= 1 && before <= 3 && !(before == 1 && number[at - 1] == '0');
    // "1.234" may be a thousand or a little over one, so it stays open. "0.125" and "1234.567"
    // cannot be grouped thousands, and there the mark is the decimal one.
    if (mayGroup)
        return std::nullopt;
    return mark;
}

DateOrder guessDateOrder(const std::vector<std::string> &dateTexts)
{
    DateOrderGuess guess;
    for (const std::string &text : dateTexts)
        guess.add(text);
    return guess.order();
}

namespace {

// The columns added to the commission's, as a profile writes them ("9+10").
std::optional<std::vector<int>> addedColumnsOf(const std::string &text)
{
    std::vector<int> columns;
    std::string_view rest = text;
    // An empty text gives an empty list rather than an error; profilesText writes exactly that for
    // a commission with no added columns.
    while (!rest.empty()) {
        const std::size_t plus = rest.find('+');
        const auto column = smallNumber(rest.substr(0, plus), 999);
        if (!column || columns.size() >= 16)
            return std::nullopt;
        columns.push_back(*column);
        rest.remove_prefix(plus == std::string_view::npos ? rest.size() : plus + 1);
    }
    return columns;
}

// The settings after the seven columns: delimiter, decimal mark, date
// order, skipped lines; false for a line that does not hold them.
bool readProfileSettings(ItemCursor &items, ImportMapping &profile)
{
    // The items must be read in the order in which profilesText writes them, since the cursor only
    // moves along the line.
    const auto delimiter = items.readText();
    const auto decimal = items.readText();
    const auto order = items.readText();
    const auto skip = items.readInteger();
    if (!delimiter || !decimal || !order || !skip || *skip < 0 || *skip > 1000)
        return false;
    const auto delimiterChar = delimiterOf(*delimiter);
    if (!delimiterChar)
        return false;
    profile.delimiter = *delimiterChar;
    // The decimal item has three states. "comma" and "point" are given marks; any other text, such
    // as the "guess" of profilesText, assumes a point and leaves it marked as not given.
    profile.decimalMark = *decimal == "comma" ? ',' : '.';
    profile.decimalMarkGiven = *decimal == "comma" || *decimal == "point";
    profile.dateOrder = dateOrderOf(*order);
    profile.skipLines = static_cast<int>(*skip);
    return true;
}

// The id and symbol columns and the added commission columns, which
// profiles written before them do not hold; false for a broken line.
bool readProfileIdColumns(ItemCursor &items, ImportMapping &profile)
{
    // A line without a number here is still a whole profile, and these columns keep their
    // defaults. Once the id is present, the symbol and the added columns must follow, or the line
    // is refused.
    const auto id = items.readInteger();
    if (!id)
        return true;
    const auto symbol = items.readInteger();
    const auto added = items.readText();
    const auto addedColumns = added ? addedColumnsOf(*added) : std::nullopt;
    if (*id < 0 || *id > 999 || !symbol || *symbol < 0 || *symbol > 999 || !addedColumns)
        return false;
    profile.setColumn(CsvField::Id, static_cast<int>(*id));
    profile.setColumn(CsvField::Symbol, static_cast<int>(*symbol));
    profile.addedCommissionColumns = *addedColumns;
    return true;
}

// A profile of one line of the profiles file; nothing for a line that holds
// no whole profile.
std::optional<ImportMapping> profileOfLine(const SequentialLine &line)
{
    ItemCursor items(line);
    ImportMapping profile;
    const auto name = items.readText();
    const auto header = items.readText();
    if (!name || !header || name->empty())
        return std::nullopt;
    // The profiles file holds CP1252 text and the mapping UTF-8, so names, header keys and action
    // words are converted here and back again in profilesText.
    profile.name = cp1252ToUtf8(*name);
    profile.headerKey = cp1252ToUtf8(*header);
    // Only the first CsvFieldCount columns stand at this place. Id and symbol come after the
    // settings, which keeps lines written without them readable.
    for (int i = 0; i < CsvFieldCount; ++i) {
        const auto number = items.readInteger();
        if (!number || *number < 0 || *number > 999)
            return std::nullopt;
        profile.columns[static_cast<std::size_t>(i)] = static_cast<int>(*number);
    }
    // Both calls move the same cursor, so the settings have to be read before the id columns.
    if (!readProfileSettings(items, profile) || !readProfileIdColumns(items, profile))
        return std::nullopt;
    // The rest of the line is pairs of word and code. One incomplete pair or unknown code drops
    // the whole profile, not just that word.
    while (!items.atEnd()) {
        const auto word = items.readText();
        const auto code = items.readText();
        const auto choice = code ? actionChoiceOf(*code) : std::nullopt;
        if (!word || !choice)
            return std::nullopt;
        profile.actions.emplace_back(cp1252ToUtf8(*word), *choice);
    }
    return profile;
}

} // namespace

// A text that does not parse gives no profiles at all, while a single line that is no profile is
// passed over and the others are kept.
std::vector<ImportMapping> parseProfiles(std::string_view bytes)
{
    std::vector<ImportMapping> profiles;
    const SequentialFile file = parseSequentialText(bytes, ProfileLineLimit);
    if (!file.ok())
        return profiles;
    for (const SequentialLine &line : file.lines)
        if (std::optional<ImportMapping> profile = profileOfLine(line))
            profiles.push_back(std::move(*profile));
    return profiles;
}

// Writes one line for each profile. The order of the items is the one profileOfLine reads, so the
// two have to be changed together.
std::string profilesText(const std::vector<ImportMapping> &profiles)
{
    std::string text;
    for (const ImportMapping &profile : profiles) {
        SequentialLineWriter line;
        line.text(utf8ToCp1252(profile.name)).text(utf8ToCp1252(profile.headerKey));
        for (int i = 0; i < CsvFieldCount; ++i)
            line.number(std::int64_t { profile.columns[static_cast<std::size_t>(i)] });
        const bool comma = profile.decimalMark == ',';
        line.text(delimiterName(profile.delimiter))
            .text(comma                        ? "comma"
                    : profile.decimalMarkGiven ? "point"
                                               : "guess")
            .text(profile.dateOrder ? dateOrderName(*profile.dateOrder) : std::string("guess"))
            .number(std::int64_t { profile.skipLines });
        // Holds only the columns after the first, which is already among the columns above: for
        // "9+10+11" the text is "10+11".
        std::string added;
        for (const int column : profile.addedCommissionColumns)
            added += (added.empty() ? "" : "+") + std::to_string(column);
        line.number(std::int64_t { profile.column(CsvField::Id) })
            .number(std::int64_t { profile.column(CsvField::Symbol) })
            .text(added);
        for (const auto &[word, choice] : profile.actions)
            line.text(utf8ToCp1252(word)).text(actionChoiceName(choice));
        text += line.line();
    }
    return text;
}

// A read error gives an empty list, so the caller cannot tell it from a file without profiles.
std::vector<ImportMapping> readProfiles(const std::filesystem::path &file)
{
    const BoundedBytes read = readBoundedFile(file.string(), ProfilesFileLimit);
    if (read.error != SequentialError::None)
        return {};
    return parseProfiles(read.bytes);
}

WriteResult saveProfile(const std::filesystem::path &file, const ImportMapping &profile)
{
    return saveProfile(file, profile, posixFileOperations());
}

WriteResult saveProfile(
    const std::filesystem::path &file, const ImportMapping &profile, FileOperations &operations)
{
    // Tests for line breaks as well as quotes, because a profile is one line of the file and a
    // break inside a text would cut it in two.
    const auto holdsQuote = [](const std::string &text) {
        return text.find('"') != std::string::npos || text.find('\n') != std::string::npos
            || text.find('\r') != std::string::npos;
    };
    bool wordsFit = true;
    for (const auto &action : profile.actions)
        wordsFit = wordsFit && !holdsQuote(action.first) && !fundKey(action.first).empty();
    if (fundKey(profile.name).empty() || holdsQuote(profile.name) || holdsQuote(profile.headerKey)
        || !wordsFit)
        return { false, "a profile name or action word cannot be empty or hold a double quote" };
    std::vector<ImportMapping> profiles = readProfiles(file);
    const std::string key = fundKey(profile.name);
    // A profile whose name has the same key is replaced where it stands. Its place matters,
    // because profileForText returns the first profile that fits.
    const auto same = std::find_if(profiles.begin(), profiles.end(),
        [&](const ImportMapping &saved) { return fundKey(saved.name) == key; });
    if (same != profiles.end())
        *same = profile;
    else
        profiles.push_back(profile);
    return writeFileAtomically(file.string(), profilesText(profiles), operations);
}

// The profiles lie in the folder of the settings file. An empty settings path is passed on as
// empty; joining the file name to it would give a path relative to the working directory.
std::filesystem::path profilesReadPath(const std::filesystem::path &programFolder)
{
    const std::filesystem::path settings = settingsReadPath(programFolder);
    return settings.empty() ? settings : settings.parent_path() / ProfilesFileName;
}

std::filesystem::path profilesWritePath(const std::filesystem::path &programFolder)
{
    const std::filesystem::path settings = settingsWritePath(programFolder);
    return settings.empty() ? settings : settings.parent_path() / ProfilesFileName;
}

// The user's profiles come first and a sample is added only if its name is not yet taken, so a
// user's profile hides a sample of the same name and is also tried earlier by profileForText.
std::vector<ImportMapping> loadProfiles(
    const std::filesystem::path &programFolder, const std::filesystem::path &sampleFolder)
{
    const std::filesystem::path userFile = profilesReadPath(programFolder);
    std::vector<ImportMapping> profiles;
    if (!userFile.empty())
        profiles = readProfiles(userFile);
    if (sampleFolder.empty())
        return profiles;
    for (ImportMapping &sample : readProfiles(sampleFolder / ProfilesFileName))
        if (!profileNamed(profiles, sample.name))
            profiles.push_back(std::move(sample));
    return profiles;
}

// Each profile goes through all three tests before the next one is looked at, so an earlier
// profile whose header has moved is preferred to a later one whose header is in its saved place.
std::optional<ImportMapping> profileForText(
    const std::vector<ImportMapping> &profiles, std::string_view text)
{
    for (const ImportMapping &profile : profiles) {
        // A profile without a header key cannot be recognised by a file's text, only chosen by
        // name.
        if (profile.headerKey.empty())
            continue;
        const std::optional<CsvRow> header = headerRowOf(text, profile);
        if (header && headerKeyOf(*header) == profile.headerKey)
            return profile;
        // Profiles saved before the header was taken from the skipped lines
        // have it on the first line.
        const CsvRows first = readCsvRows(text, profile.delimiter, {}, 1);
        if (!first.rows.empty() && first.rows.front().line == 1
            && headerKeyOf(first.rows.front()) == profile.headerKey)
            return profile;
        // The same header below more or fewer lines of account text.
        const int found = findHeaderLine(text, profile.delimiter);
        ImportMapping moved = profile;
        moved.skipLines = found;
        const std::optional<CsvRow> foundHeader
            = found > 0 ? headerRowOf(text, moved) : std::nullopt;
        if (foundHeader && headerKeyOf(*foundHeader) == profile.headerKey)
            return moved;
    }
    return std::nullopt;
}

// Names are compared by their fundKey, as in saveProfile, so both agree on which names are the
// same. The first match is returned.
std::optional<ImportMapping> profileNamed(
    const std::vector<ImportMapping> &profiles, std::string_view name)
{
    const std::string key = fundKey(name);
    for (const ImportMapping &profile : profiles)
        if (fundKey(profile.name) == key)
            return profile;
    return std::nullopt;
}

} // namespace tallimar
