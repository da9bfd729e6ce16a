// SPDX-License-Identifier: GPL-3.0-or-later
// The capital-required calculation and its grid texts for the longest term.

#include "core/retirement/capital_required.h"

#include <benchmark/benchmark.h>

static void capitalRequired50Years(benchmark::State &state)
{
    using namespace tallimar;
    const CapitalRequiredInput input { Money::fromInt(1000000), Money::fromInt(12),
        Money::fromInt(50) };
    for (auto _ : state) {
        const CapitalRequiredResult result = calculateCapitalRequired(input);
        GridModel grid = capitalRequiredGridLayout();
        showCapitalRequired(grid, result, "$");
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(capitalRequired50Years);
