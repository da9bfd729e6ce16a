// SPDX-License-Identifier: GPL-3.0-or-later
// The investment manager's tables as a user waits for them, offscreen in a
// window of 1280 x 1024 over the largest ledger (1000 records, 30 funds):
// from the click that asks for a table to the first frame that shows it,
// the screen's building, filling, layout and painting included (target:
// within a frame, 16 ms), and one step of dragging the window's corner with
// the table shown, to the frame at the new size (within a frame too).
//     allRecordsFromTheClick  "&Display Data", the chooser answered with
//                             "All Records" at once, to the records table
//     returnsFromTheClick     "&Returns" on the current values, the date
//                             form answered at once, to the returns table
//     resizeOverAllRecords, resizeOverReturns

#include "frame_timing.h"
#include "full_ledger.h"
#include "offscreen_main.h"
#include "ui/recording_interaction.h"

#include "core/ledger/ledger_sort.h"
#include "core/ledger/record_table.h"
#include "core/state/app_state.h"
#include "ui/common/grid_control.h"
#include "ui/ledger/fund_choose.h"
#include "ui/ledger/fund_menu.h"
#include "ui/ledger/fund_table.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace tallimar;
using bench::Clock;
using namespace tallimar::ui;

// The window's size: 1280 x 1024, or BENCH_WINDOW=WIDTHxHEIGHT.
QSize benchSize()
{
    const QByteArray asked = qgetenv("BENCH_WINDOW");
    const QList<QByteArray> parts = asked.split('x');
    if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
        return { parts[0].toInt(), parts[1].toInt() };
    return { 1280, 1024 };
}
int benchWidth()
{
    return benchSize().width();
}
int benchHeight()
{
    return benchSize().height();
}

// The menu in its window with the ledger loaded, as the outer window holds
// it after "Open a File from Disk".
class ShownManager
{
public:
    ShownManager()
    {
        state.settings.currencySymbol = "$";
        window.resize(benchWidth(), benchHeight());
        auto *layout = new QGridLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        menu = new FundMenu({ state, user, host }, &window);
        layout->addWidget(menu);
        state.ledger.ledger = fullLedger();
        sortFunds(state.ledger.ledger);
        sortRecords(state.ledger.ledger);
        for (int f = 1; f <= state.ledger.ledger.fundCount(); ++f)
            state.ledger.prices[static_cast<size_t>(f)] = Money::fromInt(20 + f);
        menu->chooseFund = [](const Ledger &, QWidget *) { return AllRecordsFund; };
        menu->showLedgerInfo();
        QCoreApplication::instance()->installEventFilter(&paints);
        window.show();
        for (int i = 0; i < 100 && !window.windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!window.windowHandle()->isExposed())
            std::abort();
        settle();
    }
    ~ShownManager() { QCoreApplication::instance()->removeEventFilter(&paints); }

    // Every event the last step left delivered, its frame drawn.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The seconds from start to the end of the last frame that shows the
    // grid's result whole, and its paints.
    double untilShownWhole(int before, Clock::time_point start)
    {
        const double seconds = bench::secondsUntilShownWhole(paints, before, start);
        frames = paints.count - before;
        return seconds;
    }
    // Clicks the button: the seconds to the frame that shows its result.
    double clickToFrame(QPushButton *button)
    {
        const int before = paints.count;
        const Clock::time_point start = Clock::now();
        button->click();
        return untilShownWhole(before, start);
    }
    FundTable *table() const { return qobject_cast<FundTable *>(menu->openScreen()); }
    void backToMenu()
    {
        if (FundTable *shown = table())
            shown->exitButton()->click();
        settle();
        if (menu->openScreen())
            std::abort();
    }
    // The current values of all funds, from the menu.
    FundTable *currentValues()
    {
        menu->currentValueButton()->click();
        settle();
        QWidget *prices = menu->openScreen();
        auto *calculate
            = prices ? prices->findChild<QPushButton *>(QStringLiteral("CurValOK")) : nullptr;
        if (!calculate)
            std::abort();
        calculate->click();
        settle();
        if (!table())
            std::abort();
        return table();
    }

    AppState state;
    RecordingInteraction user;
    RecordingHost host;
    QWidget window;
    FundMenu *menu = nullptr;
    bench::PaintCounter paints { [](const QObject *object) {
        return object->parent() && qobject_cast<const GridControl *>(object->parent());
    } };
    int frames = 0; // the grid's paints of the last action
};

// The fund chooser is the program's own modal form: once it is drawn, its
// "All Records" is clicked, and the time counts from there.
void allRecordsFromTheClick(benchmark::State &state)
{
    ShownManager shown;
    shown.menu->chooseFund = &FundChoose::choose;
    for (auto _ : state) {
        const int before = shown.paints.count;
        Clock::time_point start;
        QTimer::singleShot(50, shown.menu, [&start] {
            auto *chooser = qobject_cast<FundChoose *>(QApplication::activeModalWidget());
            if (!chooser)
                std::abort();
            start = Clock::now();
            chooser->allRecordsButton()->click();
        });
        shown.menu->displayButton()->click();
        state.SetIterationTime(shown.untilShownWhole(before, start));
        if (!shown.table() || shown.table()->grid()->cells().rows() < 1000)
            std::abort();
        shown.backToMenu();
    }
    state.counters["paints"] = shown.frames;
}
BENCHMARK(allRecordsFromTheClick)->Unit(benchmark::kMillisecond)->UseManualTime();

void returnsFromTheClick(benchmark::State &state)
{
    ShownManager shown;
    FundTable *table = shown.currentValues();
    for (auto _ : state) {
        shown.user.headerLines = { "" }; // today
        state.SetIterationTime(shown.clickToFrame(table->returnsButton()));
        if (!table->returnsShown())
            std::abort();
        table->returnsButton()->click(); // the current values again
        ShownManager::settle();
    }
    state.counters["paints"] = shown.frames;
}
BENCHMARK(returnsFromTheClick)->Unit(benchmark::kMillisecond)->UseManualTime();

// One step of dragging the window's corner: a few pixels smaller or larger
// each time, to the frame at the new size.
void resizeStep(benchmark::State &state, ShownManager &shown)
{
    int step = 0;
    for (auto _ : state) {
        const int by = 8 * (1 + step++ % 20);
        const int before = shown.paints.count;
        const Clock::time_point start = Clock::now();
        shown.window.resize(benchWidth() - by, benchHeight() - by);
        state.SetIterationTime(shown.untilShownWhole(before, start));
    }
    state.counters["paints"] = shown.frames;
}

void resizeOverAllRecords(benchmark::State &state)
{
    ShownManager shown;
    shown.clickToFrame(shown.menu->displayButton());
    ShownManager::settle();
    resizeStep(state, shown);
}
BENCHMARK(resizeOverAllRecords)->Unit(benchmark::kMillisecond)->UseManualTime();

void resizeOverReturns(benchmark::State &state)
{
    ShownManager shown;
    FundTable *table = shown.currentValues();
    shown.user.headerLines = { "" };
    shown.clickToFrame(table->returnsButton());
    ShownManager::settle();
    resizeStep(state, shown);
}
BENCHMARK(resizeOverReturns)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
