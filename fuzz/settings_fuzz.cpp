// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reader: any bytes give the settings or the defaults, never a
// crash; what it takes is no more than the settings form can write, and
// written again it reads back the same.

#include "core/common/codepage.h"
#include "core/common/settings.h"
#include "fuzz_support.h"

namespace {

int characters(const std::string &utf8)
{
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const SettingsRead read = parseSettings(bytes);
    const Settings &s = read.settings;
    FUZZ_CHECK(s.printerFontChoice >= 0 && s.printerFontChoice <= 3);
    FUZZ_CHECK(!s.currencySymbol.empty());
    FUZZ_CHECK(characters(s.currencySymbol) <= MaxCurrencySymbolLength);
    FUZZ_CHECK(characters(s.userName) <= MaxUserNameLength);
    if (!read.complete)
        return 0;
    const SettingsRead again = parseSettings(utf8ToCp1252(settingsLine(s)));
    FUZZ_CHECK(again.complete);
    FUZZ_CHECK(again.settings.currencySymbol == s.currencySymbol);
    FUZZ_CHECK(again.settings.printerFontChoice == s.printerFontChoice);
    FUZZ_CHECK(again.settings.userName == s.userName);
    return 0;
}
