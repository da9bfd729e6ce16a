// SPDX-License-Identifier: GPL-3.0-or-later
// The largest loan schedule and the grid texts built from it.

#include "largest_loan.h"

#include "core/loans/loan_display.h"

#include <benchmark/benchmark.h>

// Times the whole path from loan input to screen texts: each round calculates the schedule, lays
// out a new grid, fills it and makes the result labels, while the payment count comes from one
// more calculation after the timed loop.
static void weeklySchedule40Years(benchmark::State &state)
{
    using namespace tallimar;
    const LoanInput input = largestLoan();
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
