#pragma once
// Printing on the system printer: a finished printout drawn in its printer
// fonts at its character columns, or a screen's image scaled to the page.
// Everything goes to the default printer; a system without a printer gets a
// PDF file in the user's documents folder, and a message names the file. A
// printer that fails shows a message; the program goes on.

#include "core/common/printout.h"

#include <QFont>
#include <QString>

#include <memory>

class QImage;
class QPrinter;
class QWidget;

namespace tallimar::ui {

// Whether "Courier New" bold of a font choice 1..3 can be had.
bool printerFontAvailable(int fontChoice);
// An empty printout that knows which printer fonts can be had.
Printout newPrintout();

// The printer's standard font: what font choice 0 prints in until a
// printout of this run has set another one.
QFont standardPrinterFont();
// "Courier New" bold in the point size of a font choice 1..3.
QFont courierPrinterFont(int fontChoice);

class PrintingService
{
public:
    bool print(const Printout &printout, QWidget *parent);
    void printImage(const QImage &image, QWidget *parent);

    // Draws the printout page by page on a printer (or a PDF printer).
    // font is the printer's font when the printout starts; it holds the font
    // the printout leaves. False when the printer cannot be drawn on.
    static bool render(const Printout &printout, QPrinter &printer, QFont &font);
    static bool renderImage(const QImage &image, QPrinter &printer);

private:
    struct Output;
    // The default printer, or a PDF printer writing into the documents folder.
    std::unique_ptr<Output> open(const QString &kind, QWidget *parent);
    bool finish(Output &output, bool drawn, QWidget *parent);

    QFont font_ = standardPrinterFont();
};

} // namespace tallimar::ui
