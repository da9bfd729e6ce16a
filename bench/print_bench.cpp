// SPDX-License-Identifier: GPL-3.0-or-later
// The largest printed report: every payment of the 40-year weekly
// accelerated loan, made as the PDF file of a system without a printer, in
// memory, in the printer's standard font (0) and in "Courier New" bold 10
// point (1); and the same report drawn by the painter on a PDF writer, as
// it is drawn on a printer.

#include "largest_loan.h"
#include "offscreen_main.h"

#include "core/loans/loan_report.h"
#include "ui/common/printing.h"

#include <QBuffer>
#include <QPdfWriter>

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
}
BENCHMARK(printLargestLoanReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void paintLargestLoanReport(benchmark::State &state)
{
    using namespace tallimar;
    const Printout printout = largestLoanReport(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        if (!ui::PrintingService::render(printout, writer))
            state.SkipWithError("the report could not be drawn");
        bytes = pdf.size();
    }
    state.counters["pages"] = static_cast<double>(printout.pages().size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(paintLargestLoanReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
