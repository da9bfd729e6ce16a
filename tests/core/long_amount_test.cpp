// SPDX-License-Identifier: GPL-3.0-or-later
// Amounts longer than their field are shown whole wherever a field is
// padded: a cut amount reads as another amount.

#include "core/common/number_format.h"
#include "core/growth/compound_growth.h"
#include "core/growth/savings_growth.h"
#include "core/growth/year_amount.h"
#include "core/loans/amortization.h"
#include "core/loans/loan_display.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tallimar;

// Each case produces an amount wider than the field it is printed in, and the whole amount must be
// found in the text. A formatter that cut the text to its field width would lose digits and fail
// the search.
TEST(LongAmounts, AreKeptWholeInFormsLabelsAndReportLines)
{
    struct Case
    {
        const char *where;
        // The calls are wrapped so that amounts from quite different calculations share one table.
        // They run only in the loop below, not while the table is built.
        std::function<std::string()> text;
        const char *whole;
    };
    // Two amounts can be checked by hand. Twelve payments of 1,000,000 at 1 % a month earn
    // interest for 12, 11 and so on down to 1 months, 78 in all, which adds 780,000 to the
    // 12,000,000. Growth from 1 to 100,000,000 is 99,999,999 times the start, or 9,999,999,900 %,
    // and over a single year the total and yearly figures are the same.
    const Case cases[] = {
        { "per-year form, 1,000,000 monthly at 12%",
            [] {
                return yearAmountText(calculateYearAmount(Money::fromInt(1000000),
                                          Money::fromInt(12), InvestmentFrequency::Monthly),
                    "$");
            },
            "$12,780,000.00" },
        { "loan total paid, 2,000,000 at 12% over 40 years",
            [] {
                LoanInput input = LoanInput::defaults(LoanMode::Mortgage);
                input.principal = Money::fromInt(2000000);
                input.ratePercent = Money::fromInt(12);
                input.termYears = Money::fromInt(40);
                return loanResultLabels(calculateLoanSchedule(input), "$")[5];
            },
            "$9,681,590.68" },
        { "savings comparison line, 9,000,000 at 25% over 50 years",
            [] {
                SavingsInput input;
                input.lumpSum = Money::fromInt(9000000);
                input.annual = Money::fromInt(900000);
                input.increasePercent = Money::fromInt(10);
                input.ratePercent = Money::fromInt(25);
                input.years = Money::fromInt(50);
                return savingsComparisonLine(input, calculateSavings(input));
            },
            " 1,056,517,675.96 1,155,190,801,675.59" },
        { "compound report line, 1 to 100,000,000 in a year",
            [] {
                CompoundGrowthInput input { Money::fromInt(1), Money::fromInt(100000000),
                    Money::fromInt(1), "Big" };
                return compoundGrowthReportLines(calculateCompoundGrowth(input, 0).row, "$");
            },
            "9,999,999,900.0000%    9,999,999,900.0000%" },
    };
    for (const Case &c : cases) {
        const std::string text = c.text();
        // The text is searched and not compared whole, because padding and other columns may
        // surround the amount.
        EXPECT_NE(text.find(c.whole), std::string::npos)
            << c.where << ": expected " << c.whole << " in \"" << text << "\"";
    }
}
