// SPDX-License-Identifier: GPL-3.0-or-later
// export_html_tool LEDGER.KVS: the HTML table that "Copy Table" puts on the
// clipboard for the ledger's All Records, on standard output, for the
// spreadsheet test to paste.

#include "core/common/export_table.h"
#include "core/ledger/ledger_file.h"
#include "core/ledger/record_table.h"

#include <iostream>

int main(int argc, char *argv[])
{
    using namespace tallimar;
    if (argc != 2)
        return 2;
    SequentialError error = SequentialError::None;
    const std::optional<Ledger> ledger = readLedgerFile(argv[1], error);
    if (!ledger)
        return 1;
    std::cout << tableHtml(recordTableExport(*ledger, AllRecordsFund));
    return std::cout ? 0 : 1;
}
