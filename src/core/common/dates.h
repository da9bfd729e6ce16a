#pragma once
// Dates in the user's short date form: the numeric day, month and year order
// and the separator of the locale's date format (LC_TIME), with a four-digit
// year; in the C and POSIX locales M/D/YYYY.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

using Date = std::chrono::year_month_day;

Date today();
std::string shortDate(Date date);
// YYYY-MM-DD in every locale, as the csv tables and the data files write it.
std::string isoDate(Date date);
// Reads the short date form (one or two digit day and month, separators "/",
// ".", "-" or a blank, a two-digit year meaning 1930-2029) or YYYY-MM-DD.
std::optional<Date> parseDate(std::string_view text);

// Date arithmetic of the payment dates: adding months keeps the day of the
// month, or takes the month's last day when the month is shorter.
Date addMonths(Date date, int months);
Date addDays(Date date, int days);

} // namespace tallimar
