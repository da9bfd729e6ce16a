// SPDX-License-Identifier: GPL-3.0-or-later
// The number pattern formatter: any pattern with any amount or double, and
// RightAlign of what it gives; the text is the same in every locale.
// Input: the pattern up to a line feed, then eight bytes of an amount (its
// count of ten-thousandths), eight of a double and one of a width.

#include "core/common/number_format.h"
#include "fuzz_support.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    fuzz::Bytes bytes(data, size);
    const std::string_view pattern = bytes.line();
    // Patterns are short texts written into the program; a long one only
    // slows the search down.
    if (pattern.size() > 64)
        return 0;
    const Money amount = Money::fromUnits(bytes.take<std::int64_t>());
    const double number = bytes.take<double>();
    const int width = bytes.take<std::uint8_t>() % 80;

    std::setlocale(LC_ALL, "C");
    const std::string amountText = formatNumber(amount, pattern);
    const std::string numberText = std::isfinite(number) ? formatNumber(number, pattern) : "";
    const std::string aligned = rightAlign(amountText, width);
    FUZZ_CHECK(characterCount(aligned) >= std::min(width, characterCount(amountText)));
    for (const char *locale : fuzz::testLocales()) {
        std::setlocale(LC_ALL, locale);
        FUZZ_CHECK(formatNumber(amount, pattern) == amountText);
        if (std::isfinite(number))
            FUZZ_CHECK(formatNumber(number, pattern) == numberText);
    }
    std::setlocale(LC_ALL, "C");
    return 0;
}
