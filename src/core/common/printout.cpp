// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/printout.h"

#include "core/common/number_format.h"

#include <algorithm>
#include <utility>

namespace tallimar {

// Builds a report as pages of lines of positioned pieces and writes it out as plain text. Every
// piece goes through Printout::place, which opens a line when none is in progress and moves to the
// next one when the column is already passed. lineOpen_ tells whether the last line of the last
// page can still grow, and lineShift_ carries a field's move to the right over to the rest of that
// line. PageCounter works on top of this: called after each table line, it ends a full page,
// starts the next and repeats the headings.
int linesPerPageFor(int fontChoice)
{
    switch (fontChoice) {
    case 1:
        return 63;
    case 2:
        return 56;
    case 3:
        return 51;
    default:
        return 53;
    }
}

int courierPointsFor(int fontChoice)
{
    return fontChoice >= 1 && fontChoice <= 3 ? 9 + fontChoice : 0;
}

int fieldTextStart(int wanted, int textEnd, int position)
{
    // A textEnd of 1 means no text, so no blank is kept free. With wanted 10 and text up to column
    // 11, textEnd is 12 and the field starts at 13.
    const int afterText = textEnd > 1 ? textEnd + 1 : 1;
    return std::max({ wanted, afterText, position });
}

void appendField(std::string &lines, int width, std::string_view text)
{
    const size_t lineStart = lines.rfind('\n') == std::string::npos ? 0 : lines.rfind('\n') + 1;
    const std::string_view line = std::string_view(lines).substr(lineStart);
    const size_t last = line.find_last_not_of(' ');
    const int textEnd
        = last == std::string_view::npos ? 1 : characterCount(line.substr(0, last + 1)) + 1;
    // position counts trailing blanks, textEnd does not. After "abc" a field of width 5 with
    // "1234" wants column 5, which leaves just the one blank required.
    const int position = characterCount(line) + 1;
    const int length = characterCount(text);
    const int start = fieldTextStart(position + width - length, textEnd, position);
    lines.append(static_cast<size_t>(start - position), ' ');
    lines += text;
}

bool PrintLine::hasText() const
{
    return std::any_of(pieces.begin(), pieces.end(), [](const PrintPiece &piece) {
        return piece.text.find_first_not_of(' ') != std::string::npos;
    });
}

bool PrintPage::hasText() const
{
    return std::any_of(lines.begin(), lines.end(), [](const PrintLine &l) { return l.hasText(); });
}

Printout::Printout(std::function<bool(int)> fontAvailable)
    : fontAvailable_(std::move(fontAvailable))
    , pages_(1)
{
}

// Pieces are kept in column order, so the last one alone gives the position, its trailing blanks
// included.
int Printout::position() const
{
    if (!lineOpen_)
        return 1;
    const PrintLine &line = pages_.back().lines.back();
    if (line.pieces.empty())
        return 1;
    const PrintPiece &last = line.pieces.back();
    return last.column + characterCount(last.text);
}

int Printout::textEnd() const
{
    if (!lineOpen_)
        return 1;
    const PrintLine &line = pages_.back().lines.back();
    // Pieces of blanks only are passed over, so the search may go back several pieces.
    for (auto piece = line.pieces.rbegin(); piece != line.pieces.rend(); ++piece) {
        const size_t last = piece->text.find_last_not_of(' ');
        if (last != std::string::npos)
            return piece->column
                + characterCount(std::string_view(piece->text).substr(0, last + 1));
    }
    return 1;
}

// The reference holds only until another line or page is added, since that may move the vectors'
// elements.
PrintLine &Printout::openLine()
{
    if (!lineOpen_) {
        pages_.back().lines.emplace_back();
        lineOpen_ = true;
        lineShift_ = 0;
    }
    return pages_.back().lines.back();
}

void Printout::place(int column, std::string_view text)
{
    column = std::max(1, column);
    // A column equal to the position is still free, so adjoining pieces share a line.
    if (position() > column)
        endLine();
    openLine().pieces.push_back({ column, std::string(text) });
}

void Printout::printAt(int column, std::string_view text)
{
    place(std::max(1, column) + lineShift_, text);
}

void Printout::printRight(int column, int width, std::string_view text)
{
    const int length = characterCount(text);
    const int fieldStart = std::max(1, column) + lineShift_;
    // An empty text still takes up its field as blanks, but never shifts the line.
    if (length == 0) {
        place(fieldStart, rightAlign(text, width));
        return;
    }
    // Right-aligned, or reaching further left when longer than its field.
    const int wanted = fieldStart + width - length;
    const int start = fieldTextStart(wanted, textEnd(), position());
    // The shift adds up over the line. A three-character text wanted at column 12 after text
    // ending in column 12 starts at 14; the shift of 2 then puts a later printAt at 20 in column
    // 22.
    if (start > wanted) {
        lineShift_ += start - wanted;
    } else if (length <= width && position() <= fieldStart) {
        place(fieldStart, rightAlign(text, width));
        return;
    }
    // start is never left of position(), so place stays on this line.
    place(start, text);
}

void Printout::print(std::string_view text)
{
    place(position(), text);
}

void Printout::printLines(std::string_view text)
{
    while (true) {
        const size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Even an empty text opens the line, so the endLine below closes it and one empty line
        // results, not two.
        print(line);
        if (lf == std::string_view::npos)
            break;
        endLine();
        text.remove_prefix(lf + 1);
    }
}

void Printout::printNumber(long long value)
{
    print(" " + std::to_string(value));
}

void Printout::endLine()
{
    if (!lineOpen_)
        pages_.back().lines.emplace_back();
    lineOpen_ = false;
    lineShift_ = 0;
}

void Printout::emptyLines(int count)
{
    for (int i = 0; i < count; ++i)
        endLine();
}

void Printout::newPage()
{
    lineOpen_ = false;
    lineShift_ = 0;
    pages_.emplace_back();
    // The line count carries over to the new sheet, the font choice does not; startPrintPage sets
    // both.
    pages_.back().linesPerPage = linesPerPage_;
}

void Printout::startPrintPage(int fontChoice)
{
    // The empty line is printed before the font changes.
    endLine();
    PrintPage &page = pages_.back();
    // Set back first, so that choice 0 or a font that is not available does not keep the count of
    // the previous font.
    linesPerPage_ = 53;
    if (fontChoice >= 1 && fontChoice <= 3 && (!fontAvailable_ || fontAvailable_(fontChoice))) {
        page.fontChoice = fontChoice;
        // The lines already on the page, so the font holds from the next line added.
        page.fontFromLine = static_cast<int>(page.lines.size());
        linesPerPage_ = linesPerPageFor(fontChoice);
    }
    page.linesPerPage = linesPerPage_;
}

void Printout::endDocument()
{
    lineOpen_ = false;
    // The first page stays even when blank, so pages_ is never empty and back() is valid
    // throughout.
    if (pages_.size() > 1 && !pages_.back().hasText())
        pages_.pop_back();
}

std::string printoutText(const Printout &printout)
{
    std::string out;
    bool firstPage = true;
    for (const PrintPage &page : printout.pages()) {
        if (!firstPage)
            out += "\f\n";
        firstPage = false;
        for (const PrintLine &line : page.lines) {
            std::string text;
            int column = 1;
            for (const PrintPiece &piece : line.pieces) {
                if (piece.column > column)
                    text.append(static_cast<size_t>(piece.column - column), ' ');
                text += piece.text;
                column = std::max(column, piece.column) + characterCount(piece.text);
            }
            // For a line of blanks only the search gives npos, and npos + 1 is 0, which erases the
            // whole text.
            text.erase(text.find_last_not_of(' ') + 1);
            out += text;
            out += '\n';
        }
    }
    return out;
}

void printLine(Printout &printout, int column, std::string_view text)
{
    printout.printAt(column, text);
    printout.endLine();
}

void startPrintPage(Printout &printout, const ReportContext &context)
{
    printout.startPrintPage(context.fontChoice);
}

void openCalculatorReport(Printout &printout, const ReportContext &context)
{
    startPrintPage(printout, context);
    printout.printAt(2, context.headerLine);
    // The first call ends the header line, the second makes the empty line under it.
    printout.endLine();
    printout.endLine();
}

// The printout is held by reference and must outlive the counter. counter_ reads the moved-into
// layout_, which requires layout_ to be declared before it.
PageCounter::PageCounter(Printout &printout, ReportContext context, Layout layout)
    : printout_(printout)
    , context_(std::move(context))
    , layout_(std::move(layout))
    , counter_(layout_.start)
{
}

void PageCounter::countLine()
{
    ++counter_;
    // Asked for at each line, because a page start may change it. With 53 lines and a start of 10,
    // the 43rd table line breaks the page; a restart at 6 leaves room for 47 on the next.
    const int linesPerPage = printout_.linesPerPage();
    if (linesPerPage > 0 && counter_ % linesPerPage == 0) {
        breakPage();
        counter_ = layout_.restart;
    }
}

// The number has to be printed before newPage, because pageNumber() counts the pages made so far.
// The lines printed after it, headings included, are those layout_.restart accounts for, so the
// two change together.
void PageCounter::breakPage()
{
    printout_.emptyLines(2);
    printout_.printAt(40, "Page");
    printout_.printNumber(printout_.pageNumber());
    printout_.endLine();
    printout_.newPage();
    startPrintPage(printout_, context_);
    printout_.emptyLines(layout_.emptyLinesAfterStart);
    if (layout_.headings)
        layout_.headings(printout_);
}

} // namespace tallimar
