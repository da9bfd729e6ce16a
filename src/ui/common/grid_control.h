#pragma once
// The result grid: shows a GridModel with its heading row as the column
// headers and column 0 as a grey heading column. Column widths keep the
// proportions of their twips widths and fill the grid's width at the least;
// a column widens to show its longest text whole, the user can resize the
// columns, and the grid scrolls sideways when they are wider than its place.
// Its context menu (right click, the Menu key) copies the whole table for a
// spreadsheet or saves it as a csv file; Ctrl+C copies the selected cells.

#include "core/common/grid_model.h"

#include <QTableView>

#include <functional>

namespace tallimar::ui {

class GridTableModel;

class GridControl : public QTableView
{
    Q_OBJECT
public:
    explicit GridControl(QWidget *parent = nullptr);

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

    // The whole grid as tab-separated text, every line ended by a line
    // break: the heading row, then every row up to the last holding text.
    QString tableText() const;
    // The selected cells, or the current cell when none is selected: a tab
    // between cells, a line break between rows.
    QString selectedText() const;
    void copyTable() const;
    void copySelection() const;
    // Asks for a file and writes the table there in the csv format; false
    // when the user chose none or the file could not be written (a message
    // then says why).
    bool saveTableAsCsv();

    // The entries of the context menu.
    QAction *copyTableAction() const { return copyTableAction_; }
    QAction *saveCsvAction() const { return saveCsvAction_; }
    // Entries of the screen's own above the table's (undo and redo).
    void setLeadingActions(const QList<QAction *> &actions) { leadingActions_ = actions; }
    const QList<QAction *> &leadingActions() const { return leadingActions_; }

    // The file the table is saved to, empty for none: the desktop's file
    // dialog unless a test answers instead.
    std::function<QString(QWidget *parent)> chooseCsvFile;
    // How a failed save is told: the program's message form unless a test
    // listens instead.
    std::function<void(const QString &text, QWidget *parent)> notice;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitColumns();
    // Pixels a cell needs to show the text whole.
    int textWidth(const QString &text) const;
    // Pixels the widest text of a column needs (a heading's widest word).
    int longestText(int col) const;
    // The width the user gave a column, in pixels at the present scale; 0 if none.
    int userWidth(int col) const;
    void showMenu(const QPoint &at);
    GridModel cells_;
    GridTableModel *model_;
    double scale_ = 1.0 / 15;
    // Widths the user set by dragging a column's edge, in twips (0: none).
    std::vector<double> userWidths_;
    bool fitting_ = false;
    QAction *copyTableAction_;
    QAction *saveCsvAction_;
    QList<QAction *> leadingActions_;
};

} // namespace tallimar::ui
