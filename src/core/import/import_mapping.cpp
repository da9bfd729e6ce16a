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

// Converts import mappings to and from two text forms, and finds the mapping that fits a file. The
// first form is a line of NAME=VALUE items separated by semicolons, the second a profiles file
// with one profile per line. For both, the writing and the reading function mirror each other, so
// a change to one needs the same change in the other. Names and action words are compared by their
// fundKey, not letter by letter. Profiles are searched from the front, so their order in a list
// decides between several that fit.
constexpr std::array<std::string_view, CsvFieldCount> FieldNames { "date", "fund", "action",
    "shares", "price", "commission", "amount" };

// A profiles file larger than this is no profiles file.
constexpr std::size_t ProfilesFileLimit = std::size_t { 1 } << 20;
// 64 KiB for a single line, within the 1 MiB allowed for the whole file.
constexpr std::size_t ProfileLineLimit = std::size_t { 64 } * 1024;

// Returns a view into the caller's text, which must outlive it.
std::string_view trimmedView(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Accepts a whole number from 0 to most, both included, with blanks around it. The parse must use
// up the text, so "12x", an empty text and a number too large for int give nothing.
std::optional<int> smallNumber(std::string_view text, int most)
{
    int value = 0;
    text = trimmedView(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most)
        return std::nullopt;
    return value;
}

std::optional<TransactionCode> codeOfText(std::string_view text)
{
    text = trimmedView(text);
    // A code is exactly one character, in either case: "b" is looked up as B, while "Buy" is
    // refused.
    if (text.size() != 1)
        return std::nullopt;
    return transactionCodeOf(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
}

} // namespace

std::string_view csvFieldName(CsvField field)
{
    // The enumerator serves as the index, so FieldNames must stay in the order of CsvField, which
    // is also the order of the columns array.
    return FieldNames[static_cast<std::size_t>(field)];
}

// Both sides go through fundKey. The first entry that matches wins, so repeating a word later in
// the list does not change its code.
std::optional<TransactionCode> ImportMapping::codeOf(std::string_view word) const
{
    const std::string key = fundKey(word);
    for (const auto &[name, code] : actions)
        if (fundKey(name) == key)
            return code;
    return std::nullopt;
}

// Delimiters are written as names because a semicolon itself separates the items of a mapping
// spec. A character other than the three cases is written as comma.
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

// The inverse of delimiterName, which also takes the character itself for comma, semicolon and
// pipe. Within a mapping spec the semicolon must be given by name, since the spec is split at
// semicolons first.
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

// Has to list the same names that applyMappingSetting handles, because its last branch treats any
// other name as skip.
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
    } else if (name == "dates") {
        // The mapping may already be changed when an error is returned, which does no harm because
        // parseMappingSpec then discards it.
        mapping.dateOrder = dateOrderOf(value);
        if (!mapping.dateOrder)
            return "--map dates takes MDY, DMY or YMD";
    } else {
        const auto skip = smallNumber(value, 1000);
        if (!skip)
            return "--map skip takes a number of lines";
        mapping.skipLines = *skip;
    }
    return std::nullopt;
}

// One NAME=VALUE item into the mapping: a field's column, a setting, or the
// code of an action word; the error on a wrong item.
std::optional<std::string> applyMappingItem(ImportMapping &mapping, std::string_view item)
{
    // The first equals sign splits the item, and an item that begins with one has no name.
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return "--map item \"" + std::string(item) + "\" is not NAME=VALUE";
    const std::string name = fundKey(item.substr(0, equals));
    const std::string_view value = trimmedView(item.substr(equals + 1));
    // Field names are tried first, then settings, and what remains is taken as an action word. A
    // word such as "date" or "skip" therefore cannot be given a code through a spec.
    const auto field = std::find(FieldNames.begin(), FieldNames.end(), name);
    if (field != FieldNames.end()) {
        // Column 0 is accepted and leaves the field unmapped, the same as not naming it.
        const auto column = smallNumber(value, 999);
        if (!column)
            return "--map " + name + " takes a column number";
        mapping.columns[static_cast<std::size_t>(field - FieldNames.begin())] = *column;
        return std::nullopt;
    }
    if (isMappingSetting(name))
        return applyMappingSetting(mapping, name, value);
    const auto code = codeOfText(value);
    if (!code)
        return "--map " + std::string(item.substr(0, equals)) + " takes a code: B, S, C, D, F or U";
    // The action word is stored as written, apart from its outer blanks, and not as its key, so it
    // can be shown and saved in its own spelling.
    mapping.actions.emplace_back(std::string(trimmedView(item.substr(0, equals))), *code);
    return std::nullopt;
}

} // namespace

// Applies the items from left to right, so a later column or setting replaces an earlier one. At
// the first bad item it sets the error and returns nothing; on success the error is left
// untouched. An empty spec is valid and returns the starting values, and whether the needed
// columns are present is tested in parseCsvStatement.
std::optional<ImportMapping> parseMappingSpec(std::string_view spec, std::string &error)
{
    ImportMapping mapping;
    // One heading line is skipped unless a skip item says otherwise.
    mapping.skipLines = 1;
    while (!spec.empty()) {
        const std::size_t end = spec.find(';');
        const std::string_view item = trimmedView(spec.substr(0, end));
        // Drops the item and its semicolon: "date=1;fund=2" leaves "fund=2", and without a further
        // semicolon nothing is left and the loop ends.
        spec.remove_prefix(end == std::string_view::npos ? spec.size() : end + 1);
        // Lets a trailing or doubled semicolon pass.
        if (item.empty())
            continue;
        if (const std::optional<std::string> problem = applyMappingItem(mapping, item)) {
            error = *problem;
            return std::nullopt;
        }
    }
    return mapping;
}

// Writes for instance date=1;fund=2;action=3;delimiter=comma;decimal=point;skip=1;Buy=B. Unmapped
// columns are left out, and a missing dates item means that the order is guessed. The profile's
// name and header key are not part of a spec.
std::string mappingSpec(const ImportMapping &mapping)
{
    std::string spec;
    for (int i = 0; i < CsvFieldCount; ++i)
        if (mapping.columns[static_cast<std::size_t>(i)] > 0)
            spec += std::string(FieldNames[static_cast<std::size_t>(i)]) + "="
                + std::to_string(mapping.columns[static_cast<std::size_t>(i)]) + ";";
    spec += "delimiter=" + delimiterName(mapping.delimiter) + ";";
    spec += std::string("decimal=") + (mapping.decimalMark == ',' ? "comma" : "point") + ";";
    if (mapping.dateOrder)
        spec += "dates=" + dateOrderName(*mapping.dateOrder) + ";";
    // The skip item carries no semicolon because each action word brings its own in front.
    spec += "skip=" + std::to_string(mapping.skipLines);
    for (const auto &[word, code] : mapping.actions)
        spec += ";" + word + "=" + std::string(1, letterOf(code));
    return spec;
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

// Reads "25.04.2024" as parts 25 and 4 with two digits each and dotted set, and stops at the
// second point. Characters before the first digit are passed over.
LeadingNumbers leadingNumbers(const std::string &text)
{
    LeadingNumbers numbers;
    int part = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // The limit of eight digits keeps the value within int; further digits are ignored.
            if (part < 2 && numbers.digits[part] < 8) {
                numbers.parts[part] = numbers.parts[part] * 10 + (c - '0');
                ++numbers.digits[part];
            }
        } else if (numbers.digits[part < 2 ? part : 1] > 0) {
            // A separator counts just after a digit of the current part, so a run of separators
            // moves on by one part and no more.
            numbers.dotted = numbers.dotted || c == '.';
            if (++part > 1)
                break;
        }
    }
    return numbers;
}

} // namespace

// The first date that can be read one way decides, and the rest are not looked at.
DateOrder guessDateOrder(const std::vector<std::string> &dateTexts)
{
    bool dotted = false;
    for (const std::string &text : dateTexts) {
        const LeadingNumbers numbers = leadingNumbers(text);
        dotted = dotted || numbers.dotted;
        const auto &parts = numbers.parts;
        const auto &digits = numbers.digits;
        // A leading number of more than two digits, as in 2024-04-25, says nothing about whether
        // day or month comes first.
        if (digits[0] == 4 || digits[0] > 2 || digits[1] > 2)
            continue;
        // Above 12 a number cannot be a month: 25.04 is day first and 04/25 month first. A pair
        // like 03/04 fits both and leaves the question to the next text.
        if (parts[0] > 12 && parts[1] <= 12)
            return DateOrder::DayMonthYear;
        if (parts[1] > 12 && parts[0] <= 12)
            return DateOrder::MonthDayYear;
    }
    // With no decisive date, points between the numbers suggest day first, and anything else, an
    // empty list included, gives month first.
    return dotted ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
}

namespace {

// A profile of one line of the profiles file; nothing for a line that holds
// no whole profile.
std::optional<ImportMapping> profileOfLine(const SequentialLine &line)
{
    // Reads the items in the order profilesText writes them: name, header key, the columns,
    // delimiter, decimal mark, date order, skipped lines, then pairs of word and code.
    ItemCursor items(line);
    ImportMapping profile;
    const auto name = items.readText();
    const auto header = items.readText();
    // A profile needs a name, but its header key may be empty.
    if (!name || !header || name->empty())
        return std::nullopt;
    profile.name = cp1252ToUtf8(*name);
    profile.headerKey = cp1252ToUtf8(*header);
    bool whole = true;
    for (int &column : profile.columns) {
        const auto number = items.readInteger();
        // Once a number is missing or out of range the flag stays false, and the line is rejected
        // after the loop.
        whole = whole && number && *number >= 0 && *number <= 999;
        column = whole ? static_cast<int>(*number) : 0;
    }
    const auto delimiter = items.readText();
    const auto decimal = items.readText();
    const auto order = items.readText();
    const auto skip = items.readInteger();
    // The optional values are tested here before they are dereferenced below.
    if (!whole || !delimiter || !decimal || !order || !skip || *skip < 0 || *skip > 1000)
        return std::nullopt;
    const auto delimiterChar = delimiterOf(*delimiter);
    if (!delimiterChar)
        return std::nullopt;
    profile.delimiter = *delimiterChar;
    // Any text other than "comma" is read as the point.
    profile.decimalMark = *decimal == "comma" ? ',' : '.';
    profile.dateOrder = dateOrderOf(*order);
    profile.skipLines = static_cast<int>(*skip);
    // The pairs run to the end of the line. A word without a valid code rejects the whole profile
    // rather than losing one action.
    while (!items.atEnd()) {
        const auto word = items.readText();
        const auto code = items.readText();
        const auto letter = code ? codeOfText(*code) : std::nullopt;
        if (!word || !letter)
            return std::nullopt;
        profile.actions.emplace_back(cp1252ToUtf8(*word), *letter);
    }
    return profile;
}

} // namespace

// A line that holds no whole profile is passed over and the others are kept, whereas an error in
// the file's structure gives an empty list.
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

std::string profilesText(const std::vector<ImportMapping> &profiles)
{
    std::string text;
    for (const ImportMapping &profile : profiles) {
        SequentialLineWriter line;
        line.text(utf8ToCp1252(profile.name)).text(utf8ToCp1252(profile.headerKey));
        for (const int column : profile.columns)
            line.number(std::int64_t { column });
        // An unset date order is written as "guess" instead of being left out, because the reader
        // finds each item by its position.
        line.text(delimiterName(profile.delimiter))
            .text(profile.decimalMark == ',' ? "comma" : "point")
            .text(profile.dateOrder ? dateOrderName(*profile.dateOrder) : std::string("guess"))
            .number(std::int64_t { profile.skipLines });
        for (const auto &[word, code] : profile.actions)
            line.text(utf8ToCp1252(word)).text(std::string(1, letterOf(code)));
        text += line.line();
    }
    return text;
}

// A file that cannot be read or exceeds the limit gives an empty list, so the caller sees no
// difference from a file without profiles.
std::vector<ImportMapping> readProfiles(const std::filesystem::path &file)
{
    const BoundedBytes read = readBoundedFile(file.string(), ProfilesFileLimit);
    if (read.error != SequentialError::None)
        return {};
    return parseProfiles(read.bytes);
}

// Passes on the real file operations; the other overload lets the caller supply them.
WriteResult saveProfile(const std::filesystem::path &file, const ImportMapping &profile)
{
    return saveProfile(file, profile, posixFileOperations());
}

WriteResult saveProfile(
    const std::filesystem::path &file, const ImportMapping &profile, FileOperations &operations)
{
    // Each profile is one line of quoted text items, so a quote or a line break inside a text
    // would spoil the line.
    const auto holdsQuote = [](const std::string &text) {
        return text.find('"') != std::string::npos || text.find('\n') != std::string::npos
            || text.find('\r') != std::string::npos;
    };
    bool wordsFit = true;
    for (const auto &action : profile.actions)
        wordsFit = wordsFit && !holdsQuote(action.first) && !fundKey(action.first).empty();
    // Checked before the file is read or written, so a refused profile leaves the file as it is.
    if (fundKey(profile.name).empty() || holdsQuote(profile.name) || holdsQuote(profile.headerKey)
        || !wordsFit)
        return { false, "a profile name or action word cannot be empty or hold a double quote" };
    std::vector<ImportMapping> profiles = readProfiles(file);
    const std::string key = fundKey(profile.name);
    const auto same = std::find_if(profiles.begin(), profiles.end(),
        [&](const ImportMapping &saved) { return fundKey(saved.name) == key; });
    // A profile of the same name is replaced where it stands. Its place matters, as profileForText
    // returns the first profile that fits.
    if (same != profiles.end())
        *same = profile;
    else
        profiles.push_back(profile);
    // The file is written anew with the full list, not appended to.
    return writeFileAtomically(file.string(), profilesText(profiles), operations);
}

// The profiles file lies in the folder of the settings file. An empty path means there is none,
// and it is passed on empty so that callers can test for it.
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

std::vector<ImportMapping> loadProfiles(
    const std::filesystem::path &programFolder, const std::filesystem::path &sampleFolder)
{
    const std::filesystem::path userFile = profilesReadPath(programFolder);
    std::vector<ImportMapping> profiles;
    if (!userFile.empty())
        profiles = readProfiles(userFile);
    if (sampleFolder.empty())
        return profiles;
    // The user's profiles are already in the list, so a sample of the same name is dropped, and in
    // a search by header the user's own profiles come before the samples.
    for (ImportMapping &sample : readProfiles(sampleFolder / ProfilesFileName))
        if (!profileNamed(profiles, sample.name))
            profiles.push_back(std::move(sample));
    return profiles;
}

// The heading row is split anew for each profile, since its key depends on that profile's
// delimiter. Reading stops after one row, so errors further down the text play no part here.
std::optional<ImportMapping> profileForText(
    const std::vector<ImportMapping> &profiles, std::string_view text)
{
    for (const ImportMapping &profile : profiles) {
        // A profile without a header key can be chosen by name but is not matched to a file.
        if (profile.headerKey.empty())
            continue;
        const CsvRows first = readCsvRows(text, profile.delimiter, {}, 1);
        if (!first.rows.empty() && headerKeyOf(first.rows.front()) == profile.headerKey)
            return profile;
    }
    return std::nullopt;
}

// Returns a copy of the first profile whose name has the same key, so changing it does not alter
// the list.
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
