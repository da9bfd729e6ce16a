// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing on the system printer: a finished printout drawn in its printer
// font at its character columns, or a screen's image scaled to the page.
// Everything goes to the default printer on its own paper, or, when asked
// (Ctrl+P, "Print..."), to the printer, paper, copies and pages chosen in
// Qt's print dialog first; a system without a printer gets a PDF file in
// the user's documents folder, written whole or not at all, and a message
// names the file. A job that a paused printer holds in its queue is
// reported. A printer that does not take the
// job leaves the same file, and the message names the printer's answer. A
// file that fails shows a message saying why; the program goes on.

#include "core/common/printout.h"

#include <QFont>
#include <QString>

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QPageSize;
class QPagedPaintDevice;
class QWidget;

namespace tallimar {
class FileOperations;
}

namespace tallimar::ui {

// Whether "Courier New" bold of a font choice 1..3 can be had.
bool printerFontAvailable(int fontChoice);
// An empty printout that knows which printer fonts can be had.
Printout newPrintout();

// The font of choice 0, the printer's standard font: a fixed-pitch regular
// face of the standard size, so that every column stands where its
// character position says.
QFont standardPrinterFont();
// "Courier New" bold in the point size of a font choice 1..3.
QFont courierPrinterFont(int fontChoice);

// A drawing of a printout on a printer or a PDF writer; false when the
// device could not be drawn on.
using PrintDraw = std::function<bool(QPagedPaintDevice &)>;

// The system's printers, as the printouts reach them; a test stands in.
class Printers
{
public:
    // What a printer did with a job handed to it.
    struct Sent
    {
        bool taken = false;
        QString printer; // its name
        // Why it did not take the job, as the print system said it
        // ("Destination ... is not accepting jobs."); may be empty.
        QString answer;
        // Taken, but the printer is stopped: the job waits in its queue.
        bool paused = false;
        // The print dialog was cancelled: nothing was sent.
        bool cancelled = false;
    };

    virtual ~Printers() = default;
    virtual bool any() const;
    // Draws on the default printer (the first one when none is the
    // default), on that printer's own paper, and hands it the job.
    virtual Sent send(const QString &title, const PrintDraw &draw, bool landscape);
    // The same through Qt's print dialog over parent, which starts on the
    // default printer and its paper.
    virtual Sent sendChosen(
        const QString &title, const PrintDraw &draw, bool landscape, QWidget *parent);
};

class PrintingService
{
public:
    // How the service tells the user what became of a printout: the
    // program's own message form unless a test listens instead.
    using Notice = std::function<void(const QString &text, QWidget *parent)>;
    using Draw = PrintDraw;

    PrintingService();
    // files and printers: the real file system and the system's printers
    // when null.
    explicit PrintingService(
        Notice notice, FileOperations *files = nullptr, Printers *printers = nullptr);

    // choose: through the print dialog first.
    bool print(const Printout &printout, QWidget *parent, bool choose = false);
    void printImage(const QImage &image, QWidget *parent, bool choose = false);

    // Draws the printout page by page on a printer or a PDF writer, in the
    // font of its chosen printer font from the first line: each printout
    // starts from the choice in force. False when the device cannot be
    // drawn on.
    static bool render(const Printout &printout, QPagedPaintDevice &device);
    static bool renderImage(const QImage &image, QPagedPaintDevice &device);

    // Any drawing, as the printouts go: to the default printer, or to a PDF
    // file of that kind ("report", "chart", ...) without a printer or when
    // the printer does not take it.
    bool send(const QString &kind, const Draw &draw, bool landscape, QWidget *parent,
        bool choose = false);

    // The PDF file of a printout, made in memory as the printer gets it;
    // nothing when it cannot be drawn.
    static std::optional<QByteArray> pdfOf(const Printout &printout);
    static std::optional<QByteArray> drawnPdf(
        const QString &kind, const Draw &draw, bool landscape);

    // The paper, margins and orientation of every printout, on a printer
    // (its own paper) and on a PDF writer (A4, or Letter where the locale
    // measures in inches).
    static void setUpPage(QPagedPaintDevice &device, const QPageSize &paper, bool landscape);
    static QPageSize pdfPaper();

private:
    using MakePdf = std::function<std::optional<QByteArray>()>;
    // Why the printout became a file: no printer, or what the printer said.
    struct Reason;
    bool toPdfFile(const QString &kind, const MakePdf &make, const Reason &why, QWidget *parent);

    Notice notice_;
    FileOperations *files_; // the real file system when null
    Printers *printers_; // the system's printers when null
};

} // namespace tallimar::ui
