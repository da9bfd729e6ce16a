// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tallimar {

namespace {

// Turns money amounts and doubles into text by a pattern such as "0.0#", and reads typed text back
// into a Money. Formatting takes its parsed pattern from a per-thread cache, then goes one of two
// ways: amounts shown with at most four decimals are worked out on integers in formatUnits, while
// doubles and longer patterns become digit texts that formatDecimal rounds. Both ways follow the
// same rules, so a rule changed in one has to change in the other. Reading strips blanks, gathers
// digits and an exponent, and rounds on the digits themselves, never through a double.
struct Pattern
{
    int minIntegerDigits = 0;
    bool grouping = false;
    // places after the point, "#" and "0" alike; the value is rounded to this many
    int decimals = 0;
    int fixedDecimals = 0; // places after the point written "0"
    bool percent = false;
};

// Characters that are not looked for are passed over, so no text is rejected. "#,##0.0#%" gives
// minIntegerDigits 1, grouping, decimals 2, fixedDecimals 1 and percent.
Pattern parsePattern(std::string_view text)
{
    Pattern p;
    if (!text.empty() && text.back() == '%') {
        p.percent = true;
        text.remove_suffix(1);
    }
    const auto point = text.find('.');
    const std::string_view integerPart = text.substr(0, point);
    p.minIntegerDigits = static_cast<int>(std::count(integerPart.begin(), integerPart.end(), '0'));
    p.grouping = integerPart.find(',') != std::string_view::npos;
    if (point != std::string_view::npos) {
        bool leadingZeros = true;
        for (char c : text.substr(point + 1)) {
            if (c != '#' && c != '0')
                continue;
            ++p.decimals;
            if (c == '0' && leadingZeros)
                ++p.fixedDecimals;
            else
                leadingZeros = false;
        }
    }
    return p;
}

// Each pattern text is parsed once per thread. The program uses a few dozen
// patterns; past a bound (a caller feeding arbitrary texts) the cache stops
// growing and patterns are parsed each time.
Pattern cachedPattern(std::string_view text)
{
    struct Entry
    {
        // An owned copy: the caller's view may end before the thread's cache does.
        std::string text;
        Pattern pattern;
    };
    constexpr size_t Bound = 128;
    thread_local std::vector<Entry> cache;
    for (const Entry &entry : cache)
        if (entry.text == text)
            return entry.pattern;
    const Pattern parsed = parsePattern(text);
    if (cache.size() < Bound)
        cache.push_back({ std::string(text), parsed });
    return parsed;
}

// A decimal number as digit texts, without leading zeros in the integer part.
struct Decimal
{
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
};

// Splits a count of units into digits around the point: 123456 at scale 4 gives "12" and "3456".
Decimal decimalFromUnits(WideInt units, int scaleDigits)
{
    Decimal d;
    d.negative = units < 0;
    WideUnsigned magnitude = wideMagnitude(units);
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    // Pads until one digit stands before the point, so that the two substr calls below stay in
    // range: 5 at scale 4 becomes "00005", read as "0" and "0005".
    while (static_cast<int>(digits.size()) <= scaleDigits)
        digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    d.integerDigits = digits.substr(0, digits.size() - scaleDigits);
    d.fractionDigits = digits.substr(digits.size() - scaleDigits);
    return d;
}

Decimal decimalFromDouble(double value)
{
    Decimal d;
    // Infinity and NaN come back without digits, which formatDecimal shows as zero: "0.00" for the
    // pattern "0.00".
    if (!std::isfinite(value))
        return d;
    // to_chars never looks at the locale: the point stays a point.
    char buffer[64];
    // One digit before the point and 14 after it make the 15 significant digits: 1.005 gives
    // 1.00500000000000e+00, which then rounds to 1.01 at two decimals.
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
    if (text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (c != '.')
            mantissa.push_back(c);
    std::string_view exponentText = text.substr(e + 1);
    // to_chars writes the plus sign of an exponent, but from_chars does not accept one.
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // mantissa is d.ddddd...: the point stands after exponent + 1 digits.
    const int pointAt = exponent + 1;
    // The value is below 1: 0.00123 has exponent -3, so pointAt is -2 and two zeros go before the
    // mantissa.
    if (pointAt <= 0) {
        d.fractionDigits = std::string(static_cast<size_t>(-pointAt), '0') + mantissa;
    } else if (pointAt >= static_cast<int>(mantissa.size())) {
        d.integerDigits = mantissa + std::string(pointAt - mantissa.size(), '0');
    } else {
        d.integerDigits = mantissa.substr(0, pointAt);
        d.fractionDigits = mantissa.substr(pointAt);
    }
    return d;
}

std::string formatDecimal(const Decimal &d, const Pattern &p)
{
    // Round to the pattern's decimals, halves away from zero.
    std::string digits = d.integerDigits + d.fractionDigits;
    const size_t keep = d.integerDigits.size() + static_cast<size_t>(p.decimals);
    // Fills missing places with zeros, so that the resize below only ever cuts.
    if (digits.size() < keep)
        digits.append(keep - digits.size(), '0');
    const bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        // Carries through the nines. When all digits were nines the number grows by one: 9.995 at
        // two decimals goes from "999" to "000" to "1000".
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0)
            ++digits[i];
        else
            digits.insert(digits.begin(), '1');
    }
    // Split from the end, because a carry may have added an integer digit: "1000" at two decimals
    // is "10" and "00".
    std::string integer = digits.substr(0, digits.size() - p.decimals);
    std::string fraction = digits.substr(digits.size() - p.decimals);

    // Tested after rounding, so that -0.004 at two decimals loses its sign.
    const bool allZero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });

    // For an integer part of zeros alone, find_first_not_of gives npos and min turns it into the
    // whole length: nothing is left unless the pattern asks for digits.
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (static_cast<int>(integer.size()) < p.minIntegerDigits)
        integer.insert(0, p.minIntegerDigits - integer.size(), '0');
    if (p.grouping && integer.size() > 3) {
        // Works from right to left, so a comma already put in does not shift the places still to
        // come: 1234567 gets one at 4, then at 1.
        for (int at = static_cast<int>(integer.size()) - 3; at > 0; at -= 3)
            integer.insert(static_cast<size_t>(at), 1, ',');
    }
    // Trailing zeros go only down to the places written "0"; when the whole fraction goes, the
    // point is left out as well.
    while (static_cast<int>(fraction.size()) > p.fixedDecimals && !fraction.empty()
        && fraction.back() == '0')
        fraction.pop_back();

    std::string out;
    if (d.negative && !allZero)
        out.push_back('-');
    out += integer;
    if (!fraction.empty())
        out += '.' + fraction;
    if (p.percent)
        out.push_back('%');
    return out;
}

// The same rules worked out on the integer count of ten-thousandths, for
// patterns of at most four decimals: the grids format thousands of amounts.
std::string formatUnits(WideInt units, const Pattern &p)
{
    const bool negative = units < 0;
    const WideUnsigned magnitude = wideMagnitude(units);
    // cut is the number of units in one step of the last shown place, places the number of such
    // steps in 1. At two decimals both are 100: 12.3456 is 123456 units, (123456 + 50) / 100 is
    // 1235, shown as 12 and 35.
    WideUnsigned cut = 1;
    for (int i = p.decimals; i < 4; ++i)
        cut *= 10;
    WideUnsigned places = 1;
    for (int i = 0; i < p.decimals; ++i)
        places *= 10;
    // Halves away from zero; in 64 bits whenever the amount allows it.
    WideUnsigned rounded, integer;
    unsigned long long fraction;
    // Half the range leaves room for adding cut64 / 2, at most 5000, without overflow.
    if (magnitude <= UINT64_MAX / 2) {
        const auto small = static_cast<unsigned long long>(magnitude);
        const auto cut64 = static_cast<unsigned long long>(cut);
        const auto places64 = static_cast<unsigned long long>(places);
        const unsigned long long r = (small + cut64 / 2) / cut64;
        rounded = r;
        integer = r / places64;
        fraction = r % places64;
    } else {
        rounded = (magnitude + cut / 2) / cut;
        integer = rounded / places;
        fraction = static_cast<unsigned long long>(rounded % places);
    }

    // Digits are gathered lowest first and written out backwards below. Zero gives no digit here,
    // so only minIntegerDigits makes a "0" appear.
    char digits[48];
    int count = 0;
    while (integer > UINT64_MAX) {
        digits[count++] = static_cast<char>('0' + static_cast<int>(integer % 10));
        integer /= 10;
    }
    // Digits of a 64-bit number are cheaper to take.
    for (unsigned long long rest = static_cast<unsigned long long>(integer); rest != 0; rest /= 10)
        digits[count++] = static_cast<char>('0' + static_cast<int>(rest % 10));
    // The limit of 40 keeps a pattern with many zeros within the buffer.
    while (count < p.minIntegerDigits && count < 40)
        digits[count++] = '0';

    char out[96];
    int at = 0;
    // Decided on the rounded value: an amount that rounds to zero shows no minus.
    if (negative && rounded != 0)
        out[at++] = '-';
    for (int i = count - 1; i >= 0; --i) {
        out[at++] = digits[i];
        // i is the number of integer digits still to come, so a comma follows whenever a multiple
        // of three remains.
        if (p.grouping && i > 0 && i % 3 == 0)
            out[at++] = ',';
    }
    char fractionDigits[8] = {};
    // Filled from the last place forward, which keeps the zeros in front: a fraction of 5 at two
    // decimals becomes "05".
    for (int i = p.decimals - 1; i >= 0; --i) {
        fractionDigits[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    int shown = p.decimals;
    while (shown > p.fixedDecimals && fractionDigits[shown - 1] == '0')
        --shown;
    if (shown > 0) {
        out[at++] = '.';
        for (int i = 0; i < shown; ++i)
            out[at++] = fractionDigits[i];
    }
    if (p.percent)
        out[at++] = '%';
    return std::string(out, static_cast<size_t>(at));
}

} // namespace

std::string formatNumber(Money value, std::string_view pattern)
{
    const Pattern p = cachedPattern(pattern);
    WideInt units = value.units();
    // Multiplied before rounding, so the decimals of the pattern apply to the percentage: 0.0750
    // is 750 units, then 75000, shown as 7.50% by "###.00%".
    if (p.percent)
        units *= 100;
    // formatUnits can only cut places off the four that units carry; a pattern with more needs the
    // zeros formatDecimal appends.
    if (p.decimals <= 4)
        return formatUnits(units, p);
    return formatDecimal(decimalFromUnits(units, 4), p);
}

std::string formatNumber(double value, std::string_view pattern)
{
    const Pattern p = cachedPattern(pattern);
    // Done before the value is taken to 15 digits, so noise from this product is dropped too.
    if (p.percent)
        value *= 100.0;
    return formatDecimal(decimalFromDouble(value), p);
}

int characterCount(std::string_view text)
{
    int count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped; each other byte starts a
    // character.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string rightAlign(std::string_view text, int width)
{
    const int length = characterCount(text);
    if (length >= width)
        return std::string(text); // an amount is never cut
    return std::string(static_cast<size_t>(width - length), ' ') + std::string(text);
}

namespace {

std::string withoutBlanks(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            s.push_back(c);
    return s;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The exponent written from s[at] on ("e", "E", "d" or "D", a sign, digits),
// held to at most 100000 either way; 0 when there is none.
int exponentAt(const std::string &s, size_t at)
{
    if (at >= s.size() || std::string_view("eEdD").find(s[at]) == std::string_view::npos)
        return 0;
    size_t j = at + 1;
    bool negative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-'))
        negative = s[j++] == '-';
    long value = 0;
    // Held at each step, not at the end, so that a long row of digits cannot overflow value.
    for (; j < s.size() && isDigit(s[j]); ++j)
        value = std::min(value * 10 + (s[j] - '0'), 100000L);
    return static_cast<int>(negative ? -value : value);
}

// The amount of significant digits with the point pointAt digits from their
// start, rounded half to even to four decimals; beyond the range, the
// largest amount of its sign.
Money roundedAmount(const std::string &digits, long pointAt, bool negative)
{
    const Money largest = Money::fromUnits(negative ? std::numeric_limits<std::int64_t>::min()
                                                    : std::numeric_limits<std::int64_t>::max());
    // Units are the digits up to four places after the point.
    const long unitDigits = pointAt + 4;
    // The caller has stripped leading zeros, so 20 unit digits mean at least 10^19 units, more
    // than 64 signed bits hold. With 19 digits it depends on the value, which signedUnits settles
    // below.
    if (unitDigits > 19)
        return largest;
    // Less than a tenth of a unit, so it rounds to zero. At exactly 0 the first digit still
    // decides: 0.00006 becomes 0.0001.
    if (unitDigits < 0)
        return Money();
    std::string unitText = digits.substr(0, std::min<size_t>(digits.size(), unitDigits));
    if (static_cast<long>(unitText.size()) < unitDigits)
        unitText.append(unitDigits - unitText.size(), '0');
    WideUnsigned units = 0;
    for (char c : unitText)
        units = units * 10 + static_cast<unsigned>(c - '0');
    if (static_cast<long>(digits.size()) > unitDigits) {
        const std::string rest = digits.substr(unitDigits);
        // An exact half has nothing but zeros after the 5. 0.00015 goes up to 0.0002 and 0.00025
        // stays at 0.0002, while 0.000251 goes up to 0.0003.
        const bool half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        if (rest[0] > '5' || (rest[0] == '5' && !half) || (half && units % 2 == 1))
            units += 1;
    }
    const std::optional<std::int64_t> count = signedUnits(units, negative);
    return count ? Money::fromUnits(*count) : largest;
}

} // namespace

Money parseBoxText(std::string_view text)
{
    const std::string s = withoutBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::string integer, fraction;
    bool point = false;
    // Ends at a second point or any other character; i then stands where an exponent may begin.
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c))
            (point ? fraction : integer).push_back(c);
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (integer.empty() && fraction.empty())
        return Money();
    const int exponent = exponentAt(s, i);

    // Shift the point by the exponent, then round exactly to four decimals.
    std::string digits = integer + fraction;
    long pointAt = static_cast<long>(integer.size()) + exponent;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // Each leading zero removed moves the point one digit left: "007.5" becomes "75" with pointAt
    // going from 3 to 1.
    pointAt -= static_cast<long>((integer + fraction).size() - digits.size());
    // Zero whatever the exponent; roundedAmount relies on a first digit that is not zero.
    if (digits.empty())
        return Money();
    return roundedAmount(digits, pointAt, negative);
}

int filterDecimalKey(int keyCode)
{
    if (keyCode == 46)
        return keyCode;
    // Digits and the two deleting keys pass by the same rule as in an integer box.
    return filterIntegerKey(keyCode);
}

int filterIntegerKey(int keyCode)
{
    if (keyCode == 8 || keyCode == 127 || (keyCode >= '0' && keyCode <= '9'))
        return keyCode;
    return 0;
}

} // namespace tallimar
