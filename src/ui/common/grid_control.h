// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result grid: shows a GridModel with its heading row as the column
// headers and its fixed columns (column 0 of the result grids) as a grey
// heading column; neither scrolls away. Column widths keep the proportions
// of their twips widths and fill the grid's width at the least; a column
// widens to show its longest text whole, up to half the grid's width (a
// longer text is elided and shown whole as the cell's tooltip), the user can
// resize the columns, and the grid scrolls sideways when they are wider than
// its place. The headings take the grid's scaled font.
// Its context menu (right click, the Menu key) copies the whole table for a
// spreadsheet or saves it as a csv file or an xlsx workbook; Ctrl+C copies
// the selected cells. The clipboard holds the cells as shown (text) and as
// an HTML table of the stored values, which a spreadsheet takes as numbers
// and dates in any language.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"

#include "core/common/atomic_file.h"

#include <QTableView>

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace tallimar::ui {

class GridTableModel;

class GridControl : public QTableView
{
    Q_OBJECT
public:
    explicit GridControl(QWidget *parent = nullptr);
    ~GridControl() override;

    GridModel &cells() { return cells_; }
    const GridModel &cells() const { return cells_; }
    void setCells(GridModel cells);
    // Shows what the cells hold now; call after changing them.
    void refresh();
    // Shows one changed cell, keeping the current cell, selection and scrolling.
    void refreshCell(int row, int col);
    // The text shown at a row and column (row 0 is the heading row).
    QString shownText(int row, int col) const;
    void setScale(double scale);
    // The name a screen reader gives the grid; its description says how many
    // rows of results and columns it shows, and follows the cells.
    void setTableName(const QString &name);
    // Scrolls a cell into view beside the fixed columns.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // The whole grid as tab-separated text, every line ended by a line
    // break: the heading row as the headers show it, then every row up to
    // the last holding text, each cell's text as shown (a tab or line break
    // in it becomes a blank; one a spreadsheet would run as a formula gets
    // an apostrophe in front).
    QString tableText() const;
    // The selected cells, or the current cell when none is selected, as
    // shown: a tab between cells, a line break between rows.
    QString selectedText() const;
    // The HTML table of the clipboard: the whole table's stored values, or
    // the selected cells' values as they show.
    std::string tableHtmlText() const;
    std::string selectedHtmlText() const;
    void copyTable() const;
    void copySelection() const;
    // Asks for a file and writes the table there in the csv format; false
    // when the user chose none or the file could not be written (a message
    // then says why).
    bool saveTableAsCsv();
    // The same in the xlsx format.
    bool saveTableAsXlsx();
    // The table shown with its stored values, made by the function the
    // command line writes its csv and xlsx with; set by the screen whenever
    // it shows a result. Without one the cells are typed from their texts
    // (gridTable).
    std::function<ExportTable()> exportTable;
    ExportTable table() const;
    // The currency symbol the grid shows its amounts with, for the
    // workbook's number formats; set by the screen from the settings.
    // Without one it is read from the cells (gridCurrency).
    std::function<std::string()> currencySymbol;
    // The csv file "Save Table as CSV..." writes.
    std::string csvText() const;

    // The view that keeps the fixed columns in place while the rest scrolls
    // sideways; hidden when the grid has none.
    QTableView *fixedColumnView() const { return fixed_; }

    // The entries of the context menu.
    QAction *copyTableAction() const { return copyTableAction_; }
    QAction *saveCsvAction() const { return saveCsvAction_; }
    QAction *saveXlsxAction() const { return saveXlsxAction_; }
    // Entries of the screen's own above the table's (undo and redo).
    void setLeadingActions(const QList<QAction *> &actions) { leadingActions_ = actions; }
    const QList<QAction *> &leadingActions() const { return leadingActions_; }

    // The file the table is saved to, empty for none: the desktop's file
    // dialog unless a test answers instead.
    std::function<QString(QWidget *parent)> chooseCsvFile;
    std::function<QString(QWidget *parent)> chooseXlsxFile;
    // How a failed save is told: the program's message form unless a test
    // listens instead.
    std::function<void(const QString &text, QWidget *parent)> notice;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    // The texts of one column that may be its widest, and the pixels the
    // widest of them needs in the present font. Found once when the cells
    // change; a new font (the window resized) measures only these again.
    struct ColumnTexts
    {
        QStringList candidates;
        int widest = 0;
    };
    void measureColumns();
    void measureCandidates();
    void fitColumns();
    void settleLayout();
    void placeFixedColumns();
    void followFont();
    // Pixels a cell needs to show the text whole, beside the text's own width.
    int textMargin() const;
    // The width the user gave a column, in pixels at the present scale; 0 if none.
    int userWidth(int col) const;
    void showMenu(const QPoint &at);
    // Tells of a failed save; true when the file is in place all the same.
    bool toldFailure(const QString &file, const WriteResult &written);
    void describe();
    GridModel cells_;
    GridTableModel *model_;
    QTableView *fixed_;
    double scale_ = 1.0 / 15;
    // Widths the user set by dragging a column's edge, in twips (0: none).
    std::vector<double> userWidths_;
    std::vector<ColumnTexts> columnTexts_;
    bool fitting_ = false;
    QAction *copyTableAction_;
    QAction *saveCsvAction_;
    QAction *saveXlsxAction_;
    QList<QAction *> leadingActions_;
};

} // namespace tallimar::ui
