// SPDX-License-Identifier: GPL-3.0-or-later
// The grids and reports format thousands of amounts at a time; the settings
// and data files are read through the sequential reader.

#include "core/common/number_format.h"
#include "core/common/sequential_file.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tallimar;

static void formatMoneyCell(benchmark::State &state)
{
    std::int64_t units = 123456789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNumber(Money::fromUnits(units), "####,,##0.00"));
        units += 7;
    }
}
BENCHMARK(formatMoneyCell);

static void formatDoubleRate(benchmark::State &state)
{
    double value = 0.1487;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNumber(value, "#,,###.0000%"));
        value += 1e-7;
    }
}
BENCHMARK(formatDoubleRate);

// A ledger of 1000 records, the most a ledger holds.
static void parseLedgerText(benchmark::State &state)
{
    std::string text = "1000,1,\"All Records\",\"31\"\r\n\"XYZ mutual fund.\",\" 1\"\r\n";
    for (int r = 0; r < 1000; ++r)
        text += "1,12.5,-40,25,0,-455.25,\"S\",#1999-03-15#\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSequentialText(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(parseLedgerText);
