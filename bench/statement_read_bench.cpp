// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the largest statements: a CSV file of 222,209 rows just under the
// 8 MB a statement may hold, and QIF and CSV files of 1,000 transactions in
// the layouts brokers write. Besides the time, each reports the most memory
// the reading held at once ("peak_bytes") and that over the file's size
// ("peak_per_file_byte"; target: a few times the file).

#include "core/import/csv_statement.h"
#include "core/import/import_mapping.h"
#include "core/import/qif_statement.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<std::size_t> heldBytes { 0 };
std::atomic<std::size_t> peakBytes { 0 };

void noteAllocation(std::size_t size)
{
    const std::size_t now = heldBytes.fetch_add(size) + size;
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) { }
}

} // namespace

// Every allocation of the program is counted, with its size kept in front.
// The replaced operators pair malloc and free themselves, which GCC cannot
// see where it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t size)
{
    auto *block = static_cast<std::size_t *>(std::malloc(size + sizeof(std::max_align_t)));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    noteAllocation(size);
    return reinterpret_cast<char *>(block) + sizeof(std::max_align_t);
}

void operator delete(void *pointer) noexcept
{
    if (!pointer)
        return;
    auto *block
        = reinterpret_cast<std::size_t *>(static_cast<char *>(pointer) - sizeof(std::max_align_t));
    heldBytes.fetch_sub(*block);
    std::free(block);
}

void operator delete(void *pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

namespace {

using namespace tallimar;

// A broker's export of many short rows, filled to just under the limit.
std::string largeCsv()
{
    std::string text = "Date,Fund,Action,Shares,Price,Commission,Amount\n";
    for (int i = 0; i < 222'209; ++i)
        text += std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/"
            + std::to_string(1990 + i % 30) + ",Fd" + std::to_string(i % 30) + ",Buy,"
            + std::to_string(10 + i % 90) + ",31.2,9.95," + std::to_string(322 + i % 7) + "\n";
    return text;
}

// A layout with account text above the header, prefix action words, two
// cost columns and a symbol column.
std::string brokerCsv()
{
    std::string text = "Brokerage\nAccount X12345678\n\nRun Date,Action,Symbol,Description,"
                       "Quantity,Price ($),Commission ($),Fees ($),Amount ($)\n";
    for (int i = 0; i < 1000; ++i) {
        const std::string fund = "FUND " + std::to_string(i % 30);
        text += std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/2023,YOU BOUGHT "
            + fund + " (F" + std::to_string(i % 30) + ") (Cash),F" + std::to_string(i % 30) + ","
            + fund + "," + std::to_string(10 + i % 90) + ",31.20,4.95,0.05,-1000\n";
    }
    return text;
}

std::string paddedQif()
{
    std::string text = "!Type:Invst\n";
    for (int i = 0; i < 1000; ++i)
        text += "D" + std::to_string(1 + i % 12) + "/" + (i % 28 < 9 ? " " : "")
            + std::to_string(1 + i % 28) + "'23\nNBuy\nYFund " + std::to_string(i % 30) + "\nQ"
            + std::to_string(10 + i % 90) + "\nO9.95\nT1,000.00\n^\n";
    return text;
}

void reportPeak(benchmark::State &state, std::size_t before, std::size_t fileSize)
{
    const std::size_t peak = peakBytes.load() - before;
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["peak_per_file_byte"]
        = static_cast<double>(peak) / static_cast<double>(fileSize);
}

void BM_ReadLargeCsv(benchmark::State &state)
{
    const std::string text = largeCsv();
    std::string error;
    const ImportMapping mapping = *parseMappingSpec(
        "date=1;fund=2;action=3;shares=4;price=5;commission=6;amount=7;Buy=B", error);
    const std::size_t before = heldBytes.load();
    peakBytes = before;
    for (auto _ : state) {
        const StatementRead read = parseCsvStatement(text, "large.csv", mapping);
        if (!read.ok() || read.statement->lines.size() != 222'209) {
            state.SkipWithError("the rows were not all read");
            break;
        }
        benchmark::DoNotOptimize(read.statement->lines.data());
    }
    reportPeak(state, before, text.size());
}
BENCHMARK(BM_ReadLargeCsv)->Unit(benchmark::kMillisecond);

void BM_ReadBrokerCsv(benchmark::State &state)
{
    const std::string text = brokerCsv();
    const ImportMapping mapping = guessCsvMapping(text);
    for (auto _ : state) {
        const StatementRead read = parseCsvStatement(text, "broker.csv", mapping);
        if (!read.ok() || read.statement->lines.size() != 1000
            || read.statement->lines.back().code != TransactionCode::Bought) {
            state.SkipWithError("the broker's layout was not read");
            break;
        }
        benchmark::DoNotOptimize(read.statement->lines.data());
    }
}
BENCHMARK(BM_ReadBrokerCsv)->Unit(benchmark::kMillisecond);

void BM_GuessBrokerCsv(benchmark::State &state)
{
    const std::string text = brokerCsv();
    for (auto _ : state)
        benchmark::DoNotOptimize(guessCsvMapping(text).actions.size());
}
BENCHMARK(BM_GuessBrokerCsv)->Unit(benchmark::kMillisecond);

void BM_ReadPaddedQif(benchmark::State &state)
{
    const std::string text = paddedQif();
    for (auto _ : state) {
        const StatementRead read = parseQifStatement(text, "padded.qif", ImportMapping());
        if (!read.ok() || !read.statement->lines.front().date
            || read.statement->lines.front().amounts.price.isZero()) {
            state.SkipWithError("the padded dates or the prices were not read");
            break;
        }
        benchmark::DoNotOptimize(read.statement->lines.data());
    }
}
BENCHMARK(BM_ReadPaddedQif)->Unit(benchmark::kMillisecond);

} // namespace
