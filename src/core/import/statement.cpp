// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/statement.h"

#include "core/common/codepage.h"
#include "core/common/sequential_file.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tallimar {

namespace {

// A fixed set of four ASCII characters, so the result does not depend on the locale and no byte of
// a UTF-8 letter is taken for a blank.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        // The first byte tells how many continuation bytes follow. 80..C1 and F5..FF cannot begin
        // a character and end the check.
        if (c < 0x80)
            follow = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        for (int k = 1; k <= follow; ++k) {
            // A character cut off by the end of the text fails here, before the read past the end.
            if (i + static_cast<std::size_t>(k) >= bytes.size())
                return false;
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            // Continuation bytes have the form 10xxxxxx. This is what usually gives Windows-1252
            // away: its "é" is E9, which asks for two such bytes, and a plain letter after it
            // fails.
            if ((next & 0xC0) != 0x80)
                return false;
        }
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

// Counts the line feeds before the offset, so the result starts at 1; offset must not pass the end
// of bytes.
int lineOfOffset(std::string_view bytes, std::size_t offset)
{
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

} // namespace

std::string StatementError::text() const
{
    // The message already says which file it means, so a prefix would name it twice.
    if (whatNamesFile)
        return what;
    if (line > 0)
        return file + ", line " + std::to_string(line) + ": " + what;
    return file + ": " + what;
}

StatementBytes readStatementBytes(const std::string &path)
{
    StatementBytes result;
    // Set before reading, so that every failure below names the file; what is filled only on
    // failure.
    result.error.file = path;
    const BoundedBytes read = readBoundedFile(path, StatementFileLimit);
    switch (read.error) {
    case SequentialError::None:
        result.bytes = read.bytes;
        return result;
    case SequentialError::NotRegularFile:
        result.error.what = "not a regular file";
        break;
    case SequentialError::TooLarge:
        // The shift by 20 turns the limit from bytes into units of 1024 * 1024.
        result.error.what = "larger than a statement can be ("
            + std::to_string(StatementFileLimit >> 20) + " MB)";
        break;
    default:
        result.error.what = "cannot be read";
        break;
    }
    return result;
}

StatementError unknownEncodingError(const std::string &file, int line)
{
    return { file, line,
        "an encoding the import cannot read (save the file as UTF-8 or Windows-1252)" };
}

// Either fills text or sets unknownEncodingLine to 1 or more; callers have to test the line first,
// as text stays empty on failure.
DecodedText decodeStatementText(std::string_view bytes)
{
    DecodedText decoded;
    const bool utf16Mark = bytes.size() >= 2
        && ((bytes[0] == '\xFF' && bytes[1] == '\xFE')
            || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    if (utf16Mark) {
        decoded.unknownEncodingLine = 1;
        return decoded;
    }
    // Catches UTF-16 without a byte order mark, where each ASCII character has a zero byte beside
    // it. It has to come before isUtf8, which accepts a zero byte as ASCII.
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
        decoded.unknownEncodingLine = lineOfOffset(bytes, nul);
        return decoded;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // The choice is made for the whole text: one malformed sequence makes all of it Windows-1252.
    // Plain ASCII reads the same either way.
    decoded.text = isUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
    return decoded;
}

namespace {

// A sign before or after the number turns its sign.
void dropSign(std::string_view &text, bool &negative)
{
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        // Flips instead of setting, so signs add up: "(-5)" comes in negative from its brackets
        // and leaves as 5. A plus changes nothing.
        negative = negative != (text.front() == '-');
        text = trimmed(text.substr(1));
        return;
    }
    if (!text.empty() && (text.back() == '-')) {
        negative = !negative;
        text = trimmed(text.substr(0, text.size() - 1));
    }
}

// A currency sign before or after the number.
void dropCurrency(std::string_view &text)
{
    // The euro and pound signs are spelled as UTF-8 bytes, so the text must already be decoded. At
    // most one sign is removed.
    for (std::string_view sign : { "$", "\xE2\x82\xAC", "\xC2\xA3" }) {
        if (text.substr(0, sign.size()) == sign) {
            text = trimmed(text.substr(sign.size()));
            return;
        }
        // The size test keeps the subtraction from wrapping below 0; the test at the front needs
        // none, as substr cuts a long count short.
        if (text.size() >= sign.size() && text.substr(text.size() - sign.size()) == sign) {
            text = trimmed(text.substr(0, text.size() - sign.size()));
            return;
        }
    }
}

// The digits of an amount: its whole part, its first four decimals, the
// fifth decimal for rounding and whether any decimal beyond is not 0.
struct AmountDigits
{
    WideUnsigned whole = 0;
    WideUnsigned fraction = 0; // scaled to 10^fractionDigits
    int fractionDigits = 0;
    // -1 until a fifth decimal is seen, which keeps "no such digit" apart from a 0.
    int fifth = -1;
    bool nonZeroAfterFifth = false;

    // One more digit; false when the whole part passes 2^64.
    bool add(int digit, bool afterMark)
    {
        if (!afterMark) {
            whole = whole * 10 + static_cast<unsigned>(digit);
            // Stopping at this bound keeps a long run of digits from wrapping round to a small
            // number that would look valid.
            return whole <= (static_cast<WideUnsigned>(1) << 64);
        }
        // For 1.234567 this leaves whole 1, fraction 2345, fifth 6 and nonZeroAfterFifth set;
        // later decimals matter only for a tie in rounding.
        if (fractionDigits < 4) {
            fraction = fraction * 10 + static_cast<unsigned>(digit);
            ++fractionDigits;
        } else if (fifth < 0) {
            fifth = digit;
        } else if (digit != 0) {
            nonZeroAfterFifth = true;
        }
        return true;
    }
};

// The marks that may group the digits of the whole part: blanks,
// apostrophes, the other of point and comma, and the bytes of a no-break
// space.
bool isGroupingMark(char c, char decimalMark)
{
    return c == ' ' || c == '\'' || c == (decimalMark == '.' ? ',' : '.') || c == '\xC2'
        || c == '\xA0';
}

std::optional<AmountDigits> amountDigits(std::string_view text, char decimalMark)
{
    AmountDigits digits;
    bool sawDigit = false;
    bool afterMark = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            sawDigit = true;
            if (!digits.add(c - '0', afterMark))
                return std::nullopt;
        } else if (c == decimalMark && !afterMark) {
            // A second decimal mark no longer matches this branch and is refused by the next one.
            afterMark = true;
        } else if (afterMark || !sawDigit || !isGroupingMark(c, decimalMark)) {
            return std::nullopt;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    return digits;
}

} // namespace

std::optional<Money> parseStatementNumber(std::string_view text, char decimalMark)
{
    text = trimmed(text);
    bool negative = false;
    // Brackets are the bookkeeping form of a negative amount.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = trimmed(text.substr(1, text.size() - 2));
    }
    // Called on both sides of dropCurrency, so that "-$5" and "$-5" both work.
    dropSign(text, negative);
    dropCurrency(text);
    dropSign(text, negative);
    if (text.empty())
        return std::nullopt;
    const std::optional<AmountDigits> digits = amountDigits(text, decimalMark);
    if (!digits)
        return std::nullopt;
    WideUnsigned fraction = digits->fraction;
    // Brings the fraction to four places: ".5" has fraction 5 with one digit and becomes 5000.
    for (int places = digits->fractionDigits; places < 4; ++places)
        fraction *= 10;
    WideUnsigned units = digits->whole * Money::Scale + fraction;
    // Half to even at the fourth decimal.
    if (digits->fifth > 5 || (digits->fifth == 5 && (digits->nonZeroAfterFifth || units % 2 == 1)))
        ++units;
    // Tested after rounding, which may add the last unit, and before the cast; the same limit
    // holds for negative amounts, so the negation cannot overflow.
    if (units > static_cast<WideUnsigned>(INT64_MAX))
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(units);
    return Money::fromUnits(negative ? -value : value);
}

namespace {

// The three numbers of a statement date as they are read, each with its
// count of digits (at most four), and whether an apostrophe stands before
// the year ('24).
struct DateNumbers
{
    std::array<int, 3> parts {};
    std::array<int, 3> digits {};
    bool apostropheYear = false;
    std::size_t part = 0;
    bool inNumber = false;

    // False when there would be a fourth number or a fifth digit.
    bool addDigit(int digit)
    {
        // Together with the digit limit this keeps part inside the arrays and each number at 9999
        // or less.
        if (!inNumber && part >= 3)
            return false;
        inNumber = true;
        if (digits[part] >= 4)
            return false;
        parts[part] = parts[part] * 10 + digit;
        ++digits[part];
        return true;
    }
    // False when no number stands before it.
    bool addSeparator(char c)
    {
        // Refuses a separator at the start and two in a row.
        if (!inNumber)
            return false;
        inNumber = false;
        ++part;
        // part has just moved on, so 2 means the separator between the second and third number, as
        // in 1/28'05.
        if (part == 2 && c == '\'')
            apostropheYear = true;
        return true;
    }
};

bool isDateSeparator(char c)
{
    return c == '/' || c == '.' || c == '-' || c == '\'' || c == ' ';
}

std::optional<DateNumbers> dateNumbers(std::string_view text)
{
    DateNumbers numbers;
    for (const char c : text) {
        bool taken = false;
        if (c >= '0' && c <= '9')
            taken = numbers.addDigit(c - '0');
        else if (isDateSeparator(c))
            taken = numbers.addSeparator(c);
        if (!taken)
            return std::nullopt;
    }
    // Requires exactly three numbers and a digit at the end; "3/5" and "3/5/24/" both fail.
    if (!numbers.inNumber || numbers.part != 2)
        return std::nullopt;
    return numbers;
}

} // namespace

std::optional<Date> parseStatementDate(std::string_view text, DateOrder order)
{
    const std::optional<DateNumbers> numbers = dateNumbers(trimmed(text));
    if (!numbers)
        return std::nullopt;
    const std::array<int, 3> &parts = numbers->parts;
    const std::array<int, 3> &digits = numbers->digits;
    int year = 0;
    int month = 0;
    int day = 0;
    int yearDigits = 0;
    // Four digits in front can only be a year, so 2024-03-05 is read as year, month, day whatever
    // the order says.
    if (digits[0] == 4) {
        year = parts[0];
        month = parts[1];
        day = parts[2];
        yearDigits = 4;
    } else {
        switch (order) {
        case DateOrder::MonthDayYear:
            month = parts[0];
            day = parts[1];
            break;
        case DateOrder::DayMonthYear:
            day = parts[0];
            month = parts[1];
            break;
        case DateOrder::YearMonthDay: // a year first has four digits
            return std::nullopt;
        }
        year = parts[2];
        yearDigits = digits[2];
        if (digits[0] > 2 || digits[1] > 2)
            return std::nullopt;
    }
    // Without an apostrophe, 29 becomes 2029 and 30 becomes 1930; with one the year is always in
    // the 2000s, so '30 is 2030. Years of one or three digits are refused.
    if (yearDigits == 2)
        year += numbers->apostropheYear ? 2000 : (year < 30 ? 2000 : 1900);
    else if (yearDigits != 4)
        return std::nullopt;
    const Date date { std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
        std::chrono::day(static_cast<unsigned>(day)) };
    // Turns down days the calendar lacks, such as 30 February or month 13, which the constructor
    // itself accepts.
    if (!date.ok())
        return std::nullopt;
    return date;
}

std::string cleanFundName(std::string_view name)
{
    std::string clean;
    clean.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // C1 controls in UTF-8 are C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80
            && static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            clean.push_back(' ');
            ++i;
            continue;
        }
        clean.push_back(c < 0x20 || c == 0x7F || c == '"' ? ' ' : static_cast<char>(c));
    }
    // Trimmed last, since replaced characters at the ends have become blanks; a name of only such
    // characters comes out empty.
    return std::string(trimmed(clean));
}

// Meant for comparing, not for showing: "Acme Growth" and "ACME  growth" both give "acmegrowth".
std::string fundKey(std::string_view name)
{
    std::string key;
    key.reserve(name.size());
    for (const char c : name)
        if (!std::isspace(static_cast<unsigned char>(c)))
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return key;
}

std::string dateOrderName(DateOrder order)
{
    switch (order) {
    case DateOrder::MonthDayYear:
        return "MDY";
    case DateOrder::DayMonthYear:
        return "DMY";
    case DateOrder::YearMonthDay:
        return "YMD";
    }
    // Reached only by a value that is none of the enumerators.
    return "MDY";
}

std::optional<DateOrder> dateOrderOf(std::string_view name)
{
    // fundKey removes blanks, so "d m y" is accepted as DMY; a name that is none of the three
    // gives nullopt, leaving the choice to the caller.
    std::string key = fundKey(name);
    std::transform(
        key.begin(), key.end(), key.begin(), [](char c) { return char(std::toupper(c)); });
    if (key == "MDY")
        return DateOrder::MonthDayYear;
    if (key == "DMY")
        return DateOrder::DayMonthYear;
    if (key == "YMD")
        return DateOrder::YearMonthDay;
    return std::nullopt;
}

} // namespace tallimar
