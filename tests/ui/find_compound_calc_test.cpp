// SPDX-License-Identifier: GPL-3.0-or-later
// The compound growth finder: comparison rows that survive editing, and the
// free-text name box.

#include "ui/screen_test_support.h"

#include "ui/common/grid_control.h"
#include "ui/growth/find_compound_calc.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tallimar;
using namespace tallimar::ui;

// Drives the growth finder through its widgets, with keys, focus moves and button clicks, then
// compares what the screen shows with what state holds. Calculate takes the input values and adds
// one row to both the grid and state; editing a box leaves the earlier rows alone. Each test
// builds its own screen over the shared state, and shows it before moving the focus.
class FindCompoundCalcTest : public QObject, private ScreenParts
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function; the row and message counts below start from
    // zero.
    void init() { restart(); }

    void rowsSurviveEditing()
    {
        FindCompoundCalc screen({ state, user, host });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.termBox()->edit()->text(), QStringLiteral("               5"));
        screen.calculateButton()->click();
        // A second click with the same inputs adds a second row: equal rows are not merged.
        screen.calculateButton()->click();
        QCOMPARE(state.tableRowCount, 2);

        QLineEdit *cost = screen.costBox()->edit();
        cost->setFocus();
        QTest::keyClicks(cost, "500");
        QTest::keyClick(cost, Qt::Key_Delete);
        QCOMPARE(state.tableRowCount, 2);
        QCOMPARE(screen.grid()->cells().lastRowWithText(), 2);
        QTest::keyClick(cost, Qt::Key_Return);
        QCOMPARE(cost->text(), QStringLiteral("         $500.00"));

        screen.nameBox()->setFocus();
        QCoreApplication::processEvents(); // the box selects its text on entry
        QTest::keyClicks(screen.nameBox(), "Bond, 6 yrs");
        QCOMPARE(screen.nameBox()->text(), QStringLiteral("Bond, 6 yrs"));
        QCOMPARE(user.beeps, 0);
        QTest::keyClick(screen.nameBox(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.calculateButton());
        screen.calculateButton()->click();
        QCOMPARE(state.tableRowCount, 3);
        QCOMPARE(screen.grid()->shownText(3, 0), QStringLiteral("Bond, 6 yrs"));
        // Cost 500, the default value of 20,000 and a term of 5 years: (20000 / 500)^(1/5) - 1 =
        // 1.09128, shown as 109.128%.
        QCOMPARE(screen.grid()->shownText(3, 4), QStringLiteral("109.128%"));
        // The grid is asked by row, then column; nameTable by column, then row.
        QCOMPARE(QString::fromStdString(state.nameTable.at(0, 3)), QStringLiteral("Bond, 6 yrs"));
    }

    // Leaving the name box ends its editing: the next number box, left
    // without a key typed, keeps its value.
    void aNumberBoxVisitedAfterTheNameKeepsItsValue()
    {
        FindCompoundCalc screen({ state, user, host });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.nameBox()->setFocus();
        QTest::keyClicks(screen.nameBox(), "X");
        screen.valueBox()->widget()->setFocus();
        // This move leaves the value box with no key typed in it; inputValues[2] holds its amount
        // and must not be overwritten.
        screen.termBox()->widget()->setFocus();
        QCOMPARE(state.inputValues[2], Money::fromInt(20000));
        QCOMPARE(screen.valueBox()->edit()->text(), QStringLiteral("      $20,000.00"));
    }

    // The 50-year message takes the focus as a modal box does, while the
    // focus is on its way from the term box to the name box: the term box
    // still stores the 50 it then shows.
    void termAboveFiftyIsStoredAsFiftyAfterTheMessage()
    {
        struct ModalMessages : RecordingInteraction
        {
        protected:
            void presentMessage(
                tallimar::Message message, const std::string &text, QWidget *parent) override
            {
                RecordingInteraction::presentMessage(message, text, parent);
                if (QWidget *focus = QApplication::focusWidget()) {
                    // sendEvent runs the box's focus-out handling before presentMessage returns,
                    // nested in the handling of the 51, so the event can live on the stack.
                    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                    QCoreApplication::sendEvent(focus, &out);
                }
            }
        } modal;
        FindCompoundCalc screen({ state, modal, host });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QWidget *term = screen.termBox()->widget();
        term->setFocus();
        QTest::keyClicks(term, "51");
        QTest::keyClick(term, Qt::Key_Return);
        // The whole list is compared: a second message from the nested focus-out would fail here.
        QCOMPARE(modal.messages, std::vector<Message>({ Message::YearLimit50 }));
        QCOMPARE(screen.termBox()->edit()->text().trimmed(), QStringLiteral("50"));
        // Text and stored value are checked apart, since a nested store of 51 could leave the box
        // showing 50.
        QCOMPARE(state.inputValues[3], Money::fromInt(50));
        screen.calculateButton()->click();
        QCOMPARE(state.tableRowCount, 1);
        QCOMPARE(screen.grid()->shownText(1, 1).trimmed(), QStringLiteral("50"));
    }

    void failedCalculationAddsNoRow()
    {
        FindCompoundCalc screen({ state, user, host });
        screen.costBox()->setValue(Money());
        screen.calculateButton()->click();
        QCOMPARE(user.messages, std::vector<Message>({ Message::WrongEntry }));
        // State and grid are both checked, so a row added to just one of them is caught.
        QCOMPARE(state.tableRowCount, 0);
        QCOMPARE(screen.grid()->cells().lastRowWithText(), 0);
    }
};

QTEST_MAIN(FindCompoundCalcTest)
#include "find_compound_calc_test.moc"
