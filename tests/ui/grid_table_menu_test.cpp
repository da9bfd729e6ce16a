// SPDX-License-Identifier: GPL-3.0-or-later
// A result grid goes to a spreadsheet: its context menu copies the whole
// table as tab-separated text or saves it as a csv file, and Ctrl+C copies
// the selected cells. The typed-into grids offer the same menu.

#include "core/common/csv.h"
#include "core/common/grid_model.h"
#include "recording_interaction.h"
#include "ui/common/editable_grid.h"
#include "ui/common/grid_control.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tallimar;
using namespace tallimar::ui;

namespace {
// A label column, two amount columns, a blank row and a total.
GridModel savings()
{
    GridModel cells;
    cells.setRows(6);
    cells.setCols(3);
    cells.setHeadings({ "Year", "Annual   Investment", "Current Value" });
    for (int c = 0; c < 3; ++c)
        cells.setColWidth(c, 1000);
    cells.setText(1, 0, "1");
    cells.setText(1, 1, "   1,200.00");
    cells.setText(1, 2, "1,260.00");
    cells.setText(2, 0, "2");
    cells.setText(2, 1, "1,200.00");
    cells.setText(2, 2, "2,583.00");
    cells.setText(4, 0, "Total:");
    cells.setText(4, 1, "$2,400.00");
    cells.setText(4, 2, "$2,583.00");
    return cells;
}

const char *const SavingsTable = "Year\tAnnual Investment\tCurrent Value\n"
                                 "1\t   1,200.00\t1,260.00\n"
                                 "2\t1,200.00\t2,583.00\n"
                                 "\t\t\n"
                                 "Total:\t$2,400.00\t$2,583.00\n";

// Opens the grid's context menu with open(), notes its entries and, when
// choose names one, takes it with the keyboard; else closes the menu.
QStringList menuEntries(const std::function<void()> &open, const QString &choose = {})
{
    QStringList entries;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = true;
        for (QAction *action : menu->actions()) {
            entries << action->text();
            if (action->text() == choose)
                menu->setActiveAction(action);
        }
        if (choose.isEmpty())
            menu->close();
        else
            QTest::keyClick(menu, Qt::Key_Return);
    });
    open();
    if (!shown) {
        // A menu that did not appear must not stay open for the next test.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    return entries;
}

const QStringList BothEntries { QStringLiteral("Copy Table"),
    QStringLiteral("Save Table as CSV..."),
    QStringLiteral("Save Table as Spreadsheet (.xlsx)...") };

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class GridTableMenuTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<GridControl> grid_;

private slots:
    void init()
    {
        grid_ = std::make_unique<GridControl>();
        grid_->resize(500, 300);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        grid_->setCells(savings());
        grid_->setFocus();
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { grid_.reset(); }

    // Right click and the Menu key open the same menu; "Copy Table" puts
    // the whole grid on the clipboard, headings in one line each as the
    // headers show them, each cell's text as shown with its blanks, the
    // blank row kept where it stands.
    void theMenuCopiesTheWholeTable()
    {
        GridControl &grid = *grid_;
        const QStringList byMouse = menuEntries(
            [&] {
                QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(40, 40),
                    grid.viewport()->mapToGlobal(QPoint(40, 40)));
                QApplication::sendEvent(grid.viewport(), &click);
            },
            QStringLiteral("Copy Table"));
        QCOMPARE(byMouse, BothEntries);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(SavingsTable));

        QGuiApplication::clipboard()->clear();
        const QStringList byKey = menuEntries(
            [&] { QTest::keyClick(&grid, Qt::Key_Menu); }, QStringLiteral("Copy Table"));
        QCOMPARE(byKey, BothEntries);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(SavingsTable));
        QCOMPARE(menuEntries([&] { QTest::keyClick(&grid, Qt::Key_F10, Qt::ShiftModifier); }),
            BothEntries);
    }

    // Ctrl+C copies the selected block as shown, or the current cell when
    // nothing is selected.
    void ctrlCCopiesTheSelectedCells()
    {
        GridControl &grid = *grid_;
        QItemSelection block(grid.model()->index(0, 1), grid.model()->index(1, 2));
        grid.selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
            QStringLiteral("   1,200.00\t1,260.00\n1,200.00\t2,583.00"));

        grid.selectionModel()->clearSelection();
        grid.selectionModel()->setCurrentIndex(
            grid.model()->index(3, 2), QItemSelectionModel::NoUpdate);
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("$2,583.00"));
    }

    // "Save Table as CSV..." writes the file the dialog names in the csv
    // format, amounts as plain numbers; a cancelled dialog writes nothing.
    void theMenuSavesTheTableAsCsv()
    {
        GridControl &grid = *grid_;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("savings.csv"));
        QString answer = path;
        QStringList notices;
        QWidget *dialogParent = nullptr;
        grid.chooseCsvFile = [&](QWidget *parent) {
            dialogParent = parent;
            return answer;
        };
        grid.notice = [&](const QString &text, QWidget *) { notices << text; };
        QCOMPARE(menuEntries([&] { QTest::keyClick(&grid, Qt::Key_Menu); },
                     QStringLiteral("Save Table as CSV...")),
            BothEntries);
        QCOMPARE(contents(path),
            QByteArray("Year,Annual Investment,Current Value\r\n1,1200,1260\r\n2,1200,2583\r\n"
                       "Total:,2400,2583\r\n"));
        QCOMPARE(contents(path), QByteArray::fromStdString(gridCsv(grid.cells())));
        QVERIFY(notices.isEmpty());
        // The dialog belongs to the grid's window.
        QCOMPARE(dialogParent, static_cast<QWidget *>(&grid));

        answer.clear();
        QFile::remove(path);
        QVERIFY(!grid.saveTableAsCsv());
        QVERIFY(!QFile::exists(path));
        QVERIFY(notices.isEmpty());
    }

    // The clipboard also holds an HTML table of the values, numbers given
    // by value; the text guards a cell a spreadsheet would run as a
    // formula as the csv does, and the HTML marks it a text cell.
    void copiesCarryValuesAndNoFormulas()
    {
        GridControl &grid = *grid_;
        GridModel cells = savings();
        cells.setText(1, 0, "=HYPERLINK(\"x\")");
        cells.setText(2, 1, "-$5.00");
        cells.setText(2, 0, "  @SUM(A1)");
        grid.setCells(cells);
        grid.copyTable();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasHtml());
        const QString text = data->text();
        QVERIFY2(
            text.contains(QStringLiteral("\n'=HYPERLINK(\"x\")\t   1,200.00\t")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\n'  @SUM(A1)\t-$5.00\t")), qPrintable(text));
        const QString html = data->html();
        QVERIFY2(html.contains(QStringLiteral("x:num=\"1200\"")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("x:num=\"-5\"")), qPrintable(html));
        QVERIFY2(html.contains(
                     QStringLiteral("mso-number-format:'\\@'\">=HYPERLINK(&quot;x&quot;)</td>")),
            qPrintable(html));

        grid.selectionModel()->select(
            QItemSelection(grid.model()->index(1, 1), grid.model()->index(1, 2)),
            QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("-$5.00\t2,583.00"));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->html().contains(
            QStringLiteral("x:num=\"2583\"")));
    }

    // "Save Table as Spreadsheet (.xlsx)..." writes a workbook where the
    // dialog says.
    void theMenuSavesTheTableAsXlsx()
    {
        GridControl &grid = *grid_;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("savings.xlsx"));
        grid.chooseXlsxFile = [&](QWidget *) { return path; };
        QStringList notices;
        grid.notice = [&](const QString &text, QWidget *) { notices << text; };
        menuEntries([&] { QTest::keyClick(&grid, Qt::Key_Menu); },
            QStringLiteral("Save Table as Spreadsheet (.xlsx)..."));
        QVERIFY(notices.isEmpty());
        QVERIFY(contents(path).startsWith("PK\x03\x04"));
        grid.chooseXlsxFile
            = [&](QWidget *) { return folder.filePath(QStringLiteral("no/t.xlsx")); };
        QVERIFY(!grid.saveTableAsXlsx());
        QCOMPARE(notices.size(), 1);
    }

    // A file that cannot be written is no success: the message names the
    // file and the reason, and nothing is left behind.
    void aFailedSaveSaysWhy()
    {
        GridControl &grid = *grid_;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("missing/savings.csv"));
        QStringList notices;
        grid.chooseCsvFile = [&](QWidget *) { return path; };
        grid.notice = [&](const QString &text, QWidget *) { notices << text; };
        QVERIFY(!grid.saveTableAsCsv());
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.front().startsWith(
                     QStringLiteral("The table could not be saved as the file\n") + path + '\n'),
            qPrintable(notices.front()));
        QVERIFY2(notices.front().contains(QStringLiteral("No such file or directory")),
            qPrintable(notices.front()));
        QVERIFY(!QFile::exists(path));
    }

    // A grid typed into keeps its own keys and still offers the menu and
    // Ctrl+C.
    void aTypedIntoGridOffersTheMenuToo()
    {
        RecordingInteraction user;
        EditableGrid grid(user);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GridModel cells = savings();
        cells.setFixedColumns(0);
        grid.setCells(cells);
        grid.setFocus();
        std::vector<char32_t> typed;
        grid.onCharacter = [&](int, int, char32_t key) { typed.push_back(key); };
        grid.chooseCell(2, 2);
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2,583.00"));
        QVERIFY(typed.empty());
        QTest::keyClick(&grid, Qt::Key_5);
        QCOMPARE(typed, std::vector<char32_t> { U'5' });
        QCOMPARE(menuEntries(
                     [&] { QTest::keyClick(&grid, Qt::Key_Menu); }, QStringLiteral("Copy Table")),
            BothEntries);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(SavingsTable));
    }
};

QTEST_MAIN(GridTableMenuTest)
#include "grid_table_menu_test.moc"
