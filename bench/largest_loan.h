// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The largest loan schedule: 40 years of weekly accelerated payments, every
// payment listed with its date, additional payments in several years; and
// the shared values as the loan screen leaves them after calculating it.

#include "core/loans/amortization.h"
#include "core/state/amortization_state.h"
#include "core/state/app_state.h"

inline tallimar::LoanInput largestLoan()
{
    using namespace tallimar;
    LoanInput input;
    input.principal = Money::fromInt(250000);
    input.ratePercent = Money::fromDouble(6.125);
    input.termYears = Money::fromInt(40);
    input.frequency = PaymentFrequency::WeeklyAcc;
    input.view = ScheduleView::AllPayments;
    input.showPaymentDates = true;
    input.firstPaymentDate
        = Date(std::chrono::year(2024), std::chrono::month(1), std::chrono::day(31));
    input.additionalPayments.assign(AdditionalPaymentLastYear + 1, Money());
    for (int year : { 2, 5, 9, 14, 20 })
        input.additionalPayments[static_cast<size_t>(year)] = Money::fromInt(2000);
    input.additionalPaymentCount = 5;
    return input;
}

inline tallimar::AppState largestLoanState(
    const tallimar::LoanInput &input, const tallimar::LoanResult &result, int fontChoice = 0)
{
    using namespace tallimar;
    AppState state;
    state.settings.printerFontChoice = fontChoice;
    state.printHeaderLine = "House on Elm Street";
    state.loanMode = input.mode;
    state.modeCode.setScheduleView(input.view);
    state.loan.showPaymentDates = input.showPaymentDates;
    state.inputValues = { Money(), input.principal, input.ratePercent, input.termYears };
    sizeLoanTables(state);
    storeLoanSchedule(state, result);
    return state;
}
