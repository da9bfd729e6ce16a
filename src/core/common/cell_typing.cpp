// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/cell_typing.h"

namespace tallimar {

CellKey typeAmountKey(std::string &typedText, char32_t key, int maxDecimals)
{
    const bool digit = key >= U'0' && key <= U'9';
    if (!digit && key != U'.')
        return CellKey::Refused;
    // The period's position gives the count of decimals typed. With maxDecimals 2, "12.3" has 4 -
    // 2 - 1 = 1 and takes another digit, while "12.34" has 2 and ignores it.
    const size_t point = typedText.find('.');
    if (key == U'.') {
        if (point != std::string::npos)
            return CellKey::Ignored;
    } else if (point != std::string::npos && maxDecimals >= 0
        && static_cast<int>(typedText.size() - point - 1) >= maxDecimals) {
        return CellKey::Ignored;
    }
    // Only ASCII digits and the period get here, so narrowing loses nothing.
    typedText.push_back(static_cast<char>(key));
    return CellKey::Accepted;
}

} // namespace tallimar
