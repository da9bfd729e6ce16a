// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table as a spreadsheet workbook (.xlsx), written with libxlsxwriter: one
// sheet, a bold heading row that stays in view, numbers as numbers in the
// grid's number format, percentages as percentages, dates as dates in the
// reader's own short date form, texts as texts (never formulas), and
// columns as wide as their longest shown text. No Qt here.
//
// libxlsxwriter writes only to a path: the workbook is made in a folder of
// its own (0700) in the temporary folder, read back and removed; its bytes
// then go to the atomic writer like any other file's. Such folders that a
// killed process left are removed by the next workbook made.

#include "core/common/atomic_file.h"
#include "core/common/export_table.h"

#include <string>

namespace tallimar {

struct XlsxWorkbook
{
    bool ok = false;
    std::string bytes;
    // Why the workbook could not be made, when not ok.
    std::string reason;
};

// currency: the symbol in front of the amounts the grid shows with it.
XlsxWorkbook xlsxWorkbook(const ExportTable &table, const std::string &currency);

// The workbook written over path by the atomic writer.
WriteResult writeXlsxFile(const std::string &path, const ExportTable &table,
    const std::string &currency, FileOperations &operations = posixFileOperations());

} // namespace tallimar
