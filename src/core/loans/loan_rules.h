// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan rules that the screen, its dialogs, the chart, the report and
// tallimar-cli share: the term box's limit and the term as it is kept, the
// years the additional payments dialog offers and counts, and the years the
// annual view lists.

#include "core/common/money.h"
#include "core/loans/loan_choices.h"

#include <string>
#include <vector>

namespace tallimar {

// The highest year an additional payment can be given for.
constexpr int AdditionalPaymentLastYear = 45;

// The longest term the term box takes: 40 years, or 480 months.
int loanTermLimit(LoanMode mode);
// The box's text once a longer term is refused: "40" or "480".
const char *loanTermLimitText(LoanMode mode);
// A typed term (years, or months for a loan) that the term box refuses.
bool loanTermAboveLimit(LoanMode mode, Money typed);
// The term as stored from the box's number: years, or months over 12 kept to
// four decimals.
Money storedLoanTerm(LoanMode mode, Money typed);
// The term box's text for a stored term: the years, or 12 × the term as months.
std::string loanTermText(LoanMode mode, Money storedYears, int width = 16);

// The year rows the additional payments dialog offers: the term in whole
// years, halves to even, at most 45.
int offeredAdditionalPaymentYears(Money termYears);
// AdditionalPaymentCount: the offered years whose amount is positive.
// amountsByYear[k] is the amount of year k; index 0 is not used.
int countAdditionalPayments(const std::vector<Money> &amountsByYear, Money termYears);

// The years the annual view, the chart and the report list: a part year
// counts as a whole one unless it is about a hundredth of a year or less.
int listedScheduleYears(float yearsToFinalPayment);

} // namespace tallimar
