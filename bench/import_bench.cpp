// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a statement of 1000 transactions (30 funds) into an empty
// ledger, from the file on disk to the preview's grid and the ledger it
// leaves, with every check of the plan (ids, totals, holdings on each
// sale's date): OFX through libofx, QIF and CSV (target: under 50 ms each).

#include "core/import/import_mapping.h"
#include "core/import/statement_import.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace tallimar;

// Sizes all the generated statements and is the count each plan must report as added. Dates run 36
// to a year, so the last one (i = 999) falls in 1990 + 27 = 2017, inside the 1990 to 2023 range
// the OFX text declares; a much larger count would run past it.
constexpr int Transactions = 1000;

// The statement's total of transaction i: its shares at 31.20 and 9.95 of
// commission, as the worked figure.
std::string totalOf(int i)
{
    // Whole cents keep the total exact: i = 0 gives 10 * 3120 + 995 = 32195, written "321.95".
    // These figures leave cents of 15, 35, 55, 75 or 95, so the zero padding matters only once the
    // price or commission is changed.
    const int cents = (10 + i % 90) * 3120 + 995;
    return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "")
        + std::to_string(cents % 100);
}

// For values from 0 to 99: 7 becomes "07", as the fixed-width OFX date needs.
std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string ofxText()
{
    std::string text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
                       "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\n"
                       "OLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
                       "<INVSTMTMSGSRSV1><INVSTMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO"
                       "</STATUS><INVSTMTRS><DTASOF>20240105<CURDEF>USD<INVACCTFROM><BROKERID>b"
                       "<ACCTID>1</INVACCTFROM><INVTRANLIST><DTSTART>19900101<DTEND>20231231\r\n";
    for (int i = 0; i < Transactions; ++i) {
        // Three transactions a month, with days from 1 to 28 so that the date exists in every
        // month. i = 100 gives 1992, month 1 + 33 % 12 = 10 and day 17: "19921017120000".
        const std::string date = std::to_string(1990 + i / 36) + twoDigits(1 + i / 3 % 12)
            + twoDigits(1 + i % 28) + "120000";
        // The id T0, T1 and so on is different for each purchase. The fund is given only by its
        // number, 100 to 129, and the total is negative because a purchase takes cash out.
        text += "<BUYMF><INVBUY><INVTRAN><FITID>T" + std::to_string(i) + "<DTTRADE>" + date
            + "</INVTRAN><SECID><UNIQUEID>" + std::to_string(100 + i % 30)
            + "<UNIQUEIDTYPE>CUSIP</SECID><UNITS>" + std::to_string(10 + i % 90)
            + "<UNITPRICE>31.20<COMMISSION>9.95<TOTAL>-" + totalOf(i)
            + "<SUBACCTSEC>CASH<SUBACCTFUND>CASH</INVBUY><BUYTYPE>BUY</BUYMF>\r\n";
    }
    text += "</INVTRANLIST></INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1><SECLISTMSGSRSV1><SECLIST>";
    // Names the securities the purchases refer to; the 30 and the base of 100 must match the
    // numbers written above.
    for (int f = 0; f < 30; ++f)
        text += "<MFINFO><SECINFO><SECID><UNIQUEID>" + std::to_string(100 + f)
            + "<UNIQUEIDTYPE>CUSIP</SECID><SECNAME>Fund " + std::to_string(f)
            + "</SECINFO></MFINFO>\r\n";
    return text + "</SECLIST></SECLISTMSGSRSV1></OFX>\r\n";
}

std::string qifText()
{
    std::string text = "!Type:Invst\r\n";
    // The same dates, funds and shares as in the OFX text, but with no total line; "^" closes each
    // record.
    for (int i = 0; i < Transactions; ++i)
        text += "D" + std::to_string(1 + i / 3 % 12) + "/" + std::to_string(1 + i % 28) + "/"
            + std::to_string(1990 + i / 36) + "\r\nNBuy\r\nYFund " + std::to_string(i % 30)
            + "\r\nI31.20\r\nQ" + std::to_string(10 + i % 90) + "\r\nO9.95\r\n^\r\n";
    return text;
}

std::string csvText()
{
    // The column order is what the mapping in the CSV benchmark counts on, from 1 for Date to 7
    // for Amount.
    std::string text = "Date,Fund,Action,Shares,Price,Commission,Amount\r\n";
    for (int i = 0; i < Transactions; ++i)
        text += std::to_string(1 + i / 3 % 12) + "/" + std::to_string(1 + i % 28) + "/"
            + std::to_string(1990 + i / 36) + ",\"Fund " + std::to_string(i % 30) + "\",Buy,"
            + std::to_string(10 + i % 90) + ",31.20,9.95," + totalOf(i) + "\r\n";
    return text;
}

void importFile(benchmark::State &state, const std::string &text, const char *suffix,
    const std::optional<ImportMapping> &mapping)
{
    // The process id keeps runs going on at the same time from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("tallimar-import-bench-" + std::to_string(::getpid()) + suffix);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // first read; binary mode keeps the line ends as they are.
    std::ofstream(file, std::ios::binary) << text;
    for (auto _ : state) {
        const StatementRead read = readStatementFile(file.string(), mapping);
        if (!read.ok()) {
            state.SkipWithError(read.error.text().c_str());
            break;
        }
        // Each pass starts from an empty ledger and memory, so no transaction is already known
        // from the pass before.
        const ImportPlan plan = planImport(Ledger(), ImportMemory(), *read.statement);
        const GridModel grid = importPreviewGrid(plan, "$");
        benchmark::DoNotOptimize(grid.rows());
        // A plan that dropped lines would give a time for less work, so the benchmark fails
        // instead.
        if (plan.added != Transactions) {
            state.SkipWithError("not every transaction was added");
            break;
        }
    }
    // Both failures above leave the loop with break, so the file is removed then too.
    std::filesystem::remove(file);
}

void BM_ImportOfx(benchmark::State &state)
{
    importFile(state, ofxText(), ".ofx", std::nullopt);
}
BENCHMARK(BM_ImportOfx)->Unit(benchmark::kMillisecond);

void BM_ImportQif(benchmark::State &state)
{
    importFile(state, qifText(), ".qif", std::nullopt);
}
BENCHMARK(BM_ImportQif)->Unit(benchmark::kMillisecond);

void BM_ImportCsv(benchmark::State &state)
{
    std::string error;
    // The text and the mapping are built before the timed loop starts, so neither counts in the
    // result.
    importFile(state, csvText(), ".csv",
        parseMappingSpec(
            "date=1;fund=2;action=3;shares=4;price=5;commission=6;amount=7;Buy=B", error));
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

// The plan alone of 500 purchases and 500 sales of 30 funds, each sale
// checked against the holding on its date, with 1,000 ids to remember.
void BM_PlanWithSales(benchmark::State &state)
{
    Statement statement;
    for (int i = 0; i < Transactions; ++i) {
        StatementLine line;
        line.date = Date { std::chrono::year(1990 + i / 36), std::chrono::month(1 + i / 3 % 12),
            std::chrono::day(1 + i % 28) };
        // Halving i puts each purchase and the sale after it in the same fund: i = 60 and 61 both
        // give "Fund 0". The sale's date is always later than its purchase's, since a pair never
        // straddles the wrap of days at 28 or of years at 36.
        line.fund = "Fund " + std::to_string(i / 2 % 30);
        const bool sale = i % 2 == 1;
        line.code = sale ? TransactionCode::Sold : TransactionCode::Bought;
        // A pair buys 10 and sells 5, so a fund's holding grows by 5 each time and covers every
        // sale.
        line.amounts = { Money::fromInt(31), Money::fromInt(sale ? 5 : 10), Money(), Money() };
        line.transactionId = "T" + std::to_string(i);
        statement.lines.push_back(std::move(line));
    }
    for (auto _ : state) {
        const ImportPlan plan = planImport(Ledger(), ImportMemory(), statement);
        benchmark::DoNotOptimize(plan.memory.transactions.size());
        if (plan.added != Transactions) {
            state.SkipWithError("not every transaction was added");
            break;
        }
    }
}
BENCHMARK(BM_PlanWithSales)->Unit(benchmark::kMillisecond);

} // namespace
