// SPDX-License-Identifier: GPL-3.0-or-later
// The import's preview of a 1000-line statement at 1280 x 800, as a user
// waits for it: from the click on "Import Statement..." on the manager's
// menu, the file chosen, to the first frame that shows the preview whole,
// the statement read, the plan made and the dialog built (target: two
// frames, 33 ms); and, once shown, from unticking a line (the plan made
// again) to the preview painted. Target: under 16 ms, one frame.

#include "offscreen_main.h"

#include "core/import/import_mapping.h"
#include "core/import/statement_import.h"
#include "core/state/app_state.h"
#include "ui/common/modal_forms.h"
#include "ui/ledger/fund_menu.h"
#include "ui/ledger/statement_import.h"
#include "ui/recording_interaction.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace tallimar;

std::string thousandLines()
{
    std::string text = "Date,Fund,Action,Shares,Price,Commission,Amount\r\n";
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(1 + i / 3 % 12) + "/" + std::to_string(1 + i % 28) + "/"
            + std::to_string(1990 + i / 36) + ",\"Fund " + std::to_string(i % 30) + "\",Buy,"
            + std::to_string(10 + i % 90) + ",31.20,9.95,1000\r\n";
    return text;
}

class Preview
{
public:
    Preview()
    {
        std::ofstream(file_, std::ios::binary) << thousandLines();
        std::string error;
        ImportMapping profile = *parseMappingSpec(
            "date=1;fund=2;action=3;shares=4;price=5;commission=6;amount=7;Buy=B", error);
        profile.name = "bench";
        profile.headerKey = "Date|Fund|Action|Shares|Price|Commission|Amount";
        form_ = std::make_unique<ui::StatementImport>(Ledger(), file_.string(),
            std::vector { profile }, std::filesystem::path(), "$", nullptr);
        form_->resize(1280, 800);
        form_->show();
        repaint();
    }
    ~Preview()
    {
        form_.reset();
        std::filesystem::remove(file_);
    }
    Preview(const Preview &) = delete;
    Preview &operator=(const Preview &) = delete;

    void repaint() { form_->preview()->render(&window_); }
    void toggle(int row)
    {
        QAbstractItemModel *model = form_->preview()->model();
        const QModelIndex tick = model->index(row, 0);
        const int state = model->data(tick, Qt::CheckStateRole).toInt();
        model->setData(
            tick, state == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    int lines() const { return static_cast<int>(form_->plan().lines.size()); }

private:
    std::filesystem::path file_ = std::filesystem::temp_directory_path()
        / ("tallimar-preview-bench-" + std::to_string(::getpid()) + ".csv");
    std::unique_ptr<ui::StatementImport> form_;
    QImage window_ { 1280, 800, QImage::Format_RGB32 };
};

ImportMapping benchProfile()
{
    std::string error;
    ImportMapping profile = *parseMappingSpec(
        "date=1;fund=2;action=3;shares=4;price=5;commission=6;amount=7;Buy=B", error);
    profile.name = "bench";
    profile.headerKey = "Date|Fund|Action|Shares|Price|Commission|Amount";
    return profile;
}

// Marks the first paint of a table inside the preview dialog.
class PreviewPaint : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->parent()
            && qobject_cast<QTableView *>(object->parent())
            && qobject_cast<ui::StatementImport *>(static_cast<QWidget *>(object)->window()))
            painted = true;
        return false;
    }
};

void previewFromTheClick(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("tallimar-preview-click-bench-" + std::to_string(::getpid()) + ".csv");
    std::ofstream(file, std::ios::binary) << thousandLines();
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
    menu->chooseStatement = [&file](QWidget *) { return std::optional(file.string()); };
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
        // Once the preview has painted, the frame that holds that paint is
        // done when the event loop next runs a timer: then it closes.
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
    std::filesystem::remove(file);
}
BENCHMARK(previewFromTheClick)->Unit(benchmark::kMillisecond)->UseManualTime();

void untickAndPaintPreview(benchmark::State &state)
{
    Preview preview;
    int row = 0;
    for (auto _ : state) {
        preview.toggle(row);
        row = (row + 1) % 1000;
        preview.repaint();
    }
}
BENCHMARK(untickAndPaintPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
