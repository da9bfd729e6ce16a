// SPDX-License-Identifier: GPL-3.0-or-later
// The fund chooser of "Display Data": the funds listed with the first
// highlighted, and what each of its events leaves for the menu.

#include "ui/ledger/fund_choose.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace tallimar;
using namespace tallimar::ui;

// Sends real key and mouse events to the dialog over a three-fund ledger and compares the fund
// number it leaves in selectedFund(). List rows count from 0 but funds from 1, so the item in row
// 1 is fund 2; 0 stands for leaving without a choice and AllRecordsFund for the whole list.
// events() runs once for each row of events_data() on a dialog it shows itself, while the last
// test goes through the blocking static choose().
class FundChooseTest : public QObject
{
    Q_OBJECT
private slots:
    void listsTheFundsWithTheFirstHighlighted();
    void events_data();
    void events();
    void choosesThroughItsModalLoop();

private:
    static Ledger funds()
    {
        Ledger ledger;
        for (const char *name : { "Stock, common", "Bond fund", "Money market" })
            ledger.addFund(name);
        return ledger;
    }
};

void FundChooseTest::listsTheFundsWithTheFirstHighlighted()
{
    // Not shown in this test: the texts, rows and highlight must be right as soon as the dialog is
    // constructed.
    FundChoose chooser(funds(), nullptr);
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Select Fund to Display"));
    QVERIFY(chooser.isModal());
    QListWidget *list = chooser.fundList();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Stock, common"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("Money market"));
    QCOMPARE(list->currentRow(), 0);
    // Checked apart from currentRow() because Qt keeps the current item and the selection
    // separately.
    QVERIFY(list->currentItem()->isSelected());
    QCOMPARE(chooser.label()->text(),
        QStringLiteral(" Double click a Fund name to show its     records or All Records for "
                       "complete list."));
    QCOMPARE(chooser.allRecordsButton()->text(), QStringLiteral("&All Records"));
    QCOMPARE(chooser.cancelButton()->text(), QStringLiteral("&Cancel"));
}

void FundChooseTest::events_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("fund");
    QTest::newRow("double click on the second") << "double click" << 2;
    QTest::newRow("Enter on the third") << "enter" << 3;
    QTest::newRow("All Records") << "all" << AllRecordsFund;
    QTest::newRow("Cancel") << "cancel" << 0;
    QTest::newRow("Escape") << "escape" << 0;
}

void FundChooseTest::events()
{
    QFETCH(QString, event);
    QFETCH(int, fund);
    FundChoose chooser(funds(), nullptr);
    // show() returns at once even for a modal dialog, so the events can be sent from here.
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QListWidget *list = chooser.fundList();
    if (event == "double click") {
        // visualItemRect() answers in viewport coordinates, hence the clicks go to the viewport
        // and not to the list itself.
        const QRect item = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    } else if (event == "enter") {
        list->setFocus();
        // From row 0 two steps down reach row 2, which is fund 3.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    } else if (event == "all") {
        QTest::mouseClick(chooser.allRecordsButton(), Qt::LeftButton);
    } else if (event == "cancel") {
        QTest::mouseClick(chooser.cancelButton(), Qt::LeftButton);
    } else {
        QTest::keyClick(list, Qt::Key_Escape);
    }
    QCOMPARE(chooser.selectedFund(), fund);
    QVERIFY(!chooser.isVisible());
}

void FundChooseTest::choosesThroughItsModalLoop()
{
    int fund = -1;
    // Queued beforehand because choose() does not return until the dialog ends; the timer fires
    // inside its event loop. Return on the untouched first row gives fund 1.
    QTimer::singleShot(0, [] {
        auto chooser = qobject_cast<FundChoose *>(QApplication::activeModalWidget());
        QVERIFY(chooser);
        QTest::keyClick(chooser->fundList(), Qt::Key_Return);
    });
    fund = FundChoose::choose(funds(), nullptr);
    QCOMPARE(fund, 1);
}

QTEST_MAIN(FundChooseTest)
#include "fund_choose_test.moc"
