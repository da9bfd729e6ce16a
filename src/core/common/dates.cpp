#include "core/common/dates.h"

#include <clocale>
#include <cstdio>
#include <ctime>
#include <langinfo.h>
#include <vector>

namespace tallimar {

namespace {

struct ShortForm
{
    char order[3] = { 'm', 'd', 'y' };
    char separator = '/';
    bool pad = false;
};

ShortForm localeForm()
{
    ShortForm form;
    const char *name = std::setlocale(LC_TIME, nullptr);
    const std::string locale = name ? name : "C";
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
        return form;
    const std::string pattern = nl_langinfo(D_FMT);
    int found = 0;
    for (size_t i = 0; i + 1 < pattern.size() && found < 3; ++i) {
        if (pattern[i] != '%')
            continue;
        char c = pattern[i + 1];
        if (c == 'e')
            c = 'd';
        if (c == 'Y')
            c = 'y';
        if (c == 'd' || c == 'm' || c == 'y') {
            form.order[found++] = c;
            if (c == 'd' || c == 'm')
                form.pad = pattern[i + 1] != 'e';
            if (found == 1 && i + 2 < pattern.size())
                form.separator = pattern[i + 2];
            ++i;
        }
    }
    if (found != 3)
        return ShortForm();
    return form;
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
    // The locale's form is read again only when the locale changes: the
    // schedules show thousands of dates at a time.
    static thread_local std::string formLocale;
    static thread_local ShortForm form;
    const char *name = std::setlocale(LC_TIME, nullptr);
    if (!name || formLocale != name) {
        form = localeForm();
        formLocale = name ? name : "";
    }
    std::string out;
    auto append = [&out](int value, int width) {
        char digits[16];
        int n = 0;
        if (value < 0) {
            n = std::snprintf(digits, sizeof digits, "%0*d", width, value);
            out.append(digits, static_cast<size_t>(n));
            return;
        }
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n < width)
            digits[n++] = '0';
        while (n > 0)
            out.push_back(digits[--n]);
    };
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            out.push_back(form.separator);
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
    return out;
}

std::optional<Date> parseDate(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            parts.back().push_back(c);
        } else if (c == '/' || c == '.' || c == '-' || c == ' ') {
            if (parts.back().empty())
                return std::nullopt;
            parts.emplace_back();
        } else {
            return std::nullopt;
        }
    }
    if (parts.size() != 3 || parts[2].empty())
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (parts[0].size() == 4) { // ISO YYYY-MM-DD
        // Longer month or day digits are no date (and would not fit an int).
        if (parts[1].size() > 2 || parts[2].size() > 2)
            return std::nullopt;
        year = std::stoi(parts[0]);
        month = std::stoi(parts[1]);
        day = std::stoi(parts[2]);
    } else {
        const ShortForm form = localeForm();
        for (int i = 0; i < 3; ++i) {
            if (parts[i].size() > (form.order[i] == 'y' ? 4u : 2u))
                return std::nullopt;
            const int value = std::stoi(parts[i]);
            if (form.order[i] == 'y') {
                if (parts[i].size() == 2)
                    year = value < 30 ? 2000 + value : 1900 + value;
                else if (parts[i].size() == 4)
                    year = value;
                else
                    return std::nullopt;
            } else if (form.order[i] == 'm') {
                month = value;
            } else {
                day = value;
            }
        }
    }
    const Date date { std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
        std::chrono::day(static_cast<unsigned>(day)) };
    if (!date.ok() || month < 1 || day < 1)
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
