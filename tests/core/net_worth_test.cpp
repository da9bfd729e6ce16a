// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/number_format.h"
#include "core/common/printout.h"
#include "core/networth/net_worth.h"
#include "core/networth/net_worth_file.h"
#include "core/networth/net_worth_report.h"
#include "money_printer.h"
#include "save_failures.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <string>
#include <vector>

using namespace tallimar;
using tallimar::testing::contents;
using tallimar::testing::ScratchFolder;

namespace {

// A sheet row as a test writes it, with both parts as typed text. fill() turns the rows into sheet
// cells, totalled() works out the counts and totals, and the tests compare the result with the
// grid, the file text or the printout.
struct Entry
{
    std::string name; // "" leaves the name empty
    std::string value; // "" leaves the value empty
};

// Rows are filled from index 1 in list order, and row 0 is left as it was. Nothing is totalled
// here, so the counts and totals stay stale until totalNetWorth() runs. The list must fit in the
// sheet; the longest one used has 30 entries.
void fill(Sheet &sheet, const std::vector<Entry> &entries)
{
    int r = 1;
    for (const Entry &e : entries) {
        SheetRow &row = sheet[static_cast<size_t>(r++)];
        // An empty string becomes a default cell rather than a text cell holding "", so a row can
        // have a value without a name or a name without a value.
        row.name = e.name.empty() ? SheetCell() : SheetCell::text(e.name);
        row.value = e.value.empty() ? SheetCell() : SheetCell::number(parseBoxText(e.value));
    }
}

// Builds both sides and totals them, since the grid, the printout and the inserting of lines
// depend on the counts. EXPECT is used because the ASSERT macros need a function returning void; a
// failed total is therefore reported, but the test goes on with the sheets.
NetWorthSheets totalled(
    const std::vector<Entry> &assets, const std::vector<Entry> &liabilities = {})
{
    NetWorthSheets sheets;
    fill(sheets.assets, assets);
    fill(sheets.liabilities, liabilities);
    EXPECT_EQ(totalNetWorth(sheets), 0);
    return sheets;
}

// Column texts of a grid, rows 1..last with text.
std::vector<std::string> column(const GridModel &grid, int col)
{
    std::vector<std::string> out;
    // The heading in row 0 is skipped. Blank rows above the last text are kept as "", so the gap
    // before the total row is part of what a test compares.
    for (int r = 1; r <= grid.lastRowWithText(); ++r)
        out.push_back(grid.text(r, col));
    return out;
}

Money dollars(double value)
{
    return Money::fromDouble(value);
}

} // namespace

TEST(NetWorthTotals, SubTotalsGapsAndNamelessRows)
{
    // A nameless value goes with its row; "sub total" in any case is a
    // sub-total, " Sub Total" is not; a second sub-total in a row adds up 0;
    // a value typed into a sub-total row is replaced; values below the last
    // sub-total count in the total only.
    const NetWorthSheets sheets = totalled({ { "House", "250000" }, { "", "999" },
        { "Car", "12000" }, { "sub total", "5" }, { "SUB TOTAL", "" }, { "Savings", "3000.5" },
        { " Sub Total", "7" }, { "", "" }, { "Shares", "1500" } });
    // Nine entries go in and the two without a name drop out, which leaves 7. Sub-total rows are
    // counted.
    EXPECT_EQ(sheets.assetCount, 7);
    // The 999 left with its nameless row and the 5 typed into a sub-total was replaced, so neither
    // is in the sum. The 7 is, because the leading blank makes " Sub Total" an ordinary item.
    EXPECT_EQ(sheets.totalAssets, dollars(250000 + 12000 + 3000.5 + 7 + 1500));
    const GridModel grid = netWorthGrid(sheets, SheetSide::Assets, "$");
    EXPECT_EQ(column(grid, 0),
        (std::vector<std::string> { "House", "Car", "sub total", "SUB TOTAL", "Savings",
            " Sub Total", "Shares", "", "", "Total Assets" }));
    // The first sub-total is 250,000 + 12,000. The second has nothing above it since the first and
    // shows as blank, not as 0.00. The total stands three rows below the last entry, here in row 7
    // + 3 = 10.
    EXPECT_EQ(column(grid, 1),
        (std::vector<std::string> { "250,000.00", "12,000.00", "262,000.00", "", "3,000.50", "7.00",
            "1,500.00", "", "", "$266,507.50" }));
    EXPECT_EQ(grid.text(0, 0), " Assets");
}

TEST(NetWorthTotals, FullSheetTotalsInRow33AndEmptySheetsShowZero)
{
    std::vector<Entry> thirty;
    for (int i = 1; i <= 30; ++i)
        thirty.push_back({ "Item " + std::to_string(i), "10" });
    const NetWorthSheets full = totalled(thirty);
    const GridModel grid = netWorthGrid(full, SheetSide::Assets, "$");
    // The total row moves with the count: 30 + 3 = 33 here, and 0 + 3 = 3 for the empty sheets
    // below.
    EXPECT_EQ(grid.rows(), 35);
    EXPECT_EQ(grid.text(33, 0), "Total Assets");
    EXPECT_EQ(grid.text(33, 1), "$300.00");

    const NetWorthSheets empty = totalled({});
    EXPECT_EQ(netWorthGrid(empty, SheetSide::Liabilities, "$").text(3, 1), "$0.00");
    EXPECT_EQ(netWorthGrid(empty, SheetSide::Liabilities, "$").text(3, 0), "Total Liabilities");
    // Zero is written in two ways: the grid's total has a digit before the point, the net worth
    // label has none.
    EXPECT_EQ(netWorthLabelText(empty.netWorth, "$"), "$.00");
}

TEST(NetWorthTotals, NegativeValuesAreShownAndNetWorthSignFollowsSymbol)
{
    const NetWorthSheets sheets = totalled(
        { { "Car", "1000" }, { "Written off", "-250.25" } }, { { "Mortgage", "120000" } });
    EXPECT_EQ(netWorthGrid(sheets, SheetSide::Assets, "$").text(2, 1), "-250.25");
    EXPECT_EQ(sheets.netWorth, dollars(1000 - 250.25 - 120000));
    // 1,000 - 250.25 - 120,000 = -119,250.25, with the minus sign between the symbol and the
    // digits.
    EXPECT_EQ(netWorthLabelText(sheets.netWorth, "$"), "$-119,250.25");
    // The whole amount is shown however long it is.
    EXPECT_EQ(netWorthLabelText(dollars(-123456789012.5), "EUR"), "EUR-123,456,789,012.50");
}

TEST(NetWorthTotals, TotalBeyondMoneyRangeIsMessage3AndLeavesSheets)
{
    NetWorthSheets sheets;
    // The two values add up to 1,800,000,000,000,000, and it is this sum that leaves the range.
    fill(sheets.assets, { { "A", "900000000000000" }, { "B", "900000000000000" } });
    const NetWorthSheets before = sheets;
    EXPECT_EQ(totalNetWorth(sheets), 3);
    EXPECT_EQ(sheets.assets, before.assets);
    // The sheets were never totalled before, so the count must still be 0: a failed total may not
    // leave a half-updated state behind.
    EXPECT_EQ(sheets.assetCount, 0);
}

TEST(NetWorthTotals, InsertBlankLine)
{
    NetWorthSheets sheets = totalled({ { "A", "1" }, { "B", "2" } }, { { "L", "5" } });
    // B moves from row 2 to row 3. The sheets are totalled again afterwards, so that the count
    // takes in the new line and the total row is found at 3 + 3 = 6.
    ASSERT_TRUE(insertBlankLine(sheets, SheetSide::Assets, 2));
    ASSERT_TRUE(insertBlankLine(sheets, SheetSide::Liabilities, 1));
    EXPECT_EQ(totalNetWorth(sheets), 0);
    EXPECT_EQ(column(netWorthGrid(sheets, SheetSide::Assets, "$"), 0),
        (std::vector<std::string> { "A", "BlankLine", "B", "", "", "Total Assets" }));
    EXPECT_EQ(sheets.liabilities[1].name.asText(), "BlankLine");
    // The two sides differ: the line inserted among the liabilities holds the number zero, while
    // the one among the assets has an empty value cell.
    EXPECT_EQ(sheets.liabilities[1].value, SheetCell::number(Money()));
    EXPECT_TRUE(sheets.assets[2].value.kind() == SheetCell::Kind::Empty);

    // A row typed below the last total moves down with the others.
    sheets.assets[4].name = SheetCell::text("Typed later");
    // Row 4 lies beyond the three counted assets, yet it must move to row 5, or the text typed
    // there would be overwritten or lost.
    ASSERT_TRUE(insertBlankLine(sheets, SheetSide::Assets, 1));
    EXPECT_EQ(sheets.assets[5].name.asText(), "Typed later");

    // Positions below 1 are refused, and so are 29 and 30, far past the few rows in use.
    for (int n : { 0, 29, 30, -1 })
        EXPECT_FALSE(insertBlankLine(sheets, SheetSide::Assets, n)) << n;
    std::vector<Entry> thirty(30, Entry { "X", "1" });
    NetWorthSheets full = totalled(thirty);
    // Position 5 is valid in itself; the insertion is refused because all 30 rows are taken.
    EXPECT_FALSE(insertBlankLine(full, SheetSide::Assets, 5));
    EXPECT_EQ(full.assetCount, 30);
}

TEST(NetWorthFile, LayoutOfAStatement)
{
    NetWorthSheets sheets
        = totalled({ { "House", "950" }, { "Car", "120.5" } }, { { "Mortgage", "800" } });
    const std::string text = netWorthFileText(sheets).value();
    // The first line holds the two counts. Each row line then has asset name, asset value,
    // liability name and liability value; names are quoted, values are plain numbers, and an empty
    // cell leaves nothing between its commas.
    std::string expected = "2,1\r\n\"House\",950,\"Mortgage\",800\r\n\"Car\",120.5,,\r\n";
    // The file has 31 row lines whatever the counts are: two with entries and these 29 empty ones.
    for (int r = 3; r <= 31; ++r)
        expected += ",,,\r\n";
    EXPECT_EQ(text, expected);
}

TEST(NetWorthFile, RoundTripKeepsNamesAndValues)
{
    // Commas in names, Windows-1252 characters, a negative value, a
    // sub-total, and a value typed with two decimals.
    NetWorthSheets sheets = totalled(
        { { "Flat, Rue Cléry", "180000.25" }, { "Overdraft", "-75" }, { "Sub Total", "" } },
        { { "Loan £ (car)", "12.34" } });
    const std::string bytes = netWorthFileText(sheets).value();
    // The é must be the single Windows-1252 byte E9 in the file, not the two bytes of UTF-8. The
    // hex escape ends before the r, which is no hex digit.
    EXPECT_NE(bytes.find("\"Flat, Rue Cl\xE9ry\""), std::string::npos);
    const auto read = parseNetWorthFile(bytes);
    ASSERT_TRUE(read);
    // Whole sheets are compared, including the sub-total row, whose value 180,000.25 - 75 =
    // 179,925.25 was filled in by the totalling before the save.
    EXPECT_EQ(read->assets, sheets.assets);
    EXPECT_EQ(read->liabilities, sheets.liabilities);
    EXPECT_EQ(read->totalAssets, sheets.totalAssets);
    EXPECT_EQ(read->netWorth, sheets.netWorth);
    EXPECT_EQ(netWorthFileText(*read), bytes);
}

TEST(NetWorthFile, SavedGapsCloseOnOpenAndCountsAreRecomputed)
{
    NetWorthSheets sheets = totalled({ { "A", "1" }, { "B", "2" } });
    // Edited after the last total: a row emptied, another typed lower down.
    sheets.assets[1] = SheetRow {};
    // The sheets are deliberately not totalled again, so the save meets a gap in row 1 and an
    // entry in row 5, outside the old count.
    sheets.assets[5] = { SheetCell::text("C"), SheetCell::number(Money::fromInt(3)) };
    const std::string bytes = netWorthFileText(sheets).value();
    EXPECT_EQ(bytes.substr(0, 5), "2,0\r\n");
    const auto read = parseNetWorthFile(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->assetCount, 2);
    // Opening moves B from row 2 to row 1 and C from row 5 to row 2, and the total becomes 2 + 3 =
    // 5.
    EXPECT_EQ(read->assets[1].name.asText(), "B");
    EXPECT_EQ(read->assets[2].name.asText(), "C");
    EXPECT_EQ(read->totalAssets, dollars(5));
}

TEST(NetWorthFile, WrongFilesAreRefused)
{
    std::string rows;
    // An empty row line is 5 bytes long. The cases below therefore use rows.substr(5) to swap one
    // line for their own and rows.substr(10) to swap two, which keeps 31 row lines and leaves the
    // named defect as the only reason for refusal.
    for (int r = 1; r <= 31; ++r)
        rows += ",,,\r\n";
    std::string twenty;
    for (int r = 1; r <= 20; ++r)
        twenty += "\"A\",1,\"B\",2\r\n";
    const struct
    {
        const char *what;
        std::string text;
    } cases[] = {
        { "empty file", "" },
        { "20 row lines", "1,1\r\n" + twenty },
        { "first line of one number", "1\r\n" + rows },
        { "first line of text", "\"a\",\"b\"\r\n" + rows },
        { "value that is no number", "1,0\r\n\"A\",abc,,\r\n" + rows.substr(5) },
        { "quoted value", "1,0\r\n\"A\",\"5\",,\r\n" + rows.substr(5) },
        { "value beyond the money range", "1,0\r\n\"A\",1e300,,\r\n" + rows.substr(5) },
        { "value beyond the money range",
            "1,0\r\n\"A\",99999999999999999999,,\r\n" + rows.substr(5) },
        { "totals beyond the money range",
            "2,0\r\n\"A\",900000000000000,,\r\n\"B\",900000000000000,,\r\n" + rows.substr(10) },
    };
    for (const auto &c : cases)
        EXPECT_FALSE(parseNetWorthFile(c.text)) << c.what;
}

TEST(NetWorthFile, ReaderTakesWhatOtherWritersProduce)
{
    // These 29 lines and the two written out below make up the 31 the reader requires. They end in
    // CR LF while the others end in LF, so both line ends occur in one file.
    std::string rows;
    for (int r = 3; r <= 31; ++r)
        rows += ",,,\r\n";
    // Counts that disagree, a value without a leading zero, LF line ends, a
    // number as a name, blanks around items.
    const std::string text = "7,9\n \"Cash\" , .5 ,1999,-2\n\"Car\",120,,\n" + rows;
    const auto read = parseNetWorthFile(text);
    ASSERT_TRUE(read);
    // The counts come from the rows, not from the 7 and 9 in the first line. The assets add up to
    // .5 + 120 = 120.5.
    EXPECT_EQ(read->assetCount, 2);
    EXPECT_EQ(read->liabilityCount, 1);
    EXPECT_EQ(read->totalAssets, dollars(120.5));
    EXPECT_EQ(read->liabilities[1].name.asText(), "1999");
    EXPECT_EQ(read->totalLiabilities, dollars(-2));
}

TEST(NetWorthPrintout, StatementText)
{
    ReportContext context;
    context.headerLine = "Smith household";
    NetWorthSheets sheets = totalled(
        { { "House and garden on the hill", "250000" }, { "Car", "12000.5" }, { "Sub Total", "" } },
        { { "Mortgage", "180000" } });
    // Typed after the last total: printed within the old counts only.
    sheets.assets[4] = { SheetCell::text("Boat"), SheetCell::number(Money::fromInt(999)) };
    Printout printout;
    printNetWorthStatement(sheets, context, printout);
    // One blank and 78 underscores, 79 characters in all.
    const std::string rule = " " + std::string(78, '_');
    // Names are cut to 25 characters, so "House and garden on the hill" ends at the h. Boat is in
    // row 4, beyond the count of 3, and is missing from both the list and the totals: 262,000.50 -
    // 180,000.00 = 82,000.50. Lines without a liability end after the asset value, with no
    // trailing blanks.
    const std::string expected
        = "\n"
          "\n"
          " Smith household\n"
          "\n"
          "                               NET WORTH STATEMENT\n"
          "\n"
          "\n"
          " ASSETS                                  LIABILITIES\n"
          " ______                                  ___________\n"
          "\n"
          " House and garden on the h   250,000.00  Mortgage                    180,000.00\n"
          " Car                          12,000.50\n"
          " Sub Total                   262,000.50\n"
          "\n"
        + rule
        + "\n"
          "\n"
          " Total Assets               $262,000.50  Total Liabilities          $180,000.00\n"
          "\n"
          "\n"
          "                             Net Worth =     $82,000.50\n";
    EXPECT_EQ(printoutText(printout), expected);
}

TEST(NetWorthPrintout, LongAmountsAreNotCut)
{
    const ReportContext context;
    NetWorthSheets sheets = totalled({ { "Estate", "123456789012" } }, {});
    Printout printout;
    printNetWorthStatement(sheets, context, printout);
    const std::string text = printoutText(printout);
    EXPECT_NE(text.find("123,456,789,012.00"), std::string::npos);
    // The amount takes 19 characters with its symbol, and the columns must give way rather than
    // drop digits.
    EXPECT_NE(text.find("$123,456,789,012.00"), std::string::npos);
}

TEST(NetWorthFile, SaveFailedAtAnyCallLeavesTheOldFileWhole)
{
    const ScratchFolder scratch("networth");
    const std::filesystem::path &folder = scratch.path();
    const std::string target = folder / "Family.KVW";

    const NetWorthSheets old = totalled({ { "House", "250000" } });
    ASSERT_TRUE(writeNetWorthFile(target, old));
    // The old bytes are read back from the disk, while the new ones are made in memory, so the
    // changed statement is not yet saved when the failures begin.
    const std::string oldBytes = contents(target);
    const NetWorthSheets changed = totalled({ { "House", "260000" }, { "Car", "9000" } });
    const std::string newBytes = netWorthFileText(changed).value();

    // The first function is the save being tested and passes on the file operations it is handed,
    // through which calls can be made to fail. The second writes the old statement with the
    // ordinary operations, to put the starting state back.
    tallimar::testing::expectFailedSavesLeaveTheFileWhole(
        { scratch, target, oldBytes, newBytes },
        [&](FileOperations &operations) { return writeNetWorthFile(target, changed, operations); },
        [&] { return writeNetWorthFile(target, old); });
}

TEST(NetWorthFile, ReadingRefusesWhatIsNoStatementFile)
{
    const ScratchFolder scratch("networth");
    const std::filesystem::path &folder = scratch.path();
    EXPECT_FALSE(readNetWorthFile(folder / "missing.KVW"));
    // On Linux a folder can often be opened like a file and fails only when it is read, so this is
    // a different case from the missing file above.
    EXPECT_FALSE(readNetWorthFile(folder)); // a folder
    const std::string target = folder / "ok.KVW";
    // A good file in the same folder shows that the refusals above are not simply due to the
    // place.
    ASSERT_TRUE(writeNetWorthFile(target, totalled({ { "Cash", "10" } })));
    const auto read = readNetWorthFile(target);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->totalAssets, dollars(10));
}

TEST(NetWorthCli, SheetsTextAndCsv)
{
    const NetWorthSheets sheets
        = totalled({ { "House", "950" }, { "=cmd()", "-20.5" } }, { { "Mortgage", "800" } });
    // The text follows the grid, with a tab between the columns and two blank rows before each
    // total. The last line is the net worth: 929.50 - 800.00 = 129.50.
    EXPECT_EQ(netWorthSheetsText(sheets, "$"),
        " Assets\t\nHouse\t950.00\n=cmd()\t-20.50\n\t\n\t\nTotal Assets\t$929.50\n"
        "\n"
        " Liabilities\t\nMortgage\t800.00\n\t\n\t\nTotal Liabilities\t$800.00\n"
        "\n"
        "$129.50\n");
    // The CSV puts both sides next to each other, without blank rows or thousands separators. A
    // name starting with "=" gets an apostrophe so that a spreadsheet does not take it for a
    // formula; the negative value stays a plain number.
    EXPECT_EQ(tableCsv(netWorthExport(sheets)),
        "Assets,Value,Liabilities,Value\r\n"
        "House,950,Mortgage,800\r\n"
        "'=cmd(),-20.5,,\r\n"
        "Total Assets,929.5,Total Liabilities,800\r\n"
        "Net Worth,129.5,,\r\n");
}

TEST(NetWorthFile, SampleStatementOpensAndSavesByteForByte)
{
    // The sample is copied beside the programs, in their samples folder.
    const std::filesystem::path sample
        = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "samples"
        / "NetSampl.KVW";
    const std::string bytes = contents(sample);
    // Stops here with the path in the message if the sample is absent, instead of reporting a
    // parsing failure.
    ASSERT_FALSE(bytes.empty()) << sample;
    const auto read = parseNetWorthFile(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->assetCount, 13);
    EXPECT_EQ(read->liabilityCount, 8);
    EXPECT_EQ(read->totalAssets, dollars(667826.75));
    EXPECT_EQ(read->totalLiabilities, dollars(246446.1));
    EXPECT_EQ(netWorthLabelText(read->netWorth, "$"), "$421,380.65");
    // Parsing and writing must give back each byte, so the way names, numbers, counts and line
    // ends are written has to match the sample exactly.
    EXPECT_EQ(netWorthFileText(*read), bytes);
}
