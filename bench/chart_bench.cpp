// SPDX-License-Identifier: GPL-3.0-or-later
// The charts at 1280 x 800: as a user waits for one, from the click on
// "Show Graph" under the current values of the largest ledger (1000 records,
// 30 funds) in the program's own window to the first frame that shows the
// chart whole, the chart screen built; and the 3D chart of the largest loan
// alone, a repaint as it stands and a drawing after its data or look has
// changed (the chart's own share of the wait).

#include "frame_timing.h"
#include "full_ledger.h"
#include "largest_loan.h"
#include "offscreen_main.h"

#include "core/ledger/ledger_file.h"
#include "core/ledger/ledger_sort.h"
#include "core/state/chart_state.h"
#include "ui/app/mdi_container.h"
#include "ui/charts/chart_view.h"
#include "ui/charts/graphs_all.h"
#include "ui/ledger/fund_menu.h"
#include "ui/ledger/fund_table.h"
#include "ui/recording_interaction.h"

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>

namespace {

// The chart of the largest loan, shown in 3D.
class LoanChart
{
public:
    LoanChart()
    {
        using namespace tallimar;
        const LoanInput input = largestLoan();
        AppState state = largestLoanState(input, calculateLoanSchedule(input));
        state.chartKind = ChartKind::LoanBalance;
        view.setSeries(prepareChart(state));
        view.setType(ChartType::Bars3D);
        view.resize(1280, 800);
        repaint();
    }
    // A paint event of the whole chart, as the window system asks for it,
    // into the window's backing image.
    void repaint() { view.render(&window); }

    tallimar::ui::ChartView view;
    QImage window { 1280, 800, QImage::Format_RGB32 };
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void chartFromTheClick(benchmark::State &state)
{
    using namespace tallimar;
    using bench::Clock;
    QTemporaryDir folder;
    Ledger ledger = fullLedger();
    sortFunds(ledger);
    sortRecords(ledger);
    const std::string file = folder.filePath(QStringLiteral("Funds.KVS")).toStdString();
    if (!writeLedgerFile(file, ledger))
        std::abort();
    RecordingInteraction user;
    ui::MDIContainer window(folder.path().toStdString(), user);
    window.resize(1280, 800);
    window.start();
    window.show();
    settle();
    window.openDataFile(file);
    settle();
    auto *menu = window.findChild<ui::FundMenu *>();
    if (!menu)
        std::abort();
    for (int f = 1; f <= window.state().ledger.ledger.fundCount(); ++f)
        window.state().ledger.prices[static_cast<size_t>(f)] = Money::fromInt(20 + f);
    menu->currentValueButton()->click();
    settle();
    auto *calculate = window.findChild<QPushButton *>(QStringLiteral("CurValOK"));
    if (!calculate)
        std::abort();
    calculate->click();
    settle();
    auto *table = qobject_cast<ui::FundTable *>(menu->openScreen());
    if (!table)
        std::abort();

    bench::PaintCounter paints([](const QObject *object) {
        return qobject_cast<const tallimar::ui::ChartView *>(object);
    });
    QCoreApplication::instance()->installEventFilter(&paints);
    for (auto _ : state) {
        const int before = paints.count;
        const Clock::time_point start = Clock::now();
        table->graphButton()->click();
        // The frames that follow while the screen settles count too.
        state.SetIterationTime(bench::secondsUntilShownWhole(paints, before, start));
        auto *chart = qobject_cast<ui::GraphsAll *>(window.chartScreen());
        if (!chart)
            std::abort();
        chart->exitButton()->click();
        settle();
        if (window.chartScreen())
            std::abort();
    }
    QCoreApplication::instance()->removeEventFilter(&paints);
}
BENCHMARK(chartFromTheClick)->Unit(benchmark::kMillisecond)->UseManualTime();

void repaint3DChart(benchmark::State &state)
{
    LoanChart chart;
    for (auto _ : state)
        chart.repaint();
    state.counters["points"] = chart.view.points();
}
BENCHMARK(repaint3DChart)->Unit(benchmark::kMillisecond);

void draw3DChartAfterAChange(benchmark::State &state)
{
    using tallimar::ChartType;
    LoanChart chart;
    for (auto _ : state) {
        state.PauseTiming();
        chart.view.setType(ChartType::FlatBars);
        chart.view.setType(ChartType::Bars3D);
        state.ResumeTiming();
        chart.repaint();
    }
}
BENCHMARK(draw3DChartAfterAChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
