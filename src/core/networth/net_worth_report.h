// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed net-worth statement: one page, assets on the left and
// liabilities on the right, then the two totals and the net worth. It
// prints the sheets as they are held, within the counts and with the totals
// of the last totalling. No Qt here.

#include "core/common/export_table.h"
#include "core/common/printout.h"
#include "core/networth/net_worth.h"

#include <string>

namespace tallimar {

// The header line is the context's; the caller has asked for it.
void printNetWorthStatement(
    const NetWorthSheets &sheets, const ReportContext &context, Printout &printout);

// The two sheets as the screen shows them, for the CLI: the assets grid, an
// empty line, the liabilities grid, an empty line, the net worth label.
std::string netWorthSheetsText(const NetWorthSheets &sheets, const std::string &currency);

// The statement for spreadsheets: the columns of the two sheets side by side,
// one line per row in use, then the totals and the net worth; amounts as
// plain numbers, an empty cell as an empty field.
ExportTable netWorthExport(const NetWorthSheets &sheets);

} // namespace tallimar
