// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/printing.h"

#include "core/common/atomic_file.h"
#include "core/common/number_format.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/message_box.h"
#include "ui/common/modal_forms.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#include <QStandardPaths>

#include <cups/cups.h>

#include <cstdlib>

#include <algorithm>
#include <array>
#include <map>

namespace tallimar::ui {

namespace {

// The printer's standard font size.
constexpr int StandardPoints = 10;
// Printing resolution, and the page margins in millimetres.
constexpr int DotsPerInch = 1200;
constexpr double MarginMillimetres = 10;

} // namespace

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
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(StandardPoints);
    font.setWeight(QFont::Normal);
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

// A printer font as the lines use it, measured once.
struct LineFont
{
    QFont font;
    // The face scaled to one character position per unit: a line of a
    // fixed-pitch font is set glyph by glyph at whole-number columns,
    // without shaping it as running text, and the printed positions stay
    // short.
    QRawFont columnFace;
    // The glyph of each ASCII character in that face, 0 where it has none.
    std::array<quint32, 128> asciiGlyphs {};
    double column = 0; // one character position
    double ascent = 0;
    double height = 0;
    bool fixedPitch = true;
};

// The fonts of a printout by font choice (0 the standard font), each
// measured on the device the first time a line uses it.
class PrinterFonts
{
public:
    explicit PrinterFonts(QPaintDevice *device)
        : device_(device)
    {
    }

    const LineFont &of(int choice)
    {
        auto found = fonts_.find(choice);
        if (found == fonts_.end())
            found = fonts_.emplace(choice, measure(choice)).first;
        return found->second;
    }

private:
    LineFont measure(int choice) const
    {
        LineFont line;
        line.font = choice > 0 ? courierPrinterFont(choice) : standardPrinterFont();
        const QFontMetricsF metrics(line.font, device_);
        line.fixedPitch = QFontInfo(line.font).fixedPitch();
        line.column = line.fixedPitch ? metrics.horizontalAdvance(QLatin1Char('0'))
                                      : metrics.averageCharWidth();
        line.ascent = metrics.ascent();
        line.height = metrics.height();
        line.columnFace = QRawFont::fromFont(line.font);
        line.columnFace.setPixelSize(
            line.font.pointSizeF() * device_->logicalDpiY() / 72.0 / line.column);
        QString ascii;
        for (int code = 0; code < static_cast<int>(line.asciiGlyphs.size()); ++code)
            ascii += QChar(code);
        const QList<quint32> glyphs = line.columnFace.glyphIndexesForString(ascii);
        if (glyphs.size() == ascii.size())
            std::copy(glyphs.begin(), glyphs.end(), line.asciiGlyphs.begin());
        return line;
    }

    QPaintDevice *device_;
    std::map<int, LineFont> fonts_;
};

// The line as text, its pieces at their columns.
QString lineText(const PrintLine &line)
{
    QString text;
    for (const PrintPiece &piece : line.pieces) {
        if (text.size() < piece.column - 1)
            text.resize(piece.column - 1, QLatin1Char(' '));
        text += QString::fromStdString(piece.text);
    }
    return text;
}

quint32 glyphOf(const LineFont &font, QChar character)
{
    if (character.unicode() < font.asciiGlyphs.size())
        return font.asciiGlyphs[character.unicode()];
    const QList<quint32> glyphs = font.columnFace.glyphIndexesForString(QString(character));
    return glyphs.size() == 1 ? glyphs.front() : 0;
}

// The glyphs of a line of a fixed-pitch font, each at its column; false
// when a character is not in the face (the line is then drawn as text).
bool setGlyphs(QPainter &painter, const LineFont &font, double baseline, const PrintLine &line)
{
    if (!font.columnFace.isValid())
        return false;
    size_t length = 0;
    for (const PrintPiece &piece : line.pieces)
        length += piece.text.size();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(length));
    positions.reserve(static_cast<qsizetype>(length));
    qsizetype column = 0;
    for (const PrintPiece &piece : line.pieces) {
        column = std::max<qsizetype>(column, piece.column - 1);
        const QString text = QString::fromStdString(piece.text);
        for (QChar character : text) {
            if (character.isSurrogate())
                return false;
            if (character != QLatin1Char(' ')) {
                const quint32 glyph = glyphOf(font, character);
                if (glyph == 0)
                    return false;
                glyphs.push_back(glyph);
                positions.push_back(QPointF(static_cast<double>(column), 0));
            }
            ++column;
        }
    }
    QGlyphRun run;
    run.setRawFont(font.columnFace);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.save();
    painter.translate(0, baseline);
    painter.scale(font.column, font.column);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
    return true;
}

// Draws a line with its first column at the left margin, every character
// in its column: in a fixed-pitch font as it stands, in any other font
// character by character.
void drawLine(QPainter &painter, const LineFont &font, double baseline, const PrintLine &line)
{
    if (font.fixedPitch && setGlyphs(painter, font, baseline, line))
        return;
    const QString text = lineText(line);
    if (font.fixedPitch) {
        painter.drawText(QPointF(0, baseline), text);
        return;
    }
    const std::u32string characters = text.toStdU32String();
    for (size_t k = 0; k < characters.size(); ++k)
        if (characters[k] != U' ')
            painter.drawText(QPointF(static_cast<double>(k) * font.column, baseline),
                QString::fromStdU32String(characters.substr(k, 1)));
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

QRectF paintArea(QPagedPaintDevice &device)
{
    // The painter's origin is the top left corner of the printable area.
    const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    return QRectF(QPointF(0, 0), QSizeF(area.size()));
}

// Where the lines of one sheet stand in its printable area. The page holds
// LinesPerPage lines (a report that puts more on it gets them a little
// closer together rather than losing them), each line in the middle of its
// share of the height; a line wider than the paper shrinks the whole page.
// Lines before the page's font change are in the font in use.
struct PageGeometry
{
    std::vector<const LineFont *> fonts; // of each line
    double lineHeight = 0;
    double shrink = 1;

    // The baseline of a line, in the shrunk page's units; column c of it
    // starts at (c - 1) times its font's column.
    double baseline(size_t line) const
    {
        const double top = static_cast<double>(line) * lineHeight / shrink;
        return top + (lineHeight / shrink - fonts[line]->height) / 2 + fonts[line]->ascent;
    }
};

PageGeometry pageGeometry(
    const QRectF &area, const PrintPage &page, PrinterFonts &fonts, int fontInUse)
{
    PageGeometry geometry;
    geometry.fonts.reserve(page.lines.size());
    for (size_t k = 0; k < page.lines.size(); ++k) {
        const bool changed = page.fontChoice > 0 && static_cast<int>(k) >= page.fontFromLine;
        geometry.fonts.push_back(&fonts.of(changed ? page.fontChoice : fontInUse));
    }
    const int lineCount = std::max<int>(page.linesPerPage, static_cast<int>(page.lines.size()));
    geometry.lineHeight = area.height() / std::max(1, lineCount);
    double needed = 0;
    for (size_t k = 0; k < page.lines.size(); ++k)
        needed = std::max(needed, lastColumn(page.lines[k]) * geometry.fonts[k]->column);
    geometry.shrink = needed > area.width() ? area.width() / needed : 1.0;
    return geometry;
}

void drawPage(QPainter &painter, const QRectF &area, const PrintPage &page, PrinterFonts &fonts,
    int fontInUse)
{
    const PageGeometry geometry = pageGeometry(area, page, fonts, fontInUse);
    painter.save();
    painter.scale(geometry.shrink, geometry.shrink);
    const LineFont *set = nullptr;
    for (size_t k = 0; k < page.lines.size(); ++k) {
        if (page.lines[k].pieces.empty())
            continue;
        const LineFont &font = *geometry.fonts[k];
        if (&font != set) {
            painter.setFont(font.font);
            set = &font;
        }
        drawLine(painter, font, geometry.baseline(k), page.lines[k]);
    }
    painter.restore();
}

// A new file name in the folder: the kind, the date and time, and a number
// when that name is taken.
QString freshPdfName(const QString &folder, const QString &kind)
{
    const QString stem
        = QStringLiteral("Tallimar-%1-%2")
              .arg(kind, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString file = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = QDir(folder).filePath(stem + QStringLiteral("-%1.pdf").arg(n));
    return file;
}

QString documentTitle(const QString &kind)
{
    return QStringLiteral("Tallimar %1").arg(kind);
}

// The print system's answer to the last request of this thread, when it
// refused it. QPrinter hands the job over as it ends and keeps no word of
// a refusal.
std::optional<QString> refusal()
{
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    return QString::fromUtf8(cupsLastErrorString());
}

// Asks the print system about the printer just before its job, so that the
// answer read after the job is the job's own and no earlier one.
void askAbout(const QString &printer)
{
    const QStringList name = printer.split(QLatin1Char('/'));
    const QByteArray queue = name.front().toLocal8Bit();
    const QByteArray instance = name.size() > 1 ? name.back().toLocal8Bit() : QByteArray();
    cups_dest_t *dest = cupsGetNamedDest(
        CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    cupsFreeDests(dest ? 1 : 0, dest);
}

} // namespace

void PrintingService::setUpPage(QPagedPaintDevice &device, const QPageSize &paper, bool landscape)
{
    device.setPageSize(paper);
    device.setPageMargins(
        QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
        QPageLayout::Millimeter);
    device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QPageSize PrintingService::pdfPaper()
{
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                : QPageSize::A4);
}

bool PrintingService::render(const Printout &printout, QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setPen(Qt::black);
    const QRectF area = paintArea(device);
    PrinterFonts fonts(&device);
    // A printout starts in the font of the choice it was made with, whatever
    // an earlier printout used.
    int fontInUse = printout.pages().empty() ? 0 : printout.pages().front().fontChoice;
    bool firstSheet = true;
    for (const PrintPage &page : printout.pages()) {
        if (!firstSheet && !device.newPage())
            return false;
        firstSheet = false;
        drawPage(painter, area, page, fonts, fontInUse);
        if (page.fontChoice > 0)
            fontInUse = page.fontChoice;
    }
    return painter.end();
}

bool PrintingService::renderImage(const QImage &image, QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF area = paintArea(device);
    QSizeF size = image.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((area.width() - size.width()) / 2, 0), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return painter.end();
}

bool Printers::any() const
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

namespace {

QPrinterInfo defaultPrinterInfo()
{
    QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    if (chosen.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
        chosen = QPrinterInfo::availablePrinters().front();
    return chosen;
}

// The default printer on its own paper: QPrinter keeps the paper it was
// made with, whatever the printer holds.
void setUpDefault(QPrinter &printer, const QPrinterInfo &info, const QString &title, bool landscape)
{
    printer.setDocName(title);
    const QPageSize paper = info.defaultPageSize();
    PrintingService::setUpPage(
        printer, paper.isValid() ? paper : printer.pageLayout().pageSize(), landscape);
}

// Whether the print system holds a job of ours on a stopped printer.
bool heldByStoppedQueue(const QString &printer)
{
    const QStringList name = printer.split(QLatin1Char('/'));
    const QByteArray queue = name.front().toLocal8Bit();
    const QByteArray instance = name.size() > 1 ? name.back().toLocal8Bit() : QByteArray();
    cups_dest_t *dest = cupsGetNamedDest(
        CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && std::atoi(state) == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    if (!stopped)
        return false;
    cups_job_t *jobs = nullptr;
    const int count
        = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count > 0;
}

// Draws the job on the printer and reads what the print system made of it.
Printers::Sent handOver(QPrinter &printer, const PrintDraw &draw)
{
    Printers::Sent sent;
    sent.printer = printer.printerName();
    askAbout(sent.printer);
    const bool drawn = draw(printer) && printer.printerState() != QPrinter::Error;
    const std::optional<QString> refused = refusal();
    sent.taken = drawn && !refused;
    if (!sent.taken)
        sent.answer = refused.value_or(QString());
    else
        sent.paused = heldByStoppedQueue(sent.printer);
    return sent;
}

} // namespace

Printers::Sent Printers::send(const QString &title, const PrintDraw &draw, bool landscape)
{
    const QPrinterInfo chosen = defaultPrinterInfo();
    QPrinter printer(chosen, QPrinter::HighResolution);
    setUpDefault(printer, chosen, title, landscape);
    return handOver(printer, draw);
}

Printers::Sent Printers::sendChosen(
    const QString &title, const PrintDraw &draw, bool landscape, QWidget *parent)
{
    const QPrinterInfo start = defaultPrinterInfo();
    QPrinter printer(start, QPrinter::HighResolution);
    setUpDefault(printer, start, title, landscape);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOptions(
        QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
    if (runForm(dialog) != QDialog::Accepted) {
        Sent cancelled;
        cancelled.printer = printer.printerName();
        cancelled.cancelled = true;
        return cancelled;
    }
    const BusyCursor busy;
    return handOver(printer, draw);
}

// Why a printout became a PDF file: no printer is installed (empty), or
// what became of the job on the printer, which opens the message.
struct PrintingService::Reason
{
    QString printer;
};

PrintingService::PrintingService()
    : PrintingService([](const QString &text, QWidget *parent) {
        AMsgbox box(text, parent);
        runForm(box);
    })
{
}

PrintingService::PrintingService(Notice notice, FileOperations *files, Printers *printers)
    : notice_(std::move(notice))
    , files_(files)
    , printers_(printers)
{
}

bool PrintingService::print(const Printout &printout, QWidget *parent, bool choose)
{
    return send(
        QStringLiteral("report"),
        [&printout](QPagedPaintDevice &device) { return render(printout, device); }, false, parent,
        choose);
}

void PrintingService::printImage(const QImage &image, QWidget *parent, bool choose)
{
    send(
        QStringLiteral("chart"),
        [&image](QPagedPaintDevice &device) { return renderImage(image, device); },
        image.width() > image.height(), parent, choose);
}

bool PrintingService::send(
    const QString &kind, const Draw &draw, bool landscape, QWidget *parent, bool choose)
{
    Printers system;
    Printers &printers = printers_ ? *printers_ : system;
    const MakePdf pdf = [&] { return drawnPdf(kind, draw, landscape); };
    if (!printers.any())
        return toPdfFile(kind, pdf, Reason {}, parent);
    Printers::Sent sent;
    if (choose) {
        sent = printers.sendChosen(documentTitle(kind), draw, landscape, parent);
    } else {
        const BusyCursor busy;
        sent = printers.send(documentTitle(kind), draw, landscape);
    }
    if (sent.cancelled)
        return false;
    if (sent.taken && sent.paused)
        notice_(QStringLiteral("The printer %1 is paused; the %2 waits in its queue.")
                    .arg(sent.printer, kind),
            parent);
    if (sent.taken)
        return true;
    const QString what = sent.answer.isEmpty()
        ? QStringLiteral("The printout could not be sent to the printer %1.").arg(sent.printer)
        : QStringLiteral("The printer %1 did not take the printout:\n%2")
              .arg(sent.printer, sent.answer);
    return toPdfFile(kind, pdf, Reason { what }, parent);
}

std::optional<QByteArray> PrintingService::pdfOf(const Printout &printout)
{
    return drawnPdf(
        QStringLiteral("report"),
        [&printout](QPagedPaintDevice &device) { return render(printout, device); }, false);
}

std::optional<QByteArray> PrintingService::drawnPdf(
    const QString &kind, const Draw &draw, bool landscape)
{
    QByteArray pdf;
    bool drawn = false;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(DotsPerInch);
        writer.setTitle(documentTitle(kind));
        writer.setCreator(QStringLiteral("Tallimar"));
        setUpPage(writer, pdfPaper(), landscape);
        const BusyCursor busy;
        drawn = draw(writer);
    }
    if (!drawn)
        return std::nullopt;
    return pdf;
}

// The printout is drawn as a PDF in memory and saved whole, or not at all.
bool PrintingService::toPdfFile(
    const QString &kind, const MakePdf &make, const Reason &why, QWidget *parent)
{
    // Each message in its two forms: without a printer, and after what the
    // printer did.
    auto say = [&](const QString &noPrinter, const QString &notTaken) {
        notice_(
            why.printer.isEmpty() ? noPrinter : why.printer + QLatin1Char('\n') + notTaken, parent);
    };
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    if (!QDir().mkpath(folder)) {
        const QString shownFolder = QDir::toNativeSeparators(folder);
        say(QStringLiteral("No printer is installed, and the %1 could not be saved in the "
                           "folder %2.")
                .arg(kind, shownFolder),
            QStringLiteral("The %1 could not be saved in the folder %2.").arg(kind, shownFolder));
        return false;
    }
    const QString file = freshPdfName(folder, kind);
    const std::optional<QByteArray> pdf = make();
    const std::string path = QFile::encodeName(file).toStdString();
    const std::string_view bytes = pdf
        ? std::string_view(pdf->constData(), static_cast<size_t>(pdf->size()))
        : std::string_view();
    const WriteResult written = !pdf ? WriteResult { false, "the printout could not be drawn" }
        : files_                     ? writeFileAtomically(path, bytes, *files_)
                                     : writeFileAtomically(path, bytes);
    const QString shown = QDir::toNativeSeparators(file);
    if (!written && written.replaced) {
        notice_(
            QStringLiteral("No printer is installed. The printout was saved as the file\n%1\n%2")
                .arg(shown, QString::fromStdString(written.reason)),
            parent);
        return true;
    }
    if (!written) {
        const QString reason = QString::fromStdString(written.reason);
        say(QStringLiteral("No printer is installed, and the printout could not be saved as the "
                           "file\n%1\n%2")
                .arg(shown, reason),
            QStringLiteral("The printout could not be saved as the file\n%1\n%2")
                .arg(shown, reason));
        return false;
    }
    say(QStringLiteral("No printer is installed. The printout was saved as the file\n%1")
            .arg(shown),
        QStringLiteral("The printout was saved as the file\n%1").arg(shown));
    return true;
}

} // namespace tallimar::ui
