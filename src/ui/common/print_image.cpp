// Printing an image on the system printer, or into a PDF file when the
// system has no printer.

#include "ui/common/user_interaction.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace tallimar::ui {

namespace {

// A file name in the documents folder that is not taken yet.
QString pdfPathForChart()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The location comes back empty when the system names no documents folder; the home folder
    // then takes its place.
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    const QString stamp
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString path = QDir(folder).filePath(QStringLiteral("Tallimar chart %1.pdf").arg(stamp));
    // The first name carries no number, so a second chart saved within the same second ends in
    // "(2)", the next in "(3)".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path
            = QDir(folder).filePath(QStringLiteral("Tallimar chart %1 (%2).pdf").arg(stamp).arg(n));
    return path;
}

} // namespace

// Puts the image on a single page. A job that goes to a printer ends without a message; a failure
// or a saved PDF file is reported.
void DialogInteraction::printImage(const QImage &image, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const bool toFile = QPrinterInfo::availablePrinterNames().isEmpty();
    QString pdf;
    if (toFile) {
        pdf = pdfPathForChart();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    printer.setDocName(QStringLiteral("Tallimar chart"));
    // Set before the painter begins, because the viewport read below depends on it. A square image
    // goes on a portrait page.
    printer.setPageOrientation(
        image.width() > image.height() ? QPageLayout::Landscape : QPageLayout::Portrait);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        // The image fills the printable page, kept in its proportions.
        const QRect page = painter.viewport();
        QSize size = image.size();
        // Small images are enlarged too: 500 x 400 on a page of 6000 x 4000 becomes 5000 x 4000.
        size.scale(page.size(), Qt::KeepAspectRatio);
        // Centred across the page but kept at its top, so spare height stays below. In that
        // example the left offset is (6000 - 5000) / 2 = 500.
        const QRect target(
            page.x() + (page.width() - size.width()) / 2, page.y(), size.width(), size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
        // Ending the painter completes the document, so this comes before any message that says
        // the chart was saved.
        printed = painter.end();
    }
    QApplication::restoreOverrideCursor();

    if (!printed)
        QMessageBox::warning(parent, QStringLiteral(" Printing"),
            toFile ? QStringLiteral("The chart could not be written to\n%1").arg(pdf)
                   : QStringLiteral("The chart could not be printed."));
    else if (toFile)
        QMessageBox::information(parent, QStringLiteral(" Printing"),
            QStringLiteral("No printer is set up. The chart was saved as\n%1")
                .arg(QDir::toNativeSeparators(pdf)));
}

} // namespace tallimar::ui
