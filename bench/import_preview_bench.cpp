// SPDX-License-Identifier: GPL-3.0-or-later
// The import's preview of a 1000-line statement, timed from the user's
// action to the first frame that shows its result, the screen's building
// included: the click on "Import Statement..." on the manager's menu, the
// file chosen, to the first paint of the table with the plan in it; the
// dialog opened on the chosen file (read and planned on its
// worker thread, the table filled and its columns sized, drawn), a line
// unticked (the plan made again and drawn), and another column chosen in
// the mapping form (the file read again and drawn). Target: within two
// frames (33 ms) for 1,000 lines.

#include "offscreen_main.h"

#include "core/common/atomic_file.h"
#include "core/import/import_mapping.h"
#include "core/import/statement_import.h"
#include "core/state/app_state.h"
#include "ui/common/modal_forms.h"
#include "ui/ledger/fund_menu.h"
#include "ui/ledger/statement_import.h"
#include "ui/recording_interaction.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace tallimar;

std::string statementLines(int count)
{
    std::string text = "Date,Fund,Action,Shares,Price,Commission,Amount,Memo\r\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(1 + i / 3 % 12) + "/" + std::to_string(1 + i % 28) + "/"
            + std::to_string(1990 + i / 36) + ",\"Fund " + std::to_string(i % 30) + "\",Buy,"
            + std::to_string(10 + i % 90) + ",31.20,9.95,1000,Order " + std::to_string(i) + "\r\n";
    return text;
}

ImportMapping benchProfile()
{
    std::string error;
    ImportMapping profile = *parseMappingSpec(
        "date=1;fund=2;action=3;shares=4;price=5;commission=6;amount=7;Buy=B", error);
    profile.name = "bench";
    profile.headerKey = "Date|Fund|Action|Shares|Price|Commission|Amount|Memo";
    return profile;
}

class StatementFile
{
public:
    explicit StatementFile(int lines)
    {
        if (!writeFileAtomically(path_.string(), statementLines(lines)))
            std::abort();
    }
    ~StatementFile() { std::filesystem::remove(path_); }
    StatementFile(const StatementFile &) = delete;
    StatementFile &operator=(const StatementFile &) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_ = std::filesystem::temp_directory_path()
        / ("tallimar-preview-bench-" + std::to_string(::getpid()) + ".csv");
};

// The dialog as the manager opens it, shown at 1280 x 800.
std::unique_ptr<ui::StatementImport> openDialog(const std::string &path)
{
    auto form = std::make_unique<ui::StatementImport>(
        Ledger(), path, std::vector { benchProfile() }, std::filesystem::path(), "$", nullptr);
    form->resize(1280, 800);
    form->show();
    return form;
}

// The first frame that shows the result: the worker's plan in the table.
void showResult(ui::StatementImport &form, QImage &frame)
{
    form.waitUntilShown();
    form.render(&frame);
}

void openPreview(benchmark::State &state)
{
    const StatementFile file(static_cast<int>(state.range(0)));
    QImage frame(1280, 800, QImage::Format_RGB32);
    int lines = 0;
    for (auto _ : state) {
        std::unique_ptr<ui::StatementImport> form = openDialog(file.path());
        showResult(*form, frame);
        state.PauseTiming();
        lines = static_cast<int>(form->plan().lines.size());
        form.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(openPreview)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Marks the first paint of the preview's table once the dialog shows its
// plan (not the busy table before the worker has answered).
class PreviewPaint : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !object->parent()
            || !qobject_cast<QTableView *>(object->parent()))
            return false;
        auto *form = qobject_cast<ui::StatementImport *>(static_cast<QWidget *>(object)->window());
        if (form && !form->isBusy() && form->readable())
            painted = true;
        return false;
    }
};

void previewFromTheClick(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const StatementFile file(1000);
    AppState appState;
    appState.settings.currencySymbol = "$";
    RecordingInteraction user;
    RecordingHost host;
    QWidget window;
    window.resize(1280, 800);
    auto *layout = new QGridLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *menu = new ui::FundMenu({ appState, user, host }, &window);
    layout->addWidget(menu);
    menu->chooseStatement = [&file](QWidget *) { return std::optional(file.path()); };
    menu->previewImport = [](const Ledger &ledger, const std::string &path, QWidget *parent) {
        ui::StatementImport form(
            ledger, path, std::vector { benchProfile() }, std::filesystem::path(), "$", parent);
        form.resize(1280, 800);
        ui::runForm(form);
        return std::optional<Ledger>();
    };
    window.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    PreviewPaint paints;
    QCoreApplication::instance()->installEventFilter(&paints);
    for (auto _ : state) {
        paints.painted = false;
        Clock::time_point end;
        // Once the preview has painted its plan, the frame that holds that
        // paint is done when the event loop next runs a timer: then it closes.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!paints.painted)
                return;
            end = Clock::now();
            poll.stop();
            if (auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                form->reject();
        });
        poll.start(0);
        const Clock::time_point start = Clock::now();
        menu->importButton()->click();
        poll.stop();
        if (!paints.painted)
            std::abort();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    QCoreApplication::instance()->removeEventFilter(&paints);
}
BENCHMARK(previewFromTheClick)->Unit(benchmark::kMillisecond)->UseManualTime();

void untickAndPaintPreview(benchmark::State &state)
{
    const StatementFile file(1000);
    QImage frame(1280, 800, QImage::Format_RGB32);
    std::unique_ptr<ui::StatementImport> form = openDialog(file.path());
    showResult(*form, frame);
    auto *preview = form->previewModel();
    int row = 0;
    for (auto _ : state) {
        preview->toggle(row);
        showResult(*form, frame);
        row = (row + 1) % preview->rowCount();
    }
}
BENCHMARK(untickAndPaintPreview)->Unit(benchmark::kMillisecond);

void chooseColumnAndPaintPreview(benchmark::State &state)
{
    const StatementFile file(1000);
    QImage frame(1280, 800, QImage::Format_RGB32);
    std::unique_ptr<ui::StatementImport> form = openDialog(file.path());
    showResult(*form, frame);
    QComboBox *commission = form->columnBox(CsvField::Commission);
    int column = 6;
    for (auto _ : state) {
        // The commission column and none, by turns.
        column = column == 6 ? 0 : 6;
        commission->setCurrentIndex(column);
        showResult(*form, frame);
    }
}
BENCHMARK(chooseColumnAndPaintPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The form is a widget and needs the QApplication that this call sets up before any benchmark
    // runs.
    return runOffscreenBenchmarks(argc, argv);
}
