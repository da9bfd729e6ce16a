// SPDX-License-Identifier: GPL-3.0-or-later
// The investment growth calculation and its grid texts for the longest term.

#include "core/growth/savings_growth.h"

#include <benchmark/benchmark.h>

// Times a 50-year savings plan from input to grid texts, with a new grid laid out, sized and
// filled in each round.
static void savingsPlan50Years(benchmark::State &state)
{
    using namespace tallimar;
    SavingsInput input;
    input.lumpSum = Money::fromInt(10000);
    input.annual = Money::fromInt(2500);
    input.increasePercent = Money::fromInt(3);
    // Units are ten-thousandths, so 125000 / 10000 = 12.5; fromInt takes whole numbers only.
    input.ratePercent = Money::fromUnits(125000); // 12.5
    input.inflationPercent = Money::fromInt(4);
    input.years = Money::fromInt(50);
    for (auto _ : state) {
        const SavingsResult result = calculateSavings(input);
        GridModel grid = savingsGridLayout(SavingsMode::Calculation);
        // The row count follows the term and is set before the yearly texts go in.
        grid.setRows(savingsGridRows(input.years));
        showSavingsYears(grid, result, "$");
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(savingsPlan50Years);
