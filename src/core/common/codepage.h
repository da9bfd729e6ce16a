// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Data files are single-byte Windows-1252; the program holds UTF-8 texts.

#include <string>
#include <string_view>

namespace tallimar {

std::string cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string utf8ToCp1252(std::string_view text);
// Whether a character (a Unicode code point) can be written to a data file.
bool fitsCp1252(char32_t codePoint);

} // namespace tallimar
