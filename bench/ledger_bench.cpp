// The largest ledger (30 funds, 1000 records): opening and saving its file
// (target: under 5 ms together) and sorting it (under 2 ms).

#include "full_ledger.h"

#include "core/ledger/ledger_file.h"
#include "core/ledger/ledger_sort.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace tallimar;

std::string benchFolder()
{
    std::string pattern = std::filesystem::temp_directory_path() / "tallimar-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

} // namespace

static void openAndSaveFullLedger(benchmark::State &state)
{
    const std::string folder = benchFolder();
    const std::string path = folder + "/Full.KVS";
    if (!writeLedgerFile(path, fullLedger()))
        std::abort();
    for (auto _ : state) {
        const auto ledger = readLedgerFile(path);
        if (!ledger || !writeLedgerFile(path, *ledger))
            std::abort();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(openAndSaveFullLedger)->Unit(benchmark::kMillisecond);

static void sortFullLedger(benchmark::State &state)
{
    const Ledger unsorted = fullLedger();
    for (auto _ : state) {
        state.PauseTiming();
        Ledger ledger = unsorted;
        state.ResumeTiming();
        sortFunds(ledger);
        benchmark::DoNotOptimize(sortRecords(ledger));
    }
}
BENCHMARK(sortFullLedger)->Unit(benchmark::kMillisecond);
