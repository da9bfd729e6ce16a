// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number display and entry rules shared by every screen and printout:
// the pattern formatter ("####,,###.00", "###.00%", ...), RightAlign, the
// parse of an entry box text and the two key filters. No Qt here.
//
// Pattern language:
//   "#"  digit place that shows nothing for a leading or trailing zero
//   "0"  digit place that always shows a digit
//   ","  between digit places (once or twice) asks for thousands grouping
//   "."  decimal point; the places after it give the decimals; the value is
//        rounded to them, halves away from zero
//   "%"  at the end: the value is multiplied by 100 and "%" appended
// Extra integer digits are always shown; negative values get a leading "-".

#include "core/common/money.h"

#include <string>
#include <string_view>

namespace tallimar {

std::string formatNumber(Money value, std::string_view pattern);
// Doubles are first taken to 15 significant digits, so that binary noise
// (1.005 held as 1.00499999...) does not decide a rounding.
std::string formatNumber(double value, std::string_view pattern);

// At least width characters: a shorter text gets blanks in front, a longer
// one is kept whole (an amount is never cut). Widths count characters, not
// bytes.
std::string rightAlign(std::string_view text, int width);

// Number of characters (UTF-8 code points) of a text.
int characterCount(std::string_view text);

// The number at the start of a box text: blanks, tabs and line feeds are
// ignored anywhere; a sign, digits with at most one point and an exponent
// are read up to the first other character; no digits gives 0. Rounded to
// four decimals, halves to even. A value beyond the money range is clipped
// to the largest amount of that sign.
Money parseBoxText(std::string_view text);

// Key filters of the entry boxes: the key code when it passes, else 0 (the
// caller sounds the beep). Codes: 8 backspace, 127 delete character,
// 46 decimal point, '0'..'9'.
int filterDecimalKey(int keyCode);
int filterIntegerKey(int keyCode);

} // namespace tallimar
