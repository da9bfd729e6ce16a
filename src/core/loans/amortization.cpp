// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loans/amortization.h"

#include "core/common/messages.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tallimar {

namespace {

// A mortgage this long is refused before anything is computed; a loan
// longer than 40 years (480 months) too.
constexpr int MortgageYearsRefused = 41;
constexpr int LoanYearsAllowed = 40;

// Round half to even to a whole number, as the schedule counts years.
int roundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

Money stored(double value)
{
    return Money::fromDouble(value);
}

// The rates of a loan, in the annuity formula's letters: r the annual rate,
// g the compounding periods a year, b the payment periods a year, T the term
// in years.
struct LoanRates
{
    double monthly; // i = (1 + r / g)^(g / 12) - 1
    double perPayment; // h = (1 + r / g)^(g / b) - 1, the "interest rate factor"
    double discount; // v = 1 / (1 + r / g)^(g T)
};

LoanRates loanRates(const LoanInput &input, const FrequencyRule &rule)
{
    const int periods = compoundingPeriods(input.compounding);
    // The annual rate, the base factor and the exponent g / 12 are single
    // precision; the payment depends on it in the cents.
    const float annualRate = static_cast<float>(input.ratePercent.toDouble() / 100.0);
    const float base = 1.0f + annualRate / static_cast<float>(periods);
    const float monthlyExponent = static_cast<float>(periods) / 12.0f;
    const double wideBase = static_cast<double>(base);
    return { std::pow(wideBase, static_cast<double>(monthlyExponent)) - 1.0,
        std::pow(wideBase, periods / rule.periodsPerYear) - 1.0,
        1.0 / std::pow(wideBase, periods * input.termYears.toDouble()) };
}

// What each payment pays and at what rate, and what twelve plain monthly
// payments a year over the whole term would pay.
struct PaymentPlan
{
    double payment;
    double rate; // R: the monthly rate for Monthly, the rate per payment otherwise
    double standardTotal;
    int rowBound; // N
};

// Nothing for a zero rate or term (nothing to divide by) or a figure out of range.
std::optional<PaymentPlan> paymentPlan(
    const LoanInput &input, const FrequencyRule &rule, const LoanRates &rates)
{
    const double notDiscounted = 1 - rates.discount;
    if (notDiscounted == 0.0 || !std::isfinite(rates.discount))
        return std::nullopt;
    const double principal = input.principal.toDouble();
    const double years = input.termYears.toDouble();
    PaymentPlan plan;
    plan.standardTotal = years * 12 * principal * rates.monthly / notDiscounted;
    // q: the monthly rate times the part of the monthly payment paid each time.
    const double paidShare = rates.monthly * rule.shareTimes / rule.shareOver;
    plan.payment = principal * paidShare / notDiscounted;
    plan.rate = rule.monthlyRate ? rates.monthly : rates.perPayment;
    if (!std::isfinite(plan.payment) || !std::isfinite(plan.standardTotal))
        return std::nullopt;
    plan.rowBound = static_cast<int>(
        (Money::fromInt(rule.boundPerYear) * input.termYears + Money::fromInt(rule.boundExtra))
            .roundToWhole());
    if (plan.rowBound < 1)
        return std::nullopt;
    return plan;
}

Date paymentDate(const LoanInput &input, const FrequencyRule &rule, int n)
{
    const Date first = input.firstPaymentDate;
    if (input.frequency == PaymentFrequency::Semimonthly) {
        // Two payments a month: on the first date's day, and 14 days later.
        const Date monthly = addMonths(first, (n - 1) / 2);
        return (n - 1) % 2 == 0 ? monthly : addDays(monthly, 14);
    }
    if (rule.stepsInMonths)
        return addMonths(first, n - 1);
    return addDays(first, (n - 1) * rule.stepDays);
}

// The running figures of the schedule, in double precision.
struct Running
{
    double balance;
    double interest = 0; // of the payment at hand
    double principal = 0;
    double cumulativeInterest = 0;
    double cumulativePrincipal = 0;
};

// At the first payment of year k (payment n) the year's additional payment
// joins the principal part, unless it is not smaller than what is owed less
// the principal part of payment n - 1. Returns the payment applied; year 0
// when none was.
YearAmount applyAdditionalPayment(
    const LoanInput &input, int n, int perYear, Money previousPrincipal, Running &run)
{
    const int year = roundEven(static_cast<double>(n) / perYear + 1);
    const Money amount = year < static_cast<int>(input.additionalPayments.size())
        ? input.additionalPayments[static_cast<size_t>(year)]
        : Money();
    if (!(amount < stored(run.balance) - previousPrincipal))
        return {};
    run.principal = (stored(run.principal) + amount).toDouble();
    return amount > Money() ? YearAmount { year, amount } : YearAmount {};
}

LoanRow paymentRow(int n, int perYear, const Running &run)
{
    LoanRow row;
    row.number = n;
    row.year = (n - 1) / perYear + 1;
    row.interest = stored(run.interest);
    row.principal = stored(run.principal);
    row.balance = stored(run.balance);
    row.cumulativeInterest = stored(run.cumulativeInterest);
    row.cumulativePrincipal = stored(run.cumulativePrincipal);
    return row;
}

// Every payment up to the row bound, or until the previous payment overpaid
// the balance.
void payScheduleRows(
    const LoanInput &input, const FrequencyRule &rule, const PaymentPlan &plan, LoanResult &result)
{
    const int perYear = rule.paymentsPerYear;
    const bool dated = input.view == ScheduleView::AllPayments && input.showPaymentDates;
    std::vector<LoanRow> &rows = result.payments;
    rows.reserve(static_cast<size_t>(plan.rowBound));
    Running run { input.principal.toDouble() };
    run.interest = plan.rate * run.balance;
    run.principal = plan.payment - run.interest;
    Money previousPrincipal;
    for (int n = 1; n <= plan.rowBound; ++n) {
        YearAmount applied;
        if ((n - 1) % perYear == 0)
            applied = applyAdditionalPayment(input, n, perYear, previousPrincipal, run);
        run.balance -= run.principal;
        if (run.interest < 0)
            break;
        run.cumulativeInterest += run.interest;
        run.cumulativePrincipal += run.principal;
        LoanRow row = paymentRow(n, perYear, run);
        if (dated)
            row.date = paymentDate(input, rule, n);
        rows.push_back(row);
        if (applied.year > 0)
            result.additionalPaymentsApplied.push_back(applied);
        previousPrincipal = row.principal;
        run.interest = plan.rate * run.balance;
        run.principal = plan.payment - run.interest;
    }
}

// The final payment is what was owed before it, whatever is left: a rounding
// remainder, an overpayment, or what the single-precision payment of a large
// principal leaves owed. Before the first payment that is the principal itself.
void settleFinalPayment(std::vector<LoanRow> &rows, Money principal)
{
    const size_t count = rows.size();
    LoanRow &last = rows.back();
    const Money balanceBefore = count >= 2 ? rows[count - 2].balance : principal;
    const Money interestBefore = count >= 2 ? rows[count - 2].cumulativeInterest : Money();
    last.principal = balanceBefore;
    last.cumulativeInterest = last.interest + interestBefore;
    last.cumulativePrincipal = last.cumulativePrincipal + last.balance;
    last.balance = Money();
}

// Annual totals: the payments in blocks of a year, up to the first payment
// that leaves nothing owed.
std::vector<LoanRow> annualTotals(
    const LoanInput &input, const std::vector<LoanRow> &payments, int perYear, int yearCount)
{
    std::vector<LoanRow> years;
    const int paymentCount = static_cast<int>(payments.size());
    bool paidOff = false;
    for (int k = 1; k <= yearCount; ++k) {
        LoanRow year;
        year.number = k;
        year.year = k;
        for (int j = (k - 1) * perYear + 1; j <= k * perYear && j <= paymentCount && !paidOff;
             ++j) {
            const LoanRow &payment = payments[static_cast<size_t>(j) - 1];
            year.interest += payment.interest;
            year.principal += payment.principal;
            year.balance = payment.balance;
            year.cumulativeInterest = payment.cumulativeInterest;
            year.cumulativePrincipal = payment.cumulativePrincipal;
            paidOff = payment.balance <= Money();
        }
        if (input.showPaymentDates)
            year.date = addMonths(input.firstPaymentDate, 12 * (k - 1));
        years.push_back(year);
    }
    return years;
}

void computeSchedule(const LoanInput &input, LoanResult &result)
{
    const FrequencyRule rule = frequencyRule(input.frequency, input.days);
    const int perYear = rule.paymentsPerYear;
    result.paymentsPerYear = perYear;
    result.daysInYear = input.days.daysInYear;
    const LoanRates rates = loanRates(input, rule);
    result.periodicRate = rates.perPayment;
    const std::optional<PaymentPlan> plan = paymentPlan(input, rule, rates);
    if (!plan) {
        result.message = Message::WrongEntry;
        return;
    }
    result.payment = plan->payment;
    result.rowBound = plan->rowBound;

    payScheduleRows(input, rule, *plan, result);
    std::vector<LoanRow> &payments = result.payments;
    if (payments.empty()) {
        result.message = Message::WrongEntry;
        return;
    }
    settleFinalPayment(payments, input.principal);
    const int paymentCount = static_cast<int>(payments.size());
    result.paymentCount = paymentCount;
    result.yearsToFinalPayment = static_cast<float>(paymentCount) / static_cast<float>(perYear);

    const bool allPayments = input.view == ScheduleView::AllPayments;
    if (!allPayments)
        result.years = annualTotals(
            input, payments, perYear, listedScheduleYears(result.yearsToFinalPayment));

    const LoanRow &last = payments.back();
    result.totalPaid = last.cumulativeInterest + last.cumulativePrincipal;
    result.savings = plan->standardTotal - result.totalPaid.toDouble();
    // A computed schedule always counts as a result, even one of a few months.
    result.tableRowCount = allPayments
        ? paymentCount + 1
        : std::max(1, roundEven(static_cast<double>(result.yearsToFinalPayment)));
}

} // namespace

LoanInput LoanInput::defaults(LoanMode mode)
{
    LoanInput input;
    input.mode = mode;
    if (mode == LoanMode::PersonalLoan) {
        input.principal = Money::fromInt(20000);
        input.termYears = Money::fromInt(4);
    }
    return input;
}

LoanResult calculateLoanSchedule(const LoanInput &input)
{
    LoanResult result;
    result.mode = input.mode;
    result.view = input.view;
    result.showPaymentDates = input.showPaymentDates;
    result.additionalPaymentCount = input.additionalPaymentCount;
    // The term box never passes more than 40 years or 480 months; a mortgage
    // of 41 years or more is refused before anything is computed.
    const bool tooLong = input.mode == LoanMode::Mortgage
        ? input.termYears >= Money::fromInt(MortgageYearsRefused)
        : input.termYears > Money::fromInt(LoanYearsAllowed);
    if (tooLong) {
        result.message = Message::YearLimit40;
        return result;
    }
    result.chartHeading = input.mode == LoanMode::Mortgage
        ? "Mortgage balance at start of each Year"
        : "Personal Loan balance at start of each Year";
    try {
        computeSchedule(input, result);
    } catch (const MoneyOverflow &) {
        result.message = Message::WrongEntry;
    }
    if (result.message) {
        result.payments.clear();
        result.years.clear();
        result.additionalPaymentsApplied.clear();
        result.tableRowCount = 0;
    }
    return result;
}

} // namespace tallimar
