// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing on the system printer: a finished printout drawn in its printer
// font at its character columns, or a screen's image scaled to the page.
// Everything goes to the default printer; a system without a printer gets a
// PDF file in the user's documents folder, written whole or not at all, and
// a message names the file. A printer or a file that fails shows a message
// saying why; the program goes on.

#include "core/common/printout.h"

#include <QFont>
#include <QString>

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

class QImage;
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

class PrintingService
{
public:
    // How the service tells the user what became of a printout: the
    // program's own message form unless a test listens instead.
    using Notice = std::function<void(const QString &text, QWidget *parent)>;

    PrintingService();
    explicit PrintingService(Notice notice, FileOperations *files = nullptr);

    bool print(const Printout &printout, QWidget *parent);
    void printImage(const QImage &image, QWidget *parent);

    // Draws the printout page by page on a printer or a PDF writer, in the
    // font of its chosen printer font from the first line: each printout
    // starts from the choice in force. False when the device cannot be
    // drawn on.
    static bool render(const Printout &printout, QPagedPaintDevice &device);
    static bool renderImage(const QImage &image, QPagedPaintDevice &device);

    // Any drawing, as the printouts go: to the default printer, or to a PDF
    // file of that kind ("report", "chart", ...) without a printer.
    using Draw = std::function<bool(QPagedPaintDevice &)>;
    bool send(const QString &kind, const Draw &draw, bool landscape, QWidget *parent);

    // The PDF file of a system without a printer, made in memory: a text
    // printout written line by line as text (drawn by the painter when its
    // font or characters need that), or any drawing on a PDF writer.
    // Nothing when it cannot be drawn.
    static std::optional<QByteArray> pdfOf(const Printout &printout);
    static std::optional<QByteArray> drawnPdf(
        const QString &kind, const Draw &draw, bool landscape);

private:
    using MakePdf = std::function<std::optional<QByteArray>()>;
    bool toPrinter(const QString &kind, const Draw &draw, bool landscape, QWidget *parent);
    bool toPdfFile(const QString &kind, const MakePdf &make, QWidget *parent);

    Notice notice_;
    FileOperations *files_; // the real file system when null
};

} // namespace tallimar::ui
