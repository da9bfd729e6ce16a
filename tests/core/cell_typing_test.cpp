// SPDX-License-Identifier: GPL-3.0-or-later
// Typing into the amount cells of the editable grids.

#include "core/common/cell_typing.h"
#include "core/common/number_format.h"

#include <gtest/gtest.h>

using namespace tallimar;

TEST(CellTyping, AmountKeys)
{
    struct Case
    {
        const char *keys;
        int maxDecimals;
        const char *typed;
        int beeps;
        double value;
    };
    const Case cases[] = {
        { "12.345", 2, "12.34", 0, 12.34 }, // the third decimal is dropped
        { "1.2.3", 2, "1.23", 0, 1.23 }, // one period only
        { "5a0", 2, "50", 1, 50 }, // a letter beeps
        { "-7", 2, "7", 1, 7 },
        { ".5", 2, ".5", 0, 0.5 },
        { "1.23456", -1, "1.23456", 0, 1.2346 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        std::string typed;
        int beeps = 0;
        for (const char *k = c.keys; *k; ++k)
            if (typeAmountKey(typed, static_cast<char32_t>(*k), c.maxDecimals) == CellKey::Refused)
                ++beeps;
        EXPECT_EQ(typed, c.typed);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(parseBoxText(typed), Money::fromDouble(c.value));
    }
}
