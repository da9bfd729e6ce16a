// SPDX-License-Identifier: GPL-3.0-or-later
// "To &Printer" on the retirement income, 401(k) and compound growth
// screens: the refusal without a result, the report of what the screen
// holds, and the compound rows that print again and again.

#include "ui/screen_test_support.h"

#include "ui/growth/find_compound_calc.h"
#include "ui/retirement/plan_401k_calc.h"
#include "ui/retirement/retire_calc.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tallimar;
using namespace tallimar::ui;

namespace {
// Searches the printout as one text, so an expected string may cross a line end or, with "\f", a
// page break.
bool contains(const Printout &printout, const std::string &text)
{
    return printoutText(printout).find(text) != std::string::npos;
}
} // namespace

// Presses the buttons of three screens and reads the outcome from `user`, which records messages,
// heading requests and printouts, and from the shared `state`. The order is calculate, set the
// heading lines, print; printing before there is a result must end in a message and no printout.
class ReportButtonsTest : public QObject, private ScreenParts
{
    Q_OBJECT

private slots:
    void init() { restart(); }

    void retirementReportFollowsTheChoice()
    {
        RetireCalc screen({ state, user, host });
        screen.printerButton()->click();
        // The whole list is compared, so a second message would fail too. No heading may have been
        // asked for by then: the refusal comes first.
        QCOMPARE(user.messages, std::vector<Message> { Message::NoDataToPrint });
        QCOMPARE(user.headerRequests, 0);

        user.headerLines = { "Percentage", "Fixed" };
        screen.calculateButton()->click();
        screen.printerButton()->click();
        // Changing the option drops the first result, so the second report needs its own
        // Calculate.
        screen.fixedAmountOption()->click();
        screen.calculateButton()->click();
        screen.printerButton()->click();
        QCOMPARE(user.printouts.size(), size_t(2));
        QVERIFY(contains(user.printouts[0], " Percentage\n"));
        QVERIFY(contains(user.printouts[0], " Time in Years"));
        QVERIFY(contains(user.printouts[0], "\n  20 "));
        QVERIFY(contains(user.printouts[1], " Monthly Amount of Cash Withdrawn"));
        QVERIFY(!contains(user.printouts[1], "Time in Years"));
        // Row 17 is the last one: 1,000 a month out of 100,000 gives 17 table rows, and printing
        // leaves that count as it was.
        QVERIFY(contains(user.printouts[1], "\n  17 "));
        QVERIFY(!contains(user.printouts[1], "\n  18 "));
        QCOMPARE(state.tableRowCount, 17);
    }

    void plan401KReportNeedsAYear()
    {
        Plan401KCalc screen({ state, user, host });
        // 0 years shows year 1 on the screen, but there is nothing to print.
        screen.box(8)->setValue(Money());
        screen.calculateButton()->click();
        screen.printerButton()->click();
        QCOMPARE(user.messages, std::vector<Message> { Message::NoDataToPrint });
        QVERIFY(user.printouts.empty());

        screen.box(8)->setValue(Money::fromInt(25));
        screen.calculateButton()->click();
        user.headerLines = { "Retirement plan" };
        screen.printerButton()->click();
        QCOMPARE(user.printouts.size(), size_t(1));
        QVERIFY(contains(user.printouts[0], "Investment Growth - 401K Plan"));
        // The 64 spaces and the line end pin the amount to the right edge of the line just above
        // the year 1 row.
        QVERIFY(contains(user.printouts[0], std::string(64, ' ') + "10,000.00\n   1 "));
        QVERIFY(contains(user.printouts[0], "\n  25 "));
    }

    void compoundRowsPrintAgainAfterEditing()
    {
        FindCompoundCalc screen({ state, user, host });
        // Focus and typing below need a shown window.
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.printerButton()->click();
        QCOMPARE(user.messages, std::vector<Message> { Message::NoDataToPrint });
        // Each Calculate adds one row; 13 rows are enough to fill more than one page.
        for (int k = 1; k <= 13; ++k)
            screen.calculateButton()->click();

        // Both headings are the same because the two printouts are compared as whole texts.
        user.headerLines = { "Funds", "Funds" };
        screen.printerButton()->click();
        // Typing in a box keeps the rows and their lines.
        QLineEdit *cost = screen.costBox()->edit();
        cost->setFocus();
        QTest::keyClicks(cost, "500");
        QCOMPARE(state.tableRowCount, 13);
        screen.printerButton()->click();
        QCOMPARE(user.printouts.size(), size_t(2));
        QCOMPARE(user.printouts[0].pages().size(), size_t(2));
        // Printing does not use the rows up, unlike the comparison rows of the savings screen.
        QCOMPARE(printoutText(user.printouts[1]), printoutText(user.printouts[0]));
        QVERIFY(contains(user.printouts[0], "Annual Compounding Comparisons"));
        QVERIFY(contains(user.printouts[0], "\f\n\n\n\n\n\n XYZ mutual fund.\n"));
    }
};

QTEST_MAIN(ReportButtonsTest)
#include "report_buttons_test.moc"
