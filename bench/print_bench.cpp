// The largest printed report: every payment of the 40-year weekly
// accelerated loan (33 pages), drawn by the painter on a PDF writer in
// memory as the printer and the PDF file of a system without a printer get
// it, in the printer's standard font (0) and in "Courier New" bold 10 point
// (1). Beside it the same report drawn as plain Qt text, a line at a time,
// which is what its size is measured against (bytesVsPlain).

#include "largest_loan.h"
#include "offscreen_main.h"

#include "core/loans/loan_report.h"
#include "ui/common/printing.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

tallimar::Printout largestLoanReport(int fontChoice)
{
    using namespace tallimar;
    const LoanInput input = largestLoan();
    const LoanResult result = calculateLoanSchedule(input);
    const ReportContext context { .headerLine = "House on Elm Street", .fontChoice = fontChoice };
    Printout printout = ui::newPrintout();
    printLoanReport(input, result, context, printout);
    return printout;
}

// Each line as one text in its page's font, from the left margin.
bool drawPlainText(const tallimar::Printout &printout, QPagedPaintDevice &device)
{
    using namespace tallimar;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double height = device.pageLayout().paintRectPixels(device.logicalDpiX()).height();
    bool first = true;
    for (const PrintPage &page : printout.pages()) {
        if (!first)
            device.newPage();
        first = false;
        const QFont font = page.fontChoice > 0 ? ui::courierPrinterFont(page.fontChoice)
                                               : ui::standardPrinterFont();
        painter.setFont(font);
        const double ascent = QFontMetricsF(font, &device).ascent();
        const int lines = std::max<int>(page.linesPerPage, static_cast<int>(page.lines.size()));
        for (size_t k = 0; k < page.lines.size(); ++k) {
            QString text;
            for (const PrintPiece &piece : page.lines[k].pieces) {
                text = text.leftJustified(piece.column - 1, QLatin1Char(' '));
                text += QString::fromStdString(piece.text);
            }
            if (!text.isEmpty())
                painter.drawText(
                    QPointF(0, static_cast<double>(k) * height / lines + ascent), text);
        }
    }
    return painter.end();
}

qint64 plainTextBytes(const tallimar::Printout &printout)
{
    using namespace tallimar::ui;
    const std::optional<QByteArray> pdf = PrintingService::drawnPdf(
        QStringLiteral("report"),
        [&printout](QPagedPaintDevice &device) { return drawPlainText(printout, device); }, false);
    return pdf ? pdf->size() : 0;
}

void printLargestLoanReport(benchmark::State &state)
{
    using namespace tallimar;
    const Printout printout = largestLoanReport(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> pdf = ui::PrintingService::pdfOf(printout);
        if (!pdf)
            state.SkipWithError("the report could not be drawn");
        bytes = pdf ? pdf->size() : 0;
    }
    state.counters["pages"] = static_cast<double>(printout.pages().size());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytesVsPlain"] = static_cast<double>(bytes)
        / static_cast<double>(std::max<qint64>(1, plainTextBytes(printout)));
}
BENCHMARK(printLargestLoanReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void plainTextLargestLoanReport(benchmark::State &state)
{
    using namespace tallimar;
    const Printout printout = largestLoanReport(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = plainTextBytes(printout);
    state.counters["pages"] = static_cast<double>(printout.pages().size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(plainTextLargestLoanReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
