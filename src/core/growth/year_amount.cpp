// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth/year_amount.h"

#include "core/common/csv.h"
#include "core/common/messages.h"
#include "core/common/number_format.h"

namespace tallimar {

// Finds what equal investments made several times a year are worth at the year's end, and words
// that amount for a label and an export. calculateYearAmount takes the number of investments from
// investmentsPerYear, adds simple interest and rounds to cents; the text and export functions then
// read its result.
int investmentsPerYear(InvestmentFrequency frequency)
{
    switch (frequency) {
    case InvestmentFrequency::Monthly:
        return 12;
    case InvestmentFrequency::Quarterly:
        return 4;
    case InvestmentFrequency::Semiannually:
        return 2;
    }
    // Reached for a value outside the three enumerators, which counts as monthly; frequencyCaption
    // gives an empty text for it.
    return 12;
}

std::string frequencyCaption(InvestmentFrequency frequency)
{
    switch (frequency) {
    case InvestmentFrequency::Monthly:
        return "Monthly";
    case InvestmentFrequency::Quarterly:
        return "Quarterly";
    case InvestmentFrequency::Semiannually:
        return "Semiannually";
    }
    return {};
}

YearAmountResult calculateYearAmount(Money each, Money ratePercent, InvestmentFrequency frequency)
{
    YearAmountResult result;
    if (ratePercent.isZero())
        return result;
    const int m = investmentsPerYear(frequency);
    try {
        const double periodic = ratePercent.toDouble() / 100.0 / m;
        // The last investment earns one period and the first earns m. For 100.00 monthly at 12
        // percent, one period earns 1.00, so the interest is 1 + 2 + ... + 12 = 78.00 and the
        // amount 1,278.00.
        double interest = 0;
        for (int i = 1; i <= m; ++i)
            interest += i * (periodic * each.toDouble());
        const Money invested = each * Money::fromInt(m);
        const Money amount = Money::fromDouble(invested.toDouble() + interest);
        // Whole cents, halves upward: floor((units + 50) / 100) in cents.
        std::int64_t units = amount.units();
        if (units > INT64_MAX - 50)
            throw MoneyOverflow();
        units += 50;
        std::int64_t cents = units / 100;
        // Integer division cuts towards zero, so a negative remainder needs one step down to give
        // the floor: -12290 units give -122 remainder -90, hence -123 cents.
        if (units % 100 < 0)
            cents -= 1;
        result.amount = Money::fromUnits(cents * 100);
        result.shown = true;
    } catch (const MoneyOverflow &) {
        result = YearAmountResult();
        result.message = Message::WrongEntry;
    }
    return result;
}

std::string yearAmountText(const YearAmountResult &result, const std::string &currency)
{
    if (!result.shown)
        return {};
    return rightAlign(currency + formatNumber(result.amount, "####,,###.00"), 13);
}

ExportTable yearAmountExport(
    Money each, Money ratePercent, InvestmentFrequency frequency, const YearAmountResult &result)
{
    return { { "Amount of each Investment", "Annual Interest/Growth (%)", "Invested",
                 "Amount at end of Year" },
        { { exportNumber(each, "####,,###.00"), exportPercent(ratePercent, "##0.00"),
            frequencyCaption(frequency), exportNumber(result.amount, "####,,###.00", true) } } };
}

} // namespace tallimar
