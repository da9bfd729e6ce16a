// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printout model: a report as pages of print lines, each line made of
// pieces of text at 1-based character columns, and the page starts that
// choose the printer font. The reports build it here; the desktop program
// draws it on the printer and the CLI prints it as text. No Qt here.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar {

// Lines per page of a printer font choice: 53 for the printer's own font,
// 63, 56 and 51 for "Courier New" bold at 10, 11 and 12 points.
int linesPerPageFor(int fontChoice);
// Point size of "Courier New" for a font choice 1..3; 0 for the printer's own font.
int courierPointsFor(int fontChoice);

// What a report needs besides its figures: the currency symbol in front of
// amounts, the header line asked for before printing and the printer font
// choice, which sets the lines per page.
struct ReportContext
{
    std::string currency = "$";
    std::string headerLine;
    int fontChoice = 0;

    int linesPerPage() const { return linesPerPageFor(fontChoice); }
};

// Where the text of a field starts on a line: at wanted (right-aligned in
// its field, or further left when longer), but never before the column the
// line has reached (position) nor before one blank after the last character
// of text on the line (textEnd, the column after it; 1 for none). The one
// rule of every printed field, in the printout and in prepared lines alike.
int fieldTextStart(int wanted, int textEnd, int position);

// Appends a field of width characters to the last line of a prepared text
// (lines separated by CR LF): its text right-aligned, kept whole when longer
// than the field, and laid out by fieldTextStart, so that the rest of the
// line moves right with a field that had to.
void appendField(std::string &lines, int width, std::string_view text);

struct PrintPiece
{
    int column = 1; // 1-based character column
    std::string text; // UTF-8; columns count characters
};

struct PrintLine
{
    std::vector<PrintPiece> pieces; // in column order, never overlapping
    bool hasText() const;
};

struct PrintPage
{
    std::vector<PrintLine> lines;
    // The "Courier New" choice (1..3) a page start set on this page, and the
    // line from which it holds; 0 leaves the printer's font as it was.
    int fontChoice = 0;
    int fontFromLine = 0;
    int linesPerPage = 53;
    bool hasText() const;
};

class Printout
{
public:
    // fontAvailable tells whether the printer can be given the font of a
    // choice 1..3; without it every font is taken as available.
    explicit Printout(std::function<bool(int)> fontAvailable = {});

    // A piece at a column (moved right as far as an earlier field of the
    // line was). A column the line has already passed puts the piece at that
    // column of the next line.
    void printAt(int column, std::string_view text);
    // A field of width characters from a column, its text right-aligned in
    // it. A text longer than its field is not cut (a cut amount would read
    // as another amount): it reaches further left, as far as the line allows.
    // The text never starts before one blank after the text already on the
    // line; where it must start further right, it does, and the rest of the
    // line moves right with it.
    void printRight(int column, int width, std::string_view text);
    // A piece at the current position of the line.
    void print(std::string_view text);
    // A text of several lines (separated by CR LF) from the current
    // position: each line break ends the print line; the last line stays open.
    void printLines(std::string_view text);
    // A number printed as a number: one blank, then its digits.
    void printNumber(long long value);
    // Ends the current line; on a fresh line it makes an empty line.
    void endLine();
    void emptyLines(int count);
    // The next sheet; the line in progress ends.
    void newPage();
    // StartPrintPage: an empty line, then the font of the choice (the
    // printer's own for 0), which sets LinesPerPage. A font the printer
    // cannot take leaves its font and gives 53 lines.
    void startPrintPage(int fontChoice);
    // EndPrintDocument: the line in progress ends; a last page without any
    // text gives no sheet.
    void endDocument();

    int pageNumber() const { return static_cast<int>(pages_.size()); }
    int linesPerPage() const { return linesPerPage_; }
    const std::vector<PrintPage> &pages() const { return pages_; }
    // The current column of the line in progress (1 on a fresh line).
    int position() const;

private:
    PrintLine &openLine();
    // A piece at a column of the line as it is printed.
    void place(int column, std::string_view text);
    // The column after the last character that is not a blank on the line
    // in progress; 1 when it holds none.
    int textEnd() const;

    std::function<bool(int)> fontAvailable_;
    std::vector<PrintPage> pages_;
    bool lineOpen_ = false;
    // How far the fields of the line in progress moved right.
    int lineShift_ = 0;
    int linesPerPage_ = 53;
};

// The printout as plain text: one output line per print line, the pieces at
// their columns, trailing blanks removed; a page break is a line holding
// only a form feed.
std::string printoutText(const Printout &printout);

// A piece at a column, and the line ended.
void printLine(Printout &printout, int column, std::string_view text);

// StartPrintPage with the chosen printer font; the printout's lines per page follow it.
void startPrintPage(Printout &printout, const ReportContext &context);
// The opening of every calculator report once the header line is known:
// StartPrintPage, the header line at column 2 and an empty line.
void openCalculatorReport(Printout &printout, const ReportContext &context);

// The line counter of a table printed one line per year, payment or record.
// It starts at the lines already used on the first page; when a counted
// line brings it to a whole multiple of the lines per page of the page in
// progress, the page ends with its number at column 40, the next page starts
// in the chosen font, and the table's headings are printed again.
class PageCounter
{
public:
    // A further page: its page start, three empty lines and the two lines
    // of headings with the empty line under them.
    static constexpr int LinesBeforeFurtherTable = 6;

    struct Layout
    {
        int start = 0; // lines used on the first page before the table
        int restart = LinesBeforeFurtherTable; // lines used on a further page before the table
        int emptyLinesAfterStart = 3; // after the page start of a further page
        std::function<void(Printout &)> headings; // the repeated headings
    };
    PageCounter(Printout &printout, ReportContext context, Layout layout);

    // After each table line.
    void countLine();
    // The page break itself, without touching the counter.
    void breakPage();
    int value() const { return counter_; }

private:
    Printout &printout_;
    ReportContext context_;
    Layout layout_;
    int counter_;
};

} // namespace tallimar
