// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typing into the amount cells of the editable grids (additional payments,
// net-worth values, current prices): digits and one period are taken, a
// digit beyond the decimals allowed after the period is ignored, anything
// else is refused with the beep. The cell's value is the number at the start
// of what was typed (parseBoxText).

#include <string>

namespace tallimar {

enum class CellKey {
    Accepted, // appended to the typed text
    Ignored, // dropped without a sound: a second period, a digit past the decimals
    Refused, // dropped with the beep
};

// maxDecimals < 0 allows any number of digits after the period.
CellKey typeAmountKey(std::string &typedText, char32_t key, int maxDecimals = 2);

} // namespace tallimar
