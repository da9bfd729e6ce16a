// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The amortization engine of the mortgage and loan screen: the periodic
// payment, the schedule of every payment or of annual totals, payment dates,
// additional payments by year and the summary figures of the result labels.
//
// Precision matters in the cents: the annual rate over 100, the base factor
// 1 + r / g and the exponent g / 12 are single precision; everything after
// them is double precision; every stored amount is rounded to four decimals,
// halves to even.

#include "core/common/dates.h"
#include "core/common/messages.h"
#include "core/common/money.h"
#include "core/loans/additional_payment.h"
#include "core/loans/loan_choices.h"
#include "core/loans/loan_rules.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

struct LoanInput
{
    LoanMode mode = LoanMode::Mortgage;
    Money principal = Money::fromInt(100000);
    Money ratePercent = Money::fromUnits(101250); // 10.125
    Money termYears = Money::fromInt(25); // in loan mode the months over 12
    Compounding compounding = Compounding::Monthly;
    PaymentFrequency frequency = PaymentFrequency::Monthly;
    ScheduleView view = ScheduleView::Annual;
    bool showPaymentDates = false;
    Date firstPaymentDate {};
    DaysInYearFactor days = daysInYearFactor(DefaultDaysInYearChoice);
    // Index k holds the additional payment of year k (index 0 is not used);
    // years beyond the vector have none.
    std::vector<Money> additionalPayments;
    // Years of the offered rows with an amount; it sizes the grid's list.
    int additionalPaymentCount = 0;

    // The screen's load defaults of each mode.
    static LoanInput defaults(LoanMode mode);
};

// One schedule row: a payment, or a year in the annual view.
struct LoanRow
{
    int number = 0; // the payment number, or the year number in the annual view
    int year = 0; // the year the payment falls in
    Money interest;
    Money principal; // an additional payment included
    Money balance; // after the payment, or at the end of the year
    Money cumulativeInterest;
    Money cumulativePrincipal;
    Date date {}; // the payment date, or the first payment date of the year
};

struct LoanResult
{
    // 0 = calculated; 5 = the mortgage term is 41 years or more (nothing is
    // computed); 3 = a zero rate or term, or an amount out of range.
    std::optional<Message> message; // none: calculated; else the catalogue message to show
    LoanMode mode = LoanMode::Mortgage;
    ScheduleView view = ScheduleView::Annual;
    bool showPaymentDates = false;

    int paymentsPerYear = 0;
    double daysInYear = 365;
    double periodicRate = 0; // h, the "interest rate factor"
    double payment = 0;
    int rowBound = 0; // N
    int paymentCount = 0; // L
    float yearsToFinalPayment = 0;
    Money totalPaid;
    double savings = 0; // what twelve monthly payments a year would pay more

    std::vector<LoanRow> payments; // every payment, 1..L
    std::vector<LoanRow> years; // the annual view's years, 1..Y
    int tableRowCount = 0;
    std::string chartHeading;
    std::vector<YearAmount> additionalPaymentsApplied;
    int additionalPaymentCount = 0;

    // The rows the screen lists (CurrentRow of them).
    const std::vector<LoanRow> &rows() const
    {
        return view == ScheduleView::Annual ? years : payments;
    }
    int currentRow() const { return static_cast<int>(rows().size()); }
    bool calculated() const { return !message; }
};

LoanResult calculateLoanSchedule(const LoanInput &input);

} // namespace tallimar
