// SPDX-License-Identifier: GPL-3.0-or-later
// The parse of an entry box text: any bytes give an amount within the money
// range, the same in every locale.

#include "core/common/number_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::setlocale(LC_ALL, "C");
    const Money inC = parseBoxText(text);
    for (const char *locale : fuzz::testLocales()) {
        std::setlocale(LC_ALL, locale);
        FUZZ_CHECK(parseBoxText(text) == inC);
    }
    std::setlocale(LC_ALL, "C");
    return 0;
}
