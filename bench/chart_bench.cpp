// SPDX-License-Identifier: GPL-3.0-or-later
// The 3D chart of the largest loan at 1280 x 800: a repaint of the chart as
// it stands, and a drawing after its data or look has changed.

#include "largest_loan.h"
#include "offscreen_main.h"

#include "core/state/chart_state.h"
#include "ui/charts/chart_view.h"

#include <QImage>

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
