// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loans/loan_rules.h"

#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>

namespace tallimar {

// Holds the arithmetic behind the loan term and the year counts. A typed term is checked against
// the mode's limit, stored in years by storedLoanTerm and turned back into box text by
// loanTermText; the stored years then bound the additional payments that are offered and counted.
int loanTermLimit(LoanMode mode)
{
    return mode == LoanMode::PersonalLoan ? 480 : 40;
}

const char *loanTermLimitText(LoanMode mode)
{
    return mode == LoanMode::PersonalLoan ? "480" : "40";
}

bool loanTermAboveLimit(LoanMode mode, Money typed)
{
    return typed > Money::fromInt(loanTermLimit(mode));
}

Money storedLoanTerm(LoanMode mode, Money typed)
{
    if (mode == LoanMode::Mortgage)
        return typed;
    // Months over 12, kept to four decimals, halves to even.
    std::int64_t quotient = typed.units() / 12;
    std::int64_t rest = typed.units() % 12;
    // Division truncates toward zero, so a negative remainder is moved into 0..11 and the quotient
    // lowered to match; the rounding below relies on that.
    if (rest < 0) {
        rest += 12;
        quotient -= 1;
    }
    // A remainder of exactly 6 goes to the even quotient: 18 units give 1 rest 6, so 2, while 6
    // units give 0.
    if (rest * 2 > 12 || (rest * 2 == 12 && quotient % 2 != 0))
        quotient += 1;
    return Money::fromUnits(quotient);
}

std::string loanTermText(LoanMode mode, Money storedYears, int width)
{
    if (mode == LoanMode::Mortgage)
        return rightAlign(formatNumber(storedYears, "###"), width);
    return rightAlign(formatNumber(storedYears * 12.0, "###"), width);
}

int offeredAdditionalPaymentYears(Money termYears)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(termYears.roundToWhole(), 0, AdditionalPaymentLastYear));
}

int countAdditionalPayments(const std::vector<Money> &amountsByYear, Money termYears)
{
    // An empty vector gives -1 here, so the loop does not run and the count is 0.
    const int offered
        = std::min(offeredAdditionalPaymentYears(termYears), int(amountsByYear.size()) - 1);
    int count = 0;
    for (int k = 1; k <= offered; ++k)
        if (amountsByYear[static_cast<size_t>(k)] > Money())
            ++count;
    return count;
}

int listedScheduleYears(float yearsToFinalPayment)
{
    // 25.005 becomes 25.495 and lists 25 years; 25.02 becomes 25.51 and lists 26.
    return std::max(0, static_cast<int>(std::nearbyint(double(yearsToFinalPayment) + 0.49)));
}

} // namespace tallimar
