// The result grid shows every cell's text whole: columns widen to their
// longest text, keep their proportions as the least width, can be resized by
// the user and scroll sideways when wider than the grid.

#include "core/common/grid_model.h"
#include "ui/common/grid_control.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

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
} // namespace

class GridControlTest : public QObject
{
    Q_OBJECT

private slots:
    void columnsShowTheirLongestTextWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("short") << "1.00" << false;
        QTest::newRow("long") << "91,058,980,109.41" << false;
        QTest::newRow("wider than the grid") << QString(120, QLatin1Char('9')) << true;
    }
    void columnsShowTheirLongestTextWhole()
    {
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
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
        QCOMPARE(grid.horizontalScrollBar()->isVisible(), scrolls);
        if (scrolls) {
            // The last columns can be scrolled into view.
            grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
            QVERIFY(grid.visualRect(grid.model()->index(0, 3)).right() < grid.viewport()->width());
        }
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
