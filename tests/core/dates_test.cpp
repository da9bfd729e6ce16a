// Reading a typed date: the short form of the C locale (M/D/YYYY), ISO
// YYYY-MM-DD, and anything else refused rather than failing.

#include "core/common/dates.h"

#include <gtest/gtest.h>

#include <clocale>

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
