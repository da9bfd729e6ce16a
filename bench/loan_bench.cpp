// The largest loan schedule: 40 years of weekly accelerated payments, every
// payment listed with its date, additional payments in several years, and
// the grid texts built from it.

#include "core/loans/loan_display.h"

#include <benchmark/benchmark.h>

static void weeklySchedule40Years(benchmark::State &state)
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
    for (auto _ : state) {
        const LoanResult result = calculateLoanSchedule(input);
        GridModel grid = loanGridLayout(LoanMode::Mortgage);
        showLoanSchedule(grid, result, "$");
        const auto labels = loanResultLabels(result, "$");
        benchmark::DoNotOptimize(grid);
        benchmark::DoNotOptimize(labels);
    }
    state.counters["payments"] = static_cast<double>(calculateLoanSchedule(input).paymentCount);
}
BENCHMARK(weeklySchedule40Years)->Unit(benchmark::kMicrosecond);
