// SPDX-License-Identifier: GPL-3.0-or-later
// The retirement income screen: the two withdrawal choices and their boxes.

#include "ui/screen_test_support.h"

#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/retirement/retire_calc.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tallimar;
using namespace tallimar::ui;

// Switches the retirement screen between its percentage and fixed amount choices and checks that
// box texts, choice lists, stored values and the result change together. A choice sets the boxes,
// Calculate turns them into table rows in `state`, and another choice drops those rows again. In
// `state.inputValues` the capital is entry 1, the withdrawal entry 3 and the years entry 4. Values
// set by a test must therefore come after the choice, which would overwrite them.
class RetireCalcTest : public QObject, private ScreenParts
{
    Q_OBJECT

    static QComboBox *list(EntryBox *box) { return static_cast<QComboBox *>(box->widget()); }
    // Reads the entries untrimmed, so spaces count in a comparison. The box must hold a combo box,
    // as list() casts without checking.
    static QStringList items(EntryBox *box)
    {
        QStringList out;
        for (int i = 0; i < list(box)->count(); ++i)
            out << list(box)->itemText(i);
        return out;
    }

private slots:
    void init() { restart(); }

    void loadsWithPercentage()
    {
        RetireCalc screen({ state, user, host });
        QCOMPARE(host.caption, QStringLiteral(" Retirement Calculations"));
        // The reset mode code is the percentage choice; switching back to it below ends in the
        // same state.
        QVERIFY(state.modeCode.isReset());
        // The padding is part of the text: two spaces and "$500,000.00" make 13 characters.
        QCOMPARE(screen.capitalBox()->edit()->text(), QStringLiteral("  $500,000.00"));
        QCOMPARE(screen.drawnBox()->edit()->text(), QStringLiteral("          8.00%"));
        QCOMPARE(screen.termBox()->edit()->text(), QStringLiteral("               20"));
        // Two entries of this list end in a space; the same numbers in the withdrawal list do not.
        QCOMPARE(items(screen.rateBox()), QStringList({ "10", "12.5 ", "15", "17.5 ", "20" }));
        QCOMPARE(items(screen.drawnBox()), QStringList({ "10", "12.5", "15", "17.5", "20" }));
        QCOMPARE(items(screen.termBox()), QStringList({ "10", "15", "20", "25", "30" }));
        // Filling the boxes at load must not count as an edit by the user.
        QVERIFY(!state.entryEdited);
    }

    void switchingTheChoiceResetsTheBoxesAndTheResult()
    {
        RetireCalc screen({ state, user, host });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.calculateButton()->click();
        // One row for each of the 20 years in the box.
        QCOMPARE(state.tableRowCount, 20);
        QCOMPARE(state.chartKind, ChartKind::RetirementPercentage);

        screen.fixedAmountOption()->click();
        QVERIFY(state.modeCode.withdrawalChoice() == WithdrawalChoice::FixedAmount);
        QCOMPARE(state.tableRowCount, 0);
        QCOMPARE(screen.grid()->cells().lastRowWithText(), 0);
        QCOMPARE(
            screen.drawnLabel()->text(), QStringLiteral(" Monthly Amount of Cash     Withdrawn."));
        // isHidden() tells that the box itself was hidden, whatever the state of its parents.
        QVERIFY(screen.termBox()->widget()->isHidden());
        QVERIFY(screen.termBox()->edit()->text().isEmpty());
        QCOMPARE(screen.capitalBox()->edit()->text(), QStringLiteral("  $100,000.00"));
        QCOMPARE(screen.drawnBox()->edit()->text(), QStringLiteral("    $1,000.00"));
        QCOMPARE(items(screen.drawnBox()), QStringList({ "1000", "2000", "3000", "4000" }));
        QCOMPARE(items(screen.termBox()), QStringList());
        QCOMPARE(state.inputValues[1], Money::fromInt(100000));
        QCOMPARE(state.inputValues[3], Money::fromInt(1000));
        QCOMPARE(state.inputValues[4], Money::fromInt(20)); // kept, though hidden

        // Enter skips the hidden years box; a typed amount shows as money.
        screen.drawnBox()->widget()->setFocus();
        // The first key replaces the $1,000.00 shown, so the box ends up with 500 and not with
        // digits added to the old amount.
        QTest::keyClicks(screen.drawnBox()->widget(), "500");
        QTest::keyClick(screen.drawnBox()->widget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.calculateButton());
        QCOMPARE(screen.drawnBox()->edit()->text(), QStringLiteral("      $500.00"));

        screen.calculateButton()->click();
        // Halving the withdrawal to 6,000 a year makes the table longer: 50 rows, against 17 at
        // 12,000 a year. The grid has four rows more than the table.
        QCOMPARE(state.tableRowCount, 50);
        QCOMPARE(state.chartKind, ChartKind::RetirementFixedAmount);
        QCOMPARE(screen.grid()->cells().rows(), 54);

        // Going back restores the percentage and the years, but not the capital: it stays at
        // 100,000 instead of the 500,000 shown at load.
        screen.percentageOption()->click();
        QVERIFY(state.modeCode.isReset());
        QCOMPARE(state.tableRowCount, 0);
        QVERIFY(!screen.termBox()->widget()->isHidden());
        QCOMPARE(screen.drawnBox()->edit()->text(), QStringLiteral("          8.00%"));
        QCOMPARE(screen.termBox()->edit()->text(), QStringLiteral("               20"));
        QCOMPARE(state.inputValues[1], Money::fromInt(100000)); // the capital stays
    }

    void openHelpFollowsTheChoice()
    {
        RetireCalc screen({ state, user, host });
        screen.helpButton()->click();
        QVERIFY(screen.helpPanel()->toPlainText().startsWith(
            QStringLiteral("                    With Percentage Option highlighted.")));
        // The choice changes while the help is open: the panel stays up and only its text is
        // replaced.
        screen.fixedAmountOption()->click();
        QCOMPARE(screen.helpButton()->text(), QStringLiteral("Close &Help"));
        QVERIFY(state.helpShown);
        QVERIFY(screen.helpPanel()->toPlainText().startsWith(
            QStringLiteral("                   With Fixed Amount Option highlighted.")));
        QVERIFY(!screen.printerButton()->isEnabled());

        // Calculate closes the help and shows the table.
        screen.calculateButton()->click();
        QVERIFY(screen.helpPanel()->isHidden());
        // The 17 rows come from the fixed amount defaults, 100,000 and 1,000 a month.
        QCOMPARE(state.tableRowCount, 17);
    }

    void withdrawalAboveTheCapitalIsRefused()
    {
        RetireCalc screen({ state, user, host });
        screen.fixedAmountOption()->click();
        // One dollar short of a year's withdrawals: 12 x 1,000 = 12,000. It is set after the
        // choice, which puts the capital at 100,000.
        screen.capitalBox()->setValue(Money::fromInt(11999));
        screen.calculateButton()->click();
        QCOMPARE(user.messages, std::vector<Message>({ Message::WithdrawTooMuch }));
        // A refused calculation leaves neither table rows nor text in the grid.
        QCOMPARE(state.tableRowCount, 0);
        QCOMPARE(screen.grid()->cells().lastRowWithText(), 0);
    }
};

QTEST_MAIN(RetireCalcTest)
#include "retire_calc_test.moc"
