// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A result table for spreadsheets: its heading cells and its rows of typed
// cells (texts, numbers with the grid's number pattern, percentages, dates),
// from which the csv file, the xlsx workbook and the clipboard's HTML table
// are all written, so that they hold the same cells. No Qt here.

#include "core/common/dates.h"
#include "core/common/money.h"

#include <string>
#include <vector>

namespace tallimar {

class GridModel;

struct ExportCell
{
    enum class Kind { Empty, Text, Number, Percent, Date };
    Kind kind = Kind::Empty;
    // As the csv writes it: the text, the plain number ("1234.5"; 7.25 for
    // 7.25 %) or the ISO date.
    std::string text;
    // Number and Percent: the value (7.25 for 7.25 %).
    double value = 0;
    Date date {};
    // Number and Percent: the grid's number pattern ("####,,###.00").
    std::string pattern;
    // Shown with the currency symbol in front, as the grid's totals are.
    bool currency = false;

    ExportCell() = default;
    // A text; an empty text is an empty cell.
    ExportCell(std::string shown); // NOLINT(google-explicit-constructor): rows read as lists
    ExportCell(const char *shown); // NOLINT(google-explicit-constructor)
};

// An amount with its stored decimals, shown by the grid in pattern.
ExportCell exportNumber(Money value, std::string pattern, bool currency = false);
// A count or a year.
ExportCell exportCount(long long value);
// A number the calculation holds as a double, written in csv as csvText.
ExportCell exportNumber(double value, std::string csvText, std::string pattern);
// A percentage held as 7.25 for 7.25 %, shown in pattern with "%" after it.
ExportCell exportPercent(Money value, std::string pattern = "##0.00");
ExportCell exportPercent(double value, std::string csvText, std::string pattern = "##0.00");
ExportCell exportDate(Date date);

using ExportRow = std::vector<ExportCell>;

struct ExportTable
{
    std::vector<std::string> headings;
    std::vector<ExportRow> rows;
};

// The csv file of a table: the heading line, then a line per row (csvLine).
std::string tableCsv(const ExportTable &table);

// A cell typed from what a grid shows: an amount ("$1,234.50", "-7.25%") a
// number or a percentage in the pattern its text shows, a date in the short
// form a date, any other text a text (trimmed).
ExportCell exportShown(const std::string &shown);
// A grid's cells as a table of exportShown cells, its blank rows left out.
// For the grids whose screens hand over no table of their own.
ExportTable gridTable(const GridModel &grid);
// The currency symbol a grid shows its amounts with ("$", "€"), empty when
// it shows none.
std::string gridCurrency(const GridModel &grid);

// The table as HTML for the clipboard: the stored values as the csv has
// them (plain numbers, ISO dates), each number and date also given as its
// value in the attributes spreadsheets read whatever their language, and
// every text marked a text cell, so that no text is taken for a number or
// a formula. headings: a bold first row.
std::string tableHtml(const ExportTable &table, bool headings = true);

// The spreadsheet number format of a cell: the grid's pattern with its
// currency symbol in front ("\"$\"#,##0.00"), a percentage's with "%".
std::string spreadsheetFormat(const ExportCell &cell, const std::string &currency);

// A cell as the grid shows it in pattern (with the symbol and "%"): the
// widths of the spreadsheet's columns are measured in these (a date as
// wide as the widest short form).
std::string shownCellText(const ExportCell &cell, const std::string &currency);

} // namespace tallimar
