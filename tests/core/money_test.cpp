// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using tallimar::Money;
using tallimar::MoneyOverflow;

// Checks fixed-point money held as a 64-bit count of ten-thousandths, so 15000 units are 1.5.
// Expected values are mostly raw units, which lets the tests pin rounding to the last unit.
// Conversion from double, products and rounding to whole take an exact half to the even neighbour,
// sums stay exact, and a result outside the range throws MoneyOverflow instead of wrapping.
TEST(Money, FromDoubleRoundsHalfToEven)
{
    struct Case
    {
        double value;
        std::int64_t units;
    };
    const Case cases[] = {
        { 0.00125, 12 }, // 12.5 ten-thousandths: the even neighbour is 12
        { 0.00135, 14 }, // 13.5: 14
        { 2.00015, 20002 },
        { -0.00125, -12 },
        { 176.56074, 1765607 },
        { 0.0, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Money::fromDouble(c.value).units(), c.units) << "value " << c.value;
}

TEST(Money, ProductsAreExactThenRoundedHalfToEven)
{
    // 1.5 times 3 units is 15000 * 3 / 10000 = 4.5 units, a tie that shows only if the product is
    // exact before it is rounded.
    const Money oneAndAHalf = Money::fromUnits(15000);
    EXPECT_EQ((oneAndAHalf * Money::fromUnits(3)).units(), 4); // 4.5 -> 4
    EXPECT_EQ((oneAndAHalf * Money::fromUnits(5)).units(), 8); // 7.5 -> 8
    EXPECT_EQ((Money::fromInt(-3) * Money::fromUnits(15000)).units(), -45000);
    EXPECT_DOUBLE_EQ(Money::fromInt(2) * 0.25, 0.5);
}

TEST(Money, SumsAreExact)
{
    Money total;
    for (int i = 0; i < 10; ++i)
        total += Money::fromUnits(1000); // 0.1 ten times
    EXPECT_EQ(total, Money::fromInt(1));
    EXPECT_EQ(Money::fromInt(5) - Money::fromInt(7), Money::fromInt(-2));
}

TEST(Money, OverflowIsReported)
{
    const Money largest = Money::fromUnits(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(Money::fromDouble(1e15), MoneyOverflow);
    EXPECT_THROW(Money::fromDouble(std::numeric_limits<double>::quiet_NaN()), MoneyOverflow);
    EXPECT_THROW(Money::fromDouble(std::numeric_limits<double>::infinity()), MoneyOverflow);
    EXPECT_THROW(largest + Money::fromUnits(1), MoneyOverflow);
    // -largest lies one unit above the smallest 64-bit value, so taking away 1 would still fit and
    // 2 is needed to overflow.
    EXPECT_THROW(-largest - Money::fromUnits(2), MoneyOverflow);
    EXPECT_THROW(largest * Money::fromInt(2), MoneyOverflow);
    EXPECT_NO_THROW(Money::fromDouble(9.2e14));
    // Whole amounts: 922,337,203,685,477 is the largest that fits.
    EXPECT_EQ(Money::fromInt(922337203685477).units(), 9223372036854770000);
    EXPECT_EQ(Money::fromInt(-922337203685477).units(), -9223372036854770000);
    EXPECT_THROW(Money::fromInt(922337203685478), MoneyOverflow);
    EXPECT_THROW(Money::fromInt(-922337203685478), MoneyOverflow);
    EXPECT_THROW(Money::fromInt(std::numeric_limits<std::int64_t>::min()), MoneyOverflow);
}

TEST(Money, RoundToWholeIsHalfToEven)
{
    EXPECT_EQ(Money::fromUnits(25000).roundToWhole(), 2);
    EXPECT_EQ(Money::fromUnits(35000).roundToWhole(), 4);
    // One unit past the tie, 2.5001, goes up to 3.
    EXPECT_EQ(Money::fromUnits(25001).roundToWhole(), 3);
    EXPECT_EQ(Money::fromUnits(-25000).roundToWhole(), -2);
    EXPECT_EQ(Money::fromUnits(-25001).roundToWhole(), -3);
}
