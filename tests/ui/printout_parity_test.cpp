// SPDX-License-Identifier: GPL-3.0-or-later
// A printout's PDF read back word by word: every word stands where its
// printout says, at its character column and in the middle of its line's
// share of the page, within 0.05 pt. The pages cover both printer fonts, a
// font change after a page's first line, a page with more lines than its
// font's lines per page, and a line wider than the paper, which shrinks
// its page.

#include "core/common/number_format.h"
#include "ui/common/printing.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// The printouts are drawn at this resolution with 10 mm margins.
constexpr int DotsPerInch = 1200;
constexpr double MarginMillimetres = 10;
constexpr double Tolerance = 0.05; // points

struct Word
{
    int page = 0;
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0; // points from the page's top left
};

// The words of a PDF file as pdftotext places them, and the size of its
// first page.
std::vector<Word> pdfWords(const QString &file, QSizeF &pageSize)
{
    QProcess process;
    process.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), file, QStringLiteral("-") });
    process.waitForFinished(20000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
                       "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    int page = -1;
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        if (!found.captured(1).isEmpty()) {
            if (++page == 0)
                pageSize = QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble());
            continue;
        }
        words.push_back(
            { page, found.captured(7), found.captured(3).toDouble(), found.captured(4).toDouble(),
                found.captured(5).toDouble(), found.captured(6).toDouble() });
    }
    return words;
}

QFont printerFont(int choice)
{
    return choice > 0 ? courierPrinterFont(choice) : standardPrinterFont();
}

// One character position of a printer font on the PDF writer, in points.
double columnWidth(int choice)
{
    QByteArray nowhere;
    QBuffer buffer(&nowhere);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(DotsPerInch);
    return QFontMetricsF(printerFont(choice), &writer).horizontalAdvance(QLatin1Char('0')) * 72.0
        / DotsPerInch;
}

// The line's text with its pieces at their columns.
std::u32string lineText(const PrintLine &line)
{
    std::u32string text;
    for (const PrintPiece &piece : line.pieces) {
        if (text.size() < static_cast<size_t>(piece.column - 1))
            text.resize(static_cast<size_t>(piece.column - 1), U' ');
        text += QString::fromStdString(piece.text).toStdU32String();
    }
    return text;
}

// Where the printout says each word stands: a column is one character of
// its line's printer font, a page's lines share its printable height (at
// least its lines per page), and a page whose widest line is wider than the
// paper is shrunk to its width.
std::vector<Word> modelWords(const Printout &printout, const QPageSize &paper)
{
    const QPageLayout layout(paper, QPageLayout::Portrait,
        QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
        QPageLayout::Millimeter);
    const QRectF area = QRectF(layout.paintRectPixels(DotsPerInch));
    const double toPoints = 72.0 / DotsPerInch;
    const QRectF printable(area.topLeft() * toPoints, area.size() * toPoints);

    std::vector<Word> words;
    int fontInUse = printout.pages().empty() ? 0 : printout.pages().front().fontChoice;
    for (size_t p = 0; p < printout.pages().size(); ++p) {
        const PrintPage &page = printout.pages()[p];
        std::vector<int> fonts;
        std::vector<std::u32string> texts;
        double widest = 0;
        for (size_t k = 0; k < page.lines.size(); ++k) {
            const bool changed = page.fontChoice > 0 && static_cast<int>(k) >= page.fontFromLine;
            fonts.push_back(changed ? page.fontChoice : fontInUse);
            std::u32string text = lineText(page.lines[k]);
            text.erase(text.find_last_not_of(U' ') + 1);
            widest = std::max(widest, static_cast<double>(text.size()) * columnWidth(fonts[k]));
            texts.push_back(std::move(text));
        }
        const double shrink = widest > printable.width() ? printable.width() / widest : 1.0;
        const int lines = std::max<int>(page.linesPerPage, static_cast<int>(page.lines.size()));
        const double lineHeight = printable.height() / lines;
        for (size_t k = 0; k < texts.size(); ++k) {
            const double column = columnWidth(fonts[k]) * shrink;
            const double middle = printable.top() + (static_cast<double>(k) + 0.5) * lineHeight;
            for (size_t start = texts[k].find_first_not_of(U' '); start != std::u32string::npos;) {
                const size_t end = std::min(texts[k].find(U' ', start), texts[k].size());
                const QString text = QString::fromStdU32String(texts[k].substr(start, end - start));
                const double left = printable.left() + static_cast<double>(start) * column;
                // top and bottom hold the line's middle; the glyphs' own
                // height is the font's business
                words.push_back({ static_cast<int>(p), text, left, middle,
                    left + static_cast<double>(end - start) * column, middle });
                start = texts[k].find_first_not_of(U' ', end);
            }
        }
        if (page.fontChoice > 0)
            fontInUse = page.fontChoice;
    }
    return words;
}

// In reading order: page, line, column.
void sortWords(std::vector<Word> &words)
{
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        const double aMiddle = (a.top + a.bottom) / 2, bMiddle = (b.top + b.bottom) / 2;
        if (a.page != b.page)
            return a.page < b.page;
        if (std::fabs(aMiddle - bMiddle) > 1)
            return aMiddle < bMiddle;
        return a.left < b.left;
    });
}

Printout parityPrintout()
{
    Printout printout = newPrintout();
    // Standard font, 53 lines: words from the first column to the last
    // line of the page.
    printout.startPrintPage(0);
    printLine(printout, 2, "Plan for Ann (Café)");
    printout.endLine();
    printout.printAt(1, "Year");
    printout.printRight(10, 14, "1,234.56");
    printout.printRight(30, 10, "$99.00");
    printout.endLine();
    printLine(printout, 41, "Page 1");
    printout.emptyLines(47);
    printLine(printout, 70, "last-line");
    // "Courier New" bold 12 from the page's second line.
    printout.newPage();
    printout.startPrintPage(3);
    printLine(printout, 1, "WWW iii 000");
    printLine(printout, 25, "Total:");
    printout.printAt(5, "a");
    printout.printAt(60, "z");
    printout.endLine();
    // The font stays as it was on a page that sets none; this one holds
    // more lines than its lines per page.
    printout.newPage();
    printout.startPrintPage(0);
    for (int line = 1; line < 60; ++line)
        printLine(printout, line % 7 + 1, "row" + std::to_string(line));
    // A line of 120 characters in 10 point shrinks the page.
    printout.newPage();
    printout.startPrintPage(1);
    printLine(printout, 3, "wide");
    printLine(printout, 110, "end-of-line");
    printout.endDocument();
    return printout;
}

} // namespace

class PrintoutParityTest : public QObject
{
    Q_OBJECT
private slots:
    void wordsStandWhereThePrintoutSays();
};

void PrintoutParityTest::wordsStandWhereThePrintoutSays()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    const Printout printout = parityPrintout();
    QCOMPARE(printout.pages().size(), size_t(4));
    const std::optional<QByteArray> pdf = PrintingService::pdfOf(printout);
    QVERIFY(pdf);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("parity.pdf"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(*pdf) == pdf->size());
    out.close();

    QSizeF pageSize;
    std::vector<Word> printed = pdfWords(file, pageSize);
    const QPageSize paper = PrintingService::pdfPaper();
    QVERIFY2(std::fabs(pageSize.width() - paper.sizePoints().width()) < 1,
        qPrintable(QStringLiteral("page %1 pt wide").arg(pageSize.width())));
    std::vector<Word> expected = modelWords(printout, paper);
    sortWords(printed);
    sortWords(expected);

    QCOMPARE(printed.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        const Word &want = expected[k];
        const Word &got = printed[k];
        const double middle = (got.top + got.bottom) / 2;
        const QString where = QStringLiteral("page %1 \"%2\": left %3 (expected %4), middle %5 "
                                             "(expected %6), right %7 (expected %8)")
                                  .arg(want.page + 1)
                                  .arg(want.text)
                                  .arg(got.left, 0, 'f', 3)
                                  .arg(want.left, 0, 'f', 3)
                                  .arg(middle, 0, 'f', 3)
                                  .arg(want.top, 0, 'f', 3)
                                  .arg(got.right, 0, 'f', 3)
                                  .arg(want.right, 0, 'f', 3);
        QVERIFY2(got.page == want.page && got.text == want.text, qPrintable(where));
        QVERIFY2(std::fabs(got.left - want.left) <= Tolerance, qPrintable(where));
        QVERIFY2(std::fabs(got.right - want.right) <= Tolerance, qPrintable(where));
        QVERIFY2(std::fabs(middle - want.top) <= Tolerance, qPrintable(where));
    }
}

QTEST_MAIN(PrintoutParityTest)
#include "printout_parity_test.moc"
