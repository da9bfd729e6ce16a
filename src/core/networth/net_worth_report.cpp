// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/networth/net_worth_report.h"

#include "core/common/csv.h"
#include "core/common/number_format.h"

#include <algorithm>
#include <string>

namespace tallimar {

namespace {

// The first 25 characters of a name.
std::string nameField(const SheetCell &name)
{
    const std::string text = name.asText();
    std::string out;
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A byte of the form 10xxxxxx continues a UTF-8 character and isn't counted, so the loop
        // stops just before the lead byte of the 26th character and never cuts one in half.
        // Twenty-five two-byte letters therefore come out whole, as 50 bytes.
        if ((byte & 0xC0) != 0x80 && ++characters > 25)
            break;
        out.push_back(text[i]);
    }
    return out;
}

// An empty value prints as nothing; a number, sub-totals included, in full.
std::string valueField(const SheetCell &value)
{
    if (value.kind() == SheetCell::Kind::Empty)
        return {};
    return formatNumber(value.amount(), "####,,###.00");
}

// Leaves the line open: the caller prints the asset half and the liability half with two calls and
// ends the line itself.
void printRow(Printout &p, const SheetRow &row, int nameColumn, int valueColumn)
{
    const std::string name = nameField(row.name);
    if (!name.empty())
        p.printAt(nameColumn, name);
    const std::string value = valueField(row.value);
    if (!value.empty())
        p.printRight(valueColumn, 12, value);
}

} // namespace

void printNetWorthStatement(
    const NetWorthSheets &sheets, const ReportContext &context, Printout &printout)
{
    Printout &p = printout;
    const std::string &currency = context.currency;
    startPrintPage(p, context);
    p.endLine();
    printLine(p, 2, context.headerLine);
    p.endLine();

    printLine(p, 32, "NET WORTH STATEMENT");
    p.emptyLines(2);
    p.printAt(2, "ASSETS");
    printLine(p, 42, "LIABILITIES");
    p.printAt(2, "______");
    printLine(p, 42, "___________");
    p.endLine();

    // At most 30 rows are printed, which keeps the statement to its one page: 12 assets and 35
    // liabilities give 30 lines. The totals below come from the sheets and are not summed from the
    // printed rows.
    const int rows = std::clamp(std::max(sheets.assetCount, sheets.liabilityCount), 0, 30);
    for (int i = 1; i <= rows; ++i) {
        const SheetRow empty;
        // Rows count from 1, so index 0 is not read. Past the end of the shorter side the empty
        // row stands in, and the other side still prints in its own columns.
        printRow(p, i <= sheets.assetCount ? sheets.assets[static_cast<size_t>(i)] : empty, 2, 28);
        printRow(p, i <= sheets.liabilityCount ? sheets.liabilities[static_cast<size_t>(i)] : empty,
            42, 68);
        p.endLine();
    }

    p.endLine();
    printLine(p, 1, " " + std::string(78, '_'));
    p.endLine();

    p.printAt(2, "Total Assets");
    // One column further left and one wider than the amounts above, so the right edge stays put
    // (27 + 13 = 28 + 12) and the currency has room in front.
    p.printRight(27, 13, currency + formatNumber(sheets.totalAssets, "####,,###.00"));
    p.printAt(42, "Total Liabilities");
    p.printRight(67, 13, currency + formatNumber(sheets.totalLiabilities, "####,,###.00"));
    p.endLine();

    p.emptyLines(2);
    p.printAt(30, "Net Worth = ");
    p.printRight(42, 14, currency + formatNumber(sheets.netWorth, "####,,###.00"));
    p.endLine();
    p.endDocument();
}

std::string netWorthSheetsText(const NetWorthSheets &sheets, const std::string &currency)
{
    return gridAsText(netWorthGrid(sheets, SheetSide::Assets, currency)) + "\n"
        + gridAsText(netWorthGrid(sheets, SheetSide::Liabilities, currency)) + "\n"
        + netWorthLabelText(sheets.netWorth, currency) + "\n";
}

namespace {

// An empty cell stays an empty field, while a zero amount still goes through exportNumber.
ExportCell exportValue(const SheetCell &value)
{
    return value.kind() == SheetCell::Kind::Empty ? ExportCell()
                                                  : exportNumber(value.amount(), "####,,###.00");
}

} // namespace

ExportTable netWorthExport(const NetWorthSheets &sheets)
{
    ExportTable table { { "Assets", "Value", "Liabilities", "Value" }, {} };
    // No 30-row limit here, unlike the printed page. With both counts at zero only the two closing
    // rows are written.
    const int rows = std::max(sheets.assetCount, sheets.liabilityCount);
    for (int r = 1; r <= rows; ++r) {
        const SheetRow empty;
        const SheetRow &asset
            = r <= sheets.assetCount ? sheets.assets[static_cast<size_t>(r)] : empty;
        const SheetRow &liability
            = r <= sheets.liabilityCount ? sheets.liabilities[static_cast<size_t>(r)] : empty;
        table.rows.push_back({ asset.name.asText(), exportValue(asset.value),
            liability.name.asText(), exportValue(liability.value) });
    }
    table.rows.push_back({ "Total Assets", exportNumber(sheets.totalAssets, "####,,##0.00", true),
        "Total Liabilities", exportNumber(sheets.totalLiabilities, "####,,##0.00", true) });
    // The two empty strings keep this row at four fields, like the headings.
    table.rows.push_back(
        { "Net Worth", exportNumber(sheets.netWorth, "####,,###.00", true), "", "" });
    return table;
}

} // namespace tallimar
