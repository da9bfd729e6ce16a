// SPDX-License-Identifier: GPL-3.0-or-later
// The 401(k) screen: its eight boxes and the Delete key.

#include "ui/screen_test_support.h"

#include "ui/common/grid_control.h"
#include "ui/retirement/plan_401k_calc.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tallimar;
using namespace tallimar::ui;

// Drives a live screen with clicks and key presses, then compares the box texts with the shared
// state and the recorded messages and beeps. Each test builds its own screen over the inherited
// state, user and host, which init renews first because Qt Test calls it before every test
// function.
class Plan401KCalcTest : public QObject, private ScreenParts
{
    Q_OBJECT

private slots:
    void init() { restart(); }

    void loadsTheDefaults()
    {
        Plan401KCalc screen({ state, user, host });
        QCOMPARE(host.caption, QStringLiteral(" 401(k) Investment Growth Calculations"));
        // Leading blanks count in these comparisons: the dollar text is padded to 13 characters,
        // the percentages and years to 15.
        QCOMPARE(screen.box(1)->edit()->text(), QStringLiteral("   $10,000.00"));
        QCOMPARE(screen.box(3)->edit()->text(), QStringLiteral("          5.00%"));
        QCOMPARE(screen.box(7)->edit()->text(), QStringLiteral("           .00%"));
        QCOMPARE(screen.box(8)->edit()->text(), QStringLiteral("             25"));
    }

    void deleteEmptiesTheWholeBox()
    {
        Plan401KCalc screen({ state, user, host });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.calculateButton()->click();
        QCOMPARE(state.tableRowCount, 25);

        QLineEdit *salary = screen.box(2)->edit();
        salary->setFocus();
        // With the cursor inside the text, an ordinary Delete would remove one character; an empty
        // box proves the key clears everything.
        salary->setCursorPosition(3);
        QTest::keyClick(salary, Qt::Key_Delete);
        QVERIFY(salary->text().isEmpty());
        // The 25 calculated rows go at the key press itself, before Return enters a value.
        QCOMPARE(state.tableRowCount, 0);
        QCOMPARE(screen.grid()->cells().lastRowWithText(), 0);

        // Return on an empty box stores zero and shows it formatted.
        QTest::keyClick(salary, Qt::Key_Return);
        QCOMPARE(state.inputValues[2], Money());
        QCOMPARE(salary->text(), QStringLiteral("         $.00"));
    }

    void yearsTakeThePointAndStopAtFifty()
    {
        Plan401KCalc screen({ state, user, host });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QLineEdit *years = screen.box(8)->edit();
        years->setFocus();
        // The typed keys replace the default 25 rather than joining it.
        QTest::keyClicks(years, "12.5");
        QCOMPARE(years->text(), QStringLiteral("12.5"));
        QCOMPARE(user.beeps, 0);
        QTest::keyClick(years, Qt::Key_Return);
        QCOMPARE(state.inputValues[8], Money::fromDouble(12.5));

        years->setFocus();
        // 60 is cut to 50 with one message, so the calculation yields 50 rows and the grid holds
        // 55.
        QTest::keyClicks(years, "60");
        QTest::keyClick(years, Qt::Key_Return);
        QCOMPARE(user.messages, std::vector<Message>({ Message::YearLimit50 }));
        QCOMPARE(years->text(), QStringLiteral("             50"));
        screen.calculateButton()->click();
        QCOMPARE(state.tableRowCount, 50);
        QCOMPARE(screen.grid()->cells().rows(), 55);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(Plan401KCalcTest)
#include "plan_401k_calc_test.moc"
