// SPDX-License-Identifier: GPL-3.0-or-later
// The result grid shows every cell's text whole: columns widen to their
// longest text up to half the grid (a longer text is elided, whole in its
// tooltip), keep their proportions as the least width, can be resized by the
// user and scroll sideways when wider than the grid, the heading column and
// row staying in place.

#include "core/common/grid_model.h"
#include "ui/common/grid_control.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

using namespace tallimar;
using namespace tallimar::ui;

namespace {
// Four columns of 1000 twips: a label column and three amounts.
GridModel amounts(const std::string &longest)
{
    GridModel cells;
    cells.setRows(4);
    cells.setCols(4);
    cells.setHeadings({ "Year", "Current Value", "Interest", "Total" });
    for (int c = 0; c < 4; ++c) {
        cells.setColWidth(c, 1000);
        cells.setColAlignment(c, c == 0 ? CellAlignment::Centre : CellAlignment::Right);
    }
    cells.setText(1, 0, "1");
    cells.setText(1, 1, longest);
    cells.setText(1, 2, "12.00");
    cells.setText(2, 3, "7");
    return cells;
}

int needed(const GridControl &grid, const QString &text)
{
    return QFontMetrics(grid.font()).horizontalAdvance(text);
}

QFont pixelFont(int pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QString toolTip(const GridControl &grid, int row, int col)
{
    return grid.model()->data(grid.model()->index(row - 1, col), Qt::ToolTipRole).toString();
}
} // namespace

class GridControlTest : public QObject
{
    Q_OBJECT

private slots:
    void columnsShowTheirLongestTextWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << "1.00";
        QTest::newRow("long") << "91,058,980,109.41";
    }
    void columnsShowTheirLongestTextWhole()
    {
        QFETCH(QString, text);
        GridControl grid;
        grid.resize(600, 200);
        grid.setScale(1.0 / 15);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCells(amounts(text.toStdString()));
        QCoreApplication::processEvents();
        const int share = grid.viewport()->width() / 4;
        // The text and its margins fit the column; no column is below its share.
        QVERIFY2(grid.columnWidth(1) > needed(grid, text) + 4, qPrintable(text));
        for (int c = 0; c < 4; ++c)
            QVERIFY(grid.columnWidth(c) >= share);
        QVERIFY(!grid.horizontalScrollBar()->isVisible());
        QVERIFY(toolTip(grid, 1, 1).isEmpty());

        // A larger font (the window grown) widens the column with the text.
        grid.setFont(pixelFont(QFontInfo(grid.font()).pixelSize() * 2));
        QVERIFY2(grid.columnWidth(1) > needed(grid, text) + 4, qPrintable(text));
    }

    // A text longer than half the grid is elided there and shown whole as
    // the cell's tooltip; two such columns scroll sideways, and the last
    // can be scrolled into view.
    void aLongTextIsElidedAtHalfTheGrid()
    {
        GridControl grid;
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const std::string longest(120, '9');
        GridModel cells = amounts(longest);
        grid.setCells(cells);
        const int half = grid.viewport()->width() / 2;
        QCOMPARE(grid.columnWidth(1), half);
        QCOMPARE(toolTip(grid, 1, 1), QString::fromStdString(longest));
        QVERIFY(toolTip(grid, 1, 2).isEmpty());

        cells.setText(1, 2, longest);
        grid.setCells(cells);
        QCoreApplication::processEvents();
        QVERIFY(grid.horizontalScrollBar()->isVisible());
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        QVERIFY(grid.visualRect(grid.model()->index(0, 3)).right() < grid.viewport()->width());
    }

    // A net-worth sheet: a name of a thousand characters leaves its value
    // column and both headings in view.
    void theValueColumnStaysInView()
    {
        GridControl grid;
        grid.resize(500, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GridModel cells;
        cells.setRows(3);
        cells.setCols(2);
        cells.setFixedColumns(0);
        cells.setHeadings({ "Assets", "Value" });
        cells.setWidthIncrements({ 2350, 920 });
        const std::string name(1000, 'x');
        cells.setText(1, 0, name);
        cells.setText(1, 1, "$1,000.00");
        grid.setCells(cells);
        QVERIFY(!grid.horizontalScrollBar()->isVisible());
        QVERIFY(grid.columnViewportPosition(1) + grid.columnWidth(1) <= grid.viewport()->width());
        QVERIFY(grid.columnWidth(1) > needed(grid, QStringLiteral("$1,000.00")));
        QCOMPARE(toolTip(grid, 1, 0), QString::fromStdString(name));
    }

    // Scrolled sideways, the heading column and the heading row stay where
    // they were while the other columns move.
    // New cells, a new font and a new size are each drawn in one frame: the
    // grid does not repaint itself again from the views' timers a frame
    // later, with a thousand rows as with four.
    void aChangeIsDrawnInOneFrame()
    {
        struct Paints : QObject
        {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } paints;
        GridControl grid;
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.viewport()->installEventFilter(&paints);
        GridModel cells = amounts("1,234.56");
        cells.setRows(1001);
        cells.setFixedColumns(1);
        for (int r = 1; r <= 1000; ++r)
            cells.setText(r, 0, std::to_string(r));
        const std::vector<std::pair<const char *, std::function<void()>>> changes {
            { "cells", [&] { grid.setCells(cells); } },
            { "font", [&] { grid.setFont(pixelFont(15)); } },
            { "scale", [&] { grid.setScale(1.25); } },
            { "size", [&] { grid.resize(560, 380); } },
        };
        for (const auto &[what, change] : changes) {
            const int before = paints.count;
            change();
            for (int i = 0; i < 50; ++i)
                QCoreApplication::processEvents();
            QVERIFY2(paints.count - before == 1, what);
        }
    }

    void theHeadingColumnNeverScrolls()
    {
        GridControl grid;
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GridModel cells = amounts(std::string(40, '9'));
        cells.setText(1, 2, std::string(40, '9'));
        grid.setCells(cells);
        QCoreApplication::processEvents();
        QVERIFY(grid.horizontalScrollBar()->isVisible());
        const QRect heading(0, 0, grid.columnWidth(0), grid.height() / 2);
        const QImage before = grid.grab(heading).toImage();
        const QImage rest = grid.grab(heading.translated(heading.width(), 0)).toImage();
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(grid.grab(heading).toImage(), before);
        QVERIFY(grid.grab(heading.translated(heading.width(), 0)).toImage() != rest);

        // Arrow keys bring a cell out from under the heading column.
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, 3));
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(&grid, Qt::Key_Left);
        QCOMPARE(grid.currentIndex().column(), 1);
        QVERIFY(grid.visualRect(grid.currentIndex()).left() >= grid.columnWidth(0));
    }

    // A width the user gave a column stays through new results and scaling,
    // until the grid takes a new layout.
    void theUserResizesColumns()
    {
        GridControl grid;
        grid.resize(300, 200);
        grid.setScale(1.0 / 15);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCells(amounts("1.00"));
        QCOMPARE(grid.horizontalHeader()->sectionResizeMode(2), QHeaderView::Interactive);
        grid.horizontalHeader()->resizeSection(2, 150);
        QCOMPARE(grid.columnWidth(2), 150);
        grid.cells().setText(2, 2, "3.00");
        grid.refresh();
        QCOMPARE(grid.columnWidth(2), 150);
        grid.setScale(2.0 / 15);
        QCOMPARE(grid.columnWidth(2), 300);
        grid.setScale(1.0 / 15);
        grid.setCells(amounts("1.00"));
        QVERIFY(grid.columnWidth(2) < 150);
    }

    // A cell written on its own (the editable grids) widens its column too.
    void aChangedCellWidensItsColumn()
    {
        GridControl grid;
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCells(amounts("1.00"));
        const QString text = QStringLiteral("$1,234,567,890.12");
        grid.cells().setText(3, 2, text.toStdString());
        grid.refreshCell(3, 2);
        QVERIFY(grid.columnWidth(2) > needed(grid, text) + 4);
    }
};

QTEST_MAIN(GridControlTest)
#include "grid_control_test.moc"
