// SPDX-License-Identifier: GPL-3.0-or-later
// The loan schedule as a user waits for it, in the program's own window at
// 1280 x 1024: from the click on "Calculate" on the Mortgages screen (a
// 40-year loan paid weekly, every payment listed: 2080 rows) to the first
// frame that shows the grid whole. Then the result grid alone: the largest
// loan schedule (40 years of weekly payments, 1560 rows) filled and painted,
// and one step of resizing the grid over it, the grid's share of the wait.
// The manager's tables are timed from the click in manager_bench.

#include "frame_timing.h"
#include "largest_loan.h"
#include "offscreen_main.h"

#include "core/loans/loan_display.h"
#include "ui/app/mdi_container.h"
#include "ui/common/full_screen.h"
#include "ui/common/grid_control.h"
#include "ui/loans/mortgage_calc.h"
#include "ui/recording_interaction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <chrono>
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

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void loanFromTheClick(benchmark::State &state)
{
    using bench::Clock;
    QTemporaryDir folder;
    RecordingInteraction user;
    ui::MDIContainer window(folder.path().toStdString(), user);
    window.resize(1280, 1024);
    window.start();
    window.show();
    settle();
    window.openScreen(ui::ScreenId::Canadian);
    settle();
    auto *screen = qobject_cast<ui::MortgageCalc *>(window.currentScreen());
    if (!screen)
        std::abort();
    screen->termBox()->widget()->setFocus();
    QTest::keyClicks(screen->termBox()->widget(), "40");
    const int weekly
        = screen->frequencyBox()->findText(QStringLiteral("1 Week"), Qt::MatchContains);
    if (weekly < 0)
        std::abort();
    screen->frequencyBox()->setCurrentIndex(weekly);
    emit screen->frequencyBox()->activated(weekly);
    screen->allOption()->click();
    settle();

    bench::PaintCounter paints([](const QObject *object) {
        return object->parent() && qobject_cast<const GridControl *>(object->parent());
    });
    QCoreApplication::instance()->installEventFilter(&paints);
    for (auto _ : state) {
        // As after a key typed into a box: the schedule is gone.
        screen->clearResults();
        settle();
        const int before = paints.count;
        const Clock::time_point start = Clock::now();
        screen->calculateButton()->click();
        // The frames that follow while the screen settles count too.
        state.SetIterationTime(bench::secondsUntilShownWhole(paints, before, start));
    }
    QCoreApplication::instance()->removeEventFilter(&paints);
    state.counters["rows"] = screen->findChild<GridControl *>()->cells().rows();
}
BENCHMARK(loanFromTheClick)->Unit(benchmark::kMillisecond)->UseManualTime();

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
