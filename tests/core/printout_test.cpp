// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/printout.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tallimar;

namespace {

// Checks the report printer from single pieces of text up to whole paged documents. Pieces are
// placed by column on the current line, endLine closes it, and a PageCounter told of each finished
// line starts a new page when the page is full. The tests compare the plain text of the document,
// in which a form feed parts the pages; textLines splits it into lines, keeping empty ones as "".
std::vector<std::string> textLines(const Printout &printout)
{
    std::vector<std::string> lines;
    std::istringstream in(printoutText(printout));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(Printout, PiecesStandAtTheirColumns)
{
    struct Case
    {
        const char *name;
        std::function<void(Printout &)> print;
        std::vector<std::string> expected;
    };
    // Columns start at 1, so a piece at column 5 has four blanks in front. printRight takes the
    // first column, the width and the text, and the text ends at column + width - 1.
    const std::vector<Case> cases = {
        { "two pieces",
            [](Printout &p) {
                p.printAt(5, "ab");
                p.printAt(10, "cd");
                p.endLine();
            },
            { "    ab   cd" } },
        { "a piece right where the line stands",
            [](Printout &p) {
                p.printAt(5, "ab");
                p.printAt(7, "c");
                p.endLine();
            },
            { "    abc" } },
        { "a passed column goes to the next line",
            [](Printout &p) {
                // The text fills columns 5 to 10, so column 8 has been passed and the piece moves
                // down instead of overwriting it.
                p.printAt(5, "abcdef");
                p.printAt(8, "x");
                p.endLine();
            },
            { "    abcdef", "       x" } },
        { "columns count characters, not bytes",
            [](Printout &p) {
                // The euro sign takes three bytes but one column. Counted in bytes, the line would
                // already be past column 5 and the x would go to the next line.
                p.printAt(2, "\u20ac5");
                p.printAt(5, "x");
                p.endLine();
            },
            { " \u20ac5 x" } },
        { "a number gets one blank in front",
            [](Printout &p) {
                p.printAt(40, "Page");
                p.printNumber(12);
                p.endLine();
            },
            { std::string(39, ' ') + "Page 12" } },
        { "trailing blanks are removed",
            [](Printout &p) {
                // Blanks inside a line still move its position; they are dropped when they end it.
                p.printAt(3, "x   ");
                p.printAt(10, "   ");
                p.endLine();
            },
            { "  x" } },
        { "an empty print ends the line, and on a fresh line makes an empty one",
            [](Printout &p) {
                p.printAt(2, "a");
                p.endLine();
                p.endLine();
                p.printAt(2, "b");
                p.endLine();
            },
            { " a", "", " b" } },
        { "a field right-aligns its text",
            [](Printout &p) {
                p.printRight(10, 5, "12");
                p.endLine();
            },
            { "            12" } },
        { "a text longer than its field reaches left rather than losing its end",
            [](Printout &p) {
                p.printAt(2, "Total:");
                // The field ends at column 30 and the text has 15 characters for 14 places, so it
                // starts one column early, at 16.
                p.printRight(17, 14, "Fr32,354,872.55");
                p.printRight(61, 13, "Fr32,396,664.01");
                p.endLine();
            },
            { " Total:        Fr32,354,872.55" + std::string(28, ' ') + "Fr32,396,664.01" } },
        { "but never over what the line already holds, nor touching it",
            [](Printout &p) {
                p.printAt(1, "abcdefghij");
                // Right-aligned in columns 10 to 12, the text would start at 8, on top of the
                // letters. It starts at 12 instead, one blank after them, and runs past its field.
                p.printRight(10, 3, "12345");
                p.endLine();
            },
            { "abcdefghij 12345" } },
        { "a field that fills its width keeps one blank after the text before it",
            [](Printout &p) {
                p.printRight(2, 3, "50");
                // The ten characters fill the field from column 5 and would touch the 50, so they
                // move to column 6. The fields after them give way in the same manner.
                p.printRight(5, 10, "9999999.00");
                p.printRight(16, 4, ".00%");
                p.printRight(20, 5, "12345");
                p.endLine();
            },
            { "  50 9999999.00 .00% 12345" } },
        { "a field moved right moves the rest of its line, the next line not",
            [](Printout &p) {
                p.printAt(2, "Employer pension, commute");
                // The amount would start at column 26, the last of the name, so it moves right by
                // two to 28. The rest of the line keeps that shift: Loan stands at 44 instead of
                // 42. The shift ends with the line.
                p.printRight(28, 12, "123,456,789.12");
                p.printAt(42, "Loan");
                p.printRight(68, 12, "5.00");
                p.endLine();
                p.printAt(42, "Loan");
                p.endLine();
            },
            { " Employer pension, commute 123,456,789.12  Loan" + std::string(30, ' ') + "5.00",
                std::string(41, ' ') + "Loan" } },
        { "a field after blanks that reach into it stays where it is",
            [](Printout &p) {
                p.printAt(2, "ab    ");
                // Blanks at the end of the text before count as free room, so the 12 still ends at
                // column 10 and nothing moves.
                p.printRight(5, 6, "12");
                p.endLine();
            },
            { " ab     12" } },
        { "column 0 is taken as 1",
            [](Printout &p) {
                p.printAt(0, "a");
                p.endLine();
            },
            { "a" } },
    };
    for (const Case &c : cases) {
        // Each case gets a new printout, so no position or shift is carried over.
        Printout printout;
        c.print(printout);
        EXPECT_EQ(textLines(printout), c.expected) << c.name;
    }
}

TEST(Printout, PageStartChoosesFontAndLinesPerPage)
{
    struct Case
    {
        int choice;
        bool fontAvailable;
        int linesPerPage;
        int fontRecorded;
    };
    // A font that is not available and a choice that is not known both fall back to 53 lines and a
    // recorded choice of 0.
    const Case cases[] = { { 0, true, 53, 0 }, { 1, true, 63, 1 }, { 2, true, 56, 2 },
        { 3, true, 51, 3 }, { 2, false, 53, 0 }, { 7, true, 53, 0 } };
    for (const Case &c : cases) {
        Printout printout([&](int) { return c.fontAvailable; });
        printout.startPrintPage(c.choice);
        EXPECT_EQ(printout.linesPerPage(), c.linesPerPage) << "choice " << c.choice;
        const PrintPage &page = printout.pages().front();
        EXPECT_EQ(page.fontChoice, c.fontRecorded) << "choice " << c.choice;
        // The empty line comes before the font change.
        ASSERT_EQ(page.lines.size(), 1u);
        if (c.fontRecorded != 0) {
            EXPECT_EQ(page.fontFromLine, 1);
        }
    }
}

// A report of the savings kind: 25 lines before its table, 6 on a further
// page, one table line per year.
class PagedReport : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P(PagedReport, BreaksWhenTheCounterReachesTheLinesPerPage)
{
    const auto [fontChoice, firstPageLines] = GetParam();
    const ReportContext context { .headerLine = "Header", .fontChoice = fontChoice };
    Printout printout;
    openCalculatorReport(printout, context);
    auto headings = [](Printout &p) {
        p.printAt(2, "Heading");
        p.endLine();
    };
    // The counter does not look at the page; start and restart tell it how many lines count as
    // used before the first row on the first and on later pages.
    PageCounter counter(printout, context, { .start = 25, .restart = 6, .headings = headings });
    // 120 rows fill the second page for each font: the largest needs 38 + 57 = 95.
    for (int year = 1; year <= 120; ++year) {
        printout.printAt(2, "row " + std::to_string(year));
        printout.endLine();
        // A line is counted after it has been ended, so a page break falls between two rows.
        counter.countLine();
    }
    printout.printAt(2, "Total:");
    printout.endLine();
    printout.endDocument();

    const auto &pages = printout.pages();
    ASSERT_GE(pages.size(), 2u);
    auto rowsOn = [](const PrintPage &page) {
        int rows = 0;
        // Rows are known by the start of their first piece, which leaves out headings, empty lines
        // and page numbers.
        for (const PrintLine &line : page.lines)
            rows += !line.pieces.empty() && line.pieces.front().text.rfind("row ", 0) == 0;
        return rows;
    };
    EXPECT_EQ(rowsOn(pages[0]), firstPageLines);
    // With 53 lines a further page holds 53 - 6 = 47 rows.
    const int further = linesPerPageFor(fontChoice) - 6;
    EXPECT_EQ(rowsOn(pages[1]), further);
    EXPECT_EQ(pages[1].linesPerPage, linesPerPageFor(fontChoice));

    // The first page ends with its number at column 40; the next starts
    // with the page start's empty line, three more and the headings.
    const std::string text = printoutText(printout);
    const std::string firstBreak = "row " + std::to_string(firstPageLines) + "\n\n\n"
        + std::string(39, ' ') + "Page 1\n\f\n\n\n\n\n Heading\n row "
        + std::to_string(firstPageLines + 1) + "\n";
    EXPECT_NE(text.find(firstBreak), std::string::npos) << text;
    // The last page carries no number.
    const std::string last = text.substr(text.rfind('\f'));
    EXPECT_EQ(last.find("Page"), std::string::npos);
    EXPECT_NE(last.find("Total:"), std::string::npos);
}

// The second number is the lines per page less the 25 counted at the start, for example 53 - 25 =
// 28 and 63 - 25 = 38.
INSTANTIATE_TEST_SUITE_P(FontChoices, PagedReport,
    ::testing::Values(std::make_tuple(0, 28), std::make_tuple(1, 38), std::make_tuple(2, 31),
        std::make_tuple(3, 26)));

TEST(Printout, ShortReportHasOnePageAndNoNumber)
{
    const ReportContext context;
    Printout printout;
    openCalculatorReport(printout, context);
    PageCounter counter(printout, context, { .start = 25, .restart = 6, .headings = {} });
    // 25 + 27 = 52, one line short of the 53 that would start a new page. The empty headings are
    // therefore not needed.
    for (int i = 0; i < 27; ++i) {
        printout.printAt(2, "row");
        printout.endLine();
        counter.countLine();
    }
    printout.endDocument();
    EXPECT_EQ(printout.pages().size(), 1u);
    EXPECT_EQ(printoutText(printout).find("Page"), std::string::npos);
    EXPECT_EQ(printoutText(printout).find('\f'), std::string::npos);
}

TEST(Printout, EndOfDocumentGivesNoEmptySheet)
{
    Printout printout;
    printout.printAt(2, "a");
    printout.endLine();
    printout.newPage();
    // The second page holds nothing but an empty line, so endDocument drops it and no form feed is
    // left in the text.
    printout.endLine();
    printout.endDocument();
    EXPECT_EQ(printout.pages().size(), 1u);
    EXPECT_EQ(printoutText(printout), " a\n");
}

TEST(Printout, OpeningPrintsHeaderAfterTheEmptyLine)
{
    const ReportContext context { .headerLine = "", .fontChoice = 3 };
    Printout printout;
    openCalculatorReport(printout, context);
    printout.printAt(22, "Title");
    printout.endLine();
    // An empty header line does not close the gap: three empty lines still stand above the title.
    EXPECT_EQ(printoutText(printout), "\n\n\n" + std::string(21, ' ') + "Title\n");
    EXPECT_EQ(printout.linesPerPage(), 51);
}
