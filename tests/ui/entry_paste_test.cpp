// SPDX-License-Identifier: GPL-3.0-or-later
// Text that reaches an entry box without its keys (the paste keys, an input
// method) is typed under the box's key rules: the first character replaces
// the value and clears the results, the filter drops what the box cannot hold.

#include "screen_test_support.h"

#include "ui/common/grid_control.h"
#include "ui/retirement/capital_reqd_calc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

// Calculates a table, puts text into one of two entry boxes by clipboard or input method, and
// compares the box, the beeps and the cleared results. Each row starts with a new AppState and a
// newly shown screen, because the beeps and the edited flag are compared as totals. The
// calculation has to come before the text, or there would be no results whose clearing could be
// seen.
class EntryPasteTest : public ShownScreenTest<CapitalReqdCalc>
{
    Q_OBJECT

private slots:
    void init()
    {
        state_ = std::make_unique<AppState>();
        showScreen();
    }
    void cleanup() { closeScreen(); }

    void pastedTextIsTypedUnderTheKeyRules_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("termBox"); // else the capital box
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        // The letters a, b and c and the minus are refused one by one, which makes four beeps, and
        // the 9 remains.
        QTest::newRow("ctrl+v letters") << "ctrl+v" << false << "abc-9"
                                        << "9" << 4;
        QTest::newRow("shift+insert") << "shift+insert" << false << "12.5"
                                      << "12.5" << 0;
        QTest::newRow("input method") << "input method" << true << "7"
                                      << "7" << 0;
        // The term box refuses the point with one beep and keeps both digits, so 1.5 becomes 15.
        QTest::newRow("input method point") << "input method" << true << "1.5"
                                            << "15" << 1;
        // The carriage return and line feed are dropped silently, unlike refused characters.
        QTest::newRow("line ends") << "ctrl+v" << true << "3\r\n"
                                   << "3" << 0;
    }
    void pastedTextIsTypedUnderTheKeyRules()
    {
        QFETCH(QString, how);
        QFETCH(bool, termBox);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        calculate();
        QCOMPARE(state_->tableRowCount, 25);
        EntryBox *box = termBox ? screen_->termBox() : screen_->capitalBox();
        focus(box);
        // A commit string carries no key press, so it is sent straight to the inner edit; the
        // paste keys go to the box's widget.
        if (how == QLatin1String("input method")) {
            QInputMethodEvent event;
            event.setCommitString(text);
            QCoreApplication::sendEvent(box->edit(), &event);
        } else {
            QGuiApplication::clipboard()->setText(text);
            if (how == QLatin1String("ctrl+v"))
                QTest::keyClick(box->widget(), Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(box->widget(), Qt::Key_Insert, Qt::ShiftModifier);
        }
        QCOMPARE(box->edit()->text(), shown);
        QCOMPARE(user_->beeps, beeps);
        // The row count, a sample cell and the edited flag must agree that the old results are
        // gone.
        QCOMPARE(state_->tableRowCount, 0);
        QCOMPARE(screen_->grid()->shownText(1, 3), QString());
        QVERIFY(state_->entryEdited);
    }
};

QTEST_MAIN(EntryPasteTest)
#include "entry_paste_test.moc"
