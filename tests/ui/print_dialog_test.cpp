// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+P and "Print..." in the context menus of every screen that prints
// run its "To Printer" through the print dialog first; "To Printer" itself
// still prints at once.

#include "screen_test_support.h"

#include "ui/charts/graphs_all.h"
#include "ui/common/full_screen.h"
#include "ui/common/grid_control.h"

#include <QAction>
#include <QTest>

using namespace tallimar;
using namespace tallimar::ui;

class PrintDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void ctrlPAsksForThePrinter_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("printer"); // the "To Printer" button's name
        QTest::newRow("capital required") << int(ScreenId::HowMuch) << "";
        QTest::newRow("savings") << int(ScreenId::Savings) << "";
        QTest::newRow("loan") << int(ScreenId::LoanPmt) << "MPrinter";
        QTest::newRow("net worth") << int(ScreenId::NetWorth) << "NPrinter";
        QTest::newRow("chart") << -1 << "Ptr";
    }

    void ctrlPAsksForThePrinter()
    {
        QFETCH(int, screen);
        QFETCH(QString, printer);
        ScreenParts parts;
        parts.restart();
        QWidget window;
        window.resize(960, 646);
        QWidget *shown = nullptr;
        if (screen < 0) {
            // The chart of a savings plan.
            QWidget *savings = screenFactory(ScreenId::Savings)(
                { parts.state, parts.user, parts.host }, &window);
            savings->show();
            savings->findChild<QPushButton *>(QStringLiteral("SCalc"))->click();
            savings->hide();
            parts.state.chartKind = ChartKind::Savings;
            shown = new GraphsAll(parts.state, parts.user, &window);
        } else {
            const auto id = static_cast<ScreenId>(screen);
            setModeForScreen(id, parts.state);
            shown = screenFactory(id)({ parts.state, parts.user, parts.host }, &window);
        }
        shown->resize(window.size());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (auto calculator = qobject_cast<CalculatorScreen *>(shown))
            calculator->calculateButton()->click();
        auto *toPrinter = printer.isEmpty()
            ? qobject_cast<CalculatorScreen *>(shown)->printerButton()
            : shown->findChild<QPushButton *>(printer);
        QVERIFY(toPrinter);
        toPrinter->setFocus();

        parts.user.headerLines = { "With the dialog", "At once" };
        parts.user.yesNoAnswers = { true, false, true, false }; // the chart's two questions
        QTest::keyClick(toPrinter, Qt::Key_P, Qt::ControlModifier);
        // It prints once the key (or the menu) is done with.
        QTRY_COMPARE(parts.user.printerChosen.size(), size_t(1));
        QTest::mouseClick(toPrinter, Qt::LeftButton);
        QCOMPARE(parts.user.printerChosen, (std::vector<bool> { true, false }));

        // "Print..." stands in the screen's menu and in its grids'.
        auto *action = shown->findChild<QAction *>(QStringLiteral("PrintWithDialog"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("&Print..."));
        QVERIFY(shown->actions().contains(action));
        for (GridControl *grid : shown->findChildren<GridControl *>())
            QVERIFY(grid->leadingActions().contains(action));
        QCOMPARE(shown->contextMenuPolicy(), Qt::CustomContextMenu);

        // A request that prints nothing leaves no wish for the next one.
        parts.user.headerLines.clear();
        parts.user.yesNoAnswers.clear();
        const size_t asked = parts.user.questions.size() + size_t(parts.user.headerRequests);
        action->trigger(); // the header form, or the chart's question, answered no
        QTRY_VERIFY(parts.user.questions.size() + size_t(parts.user.headerRequests) > asked);
        parts.user.headerLines = { "At once again" };
        parts.user.yesNoAnswers = { true, false };
        QTest::mouseClick(toPrinter, Qt::LeftButton);
        QCOMPARE(parts.user.printerChosen.back(), false);
    }
};

QTEST_MAIN(PrintDialogTest)
#include "print_dialog_test.moc"
