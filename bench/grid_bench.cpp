// SPDX-License-Identifier: GPL-3.0-or-later
// The result grid alone, offscreen at 1280 x 1024: the largest loan schedule
// (40 years of weekly payments, 1560 rows) filled and painted, and one step
// of resizing the grid over it. These are the grid's share of what the loan
// screen's Calculate costs, not the whole wait: the manager's tables are
// timed from the click to their frame in manager_bench.

#include "largest_loan.h"
#include "offscreen_main.h"

#include "core/loans/loan_display.h"
#include "ui/common/full_screen.h"
#include "ui/common/grid_control.h"

#include <QCoreApplication>
#include <QWindow>

#include <cstdlib>

namespace {

using namespace tallimar;
using tallimar::ui::GridControl;

// The grid as the table screens place it, over the whole screen but the
// button bar, at the scale of a window of the given size.
class PaintCount : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class ShownGrid
{
public:
    ShownGrid()
    {
        grid.viewport()->installEventFilter(&count);
        place(QSize(1280, 1024));
        grid.show();
        for (int i = 0; i < 100 && !grid.windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!grid.windowHandle()->isExposed())
            std::abort();
        QCoreApplication::sendPostedEvents();
        shownPaints = count.paints;
    }
    // What a resize of the outer window does to the grid: its place, its
    // font and its scale.
    void place(const QSize &window)
    {
        const double scale = ui::scaleForSize(window);
        grid.setGeometry(0, 0, int(9480 * scale), int(5940 * scale));
        grid.setFont(ui::scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, scale));
        grid.setScale(scale);
    }
    // The events the change left as the event loop delivers them, the paint
    // of the whole grid into the window's backing store among them.
    void paint()
    {
        grid.update();
        QCoreApplication::sendPostedEvents();
    }

    // Paints of the table for each iteration, once it was shown.
    double paintsEach(const benchmark::State &state) const
    {
        return double(count.paints - shownPaints) / double(state.iterations());
    }

    PaintCount count;
    int shownPaints = 0;
    GridControl grid;
};

void fillAndPaintLargestLoan(benchmark::State &state)
{
    const LoanResult result = calculateLoanSchedule(largestLoan());
    ShownGrid shown;
    shown.grid.setCells(loanGridLayout(largestLoan().mode));
    for (auto _ : state) {
        showLoanSchedule(shown.grid.cells(), result, "$");
        shown.grid.refresh();
        shown.paint();
    }
    state.counters["rows"] = shown.grid.cells().rows();
    state.counters["paints"] = shown.paintsEach(state);
}
BENCHMARK(fillAndPaintLargestLoan)->Unit(benchmark::kMillisecond);

// One step of dragging the window's corner: a few pixels smaller or larger
// each time, the table repainted at its new size.
void resizeStep(benchmark::State &state, ShownGrid &shown)
{
    int step = 0;
    for (auto _ : state) {
        const int by = 8 * (step++ % 20);
        shown.place(QSize(1280 - by, 1024 - by));
        shown.paint();
    }
    state.counters["paints"] = shown.paintsEach(state);
}

void resizeOverLargestLoan(benchmark::State &state)
{
    ShownGrid shown;
    shown.grid.setCells(loanGridLayout(largestLoan().mode));
    showLoanSchedule(shown.grid.cells(), calculateLoanSchedule(largestLoan()), "$");
    shown.grid.refresh();
    resizeStep(state, shown);
}
BENCHMARK(resizeOverLargestLoan)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
