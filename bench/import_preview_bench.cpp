// SPDX-License-Identifier: GPL-3.0-or-later
// The import's preview of a 1000-line statement at 1280 x 800: painting it
// as it stands, and painting it after a line was unticked (the plan made
// again and shown). Target: under 16 ms, one frame.

#include "offscreen_main.h"

#include "core/import/import_mapping.h"
#include "core/import/statement_import.h"
#include "ui/ledger/statement_import.h"

#include <QImage>
#include <QTableView>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace tallimar;

// Times the import form's preview table, drawn into an image instead of a window. Preview writes a
// generated CSV file, opens the form on it with a matching column profile and paints once; the
// benchmarks then repaint it, either unchanged or after flipping one line's tick through the
// table's model. The file lives as long as the Preview that made it.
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
        // The CSV's heading line with bars in place of commas; a change to the headings in
        // thousandLines has to be made here too.
        profile.headerKey = "Date|Fund|Action|Shares|Price|Commission|Amount";
        form_ = std::make_unique<ui::StatementImport>(Ledger(), file_.string(),
            std::vector { profile }, std::filesystem::path(), "$", nullptr);
        form_->resize(1280, 800);
        form_->show();
        // A first paint here keeps the one-time cost of drawing the table out of the measured
        // loop.
        repaint();
    }
    ~Preview()
    {
        // The form goes first, so that its file is not removed while it still exists.
        form_.reset();
        std::filesystem::remove(file_);
    }
    // A copy would share the file, and the first one destroyed would delete it for both.
    Preview(const Preview &) = delete;
    Preview &operator=(const Preview &) = delete;

    void repaint() { form_->preview()->render(&window_); }
    // Goes through the model's setData, so the form reacts as it does to an edit of the tick.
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

void paintPreview(benchmark::State &state)
{
    Preview preview;
    for (auto _ : state)
        preview.repaint();
    state.counters["lines"] = preview.lines();
}
BENCHMARK(paintPreview)->Unit(benchmark::kMillisecond);

void untickAndPaintPreview(benchmark::State &state)
{
    Preview preview;
    int row = 0;
    for (auto _ : state) {
        preview.toggle(row);
        // Another line each round; after row 999 it starts again at 0, and the second pass flips
        // the ticks back.
        row = (row + 1) % 1000;
        preview.repaint();
    }
}
BENCHMARK(untickAndPaintPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The form is a widget and needs the QApplication that this call sets up before any benchmark
    // runs.
    return runOffscreenBenchmarks(argc, argv);
}
