// SPDX-License-Identifier: GPL-3.0-or-later
// The savings screen: its boxes, the minus key, comparison rows, Quick Help
// and the per-year investment form.

#include "ui/screen_test_support.h"

#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/growth/savings_calc.h"
#include "ui/growth/year_save_calc.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

// Drives the savings screen with key and mouse events and compares what the boxes show, what
// `state.inputValues` stores and what the grid holds. Each slot starts with open(), since the
// helpers use `screen`, which is null before it. Typed keys stay raw in a box until it is left;
// only then is the text formatted and the value stored for Calculate. The first key of an edit
// drops the current result: the calculation mode also empties the grid, while the comparison mode
// keeps its rows and adds to them.
class SavingsCalcTest : public QObject, private ScreenParts
{
    Q_OBJECT

    std::unique_ptr<SavingsCalc> screen;

    // Takes the place of an init() slot, because the mode differs per test and some slots open the
    // screen twice.
    void open(SavingsMode mode)
    {
        // The old screen goes before restart() so that none exists while its surroundings are set
        // up anew.
        screen.reset();
        restart();
        // Must stand between restart() and the construction: the new screen takes its caption and
        // grid columns from the mode.
        state.modeCode.setSavingsMode(mode);
        screen = std::make_unique<SavingsCalc>(ScreenContext { state, user, host });
        screen->resize(960, 646);
        screen->show();
        screen->activateWindow();
        // Focus only moves reliably in an active window. A failure here returns from open() alone,
        // not from the calling slot.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    }
    // Types into a box as the user does: focus, keys, then leave it.
    void type(EntryBox *box, const QString &keys)
    {
        // Nothing is committed here: the box keeps the raw keys until leave(), Return or a click
        // elsewhere.
        box->widget()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box->widget(), keys);
    }
    // Moving the focus to the Exit button ends the edit without pressing it: a typed "1" becomes
    // "$1.00" and is stored as 1.
    void leave() { screen->exitButton()->setFocus(Qt::MouseFocusReason); }
    QString text(EntryBox *box) const { return box->edit()->text(); }
    void calculate() { QTest::mouseClick(screen->calculateButton(), Qt::LeftButton); }
    // The reference belongs to the current screen's grid, so fetch it again after open().
    const GridModel &cells() const { return screen->grid()->cells(); }

private slots:
    void loadsTheFirstExample()
    {
        open(SavingsMode::Calculation);
        QCOMPARE(host.caption, QStringLiteral(" Investment Growth Calculations"));
        // Zero shows without a digit before the point. Eleven spaces and "$.00" make 15 characters
        // at load, against 13 after an edit.
        QCOMPARE(text(screen->lumpSumBox()), QString(11, ' ') + "$.00");
        QCOMPARE(text(screen->annualBox()), QStringLiteral("    $1,000.00"));
        QCOMPARE(text(screen->increaseBox()), QString(11, ' ') + ".00%");
        QCOMPARE(text(screen->rateBox()), QString(9, ' ') + "20.00%");
        QCOMPARE(text(screen->termBox()), QString(15, ' ') + "25");
        QCOMPARE(state.inputValues.size(), size_t(9));
        QCOMPARE(state.inputValues[2], Money::fromInt(1000));
        QCOMPARE(state.inputValues[3], Money::fromInt(20));
        QCOMPARE(state.inputValues[4], Money::fromInt(25));
        QCOMPARE(state.workTable.rows(), 102);
        QCOMPARE(state.reportLines.size(), size_t(4));

        calculate();
        QCOMPARE(state.tableRowCount, 25);
        // The total stands two rows below the last year, 25 + 2 = 27. Each deposit also earns its
        // own year's growth: 1,000 x 1.2 x (1.2^25 - 1) / 0.2 is about 566,377.
        QCOMPARE(cells().text(27, 3), std::string("$566,377.32"));

        // After editing, the lump sum box is 13 wide; the list does not
        // complete what is typed.
        type(screen->lumpSumBox(), "1");
        leave();
        QCOMPARE(text(screen->lumpSumBox()), QString(8, ' ') + "$1.00");
        QCOMPARE(state.inputValues[1], Money::fromInt(1));
    }

    void enterMovesThroughTheBoxes()
    {
        open(SavingsMode::Calculation);
        const std::vector<QWidget *> order = { screen->lumpSumBox()->widget(),
            screen->annualBox()->widget(), screen->increaseBox()->widget(),
            screen->rateBox()->widget(), screen->inflationBox()->widget(),
            screen->termBox()->widget(), screen->calculateButton() };
        order.front()->setFocus(Qt::MouseFocusReason);
        // The last entry, the Calculate button, is only a target here: seven widgets take six
        // Returns.
        for (size_t i = 0; i + 1 < order.size(); ++i) {
            QTest::keyClick(order[i], Qt::Key_Return);
            // The check rests on each widget having a name of its own; a failure then prints the
            // names.
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i + 1]->objectName());
        }
        // Enter on the button calculates.
        QTest::keyClick(screen->calculateButton(), Qt::Key_Return);
        QCOMPARE(state.tableRowCount, 25);
    }

    void accessKeyLeavesTheBoxFirst()
    {
        open(SavingsMode::Calculation);
        type(screen->rateBox(), "10");
        // The key goes to the box still being edited, so the shortcut has to commit the typed rate
        // before it calculates.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        // A button pressed by its access key clicks after a short delay, so the result has to be
        // waited for.
        QTRY_COMPARE(state.tableRowCount, 25);
        QCOMPARE(state.inputValues[3], Money::fromInt(10));
        // First year's growth: 10 % of 1,000. The old rate of 20 would give 200.00.
        QCOMPARE(cells().text(1, 2), std::string("100.00"));
    }

    void closesWhileABoxIsBeingEdited()
    {
        open(SavingsMode::Calculation);
        // The text equals a list entry and is still being typed.
        type(screen->rateBox(), "20");
        // Destroys the screen while the box has an open edit; this must not make the screen ask
        // its host to return.
        screen.reset();
        QCOMPARE(host.returns, 0);
    }

    void minusStartsANegativeValue()
    {
        open(SavingsMode::Calculation);
        for (EntryBox *box : { screen->increaseBox(), screen->inflationBox() }) {
            // The minus throws away the 3 before it and starts again, which leaves "-5".
            type(box, "3-5");
            QCOMPARE(text(box), QStringLiteral("-5"));
            leave();
            QCOMPARE(text(box), QString(9, ' ') + "-5.00%");
            // The rules of a box name its entry in the stored values, so one check serves both
            // boxes.
            QCOMPARE(state.inputValues[size_t(box->rules().index)], Money::fromInt(-5));
        }
        // The growth rate takes no sign: the minus is refused with the beep.
        type(screen->rateBox(), "1-2");
        QCOMPARE(text(screen->rateBox()), QStringLiteral("12"));
        // One beep in all, so the minus signs accepted in the loop made none.
        QCOMPARE(user.beeps, 1);
        leave();

        calculate();
        // -5 % a year less invested, -5 % inflation raises the value.
        QCOMPARE(cells().text(2, 1), std::string("950.00"));
        QCOMPARE(state.tableRowCount, 25);
    }

    void comparisonRowsSurviveEditing()
    {
        open(SavingsMode::Comparisons);
        QCOMPARE(host.caption, QStringLiteral(" Investment Growth Comparisons"));
        QCOMPARE(cells().cols(), 8);
        calculate();
        type(screen->termBox(), "10");
        leave();
        calculate();
        // Row 1 holds the 25 years from the start, row 2 the 10 years just typed.
        QCOMPARE(screen->comparisonCount(), 2);
        QCOMPARE(cells().text(2, 0), std::string("10"));

        // A first key keeps the rows but there is no current result.
        type(screen->rateBox(), "1");
        // The same total as in the calculation mode, but without the dollar sign.
        QCOMPARE(cells().text(1, 7), std::string("566,377.32"));
        QCOMPARE(cells().text(2, 0), std::string("10"));
        QCOMPARE(state.tableRowCount, 0);
        QTest::mouseClick(screen->graphsButton(), Qt::LeftButton);
        QCOMPARE(user.messages, std::vector<Message>({ Message::NoDataToGraph }));
        leave();
        calculate();
        // The new row joins the two that were kept, and the count covers all three again.
        QCOMPARE(state.tableRowCount, 3);
        QCOMPARE(state.nameTable.at(0, 3), std::string("Row  3"));
        QTest::mouseClick(screen->graphsButton(), Qt::LeftButton);
        QCOMPARE(state.chartKind, ChartKind::Savings);

        // In the calculation mode the same key empties the grid.
        open(SavingsMode::Calculation);
        calculate();
        type(screen->rateBox(), "1");
        QCOMPARE(cells().lastRowWithText(), 0);
    }

    // The comparison rows print once: a failed printout keeps them, and rows
    // calculated after a printout make the next report on their own.
    void comparisonRowsPrintOnce()
    {
        open(SavingsMode::Comparisons);
        calculate();
        // Same entries again: every Calculate adds a row, even an equal one.
        calculate();
        // Three headings for three attempts, as the failed one asks for a heading too.
        user.headerLines = { "A", "B", "C" };
        // The failed attempt is still recorded, so it is printout 0 below.
        user.printerWorks = false;
        QTest::mouseClick(screen->printerButton(), Qt::LeftButton);
        user.printerWorks = true;
        QTest::mouseClick(screen->printerButton(), Qt::LeftButton);
        calculate();
        QTest::mouseClick(screen->printerButton(), Qt::LeftButton);
        QCOMPARE(user.printouts.size(), size_t(3));
        // Counts rows by the rate, which appears once in each; the search moves on one character
        // after every hit until nothing is found.
        const auto rows = [this](size_t k) {
            const std::string text = printoutText(user.printouts[k]);
            int count = 0;
            for (size_t at = text.find("  20.00%"); at != std::string::npos;
                 at = text.find("  20.00%", at + 1))
                ++count;
            return count;
        };
        QCOMPARE(rows(0), 2);
        // The second attempt still has both rows because the first one failed. Its success clears
        // them, which leaves the third report with the one row calculated afterwards.
        QCOMPARE(rows(1), 2);
        QCOMPARE(rows(2), 1);
        QVERIFY(state.reportLine(1).empty());
    }

    void quickHelpDisablesPrinterAndGraph()
    {
        open(SavingsMode::Calculation);
        calculate();
        QTest::mouseClick(screen->helpButton(), Qt::LeftButton);
        QCOMPARE(screen->helpButton()->text(), QStringLiteral("Close &Help"));
        QVERIFY(!screen->printerButton()->isEnabled());
        QVERIFY(!screen->graphsButton()->isEnabled());
        QVERIFY(screen->helpPanel()->isVisible());
        // The panel and the grid take turns: one is hidden while the other shows.
        QVERIFY(!screen->grid()->isVisible());
        QVERIFY(screen->helpPanel()->toPlainText().startsWith(" Always PgDn"));
        // Typing into a box leaves the panel open.
        type(screen->termBox(), "5");
        leave();
        QVERIFY(screen->helpPanel()->isVisible());

        QTest::mouseClick(screen->helpButton(), Qt::LeftButton);
        QCOMPARE(screen->helpButton()->text(), QStringLiteral("Quick &Help"));
        QVERIFY(screen->printerButton()->isEnabled());
        QVERIFY(screen->graphsButton()->isEnabled());
        QVERIFY(screen->grid()->isVisible());
        QVERIFY(!screen->helpPanel()->isVisible());

        // Calculate closes the panel too, and shows the result.
        QTest::mouseClick(screen->helpButton(), Qt::LeftButton);
        calculate();
        QVERIFY(screen->graphsButton()->isEnabled());
        QVERIFY(screen->grid()->isVisible());
        // The term typed while the panel was open counts: 5 years put the total in row 5 + 2 = 7.
        QCOMPARE(cells().text(7, 0), std::string("Total:"));

        open(SavingsMode::Comparisons);
        QTest::mouseClick(screen->helpButton(), Qt::LeftButton);
        QVERIFY(screen->helpPanel()->toPlainText().startsWith(" Change entries"));
    }

    void yearFormInsertsTheYearAmount()
    {
        open(SavingsMode::Calculation);
        calculate();
        QTest::mouseClick(screen->yearButton(), Qt::LeftButton);
        // The click returns with the form still open, although it is modal, so the test can go on
        // and find it among the screen's children.
        auto form = screen->findChild<YearSaveCalc *>();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->isModal());
        QCOMPARE(form->depositBox()->edit()->text(), QString());
        QCOMPARE(form->rateBox()->edit()->text(), QString());

        // Without an amount calculated there is nothing to insert: the
        // annual amount stays as it was.
        const QString annualBefore = text(screen->annualBox());
        const Money annualValue = state.inputValues[2];
        QVERIFY(!form->insertButton()->isEnabled());
        QTest::mouseClick(form->insertButton(), Qt::LeftButton);
        // A disabled button ignores the click, so insert() is also called directly to check that
        // it refuses by itself.
        form->insert();
        QCOMPARE(text(screen->annualBox()), annualBefore);
        QCOMPARE(state.inputValues[2], annualValue);

        form->depositBox()->widget()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(form->depositBox()->widget(), "100");
        QTest::keyClick(form->depositBox()->widget(), Qt::Key_Return);
        QCOMPARE(form->depositBox()->edit()->text(), QStringLiteral("      $100.00"));
        QTest::keyClicks(form->rateBox()->widget(), "12");
        QTest::keyClick(form->rateBox()->widget(), Qt::Key_Return);
        QCOMPARE(form->rateBox()->edit()->text(), QString(10, ' ') + "12.00%");
        QCOMPARE(QApplication::focusWidget(), form->calculateButton());
        QTest::mouseClick(form->calculateButton(), Qt::LeftButton);
        // Simple interest for the months left: 12 x 100 plus 1 % of 100 x (12 + 11 + ... + 1) =
        // 1,200 + 78.
        QCOMPARE(form->resultLabel()->text(), QStringLiteral("    $1,278.00"));

        // An option recomputes at once with its number of investments.
        QTest::mouseClick(form->option(InvestmentFrequency::Quarterly), Qt::LeftButton);
        // Four deposits at 3 % a quarter: 400 + 3 x (4 + 3 + 2 + 1) = 430.
        QCOMPARE(form->resultLabel()->text(), QStringLiteral("      $430.00"));

        // A new value empties the result; Insert then puts in what is shown.
        form->rateBox()->widget()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(form->rateBox()->widget(), "0");
        QCOMPARE(form->resultLabel()->text(), QString());
        // A typed key empties the amount: Insert puts nothing in until it
        // is calculated again.
        QVERIFY(!form->insertButton()->isEnabled());
        form->insert();
        QCOMPARE(text(screen->annualBox()), annualBefore);
        QTest::keyClick(form->rateBox()->widget(), Qt::Key_Return);
        QTest::mouseClick(form->calculateButton(), Qt::LeftButton);
        // A rate of 0 gives no amount: the label stays empty and the year amount is zero.
        QCOMPARE(form->resultLabel()->text(), QString());
        QCOMPARE(form->yearAmount(), Money());

        form->rateBox()->widget()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(form->rateBox()->widget(), "12");
        // The rate was not confirmed with Return; clicking the option takes it in and calculates:
        // 200 + 6 x (2 + 1) = 218.
        QTest::mouseClick(form->option(InvestmentFrequency::Semiannually), Qt::LeftButton);
        QCOMPARE(form->resultLabel()->text(), QStringLiteral("      $218.00"));
        QVERIFY(form->insertButton()->isEnabled());
        QTest::mouseClick(form->insertButton(), Qt::LeftButton);
        QCOMPARE(text(screen->annualBox()), QStringLiteral("      $218.00"));
        QCOMPARE(state.inputValues[2], Money::fromInt(218));
        // Insert leaves the form open; it takes Exit to close it.
        QVERIFY(form->isVisible());

        // Becomes null when the form is destroyed, which may happen after the click has returned.
        // The plain pointer `form` must not be used from here on.
        QPointer<YearSaveCalc> closing(form);
        QTest::mouseClick(form->exitButton(), Qt::LeftButton);
        QTRY_VERIFY(!closing);
        // The form's own entries, 7 and 8, are zero again once it has closed.
        QCOMPARE(state.inputValues[7], Money());
        QCOMPARE(state.inputValues[8], Money());
        QVERIFY(!state.entryEdited);
        // The annual amount has changed, so the earlier 25-year result is gone until the next
        // Calculate.
        QCOMPARE(state.tableRowCount, 0);
        QCOMPARE(cells().lastRowWithText(), 0);

        calculate();
        QCOMPARE(cells().text(1, 1), std::string("218.00"));
    }

    void yearFormEscapeIsExit()
    {
        open(SavingsMode::Calculation);
        QTest::mouseClick(screen->yearButton(), Qt::LeftButton);
        QPointer<YearSaveCalc> form = screen->findChild<YearSaveCalc *>();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->close(); // no control box: the close request is ignored
        QVERIFY(form->isVisible());
        form->depositBox()->widget()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(form->depositBox()->widget(), "100");
        // Escape works from inside a box with an unfinished edit: the form goes away and the typed
        // 100 is not kept.
        QTest::keyClick(form->depositBox()->widget(), Qt::Key_Escape);
        QTRY_VERIFY(!form);
        QCOMPARE(state.inputValues[7], Money());
        QCOMPARE(state.inputValues[8], Money());
    }
};

QTEST_MAIN(SavingsCalcTest)
#include "savings_calc_test.moc"
