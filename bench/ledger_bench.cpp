// The largest ledger (30 funds, 1000 records): opening and saving its file
// (target: under 5 ms together), sorting it (under 2 ms) and the annualized
// returns of every fund and of the whole ledger (under 2 ms).

#include "full_ledger.h"

#include "core/ledger/fund_returns.h"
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

// Purchases with a sale of part of them and a cash dividend here and there,
// so that most funds' flows change sign more than once.
static void returnsOfFullLedger(benchmark::State &state)
{
    Ledger ledger = fullLedger();
    for (int row = 1; row <= ledger.recordCount(); ++row) {
        LedgerRecord record = ledger.record(row);
        if (row % 5 == 0) {
            record.code = TransactionCode::Sold;
            record.shares = -record.shares;
            record.bookValue = record.price * record.shares + record.commission;
        } else if (row % 7 == 0) {
            record.code = TransactionCode::CashDividend;
            record.cashDividend = Money::fromInt(250);
            record.price = record.shares = record.commission = Money();
            record.bookValue = -record.cashDividend;
        }
        ledger.replaceRecord(row, record);
    }
    FundPrices prices {};
    prices.fill(Money::fromInt(75));
    const Date asOf = std::chrono::year(2026) / 12 / 20;
    for (auto _ : state)
        benchmark::DoNotOptimize(computeFundReturns(ledger, prices, asOf));
}
BENCHMARK(returnsOfFullLedger)->Unit(benchmark::kMillisecond);
