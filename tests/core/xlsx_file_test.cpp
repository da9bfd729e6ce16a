// SPDX-License-Identifier: GPL-3.0-or-later
// The tables for spreadsheets: their cells typed from what a grid shows,
// the number formats a workbook gets, the clipboard's HTML table, and the
// workbook written whole or not at all, the same in every locale.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/common/xlsx_file.h"
#include "locale_guard.h"
#include "save_failures.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tallimar;
using namespace std::chrono;

namespace {

// Feeds the HTML and workbook tests. One row holds a text that looks like a formula, a date, a
// number and a percentage; the other holds empty cells and a tiny negative amount. The values
// looked for in HtmlGivesValuesAndTextCells come from here, so a change here needs one there.
ExportTable sample()
{
    ExportTable table { { "Name", "Date", "Amount", "Rate" }, {} };
    table.rows.push_back({ "=HYPERLINK(\"x\")", exportDate(year(1995) / March / day(14)),
        exportNumber(Money::fromDouble(1234.5), "####,,###.00"),
        exportPercent(Money::fromDouble(7.25)) });
    // The last argument marks the amount as currency, so its format takes on the symbol handed in
    // later; the number in the row above is left without one.
    table.rows.push_back(
        { "Total:", "", exportNumber(Money::fromDouble(-0.0001), "0.0000", true), ExportCell() });
    return table;
}

} // namespace

TEST(ExportTable, GridCellsAreTypedFromWhatTheyShow)
{
    struct Case
    {
        const char *shown;
        ExportCell::Kind kind;
        const char *text;
        double value;
        // An empty string means the format is not compared, as for dates, texts and blanks.
        const char *format; // with "$"
    };
    // The shown text decides the format: "$2,583.00" gets grouping because it has a comma,
    // "-$5.00" gets none, and the three decimals of "-7.250%" give "0.000%". A percentage keeps
    // the number as shown, -7.25, and is not divided by 100 here.
    const Case cases[] = {
        { "  1,234.50", ExportCell::Kind::Number, "1234.5", 1234.5, "#,##0.00" },
        { "$2,583.00", ExportCell::Kind::Number, "2583", 2583, "\"$\"#,##0.00" },
        { "-$5.00", ExportCell::Kind::Number, "-5", -5, "\"$\"0.00" },
        { "-7.250%", ExportCell::Kind::Percent, "-7.25", -7.25, "0.000%" },
        { "3/14/1995", ExportCell::Kind::Date, "3/14/1995", 0, "" },
        { "2024", ExportCell::Kind::Number, "2024", 2024, "0" },
        { "1.2.3", ExportCell::Kind::Text, "1.2.3", 0, "" },
        { "Acme Tools Inc.", ExportCell::Kind::Text, "Acme Tools Inc.", 0, "" },
        { "   ", ExportCell::Kind::Empty, "", 0, "" },
    };
    for (const Case &c : cases) {
        const ExportCell cell = exportShown(c.shown);
        EXPECT_EQ(cell.kind, c.kind) << c.shown;
        EXPECT_EQ(cell.text, c.text) << c.shown;
        EXPECT_DOUBLE_EQ(cell.value, c.value) << c.shown;
        if (*c.format) {
            EXPECT_EQ(spreadsheetFormat(cell, "$"), c.format) << c.shown;
        }
    }
    // Rows 1 and 3 alone have text, so two rows are expected below. The first filled cell has no
    // currency symbol, so the "€" has to be found further on.
    GridModel grid;
    grid.setCols(2);
    grid.setRows(4);
    grid.setText(1, 0, "1,000.00");
    grid.setText(3, 1, "€12.00");
    EXPECT_EQ(gridCurrency(grid), "€");
    EXPECT_EQ(gridTable(grid).rows.size(), 2u); // the blank row left out
}

TEST(ExportTable, NumberFormatsFollowTheGridsPatterns)
{
    // The doubled comma of a grid pattern becomes a single one, and "0.####" becomes "General".
    const std::pair<ExportCell, const char *> cases[] = {
        { exportNumber(Money(), "####,,###.00"), "####,###.00" },
        { exportNumber(Money(), "####,,##0.00", true), "\"€\"####,##0.00" },
        { exportNumber(Money(), "0.####"), "General" },
        { exportPercent(Money(), "##0.0##"), "##0.0##%" },
        { exportCount(7), "0" },
    };
    // Every cell is offered the "€", yet just the one exported with true may carry it.
    for (const auto &[cell, format] : cases)
        EXPECT_EQ(spreadsheetFormat(cell, "€"), format) << cell.pattern;
    EXPECT_EQ(shownCellText(exportPercent(Money::fromDouble(7.25)), "$"), "7.25%");
}

// Numbers and dates by value, which no language reads otherwise; every
// text a text cell, escaped.
TEST(ExportTable, HtmlGivesValuesAndTextCells)
{
    const std::string html = tableHtml(sample());
    // 34772 is the spreadsheet day number of 14 March 1995: 34700 for 1 January, plus 31 + 28 +
    // 13. The percentage 7.25 goes out as the fraction 0.0725 while its text stays "7.25%".
    for (const char *part : { "<th x:str style=\"mso-number-format:'\\@'\">Name</th>",
             ">=HYPERLINK(&quot;x&quot;)</td>", "x:num=\"34772\" sdval=\"34772\"",
             ">1995-03-14</td>",
             "x:num=\"1234.5\" sdval=\"1234.5\" sdnum=\"1033;0;General\">1234.5</td>",
             "x:num=\"0.0725\"", ">7.25%</td>", ">-0.0001</td>", "<td></td>" })
        EXPECT_NE(html.find(part), std::string::npos) << part << "\n" << html;
}

TEST(XlsxFile, TheSameBytesInEveryNumericLocale)
{
    // Made before the locale changes, as the bytes to compare with.
    const XlsxWorkbook plain = xlsxWorkbook(sample(), "$");
    ASSERT_TRUE(plain.ok) << plain.reason;
    // An xlsx file is a zip archive, and these four bytes open its first entry.
    EXPECT_EQ(plain.bytes.substr(0, 4), std::string("PK\x03\x04", 4));
    ::setenv("LOCPATH", TALLIMAR_LOCPATH, 0);
    // LOCPATH has to be set before this, because the C library looks there when it loads the
    // locale. The 0 above keeps a value that is already set.
    LocaleGuard german("de_DE.UTF-8");
    if (!german.available())
        GTEST_SKIP() << "the de_DE.UTF-8 test locale is missing";
    // German writes 1234.5 as "1234,5", so a number printed through the C locale would change the
    // bytes.
    const XlsxWorkbook decimalComma = xlsxWorkbook(sample(), "$");
    ASSERT_TRUE(decimalComma.ok);
    // Compared as a bool, so that a failure prints the message and not two binary files.
    EXPECT_TRUE(decimalComma.bytes == plain.bytes) << "the workbook differs under de_DE";
}

TEST(XlsxFile, AFailedSaveLeavesTheFileWhole)
{
    const tallimar::testing::ScratchFolder folder("xlsx");
    const std::string target = folder.path() / "table.xlsx";
    ExportTable old = sample();
    // One row fewer than sample(), which makes the old file differ from the new one.
    old.rows.pop_back();
    ASSERT_TRUE(writeXlsxFile(target, old, "$"));
    const std::string oldBytes = tallimar::testing::contents(target);
    // Comparing a saved file with these bytes relies on xlsxWorkbook giving the same bytes for the
    // same table each time.
    const std::string newBytes = xlsxWorkbook(sample(), "$").bytes;
    const tallimar::testing::SavedFile file { folder, target, oldBytes, newBytes };
    // Each file call fails in turn, writes taking a kilobyte at most.
    for (int failAt = 1; failAt < 200; ++failAt) {
        tallimar::testing::FailingFileOperations operations(failAt, 1024);
        const WriteResult result = writeXlsxFile(target, sample(), "$", operations);
        // No failure was met, so failAt lies beyond the last file call of a save: every call has
        // had its turn and the test ends here.
        if (!operations.failed()) {
            EXPECT_TRUE(result);
            EXPECT_EQ(tallimar::testing::contents(target), newBytes);
            return;
        }
        // A call can also fail after the rename, when the target is already the new file, so the
        // check is told which case it has.
        const bool replaced = operations.renamedOnto(target);
        tallimar::testing::expectWholeAfterFailure(file, result, replaced, failAt);
        // Puts the old table back, since the next round again expects to start from oldBytes.
        if (replaced) {
            ASSERT_TRUE(writeXlsxFile(target, old, "$"));
        }
    }
    // Reached when all 199 rounds met a failure. A save that makes more file calls than that needs
    // a higher bound in the loop.
    ADD_FAILURE() << "no save met no failure in 199 calls";
}

TEST(XlsxFile, AWorkbookThatCannotBeMadeIsNoSuccess)
{
    const char *old = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer serves
    // just to tell whether the variable was set.
    const std::string kept = old ? old : "";
    ::setenv("TMPDIR", "/nonexistent/folder", 1);
    const XlsxWorkbook book = xlsxWorkbook(sample(), "$");
    // Restored before the expectations, so later tests get their usual temporary folder whatever
    // the outcome.
    if (old)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_FALSE(book.ok);
    EXPECT_NE(book.reason.find("temporary folder"), std::string::npos) << book.reason;
}

// The folder a killed process left, holding a table, goes with the next
// workbook; that of a process still running stays.
TEST(XlsxFile, FoldersOfKilledProcessesAreRemoved)
{
    const tallimar::testing::ScratchFolder folder("xlsx-tmp");
    const char *old = std::getenv("TMPDIR");
    const std::string kept = old ? old : "";
    ::setenv("TMPDIR", folder.path().c_str(), 1);
    // The number in the name is a process id. Linux ids stay far below 999999999, so this one
    // cannot be running, while the id below is that of the test itself.
    const std::filesystem::path dead = folder.path() / "tallimar-xlsx-999999999-AbCdEf";
    const std::filesystem::path alive
        = folder.path() / ("tallimar-xlsx-" + std::to_string(getpid()) + "-GhIjKl");
    std::filesystem::create_directory(dead);
    std::filesystem::create_directory(alive);
    tallimar::testing::putFile(dead / "table.xlsx", "a table");
    // Making a workbook is what clears the old folders; no separate call is needed.
    const XlsxWorkbook book = xlsxWorkbook(sample(), "$");
    if (old)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_TRUE(book.ok) << book.reason;
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(alive));
    EXPECT_EQ(folder.entries(), 1); // its own folder is gone too
}
