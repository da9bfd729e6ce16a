#include "ui/common/printing.h"

#include "core/common/number_format.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <set>
#include <vector>

namespace tallimar::ui {

bool printerFontAvailable(int fontChoice)
{
    if (courierPointsFor(fontChoice) == 0)
        return false;
    // "Courier New" is served by a fixed-pitch substitute; without one the
    // columns would not hold.
    return QFontInfo(courierPrinterFont(fontChoice)).fixedPitch();
}

Printout newPrintout()
{
    return Printout(printerFontAvailable);
}

QFont standardPrinterFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(11);
    return font;
}

QFont courierPrinterFont(int fontChoice)
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(courierPointsFor(fontChoice));
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

namespace {

// One column: a character of a fixed-pitch font, the average character of
// any other.
double columnWidth(const QFont &font, QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    if (QFontInfo(font).fixedPitch())
        return metrics.horizontalAdvance(QLatin1Char('0'));
    return metrics.averageCharWidth();
}

// The line as text: its pieces at their columns, as the CLI prints it.
std::u32string lineText(const PrintLine &line)
{
    std::u32string text;
    for (const PrintPiece &piece : line.pieces) {
        if (static_cast<int>(text.size()) < piece.column - 1)
            text.resize(static_cast<size_t>(piece.column - 1), U' ');
        for (const char32_t c : QString::fromStdString(piece.text).toUcs4())
            text.push_back(c);
    }
    return text;
}

QString toQString(const std::u32string &text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// A run of text between two or more blanks, by its character positions.
struct Phrase
{
    size_t start;
    size_t end; // one past its last character
    std::u32string text;
    bool rule; // underscores only
    bool number; // digits with grouping, point, sign, percent or date signs, and a symbol
};

std::vector<Phrase> phrasesOf(const PrintLine &line)
{
    const std::u32string text = lineText(line);
    std::vector<Phrase> phrases;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == U' ')
            ++i;
        if (i >= text.size())
            break;
        size_t end = i;
        while (end < text.size()
            && !(text[end] == U' ' && (end + 1 >= text.size() || text[end + 1] == U' ')))
            ++end;
        Phrase phrase { i, end, text.substr(i, end - i), false, false };
        phrase.rule = phrase.text.find_first_not_of(U'_') == std::u32string::npos;
        int digits = 0;
        int others = 0;
        for (const char32_t c : phrase.text) {
            if (c >= U'0' && c <= U'9')
                ++digits;
            else if (c == U' ')
                others += 3;
            else if (c != U',' && c != U'.' && c != U'%' && c != U'-')
                ++others;
        }
        phrase.number = digits > 0 && others <= 2;
        phrases.push_back(std::move(phrase));
        i = end;
    }
    return phrases;
}

// Where the numbers of a page end: the columns that right-aligned fields share.
std::set<size_t> numberEnds(const PrintPage &page)
{
    std::set<size_t> ends;
    for (const PrintLine &line : page.lines)
        for (const Phrase &phrase : phrasesOf(line))
            if (phrase.number)
                ends.insert(phrase.end);
    return ends;
}

// Draws a line with its first character at the left margin. A fixed-pitch
// font puts every character in its column as it stands. In a proportional
// font the line is taken apart at every run of two or more blanks, and each
// phrase keeps the edge that lines it up with the others: a number ends
// where its field ends, and so does a heading that ends where numbers of the
// page end; other texts start at their column. A rule of underscores is
// drawn over its columns.
void drawLine(QPainter &painter, const QFontMetricsF &metrics, double column, bool fixedPitch,
    double baseline, const PrintLine &line, const std::set<size_t> &numberEnds)
{
    if (fixedPitch) {
        for (const PrintPiece &piece : line.pieces)
            painter.drawText(
                QPointF((piece.column - 1) * column, baseline), QString::fromStdString(piece.text));
        return;
    }
    for (const Phrase &phrase : phrasesOf(line)) {
        const double left = static_cast<double>(phrase.start) * column;
        const double right = static_cast<double>(phrase.end) * column;
        if (phrase.rule) {
            const double y = baseline + metrics.underlinePos();
            painter.save();
            painter.setPen(QPen(Qt::black, metrics.lineWidth()));
            painter.drawLine(QPointF(left, y), QPointF(right, y));
            painter.restore();
            continue;
        }
        const QString shown = toQString(phrase.text);
        const bool atMargin = phrase.start <= 1;
        // A heading that ends one column short of its numbers, or one past
        // them, still stands over them.
        size_t edge = phrase.end;
        bool overNumbers = phrase.number || numberEnds.count(edge) > 0;
        for (const size_t near : { phrase.end + 1, phrase.end - 1 }) {
            if (!overNumbers && numberEnds.count(near) > 0) {
                edge = near;
                overNumbers = true;
            }
        }
        const double x = !atMargin && overNumbers
            ? static_cast<double>(edge) * column - metrics.horizontalAdvance(shown)
            : left;
        painter.drawText(QPointF(x, baseline), shown);
    }
}

int lastColumn(const PrintLine &line)
{
    if (line.pieces.empty())
        return 0;
    const PrintPiece &last = line.pieces.back();
    std::string trimmed = last.text;
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return last.column - 1 + characterCount(trimmed);
}

QRectF paintArea(QPrinter &printer)
{
    // The painter's origin is the top left corner of the printable area.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    return QRectF(QPointF(0, 0), QSizeF(area.size()));
}

} // namespace

bool PrintingService::render(const Printout &printout, QPrinter &printer, QFont &font)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setPen(Qt::black);
    const QRectF area = paintArea(printer);
    bool firstSheet = true;
    for (const PrintPage &page : printout.pages()) {
        if (!firstSheet && !printer.newPage())
            return false;
        firstSheet = false;
        const QFont pageStartFont = font;
        const QFont pageFont = page.fontChoice > 0 ? courierPrinterFont(page.fontChoice) : font;
        auto fontOfLine = [&](size_t k) {
            return page.fontChoice > 0 && static_cast<int>(k) >= page.fontFromLine ? pageFont
                                                                                   : pageStartFont;
        };
        // The page holds LinesPerPage lines; a report that puts more on it
        // gets them a little closer together rather than losing them.
        const int lineCount = std::max<int>(page.linesPerPage, static_cast<int>(page.lines.size()));
        const double lineHeight = area.height() / std::max(1, lineCount);
        // A line wider than the paper shrinks the whole page to fit.
        double needed = 0;
        for (size_t k = 0; k < page.lines.size(); ++k)
            needed = std::max(
                needed, lastColumn(page.lines[k]) * columnWidth(fontOfLine(k), &printer));
        const double shrink = needed > area.width() ? area.width() / needed : 1.0;

        const std::set<size_t> ends = numberEnds(page);
        painter.save();
        painter.scale(shrink, shrink);
        for (size_t k = 0; k < page.lines.size(); ++k) {
            const QFont lineFont = fontOfLine(k);
            painter.setFont(lineFont);
            const QFontMetricsF metrics(lineFont, &printer);
            const double column = columnWidth(lineFont, &printer);
            const double top = k * lineHeight / shrink;
            const double baseline
                = top + (lineHeight / shrink - metrics.height()) / 2 + metrics.ascent();
            drawLine(painter, metrics, column, QFontInfo(lineFont).fixedPitch(), baseline,
                page.lines[k], ends);
        }
        painter.restore();
        font = pageFont;
    }
    return painter.end();
}

bool PrintingService::renderImage(const QImage &image, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF area = paintArea(printer);
    QSizeF size = image.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((area.width() - size.width()) / 2, 0), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return painter.end();
}

struct PrintingService::Output
{
    std::unique_ptr<QPrinter> printer;
    QString pdfFile; // empty when a printer prints
};

std::unique_ptr<PrintingService::Output> PrintingService::open(const QString &kind, QWidget *parent)
{
    auto output = std::make_unique<Output>();
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (!printers.isEmpty()) {
        QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
        if (chosen.isNull())
            chosen = printers.front();
        output->printer = std::make_unique<QPrinter>(chosen, QPrinter::HighResolution);
    } else {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty())
            folder = QDir::homePath();
        if (!QDir().mkpath(folder)) {
            QMessageBox::warning(parent, QStringLiteral("Printing"),
                QStringLiteral("No printer is installed, and the %1 could not be "
                               "saved in the folder %2.")
                    .arg(kind, QDir::toNativeSeparators(folder)));
            return nullptr;
        }
        const QString stem
            = QStringLiteral("Tallimar-%1-%2")
                  .arg(kind,
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        QString file = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
        for (int n = 2; QFileInfo::exists(file); ++n)
            file = QDir(folder).filePath(stem + QStringLiteral("-%1.pdf").arg(n));
        output->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        output->printer->setOutputFormat(QPrinter::PdfFormat);
        output->printer->setOutputFileName(file);
        output->pdfFile = file;
    }
    output->printer->setDocName(QStringLiteral("Tallimar %1").arg(kind));
    output->printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    return output;
}

bool PrintingService::finish(Output &output, bool drawn, QWidget *parent)
{
    if (!drawn || output.printer->printerState() == QPrinter::Error) {
        const QString where = output.pdfFile.isEmpty()
            ? QStringLiteral("the printer %1").arg(output.printer->printerName())
            : QDir::toNativeSeparators(output.pdfFile);
        QMessageBox::warning(parent, QStringLiteral("Printing"),
            QStringLiteral("The printout could not be sent to %1.").arg(where));
        return false;
    }
    if (!output.pdfFile.isEmpty())
        QMessageBox::information(parent, QStringLiteral("Printing"),
            QStringLiteral("No printer is installed. The printout was saved "
                           "as the file\n%1")
                .arg(QDir::toNativeSeparators(output.pdfFile)));
    return true;
}

bool PrintingService::print(const Printout &printout, QWidget *parent)
{
    const auto output = open(QStringLiteral("report"), parent);
    if (!output)
        return false;
    QFont font = font_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool drawn = render(printout, *output->printer, font);
    QApplication::restoreOverrideCursor();
    if (drawn)
        font_ = font;
    return finish(*output, drawn, parent);
}

void PrintingService::printImage(const QImage &image, QWidget *parent)
{
    const auto output = open(QStringLiteral("chart"), parent);
    if (!output)
        return;
    output->printer->setPageOrientation(
        image.width() > image.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool drawn = renderImage(image, *output->printer);
    QApplication::restoreOverrideCursor();
    finish(*output, drawn, parent);
}

} // namespace tallimar::ui
