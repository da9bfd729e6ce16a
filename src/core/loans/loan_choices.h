// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The choices of the mortgage and loan screen: the two modes, the five
// compounding choices, the six payment frequencies and the days-in-year
// factor. The screen's list texts map to these in one place (here).

#include "core/common/mode_code.h"
#include "core/common/money.h"

#include <span>
#include <string>
#include <vector>

namespace tallimar {

// The loan screen as "Mortgages" (the term typed in years) or as "Payment
// on a Loan" (the term typed in months). The schedule's ScheduleView is
// held in ModeCode.
enum class LoanMode { Mortgage, PersonalLoan };

enum class Compounding { Monthly, Bimonthly, Quarterly, Semiannual, Annual };
enum class PaymentFrequency { Monthly, Semimonthly, TwoWeeks, OneWeek, BiweeklyAcc, WeeklyAcc };

// The choices in list order.
std::span<const Compounding> compoundingChoices();
std::span<const PaymentFrequency> frequencyChoices();
// The list texts, in list order, with their leading blanks.
const std::vector<std::string> &compoundingTexts();
const std::vector<std::string> &frequencyTexts();
const std::string &compoundingText(Compounding choice);
const std::string &frequencyText(PaymentFrequency choice);

// Compounding periods per year (g).
int compoundingPeriods(Compounding choice);

// The days-in-year factor: the days and the two-week and one-week periods
// they make in a year (the days over 14 and 7, kept to eight decimals).
struct DaysInYearFactor
{
    double daysInYear;
    double twoWeekPeriodsPerYear;
    double oneWeekPeriodsPerYear;
};
constexpr int DaysInYearChoices = 4; // 0: 365.25, 1: 365, 2: 364, 3: 363
constexpr int DefaultDaysInYearChoice = 1;
// The factor of a choice; a choice outside 0..3 gives the 365 row.
DaysInYearFactor daysInYearFactor(int choice);
// The option texts "365.25", "365", "364", "363".
const std::vector<std::string> &daysInYearTexts();

// How a frequency pays: the payments that make a year of the schedule, the
// periods per year that turn the rate into a rate per payment (b), what part
// of the monthly payment is paid (q = monthly rate × shareTimes / shareOver)
// and the date step between payments.
struct FrequencyRule
{
    int paymentsPerYear;
    double periodsPerYear; // b
    int shareTimes; // q = i × shareTimes / shareOver
    int shareOver;
    // The row bound: Monthly ends at 12 × term; the 26 group (Semimonthly and
    // the two-week ones) at 26 × term + 50 and the 52 group at 52 × term + 50,
    // and those end as soon as the loan is paid.
    int boundPerYear;
    int boundExtra;
    bool monthlyRate; // Monthly applies the monthly rate, the others the rate per payment
    bool stepsInMonths; // Monthly and Semimonthly step by months, the others by days
    int stepDays; // 14 or 7 for the day steps
};
FrequencyRule frequencyRule(PaymentFrequency choice, const DaysInYearFactor &days);

} // namespace tallimar
