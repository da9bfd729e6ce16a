#include "core/loans/loan_choices.h"

#include "core/common/number_format.h"

#include <array>

namespace tallimar {

namespace {

constexpr std::array<Compounding, 5> CompoundingOrder = { Compounding::Monthly,
    Compounding::Bimonthly, Compounding::Quarterly, Compounding::Semiannual, Compounding::Annual };
constexpr std::array<PaymentFrequency, 6> FrequencyOrder
    = { PaymentFrequency::Monthly, PaymentFrequency::Semimonthly, PaymentFrequency::TwoWeeks,
          PaymentFrequency::OneWeek, PaymentFrequency::BiweeklyAcc, PaymentFrequency::WeeklyAcc };

constexpr std::array<DaysInYearFactor, DaysInYearChoices> DaysInYearTable = { {
    { 365.25, 26.08928571, 52.17857143 },
    { 365, 26.07142857, 52.14285714 },
    { 364, 26, 52 },
    { 363, 25.92857143, 51.85714286 },
} };

} // namespace

LoanMode loanModeFromCode(int loanModeCode)
{
    return loanModeCode == 2 ? LoanMode::PersonalLoan : LoanMode::Mortgage;
}

ScheduleView scheduleViewFromCode(int modeCode)
{
    return modeCode == 2 ? ScheduleView::AllPayments : ScheduleView::Annual;
}

const std::vector<std::string> &compoundingTexts()
{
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
    return compoundingTexts()[static_cast<size_t>(choice)];
}

const std::string &frequencyText(PaymentFrequency choice)
{
    return frequencyTexts()[static_cast<size_t>(choice)];
}

std::optional<Compounding> compoundingFromText(std::string_view text)
{
    for (size_t i = 0; i < CompoundingOrder.size(); ++i)
        if (compoundingTexts()[i] == text)
            return CompoundingOrder[i];
    return std::nullopt;
}

std::optional<PaymentFrequency> frequencyFromText(std::string_view text)
{
    for (size_t i = 0; i < FrequencyOrder.size(); ++i)
        if (frequencyTexts()[i] == text)
            return FrequencyOrder[i];
    return std::nullopt;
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
    return 12;
}

DaysInYearFactor daysInYearFactor(int choice)
{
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
    switch (choice) {
    case PaymentFrequency::Monthly:
        return { 12, 12, 1, 1, 12, 0, true, true, 0 };
    case PaymentFrequency::Semimonthly:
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

int loanTermLimit(LoanMode mode)
{
    return mode == LoanMode::PersonalLoan ? 480 : 40;
}

Money storedLoanTerm(LoanMode mode, Money typed)
{
    if (mode == LoanMode::Mortgage)
        return typed;
    // Months over 12, kept to four decimals, halves to even.
    std::int64_t quotient = typed.units() / 12;
    std::int64_t rest = typed.units() % 12;
    if (rest < 0) {
        rest += 12;
        quotient -= 1;
    }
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

} // namespace tallimar
