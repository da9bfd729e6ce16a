// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/dates.h"

#include "core/common/number_format.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <langinfo.h>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tallimar {

namespace {

// The locale's numeric date form: the order of its fields, whether day and
// month are written with two digits, and the texts between and after them,
// each taken whole (年 and 月 are three bytes each in UTF-8).
// The check takes the compiler's own name for the array's initializer as ours.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
struct ShortForm
{
    char order[3] = { 'm', 'd', 'y' };
    bool pad = false;
    std::string separators[2] = { "/", "/" };
    std::string suffix; // after the last field, as 日 in ja_JP
};

bool validUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1
            : (c >> 5) == 0x6          ? 2
            : (c >> 4) == 0xE          ? 3
            : (c >> 3) == 0x1E         ? 4
                                       : 0;
        if (length == 0 || (length > 1 && c < 0xC2) || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

bool holdsDigitOrPercent(std::string_view text)
{
    for (char c : text)
        if (c == '%' || (c >= '0' && c <= '9'))
            return true;
    return false;
}

// One conversion of a date pattern, from its '%': the field it writes
// ('d', 'm' or 'y'; none for a weekday name, which the numeric form leaves
// out), whether the field is padded, whether it is a name, and the position
// of its last character.
struct PatternField
{
    char field = 0;
    bool padded = false;
    bool named = false;
    size_t last = 0;
};

// Nothing for a conversion that is no numeric field (a time, an era, ...)
// or that the pattern cuts off.
std::optional<PatternField> patternField(const std::string &pattern, size_t percent)
{
    size_t k = percent + 1;
    // Flags and modifiers of the GNU conversions: "%-d", "%Ey", "%Om".
    while (k < pattern.size()
        && std::string_view("-_0^#EO").find(pattern[k]) != std::string_view::npos)
        ++k;
    if (k >= pattern.size())
        return std::nullopt;
    PatternField result;
    result.last = k;
    char c = pattern[k];
    if (c == 'a' || c == 'A') {
        result.named = true;
        return result;
    }
    if (c == 'b' || c == 'B' || c == 'h') {
        result.named = true;
        c = 'm';
    }
    result.padded = c != 'e' && pattern[percent + 1] != '-';
    if (c == 'e')
        c = 'd';
    if (c == 'Y')
        c = 'y';
    if (c != 'd' && c != 'm' && c != 'y')
        return std::nullopt;
    result.field = c;
    return result;
}

// The pattern with its composite conversions spelled out.
std::string spelledOut(std::string pattern)
{
    for (const auto &[from, to] : { std::pair<std::string, std::string> { "%D", "%m/%d/%y" },
             std::pair<std::string, std::string> { "%F", "%Y-%m-%d" },
             std::pair<std::string, std::string> { "%x", "%m/%d/%y" } }) {
        for (auto at = pattern.find(from); at != std::string::npos; at = pattern.find(from))
            pattern.replace(at, from.size(), to);
    }
    return pattern;
}

// A form this program can write and read back: three numeric fields, and
// texts between them that hold no digit (else the fields would run together).
ShortForm formFromPattern(const std::string &given)
{
    const std::string pattern = spelledOut(given);
    ShortForm form;
    std::string texts[4];
    int found = 0;
    // A month written as a name (%b, %B): the numeric form keeps the
    // locale's order of the fields, with "/" between them.
    bool monthName = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            texts[found] += pattern[i];
            continue;
        }
        if (found == 3)
            return ShortForm();
        const std::optional<PatternField> field = patternField(pattern, i);
        if (!field)
            return ShortForm();
        monthName = monthName || field->named;
        i = field->last;
        if (field->field == 0)
            continue;
        if (field->field != 'y')
            form.pad = field->padded;
        form.order[found++] = field->field;
    }
    if (monthName) {
        ShortForm named;
        if (found != 3 || std::set<char>(form.order, form.order + 3).size() != 3)
            return named;
        std::copy(form.order, form.order + 3, named.order);
        return named;
    }
    if (found != 3 || !texts[0].empty() || texts[1].empty() || texts[2].empty())
        return ShortForm();
    for (const std::string &text : texts)
        if (holdsDigitOrPercent(text) || !validUtf8(text))
            return ShortForm();
    form.separators[0] = texts[1];
    form.separators[1] = texts[2];
    form.suffix = texts[3];
    return form;
}

ShortForm localeForm()
{
    const char *name = std::setlocale(LC_TIME, nullptr);
    const std::string locale = name ? name : "C";
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
        return ShortForm();
    return formFromPattern(nl_langinfo(D_FMT));
}

// The form of the current LC_TIME locale, read again only when the locale
// changes: the schedules show thousands of dates at a time.
const ShortForm &currentForm()
{
    static thread_local std::string formLocale;
    static thread_local ShortForm form;
    static thread_local bool known = false;
    const char *name = std::setlocale(LC_TIME, nullptr);
    const std::string current = name ? name : "";
    if (!known || formLocale != current) {
        form = localeForm();
        formLocale = current;
        known = true;
    }
    return form;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

Date today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return Date(std::chrono::year(local.tm_year + 1900),
        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
        std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

std::string shortDate(Date date)
{
    const ShortForm &form = currentForm();
    std::string out;
    auto append = [&out](int value, int width) {
        char digits[16];
        const auto result
            = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value);
        const auto length = static_cast<int>(result.ptr - digits);
        if (value < 0)
            out.push_back('-');
        out.append(static_cast<size_t>(std::max(0, width - length)), '0');
        out.append(digits, static_cast<size_t>(length));
    };
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            out += form.separators[i - 1];
        switch (form.order[i]) {
        case 'y':
            append(int(date.year()), 4);
            break;
        case 'm':
            append(int(unsigned(date.month())), form.pad ? 2 : 1);
            break;
        default:
            append(int(unsigned(date.day())), form.pad ? 2 : 1);
            break;
        }
    }
    out += form.suffix;
    return out;
}

std::string isoDate(Date date)
{
    const auto twoDigits = [](unsigned value) {
        return std::string { char('0' + value / 10 % 10), char('0' + value % 10) };
    };
    const int year = int(date.year());
    std::string digits = std::to_string(year < 0 ? -year : year);
    digits.insert(0, digits.size() < 4 ? 4 - digits.size() : 0, '0');
    return (year < 0 ? "-" : "") + digits + '-' + twoDigits(unsigned(date.month())) + '-'
        + twoDigits(unsigned(date.day()));
}

std::string printedDate(Date date)
{
    const ShortForm &form = currentForm();
    // The widest date of the form: four-digit year, two-digit day and month.
    const int widest = 8 + characterCount(form.separators[0]) + characterCount(form.separators[1])
        + characterCount(form.suffix);
    if (widest <= PrintedDateWidth)
        return shortDate(date);
    return isoDate(date);
}

namespace {

// Whether the text between two digit runs of a typed date separates them:
// "/", ".", "-", blanks, or one of the locale's own separators with blanks
// around it.
bool dateSeparator(std::string_view between, const ShortForm &form)
{
    const std::string_view inner = trimmed(between);
    const std::string_view own[2] = { trimmed(form.separators[0]), trimmed(form.separators[1]) };
    return inner.empty() || inner == "/" || inner == "." || inner == "-"
        || (!own[0].empty() && inner == own[0]) || (!own[1].empty() && inner == own[1]);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digit runs of a typed date, with one separator between each two;
// nothing when the text holds anything else.
std::optional<std::vector<std::string_view>> dateDigitRuns(
    std::string_view text, const ShortForm &form)
{
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        while (pos < text.size() && isDigit(text[pos]))
            ++pos;
        if (pos == start)
            return std::nullopt;
        parts.push_back(text.substr(start, pos - start));
        if (pos == text.size())
            break;
        size_t next = pos;
        while (next < text.size() && !isDigit(text[next]))
            ++next;
        if (next == text.size())
            return std::nullopt; // a separator at the end
        if (!dateSeparator(text.substr(pos, next - pos), form))
            return std::nullopt;
        pos = next;
    }
    return parts;
}

int digitsValue(std::string_view digits)
{
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// Year, month and day as typed.
struct DateFields
{
    int year = 0;
    int month = 0;
    int day = 0;
};

// ISO YYYY-MM-DD, and the year-first locales.
std::optional<DateFields> yearFirstFields(const std::vector<std::string_view> &parts)
{
    // Longer month or day digits are no date (and would not fit an int).
    if (parts[1].size() > 2 || parts[2].size() > 2)
        return std::nullopt;
    return DateFields { digitsValue(parts[0]), digitsValue(parts[1]), digitsValue(parts[2]) };
}

// A two-digit year is one of 1930 to 2029.
std::optional<int> typedYear(std::string_view digits)
{
    const int value = digitsValue(digits);
    if (digits.size() == 2)
        return value < 30 ? 2000 + value : 1900 + value;
    if (digits.size() == 4)
        return value;
    return std::nullopt;
}

// The fields in the locale's order.
std::optional<DateFields> formOrderFields(
    const std::vector<std::string_view> &parts, const ShortForm &form)
{
    DateFields fields;
    for (int i = 0; i < 3; ++i) {
        if (parts[i].size() > (form.order[i] == 'y' ? 4u : 2u))
            return std::nullopt;
        if (form.order[i] == 'y') {
            const std::optional<int> year = typedYear(parts[i]);
            if (!year)
                return std::nullopt;
            fields.year = *year;
        } else if (form.order[i] == 'm') {
            fields.month = digitsValue(parts[i]);
        } else {
            fields.day = digitsValue(parts[i]);
        }
    }
    return fields;
}

} // namespace

std::optional<Date> parseDate(std::string_view text)
{
    const ShortForm &form = currentForm();
    text = trimmed(text);
    // The locale's trailing text (日) may be typed or left out.
    const std::string_view suffix = trimmed(form.suffix);
    if (!suffix.empty() && text.size() >= suffix.size()
        && text.substr(text.size() - suffix.size()) == suffix)
        text = trimmed(text.substr(0, text.size() - suffix.size()));

    const std::optional<std::vector<std::string_view>> parts = dateDigitRuns(text, form);
    if (!parts || parts->size() != 3)
        return std::nullopt;
    const std::optional<DateFields> fields
        = (*parts)[0].size() == 4 ? yearFirstFields(*parts) : formOrderFields(*parts, form);
    if (!fields)
        return std::nullopt;
    const Date date { std::chrono::year(fields->year),
        std::chrono::month(static_cast<unsigned>(fields->month)),
        std::chrono::day(static_cast<unsigned>(fields->day)) };
    if (!date.ok() || fields->month < 1 || fields->day < 1)
        return std::nullopt;
    return date;
}

Date addMonths(Date date, int months)
{
    const Date moved = date + std::chrono::months(months);
    if (moved.ok())
        return moved;
    return Date(
        std::chrono::year_month_day_last(moved.year(), std::chrono::month_day_last(moved.month())));
}

Date addDays(Date date, int days)
{
    return Date(std::chrono::sys_days(date) + std::chrono::days(days));
}

} // namespace tallimar
