// SPDX-License-Identifier: GPL-3.0-or-later
// The ledger file reader: any bytes give a ledger or a refusal, never a
// crash or a hang. A ledger read keeps its limits and every record points
// at one of its funds; what can be written again reads back to the same
// ledger and the same bytes, and its record tables and sorts work.

#include "core/ledger/ledger_file.h"
#include "core/ledger/ledger_sort.h"
#include "core/ledger/record_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto read = parseLedgerFile(bytes);
    if (!read)
        return 0;
    FUZZ_CHECK(read->fundCount() >= 0 && read->fundCount() <= FundLimit);
    FUZZ_CHECK(read->recordCount() >= 0 && read->recordCount() <= RecordLimit);
    for (const LedgerRecord &record : read->records()) {
        FUZZ_CHECK(record.fund >= 1 && record.fund <= read->fundCount());
        FUZZ_CHECK(record.date.ok());
    }
    // A name read unquoted may be too long to be written with its quotes.
    if (const auto written = ledgerFileText(*read)) {
        const auto again = parseLedgerFile(*written);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(ledgerFileText(*again) == written);
    }
    Ledger sorted = *read;
    sortFunds(sorted);
    FUZZ_CHECK(sortRecords(sorted));
    FUZZ_CHECK(sorted.recordCount() == read->recordCount());
    for (int fund = 1; fund <= read->fundCount() + 1; ++fund) {
        try {
            const int shown = fund > read->fundCount() ? AllRecordsFund : fund;
            const RecordTable table = recordTable(sorted, shown, "$");
            FUZZ_CHECK(table.grid.rows() >= table.lastRow + 6);
            (void)fundCurrentValue(table.totals, Money::fromInt(15));
        } catch (const MoneyOverflow &) {
            // Totals beyond the money range: the screens refuse them.
        }
    }
    return 0;
}
