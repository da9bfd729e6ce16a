// SPDX-License-Identifier: GPL-3.0-or-later
// Dates in every test locale: what the short form writes reads back as the
// same date, and whatever text the parse accepts is a real date that also
// goes round. Input: four bytes choosing a date of the years 1000-9999, then
// a text to parse.

#include "core/common/dates.h"
#include "fuzz_support.h"

namespace {

using namespace tallimar;
using namespace std::chrono;

void checkRoundTrip(Date date)
{
    if (date.year() < year(1000) || date.year() > year(9999))
        return;
    const std::string text = shortDate(date);
    const std::optional<Date> back = parseDate(text);
    if (back != date)
        std::fprintf(stderr, "%s: %d-%u-%u written as \"%s\"\n", std::setlocale(LC_TIME, nullptr),
            int(date.year()), unsigned(date.month()), unsigned(date.day()), text.c_str());
    FUZZ_CHECK(back == date);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Bytes bytes(data, size);
    const sys_days first = sys_days(year(1000) / January / 1);
    const sys_days last = sys_days(year(9999) / December / 31);
    const auto span = static_cast<std::uint32_t>((last - first).count() + 1);
    const Date chosen(first + days(bytes.take<std::uint32_t>() % span));
    const std::string_view text = bytes.rest();

    for (const char *locale : fuzz::testLocales()) {
        std::setlocale(LC_TIME, locale);
        checkRoundTrip(chosen);
        if (const std::optional<Date> parsed = parseDate(text)) {
            FUZZ_CHECK(parsed->ok());
            checkRoundTrip(*parsed);
        }
    }
    std::setlocale(LC_TIME, "C");
    return 0;
}
