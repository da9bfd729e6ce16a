// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/number_format.h"

#include "locale_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <limits>

using namespace tallimar;

namespace {
// Checks the way from numbers to text by pattern, and back from typed text to money. One table of
// patterns is run in the locale of the process and again under three named locales, each value
// once as a double and once as Money through m, so both forms have to give the same text.
// Alignment, box parsing and key filters have tests of their own.
Money m(double value)
{
    return Money::fromDouble(value);
}

// One value serves both forms, so it must show the same text after m has rounded it to four
// decimals, as 12.34567 does: either way it gives 12.3457.
struct PatternCase
{
    // A 0 before the point forces a leading digit, so zero is "0.00" with it and ".00" without.
    // Commas turn grouping on, a percent sign multiplies by 100, and the number of # signs does
    // not limit the digits shown.
    const char *pattern;
    double value;
    const char *shown;
};
const PatternCase patternCases[] = {
    // money, no leading zero
    { "####,,###.00", 0, ".00" },
    { "####,,###.00", 0.5, ".50" },
    { "####,,###.00", 1234567.891, "1,234,567.89" },
    { "####,,###.00", -1234.5, "-1,234.50" },
    { "####,,###.00", 0.005, ".01" }, // halves away from zero
    { "####,,###.00", -0.005, "-.01" },
    { "####,,###.00", 999.995, "1,000.00" },
    { "###,,###.00", 10000, "10,000.00" },
    { "##,,###.00", 123456789, "123,456,789.00" }, // extra digits are all shown
    { "#,,###.00", 999, "999.00" },
    // money, at least 0.00
    { "####,,##0.00", 0, "0.00" },
    { "#####,,##0.00", 0.5, "0.50" },
    { "###,,##0.00", -0.25, "-0.25" },
    { "##,,##0.00", 1234.5, "1,234.50" },
    { "#,,##0.00", 1000000, "1,000,000.00" },
    { "##0.00", 1234.5, "1234.50" }, // no grouping
    { "##0.00", 0, "0.00" },
    // two decimals, no grouping, no leading zero
    { "###.00", 20, "20.00" },
    { "###.00", 0, ".00" },
    { "###.00", 1234.5, "1234.50" },
    { "###.00", -5, "-5.00" },
    { "##.00", 0.125, ".13" },
    { ".00", 7.5, "7.50" },
    // three decimals
    { "###.000", 6.125, "6.125" },
    { "###.000", 0, ".000" },
    { "##,,##0.000", 1234.5, "1,234.500" },
    { "##,,##0.000", 0, "0.000" },
    { "###,,###.000", 0.0005, ".001" },
    // four decimals
    { "####,,##0.0000", 0, "0.0000" },
    { "####,,##0.0000", 12.34567, "12.3457" },
    { "####,,###.0000", 0, ".0000" },
    { "###,,###.0000", 1234.5, "1,234.5000" },
    { "##,,###.0000", 0.1234, ".1234" },
    { "#,,###.0000", -2, "-2.0000" },
    // percent
    { "###.00%", 0.125, "12.50%" },
    { "###.00%", 0, ".00%" },
    { "#,,###.00%", 12.5, "1,250.00%" },
    { "#,,###.000%", 0.1487, "14.870%" },
    { "#,,###.0000%", 0.1487, "14.8700%" },
    { "#,,###.0000%", -0.05, "-5.0000%" },
    // whole numbers
    { "###", 25, "25" },
    { "###", 0, "" },
    { "###", 1234, "1234" },
    { "###", 2.5, "3" },
    { "###", -3, "-3" },
    { "##", 0, "" },
    { "####", 7, "7" },
    { "#,,###", 1234, "1,234" },
    { "#,,###", 0, "" },
    { "###,###.00", 1234567.5, "1,234,567.50" },
};
} // namespace

TEST(NumberFormat, EveryPatternInUse)
{
    for (const PatternCase &c : patternCases) {
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.shown)
            << "double " << c.value << " with " << c.pattern;
        EXPECT_EQ(formatNumber(m(c.value), c.pattern), c.shown)
            << "money " << c.value << " with " << c.pattern;
    }
}

TEST(NumberFormat, DoublesRoundOnTheirDecimalValue)
{
    // 1.005 is held as 1.00499999...; shown as a user would write it, it rounds up.
    EXPECT_EQ(formatNumber(1.005, "##0.00"), "1.01");
    EXPECT_EQ(formatNumber(-0.0001, "###.00"), ".00"); // no "-" on a zero
    // A rate found in double precision shows its own four decimals.
    EXPECT_EQ(formatNumber(0.148698, "#,,###.0000%"), "14.8698%");
    // This tie goes away from zero to 12.3457, while parseBoxText takes the same digits to the
    // even 12.3456.
    EXPECT_EQ(formatNumber(12.34565, "####,,##0.0000"), "12.3457");
}

TEST(NumberFormat, RightAlign)
{
    EXPECT_EQ(rightAlign("$10,000.00", 13), "   $10,000.00");
    EXPECT_EQ(rightAlign("20.00", 14), "         20.00");
    EXPECT_EQ(rightAlign("$1,234,567,890.00", 13), "$1,234,567,890.00"); // never cut
    // The text is exactly 13 characters wide, so no blank is added.
    EXPECT_EQ(rightAlign("$1,234,567.00", 13), "$1,234,567.00");
    // A width of zero or less leaves the text as it is.
    EXPECT_EQ(rightAlign("ab", 0), "ab");
    EXPECT_EQ(rightAlign("ab", -3), "ab");
    EXPECT_EQ(rightAlign("€5.00", 8), "   €5.00"); // widths count characters
    EXPECT_EQ(rightAlign("", 3), "   ");
}

// Reading takes the longest number at the start of the text and ignores the rest: "1.2.3" gives
// 1.2, "1e" gives 1 because the exponent has no digits, and a leading "$" gives 0. A percent sign
// does not divide, so 20.00% is 20.
TEST(NumberFormat, BoxParse)
{
    struct Case
    {
        const char *text;
        std::int64_t units;
    };
    const Case cases[] = {
        { "         20.00%", 200000 },
        { "12.5", 125000 },
        { "1.2.3", 12000 },
        { "", 0 },
        { "   $10,000.00", 0 },
        { " 1 2\t3\n", 1230000 }, // blanks, tabs and line feeds anywhere
        { "-5", -50000 },
        { "+7", 70000 },
        { "1e3", 10000000 },
        { "2.5E-1", 2500 },
        { "1e", 10000 },
        { "12.34565", 123456 }, // halves to even
        { "12.34575", 123458 },
        { "12.345651", 123457 },
        { "abc", 0 },
        { ".5", 5000 },
        { "-.", 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseBoxText(c.text).units(), c.units) << "text '" << c.text << "'";
    // Beyond the money range the value is clipped, never an error.
    EXPECT_EQ(
        parseBoxText("99999999999999999999").units(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parseBoxText("-1e30").units(), std::numeric_limits<std::int64_t>::min());
}

// A filter returns the key to let it through and 0 to swallow it. Backspace (8) and delete (127)
// must pass, or typed digits could not be corrected.
TEST(NumberFormat, KeyFilters)
{
    for (int key : std::initializer_list<int> { 8, 127, '0', '5', '9' }) {
        EXPECT_EQ(filterDecimalKey(key), key);
        EXPECT_EQ(filterIntegerKey(key), key);
    }
    EXPECT_EQ(filterDecimalKey('.'), '.');
    EXPECT_EQ(filterIntegerKey('.'), 0);
    // The minus sign is swallowed by both filters although parseBoxText reads it, so a negative
    // value cannot be typed through them.
    for (int key : std::initializer_list<int> { 'a', '-', ' ', '$', ',', 13 }) {
        EXPECT_EQ(filterDecimalKey(key), 0) << key;
        EXPECT_EQ(filterIntegerKey(key), 0) << key;
    }
}

// The desktop program runs in the user's locale (Qt adopts it for the C
// library), where a decimal comma once turned $917.53 into "$9,1.75".
TEST(NumberFormat, SameInEveryLocale)
{
    for (const char *name : { "de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8" }) {
        LocaleGuard locale(name);
        // A locale that is not installed is passed over with a note, so the others are still
        // checked.
        if (!locale.available()) {
            std::cout << "locale " << name << " not installed, not checked\n";
            continue;
        }
        SCOPED_TRACE(name);
        for (const PatternCase &c : patternCases) {
            EXPECT_EQ(formatNumber(c.value, c.pattern), c.shown) << c.value << " " << c.pattern;
            EXPECT_EQ(formatNumber(m(c.value), c.pattern), c.shown) << c.value << " " << c.pattern;
        }
        EXPECT_EQ(formatNumber(917.5289, "####,,###.00"), "917.53");
        // The rate is multiplied by 100 to 0.84375123 and then rounded to seven decimals.
        EXPECT_EQ(formatNumber(0.0084375123, "###,,###.0000000%"), ".8437512%");
        EXPECT_EQ(parseBoxText("917.53").units(), 9175300);
        EXPECT_EQ(parseBoxText("2.5E-1").units(), 2500);
        EXPECT_EQ(parseBoxText("917,53").units(), 9170000); // a comma is no decimal point
    }
    // The skip leaves the test at once, so it has to come after the loop; further up it would drop
    // the checks under the other locales.
    if (!LocaleGuard("de_DE.UTF-8").available())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
}
