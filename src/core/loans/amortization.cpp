#include "core/loans/amortization.h"

#include "core/common/messages.h"
#include "core/loans/loan_display.h"

#include <algorithm>
#include <cmath>

namespace tallimar {

namespace {

// Round half to even to a whole number, as the schedule counts years.
int roundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

Money stored(double value)
{
    return Money::fromDouble(value);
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

void computeSchedule(const LoanInput &input, LoanResult &result)
{
    const FrequencyRule rule = frequencyRule(input.frequency, input.days);
    const int perYear = rule.paymentsPerYear;
    result.paymentsPerYear = perYear;
    result.daysInYear = input.days.daysInYear;

    const double P = input.principal.toDouble();
    const double T = input.termYears.toDouble();
    const int g = compoundingPeriods(input.compounding);

    // The rates. r, the base factor and the exponent g / 12 are single
    // precision; the payment depends on it in the cents.
    const float r = static_cast<float>(input.ratePercent.toDouble() / 100.0);
    const float base = 1.0f + r / static_cast<float>(g);
    const float monthlyExponent = static_cast<float>(g) / 12.0f;
    const double i
        = std::pow(static_cast<double>(base), static_cast<double>(monthlyExponent)) - 1.0;
    const double h = std::pow(static_cast<double>(base), g / rule.periodsPerYear) - 1.0;
    const double v = 1.0 / std::pow(static_cast<double>(base), g * T);
    result.periodicRate = h;

    // A zero rate or a zero term leaves nothing to divide by.
    if (1.0 - v == 0.0 || !std::isfinite(v)) {
        result.message = Message::WrongEntry;
        return;
    }
    const double standardTotal = T * 12 * P * i / (1 - v);
    const double q = i * rule.shareTimes / rule.shareOver;
    const double payment = P * q / (1 - v);
    result.payment = payment;
    const double R = rule.monthlyRate ? i : h;
    if (!std::isfinite(payment) || !std::isfinite(standardTotal)) {
        result.message = Message::WrongEntry;
        return;
    }

    const int N = static_cast<int>(
        (Money::fromInt(rule.boundPerYear) * input.termYears + Money::fromInt(rule.boundExtra))
            .roundToWhole());
    result.rowBound = N;
    if (N < 1) {
        result.message = Message::WrongEntry;
        return;
    }

    const bool allPayments = input.view == ScheduleView::AllPayments;
    std::vector<LoanRow> &rows = result.payments;
    rows.reserve(static_cast<size_t>(N));
    double B = P;
    double cumulativeInterest = 0;
    double cumulativePrincipal = 0;
    double interest = R * P;
    double principal = payment - interest;
    Money previousPrincipal; // the principal part of payment n - 1
    for (int n = 1; n <= N; ++n) {
        YearAmount applied;
        if ((n - 1) % perYear == 0) {
            // The first payment of year k carries that year's additional
            // payment, unless it is not smaller than what is owed.
            const int k = roundEven(static_cast<double>(n) / perYear + 1);
            const Money A = k < static_cast<int>(input.additionalPayments.size())
                ? input.additionalPayments[static_cast<size_t>(k)]
                : Money();
            if (A < stored(B) - previousPrincipal) {
                principal = (stored(principal) + A).toDouble();
                if (A > Money())
                    applied = { k, A };
            }
        }
        B -= principal;
        // The previous payment overpaid the balance: the schedule is done.
        if (interest < 0)
            break;
        cumulativeInterest += interest;
        cumulativePrincipal += principal;
        LoanRow row;
        row.number = n;
        row.year = (n - 1) / perYear + 1;
        row.interest = stored(interest);
        row.principal = stored(principal);
        row.balance = stored(B);
        row.cumulativeInterest = stored(cumulativeInterest);
        row.cumulativePrincipal = stored(cumulativePrincipal);
        if (allPayments && input.showPaymentDates)
            row.date = paymentDate(input, rule, n);
        rows.push_back(row);
        if (applied.year > 0)
            result.additionalPaymentsApplied.push_back(applied);
        previousPrincipal = row.principal;
        interest = R * B;
        principal = payment - interest;
    }

    const int L = static_cast<int>(rows.size());
    if (L == 0) {
        result.message = Message::WrongEntry;
        return;
    }
    // The final payment is cut to what was owed before it; before the first
    // payment that is the principal itself.
    if (B < 6) {
        LoanRow &last = rows.back();
        const Money balanceBefore
            = L >= 2 ? rows[static_cast<size_t>(L) - 2].balance : input.principal;
        const Money interestBefore
            = L >= 2 ? rows[static_cast<size_t>(L) - 2].cumulativeInterest : Money();
        last.principal = balanceBefore;
        last.cumulativeInterest = last.interest + interestBefore;
        last.cumulativePrincipal = last.cumulativePrincipal + last.balance;
        last.balance = Money();
    }
    result.paymentCount = L;
    result.yearsToFinalPayment = static_cast<float>(L) / static_cast<float>(perYear);

    if (!allPayments) {
        // Annual totals: the payments in blocks of a year, up to the first
        // payment that leaves nothing owed.
        const int Y = roundEven(static_cast<double>(result.yearsToFinalPayment) + 0.49);
        bool paidOff = false;
        for (int k = 1; k <= Y; ++k) {
            LoanRow year;
            year.number = k;
            year.year = k;
            for (int j = (k - 1) * perYear + 1; j <= k * perYear && j <= L && !paidOff; ++j) {
                const LoanRow &p = rows[static_cast<size_t>(j) - 1];
                year.interest += p.interest;
                year.principal += p.principal;
                year.balance = p.balance;
                year.cumulativeInterest = p.cumulativeInterest;
                year.cumulativePrincipal = p.cumulativePrincipal;
                paidOff = p.balance <= Money();
            }
            if (input.showPaymentDates)
                year.date = addMonths(input.firstPaymentDate, 12 * (k - 1));
            result.years.push_back(year);
        }
    }

    const LoanRow &last = rows.back();
    result.totalPaid = last.cumulativeInterest + last.cumulativePrincipal;
    result.savings = standardTotal - result.totalPaid.toDouble();
    // A computed schedule always counts as a result, even one of a few months.
    result.tableRowCount = allPayments
        ? L + 1
        : std::max(1, roundEven(static_cast<double>(result.yearsToFinalPayment)));
}

} // namespace

Money dateCell(Date date)
{
    return Money::fromInt(std::chrono::sys_days(date).time_since_epoch().count());
}

Date cellDate(Money cell)
{
    return Date(std::chrono::sys_days(std::chrono::days(cell.roundToWhole())));
}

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
    const bool tooLong = input.mode == LoanMode::Mortgage ? input.termYears >= Money::fromInt(41)
                                                          : input.termYears > Money::fromInt(40);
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

LoanInput loanInputFromState(
    const AppState &state, Compounding compounding, PaymentFrequency frequency)
{
    LoanInput input;
    input.mode = loanModeFromCode(state.loanMode);
    auto value = [&state](size_t index) {
        return index < state.inputValues.size() ? state.inputValues[index] : Money();
    };
    input.principal = value(1);
    input.ratePercent = value(2);
    input.termYears = value(3);
    input.compounding = compounding;
    input.frequency = frequency;
    input.view = scheduleViewFromCode(state.modeCode);
    input.showPaymentDates = state.loan.showPaymentDates == 1;
    input.firstPaymentDate = state.firstPaymentDate;
    input.days = { state.loan.daysInYear, state.loan.twoWeekPeriodsPerYear,
        state.loan.oneWeekPeriodsPerYear };
    const MoneyTable &extra = state.loan.additionalPaymentTable;
    if (extra.columns() > 2) {
        input.additionalPayments.resize(static_cast<size_t>(extra.rows()));
        for (int k = 1; k < extra.rows(); ++k)
            input.additionalPayments[static_cast<size_t>(k)] = extra.at(2, k);
    }
    input.additionalPaymentCount = state.loan.additionalPaymentCount;
    return input;
}

void storeLoanSchedule(AppState &state, const LoanResult &result)
{
    // The table holds the row bound, which passes 2,100 rows for a weekly
    // schedule of 40 years.
    MoneyTable &table = state.workTable;
    table.size(7, std::max(ScheduleTableLastRow, result.rowBound));
    const bool allPayments = result.view == ScheduleView::AllPayments;
    for (const LoanRow &row : result.payments) {
        table.at(1, row.number) = Money::fromInt(row.number);
        table.at(2, row.number) = row.interest;
        table.at(3, row.number) = row.principal;
        table.at(4, row.number) = row.balance;
        table.at(5, row.number) = row.cumulativeInterest;
        table.at(6, row.number) = row.cumulativePrincipal;
        if (allPayments && !result.showPaymentDates)
            table.at(0, row.number) = Money::fromInt(row.year);
    }
    MoneyTable &annual = state.loan.annualTable;
    annual.size(7, std::max<int>(45, static_cast<int>(result.years.size())));
    for (const LoanRow &year : result.years) {
        const int k = year.number;
        annual.at(1, k) = table.at(1, k) = Money::fromInt(k);
        annual.at(2, k) = table.at(2, k) = year.interest;
        annual.at(3, k) = table.at(3, k) = year.principal;
        annual.at(4, k) = table.at(4, k) = year.balance;
        annual.at(5, k) = table.at(5, k) = year.cumulativeInterest;
        annual.at(6, k) = table.at(6, k) = year.cumulativePrincipal;
    }
    if (result.showPaymentDates)
        for (const LoanRow &row : result.rows())
            table.at(7, row.number) = dateCell(row.date);

    state.loan.paymentsPerYear = result.paymentsPerYear;
    state.loan.yearsToFinalPayment = result.yearsToFinalPayment;
    state.loan.additionalPaymentsApplied = result.additionalPaymentsApplied;
    state.loan.additionalPaymentsListed = static_cast<int>(result.additionalPaymentsApplied.size());
    if (state.reportLines.size() < 4)
        state.reportLines.resize(4);
    state.reportLines[1] = additionalPaymentsReportText(result);
    state.currentRow = result.currentRow();
    state.tableRowCount = result.tableRowCount;
    state.chartHeading = result.chartHeading;
}

} // namespace tallimar
