// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a typed date: the short form of the C locale (M/D/YYYY), ISO
// YYYY-MM-DD, and anything else refused rather than failing.

#include "core/common/dates.h"

#include "locale_guard.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <utility>

using namespace tallimar;
using namespace std::chrono;

TEST(Dates, ParsesOrRefusesWhatIsTyped)
{
    std::setlocale(LC_TIME, "C");
    struct Case
    {
        const char *text;
        std::optional<Date> date;
    };
    const Case cases[] = {
        { "2/29/2000", Date { year(2000), February, day(29) } },
        { "1/31/2024", Date { year(2024), January, day(31) } },
        { "12-31-29", Date { year(2029), December, day(31) } },
        { "1 1 30", Date { year(1930), January, day(1) } },
        { "2096-02-29", Date { year(2096), February, day(29) } },
        { "2/29/2001", std::nullopt },
        { "2100-02-29", std::nullopt },
        { "4/31/2024", std::nullopt },
        { "13/1/2024", std::nullopt },
        { "0/1/2024", std::nullopt },
        { "1//2024", std::nullopt },
        { "1/2", std::nullopt },
        { "abc", std::nullopt },
        // Digits beyond any month, day or year are refused, however many.
        { "2024-01-99999999999", std::nullopt },
        { "2024-99999999999-01", std::nullopt },
        { "2024-001-01", std::nullopt },
        { "99999999999/1/2024", std::nullopt },
        { "1/1/99999999999", std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDate(c.text), c.date);
    }
}

namespace {

bool validUtf8(const std::string &text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1
            : c >= 0xC2 && c < 0xE0    ? 2
            : c >= 0xE0 && c < 0xF0    ? 3
            : c >= 0xF0 && c < 0xF5    ? 4
                                       : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

// Whatever the short form writes in a locale, the parser reads back; the
// multibyte separators of ja_JP, zh_CN and ko_KR are written whole.
TEST(Dates, ShortFormRoundTripsInEveryLocale)
{
    struct Form
    {
        const char *locale;
        const char *shown; // 31 January 2024
    };
    const Form forms[] = {
        { "C", "1/31/2024" },
        { "de_DE.UTF-8", "31.01.2024" },
        { "fr_FR.UTF-8", "31/01/2024" },
        { "ja_JP.UTF-8", "2024年01月31日" },
        { "zh_CN.UTF-8", "2024年01月31日" },
        { "ko_KR.UTF-8", "2024년 01월 31일" },
        { "en_US.UTF-8", "01/31/2024" },
    };
    const Date dates[] = { Date { year(1930), January, day(1) },
        Date { year(1998), December, day(31) }, Date { year(2000), February, day(29) },
        Date { year(2024), January, day(31) }, Date { year(2099), November, day(9) } };
    int checked = 0;
    for (const Form &form : forms) {
        LocaleGuard locale(form.locale);
        if (!locale.available()) {
            std::cout << "locale " << form.locale << " not installed, not checked\n";
            continue;
        }
        ++checked;
        SCOPED_TRACE(form.locale);
        EXPECT_EQ(shortDate(Date { year(2024), January, day(31) }), form.shown);
        for (const Date &date : dates) {
            const std::string text = shortDate(date);
            EXPECT_TRUE(validUtf8(text)) << text;
            EXPECT_EQ(parseDate(text), date) << text;
            EXPECT_EQ(parseDate("  " + text + " "), date) << text;
        }
        // ISO dates are read in every locale.
        EXPECT_EQ(parseDate("2024-01-31"), (Date { year(2024), January, day(31) }));
    }
    {
        LocaleGuard japanese("ja_JP.UTF-8");
        if (japanese.available()) {
            // As typed: one-digit fields, no trailing 日.
            EXPECT_EQ(parseDate("2024年1月31"), (Date { year(2024), January, day(31) }));
            EXPECT_EQ(parseDate("2024年年1月31"), std::nullopt);
        }
    }
    if (checked < 2)
        GTEST_SKIP() << "no locale beyond C is installed";
}

// A date form with the month's name (ar_EG: "%d %b, %Y") gives a numeric
// form in the locale's own order of the fields, day first, and reads it back.
TEST(Dates, MonthNameFormKeepsTheLocaleOrder)
{
    ::setenv("LOCPATH", TALLIMAR_LOCPATH, 0);
    LocaleGuard egypt("ar_EG.UTF-8");
    if (!egypt.available())
        GTEST_SKIP() << "the ar_EG.UTF-8 test locale is missing";
    const Date date { year(1995), March, day(14) };
    EXPECT_EQ(shortDate(date), "14/3/1995");
    EXPECT_EQ(parseDate("14/3/1995"), date);
    EXPECT_EQ(printedDate(date), "14/3/1995");
}

// Printed reports keep a date slot of ten characters: the short form where
// it fits, ISO 8601 where it does not (ja_JP's takes eleven).
TEST(Dates, PrintedFormFitsTheSlot)
{
    ::setenv("LOCPATH", TALLIMAR_LOCPATH, 0);
    const Date date { year(1995), March, day(14) };
    EXPECT_EQ(printedDate(date), "3/14/1995");
    const std::pair<const char *, const char *> forms[]
        = { { "de_DE.UTF-8", "14.03.1995" }, { "ja_JP.UTF-8", "1995-03-14" } };
    for (const auto &[name, printed] : forms) {
        LocaleGuard locale(name);
        if (!locale.available())
            continue;
        EXPECT_EQ(printedDate(date), printed) << name;
    }
}
