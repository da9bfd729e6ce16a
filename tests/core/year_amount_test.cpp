// SPDX-License-Identifier: GPL-3.0-or-later
// The amount at the end of a year of investments made during it.

#include "core/common/number_format.h"
#include "core/growth/year_amount.h"

#include <gtest/gtest.h>

using namespace tallimar;

// Each investment earns simple interest from the start of its period to the end of the year.
// Monthly, 100 at 12% gives 1200 + 1 * (12 + 11 + ... + 1) = 1278; quarterly, 300 gives 1200 + 9 *
// (4 + 3 + 2 + 1) = 1290. The expected texts are padded on the left to 13 characters.
TEST(YearAmount, SimpleInterestWithinTheYear)
{
    struct Case
    {
        const char *each;
        const char *rate;
        InvestmentFrequency frequency;
        const char *text;
        std::int64_t cents;
    };
    const Case cases[] = {
        { "100", "12", InvestmentFrequency::Monthly, "    $1,278.00", 127800 },
        { "300", "12", InvestmentFrequency::Quarterly, "    $1,290.00", 129000 },
        { "600", "12", InvestmentFrequency::Semiannually, "    $1,308.00", 130800 },
        // 12.065: the half cent goes up, where half-even would keep 12.06.
        { "1", "1", InvestmentFrequency::Monthly, "       $12.07", 1207 },
        // 2.00375 as money is 2.0038, then 2.00.
        { "1", ".25", InvestmentFrequency::Semiannually, "        $2.00", 200 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Money counts ten-thousandths, so a whole dollar is 10000 units and a cent, as compared
        // below, is 100.
        const YearAmountResult r = calculateYearAmount(
            Money::fromUnits(std::stoll(c.each) * 10000), parseBoxText(c.rate), c.frequency);
        EXPECT_EQ(r.message, std::nullopt);
        EXPECT_TRUE(r.shown);
        EXPECT_EQ(r.amount.units(), c.cents * 100);
        EXPECT_EQ(yearAmountText(r, "$"), c.text);
    }
}

// A rate of zero is not an error; the result is simply not shown and its text is empty.
TEST(YearAmount, ZeroRateShowsNothing)
{
    const YearAmountResult r
        = calculateYearAmount(Money::fromInt(100), Money(), InvestmentFrequency::Monthly);
    EXPECT_FALSE(r.shown);
    EXPECT_EQ(r.amount, Money());
    EXPECT_EQ(yearAmountText(r, "$"), "");
}

// One investment still fits, since 64 bits of ten-thousandths reach about 922 trillion, but twelve
// of 900 trillion do not. The result must be a message and not a wrapped amount.
TEST(YearAmount, AmountBeyondTheMoneyRangeIsRefused)
{
    const YearAmountResult r = calculateYearAmount(
        Money::fromInt(900000000000000), Money::fromInt(12), InvestmentFrequency::Monthly);
    EXPECT_EQ(r.message, Message::WrongEntry);
    EXPECT_FALSE(r.shown);
}
