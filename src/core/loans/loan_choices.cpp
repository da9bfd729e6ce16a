// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loans/loan_choices.h"

#include <array>

namespace tallimar {

namespace {

// Same order as the enum and as compoundingTexts(), which is indexed by the enum value. A new
// choice has to go in the same place in all three.
constexpr std::array<Compounding, 5> CompoundingOrder = { Compounding::Monthly,
    Compounding::Bimonthly, Compounding::Quarterly, Compounding::Semiannual, Compounding::Annual };
constexpr std::array<PaymentFrequency, 6> FrequencyOrder
    = { PaymentFrequency::Monthly, PaymentFrequency::Semimonthly, PaymentFrequency::TwoWeeks,
          PaymentFrequency::OneWeek, PaymentFrequency::BiweeklyAcc, PaymentFrequency::WeeklyAcc };

// Indexed by the choice number, in the order of daysInYearTexts(). The first row is 365.25 / 14 =
// 26.08928571 and 365.25 / 7 = 52.17857143.
constexpr std::array<DaysInYearFactor, DaysInYearChoices> DaysInYearTable = { {
    { 365.25, 26.08928571, 52.17857143 },
    { 365, 26.07142857, 52.14285714 },
    { 364, 26, 52 },
    { 363, 25.92857143, 51.85714286 },
} };

} // namespace

std::span<const Compounding> compoundingChoices()
{
    return CompoundingOrder;
}

std::span<const PaymentFrequency> frequencyChoices()
{
    return FrequencyOrder;
}

const std::vector<std::string> &compoundingTexts()
{
    // Built on the first call and kept until the program ends, so the references handed out by
    // compoundingText stay valid.
    static const std::vector<std::string> texts
        = { "      Monthly", "    Bimonthly", "    Quarterly", "   Semiannual", "       Annual" };
    return texts;
}

const std::vector<std::string> &frequencyTexts()
{
    static const std::vector<std::string> texts = { "      Monthly", "  Semimonthly",
        "      2 Weeks", "      1 Week", " Biweekly(Acc)", "   Weekly(Acc)" };
    return texts;
}

const std::string &compoundingText(Compounding choice)
{
    // The enum value is the index: Semiannual is 3 and gives the fourth text.
    return compoundingTexts()[static_cast<size_t>(choice)];
}

const std::string &frequencyText(PaymentFrequency choice)
{
    return frequencyTexts()[static_cast<size_t>(choice)];
}

int compoundingPeriods(Compounding choice)
{
    switch (choice) {
    case Compounding::Monthly:
        return 12;
    case Compounding::Bimonthly:
        return 6;
    case Compounding::Quarterly:
        return 4;
    case Compounding::Semiannual:
        return 2;
    case Compounding::Annual:
        return 1;
    }
    // Reached only by a value outside the enum, which then counts as monthly.
    return 12;
}

DaysInYearFactor daysInYearFactor(int choice)
{
    // Keeps the index inside the table: both -1 and 4 become 1, the 365 row.
    if (choice < 0 || choice >= DaysInYearChoices)
        choice = DefaultDaysInYearChoice;
    return DaysInYearTable[static_cast<size_t>(choice)];
}

const std::vector<std::string> &daysInYearTexts()
{
    static const std::vector<std::string> texts = { "365.25", "365", "364", "363" };
    return texts;
}

FrequencyRule frequencyRule(PaymentFrequency choice, const DaysInYearFactor &days)
{
    // The shares decide what a year costs. TwoWeeks pays 12/26 of the monthly payment 26 times,
    // which makes 12 monthly payments a year; BiweeklyAcc pays half of it 26 times, which makes
    // 13. OneWeek and WeeklyAcc differ in the same way, with 12/52 against a quarter.
    switch (choice) {
    case PaymentFrequency::Monthly:
        return { 12, 12, 1, 1, 12, 0, true, true, 0 };
    case PaymentFrequency::Semimonthly:
        // Semimonthly pays 24 times a year but is bounded like the two-week group: 25 years give
        // 26 × 25 + 50 = 700 rows for 600 regular payments.
        return { 24, 24, 1, 2, 26, 50, false, true, 0 };
    case PaymentFrequency::TwoWeeks:
        return { 26, days.twoWeekPeriodsPerYear, 12, 26, 26, 50, false, false, 14 };
    case PaymentFrequency::OneWeek:
        return { 52, days.oneWeekPeriodsPerYear, 12, 52, 52, 50, false, false, 7 };
    case PaymentFrequency::BiweeklyAcc:
        return { 26, days.twoWeekPeriodsPerYear, 1, 2, 26, 50, false, false, 14 };
    case PaymentFrequency::WeeklyAcc:
        return { 52, days.oneWeekPeriodsPerYear, 1, 4, 52, 50, false, false, 7 };
    }
    return { 12, 12, 1, 1, 12, 0, true, true, 0 };
}

} // namespace tallimar
