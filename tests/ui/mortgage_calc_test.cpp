// SPDX-License-Identifier: GPL-3.0-or-later
// The mortgage and loan screen as a user drives it in both modes: the term
// box and its limits, the lists, the option buttons and dialogs, Calculate,
// Quick Help and the return to the menu.

#include "screen_test_support.h"

#include "core/common/csv.h"
#include "core/common/messages.h"
#include "core/common/printout.h"
#include "core/loans/loan_display.h"
#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/loans/loan_dialogs.h"
#include "ui/loans/mortgage_calc.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

// Drives the loan screen with simulated keys and clicks, and checks what comes back in the shared
// AppState, the grid, the result labels and the recording host and user objects. A test starts
// with open(), which builds a fresh AppState and shows the screen in one mode. Entries go in by
// focus(), key clicks and leave(), and calculate() fills the results. A new term or a changed
// option empties them, so a test calculates again before reading on. A dialog is answered by a
// function queued with whenDialogOpens() before the click that opens it. The metatype lets
// LoanMode be a data column.
Q_DECLARE_METATYPE(tallimar::LoanMode)

class MortgageCalcTest : public ShownScreenTest<MortgageCalc>
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every test and data row, failed ones too, so the screen is closed
    // before the next open() destroys the AppState it was shown with.
    void cleanup() { closeScreen(); }

    // The leading spaces belong to the expected texts: the boxes hold padded text and the
    // comparison is exact.
    void loadsTheDefaultsOfEachMode_data()
    {
        QTest::addColumn<LoanMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("term");
        QTest::addColumn<Money>("years");
        QTest::newRow("mortgage") << LoanMode::Mortgage << " Mortgage Tables"
                                  << "   $100,000.00"
                                  << "        10.125%"
                                  << "            25" << Money::fromInt(25);
        // A personal loan shows its term in months, but the state keeps years in both modes: 48
        // months are 4 years.
        QTest::newRow("loan") << LoanMode::PersonalLoan << " Loan Tables"
                              << "   $20,000.00"
                              << "         10.125%"
                              << "            48" << Money::fromInt(4);
    }
    void loadsTheDefaultsOfEachMode()
    {
        QFETCH(LoanMode, mode);
        open(mode);
        QTEST(host_->caption, "caption");
        QTEST(text(screen_->principalBox()), "principal");
        QTEST(text(screen_->rateBox()), "rate");
        QTEST(text(screen_->termBox()), "term");
        // Element 3 of inputValues is the term in years, whatever unit the box shows.
        QTEST(state_->inputValues.at(3), "years");
        QVERIFY(state_->modeCode.scheduleView() == ScheduleView::Annual);
        QVERIFY(screen_->annualOption()->isChecked());
        QCOMPARE(state_->loan.daysInYearChoice, 1);
        // The empty grid has 26 rows in both modes, though the terms are 25 and 4 years; only
        // Calculate fits the row count to the schedule.
        QCOMPARE(screen_->grid()->cells().rows(), 26);
        QCOMPARE(screen_->compoundingBox()->currentText(), QStringLiteral("      Monthly"));
        QCOMPARE(screen_->frequencyBox()->count(), 6);
        // The work table has its full size as soon as the screen opens, before any calculation;
        // exitReleasesTheLoanTables checks that it goes back to no rows.
        QCOMPARE(state_->workTable.rows(), 2101);
    }

    void resultsKeepClearOfTheirBoxes_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("default") << QSize(1040, 700);
        QTest::newRow("1920x1200") << QSize(1920, 1200);
    }
    // Works on pixels: each result label is grabbed as an image, and the columns next to its frame
    // must have the background's colour from top to bottom.
    void resultsKeepClearOfTheirBoxes()
    {
        QFETCH(QSize, window);
        open(LoanMode::Mortgage);
        window_->resize(window);
        // Lets the resize reach the screen's layout before figures are entered and measured.
        QCoreApplication::processEvents();
        // The widest figures: a large loan at a high rate.
        screen_->principalBox()->setValue(Money::fromInt(2000000));
        screen_->rateBox()->setValue(Money::fromInt(12));
        calculate();
        QCoreApplication::processEvents();
        for (int i = 0; i < 7; ++i) {
            QLabel *label = screen_->resultLabel(i);
            // An empty label would pass the pixel check without proving anything.
            QVERIFY(!label->text().isEmpty());
            const QImage image = label->grab().toImage();
            // The two columns inside the frame on either side hold no text.
            const int frame = label->frameWidth();
            // The first pixel inside the frame serves as the background, so the check relies on no
            // text reaching that corner.
            const QRgb background = image.pixel(frame, frame);
            // With a frame of 1 and an image 100 wide, the columns are 1, 2, 97 and 98.
            for (int x : { frame, frame + 1, image.width() - 2 - frame, image.width() - 1 - frame })
                for (int y = frame; y < image.height() - frame; ++y)
                    QVERIFY2(image.pixel(x, y) == background,
                        qPrintable(label->objectName() + QStringLiteral(" touches its box: ")
                            + label->text()));
        }
    }

    // The limit is 40 years in both modes, so a loan in months stops at 480. A term of exactly 40
    // is accepted without a message, which fixes the limit as inclusive.
    void theTermBoxKeepsToItsLimit_data()
    {
        QTest::addColumn<LoanMode>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Money>("years");
        QTest::newRow("45 years") << LoanMode::Mortgage << "45" << true << "40"
                                  << Money::fromInt(40);
        QTest::newRow("40 years") << LoanMode::Mortgage << "40" << false << "40"
                                  << Money::fromInt(40);
        QTest::newRow("500 months")
            << LoanMode::PersonalLoan << "500" << true << "480" << Money::fromInt(40);
        // Months become fractions of a year: 30 / 12 = 2.5, and 7 / 12 is expected as 0.5833, to
        // four decimals.
        QTest::newRow("30 months")
            << LoanMode::PersonalLoan << "30" << false << "30" << Money::fromDouble(2.5);
        QTest::newRow("7 months") << LoanMode::PersonalLoan << "7" << false << "7"
                                  << Money::fromDouble(0.5833);
    }
    void theTermBoxKeepsToItsLimit()
    {
        QFETCH(LoanMode, mode);
        QFETCH(QString, typed);
        QFETCH(bool, clipped);
        QFETCH(QString, shown);
        open(mode);
        focus(screen_->termBox());
        QTest::keyClicks(screen_->termBox()->widget(), typed);
        leave();
        // A clipped term gives exactly one message, an accepted one gives none.
        QCOMPARE(user_->messages,
            clipped ? std::vector<Message> { Message::YearLimit40 } : std::vector<Message> {});
        // The box pads its text on the left to 16 characters: "480" gets 13 spaces in front, "7"
        // gets 15.
        QCOMPARE(text(screen_->termBox()), QString(16 - shown.size(), QLatin1Char(' ')) + shown);
        QTEST(state_->inputValues.at(3), "years");
        // Leaving the box has taken the entry over, so nothing is still marked as being edited.
        QVERIFY(!state_->entryEdited);
    }

    void aNewTermDiscardsTheAdditionalPayments()
    {
        open(LoanMode::PersonalLoan);
        // Writes one payment straight into the state, table and count together, instead of going
        // through a dialog. It is called again before the second half, because the first half has
        // cleared both.
        const auto givePayments = [this] {
            state_->loan.additionalPaymentTable.at(2, 2) = Money::fromInt(1000);
            state_->loan.additionalPaymentCount = 1;
        };
        givePayments();
        // Typing elsewhere keeps them.
        focus(screen_->principalBox());
        QTest::keyClicks(screen_->principalBox()->widget(), "15000");
        leave();
        QCOMPARE(state_->loan.additionalPaymentCount, 1);

        // A pick from the term list discards them at once.
        auto term = static_cast<QComboBox *>(screen_->termBox()->widget());
        term->setCurrentIndex(0);
        // Setting the index from code does not emit activated(), which Qt keeps for a pick by the
        // user, so the test emits it itself.
        emit term->activated(0);
        QCOMPARE(state_->loan.additionalPaymentCount, 0);
        // The amount must go as well as the count; otherwise the old payment would still stand in
        // the table for a later calculation to find.
        QCOMPARE(state_->loan.additionalPaymentTable.at(2, 2), Money());

        // So does a typed term, even the same one.
        givePayments();
        focus(screen_->termBox());
        QTest::keyClicks(screen_->termBox()->widget(), "48");
        leave();
        QCOMPARE(state_->loan.additionalPaymentCount, 0);
        QCOMPARE(state_->loan.additionalPaymentTable.at(2, 2), Money());
    }

    void calculateShowsBothViews()
    {
        open(LoanMode::PersonalLoan);
        calculate();
        const GridControl *grid = screen_->grid();
        // In the annual view a row is a year: 48 months make 4 rows. The total stands two rows
        // below the last year, at row 6, and its column 5 adds up to the 20,000 borrowed.
        QCOMPARE(state_->tableRowCount, 4);
        QCOMPARE(state_->currentRow, 4);
        QCOMPARE(grid->shownText(0, 0), QStringLiteral(" Payment  Year"));
        QCOMPARE(grid->shownText(4, 0), QStringLiteral("   4"));
        QCOMPARE(grid->shownText(4, 3), QStringLiteral(".00"));
        QCOMPARE(grid->shownText(6, 0), QStringLiteral("Total:"));
        QCOMPARE(grid->shownText(6, 5), QStringLiteral("$20,000.00"));
        QCOMPARE(grid->cells().rows(), 23);
        QCOMPARE(screen_->resultLabel(0)->text(), QStringLiteral("Normal"));
        QCOMPARE(screen_->resultLabel(3)->text(), QStringLiteral("       48.00"));
        // The monthly rate is 10.125% / 12 = 0.0084375, and 20,000 * 0.0084375 / (1 -
        // 1.0084375^-48) gives 508.45.
        QCOMPARE(screen_->resultLabel(4)->text(), QStringLiteral("     $508.45"));
        QCOMPARE(state_->chartHeading, std::string("Personal Loan balance at start of each Year"));

        // Choosing a view clears the results; every payment is then a row.
        QTest::mouseClick(screen_->allOption(), Qt::LeftButton);
        QVERIFY(state_->modeCode.scheduleView() == ScheduleView::AllPayments);
        // The results must go in three places at once, the row count, the labels and the grid, so
        // that no figure of the old view is left beside the new choice.
        QCOMPARE(state_->tableRowCount, 0);
        QCOMPARE(screen_->resultLabel(4)->text(), QString());
        QCOMPARE(grid->shownText(1, 1), QString());
        calculate();
        // The two views do not count alike: 48 payments give a row count of 49, whereas 4 years
        // gave 4. The grid has three rows more than that, 52.
        QCOMPARE(state_->tableRowCount, 49);
        QCOMPARE(grid->shownText(0, 0), QStringLiteral("  Payment   No.  Year"));
        QCOMPARE(grid->shownText(13, 0), QStringLiteral("  13       2"));
        QCOMPARE(grid->cells().rows(), 52);
        // Payments 1 to 12 belong to year 1, so payment 13 is the first of year 2, in the work
        // table as in the grid row above.
        QCOMPARE(state_->workTable.at(0, 13), Money::fromInt(2));

        QTest::mouseClick(screen_->graphsButton(), Qt::LeftButton);
        QCOMPARE(state_->chartKind, ChartKind::LoanBalance);
        QCOMPARE(host_->charts, 1);
        QTest::mouseClick(screen_->printerButton(), Qt::LeftButton);
        // Covers the whole test: neither calculation, nor the graph, nor the printer button has
        // raised a message.
        QVERIFY(user_->messages.empty());
    }

    void additionalPaymentsAreListedUnderTheTotal()
    {
        open(LoanMode::Mortgage);
        state_->loan.additionalPaymentTable.at(2, 3) = Money::fromInt(5000);
        state_->loan.additionalPaymentCount = 1;
        calculate();
        // Read after Calculate, which sets it. The list's place counts from this row: in a loan of
        // 4 years the total is at row 6, the list's heading at 8 and its first payment at 10.
        const int rows = state_->currentRow;
        QCOMPARE(screen_->grid()->shownText(rows + 4, 0), QStringLiteral("Additional "));
        QCOMPARE(screen_->grid()->shownText(rows + 6, 0), QStringLiteral("Year    3"));
        QCOMPARE(screen_->grid()->shownText(rows + 6, 2), QStringLiteral("5,000.00"));
        // The number listed is kept apart from additionalPaymentCount, which the test set itself.
        QCOMPARE(state_->loan.additionalPaymentsListed, 1);
        // The report has its own spacing, five spaces before the 3 where the grid has four, so the
        // two texts are not interchangeable.
        QVERIFY(state_->reportLines.at(1).find(" Year     3") != std::string::npos);
    }

    void theListsTakeNoTypingAndLeaveNoBoxHalfEdited()
    {
        open(LoanMode::PersonalLoan);
        calculate();
        screen_->frequencyBox()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(screen_->frequencyBox(), Qt::Key_A);
        // A letter typed on the list beeps and leaves the selection alone, yet the results are
        // gone afterwards.
        QCOMPARE(user_->beeps, 1);
        QCOMPARE(screen_->frequencyBox()->currentIndex(), 0);
        QCOMPARE(state_->tableRowCount, 0);
        emit screen_->compoundingBox()->activated(2);
        // Passing through the principal box without typing keeps its value.
        focus(screen_->principalBox());
        leave();
        QCOMPARE(state_->inputValues.at(1), Money::fromInt(20000));
        // Return on the list moves on to the Calculate button and does not calculate by itself.
        QTest::keyClick(screen_->frequencyBox(), Qt::Key_Return);
        QVERIFY(screen_->calculateButton()->hasFocus());
    }

    void daysInYearDialogChangesTheFactor()
    {
        open(LoanMode::Mortgage);
        screen_->frequencyBox()->setCurrentIndex(4); // Biweekly(Acc)
        calculate();
        QCOMPARE(screen_->resultLabel(0)->text(), QStringLiteral("365"));
        // Queued before the click because the dialog is modal: the function has to run while the
        // dialog is open. It picks option 3 and leaves by the Exit button.
        whenDialogOpens([](QDialog *dialog) {
            static_cast<MortIRFTable *>(dialog)->option(3)->click();
            QTest::mouseClick(static_cast<MortIRFTable *>(dialog)->exitButton(), Qt::LeftButton);
        });
        QTest::mouseClick(screen_->daysButton(), Qt::LeftButton);
        QCOMPARE(state_->loan.daysInYearChoice, 3);
        // The factor is the days in the year divided by the 14 days of a period: 363 / 14 =
        // 25.92857143. The default choice, 365 days, would give about 26.07.
        QCOMPARE(state_->loan.twoWeekPeriodsPerYear, 25.92857143);
        QCOMPARE(state_->tableRowCount, 0);
        // The dialog must not leave a box marked as edited; if it did, passing through the
        // principal box below could replace its 100,000.
        QVERIFY(!state_->entryEdited);
        focus(screen_->principalBox());
        leave();
        QCOMPARE(state_->inputValues.at(1), Money::fromInt(100000));
        calculate();
        QCOMPARE(screen_->resultLabel(0)->text(), QStringLiteral("363"));
    }

    void paymentDatesToggle()
    {
        open(LoanMode::Mortgage);
        // Set after open(), which puts today's date there. The 31st is chosen for the month's end:
        // the second payment must fall on 29 February 2024, the last day of that month.
        state_->firstPaymentDate
            = Date(std::chrono::year(2024), std::chrono::month(1), std::chrono::day(31));
        QTest::mouseClick(screen_->allOption(), Qt::LeftButton);
        // Accepting the dialog turns the dates on. The second click further down has no function
        // queued, since it is expected to go back to payment numbers without asking.
        whenDialogOpens([](QDialog *dialog) { dialog->accept(); });
        QTest::mouseClick(screen_->dateButton(), Qt::LeftButton);
        QCOMPARE(screen_->dateButton()->text(), QStringLiteral("&View payment No."));
        QVERIFY(state_->loan.showPaymentDates);
        calculate();
        QCOMPARE(screen_->grid()->shownText(0, 0), QStringLiteral(" Payment  Date"));
        QCOMPARE(screen_->grid()->shownText(2, 0),
            QString::fromStdString(shortDate(
                Date(std::chrono::year(2024), std::chrono::month(2), std::chrono::day(29)))));
        QTest::mouseClick(screen_->dateButton(), Qt::LeftButton);
        QCOMPARE(screen_->dateButton()->text(), QStringLiteral("&View payment date"));
        QVERIFY(!state_->loan.showPaymentDates);
        // Going back to payment numbers empties the results too, as the dates in the grid would no
        // longer fit the button.
        QCOMPARE(state_->tableRowCount, 0);
    }

    void quickHelpEmptiesTheResults()
    {
        open(LoanMode::PersonalLoan);
        calculate();
        QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
        QVERIFY(screen_->helpPanel()->isVisible());
        QVERIFY(screen_->helpPanel()->toPlainText().startsWith(QStringLiteral(
            "                          How to use for Car, Consumer or Personal loans.")));
        // The same button closes the panel. The results do not come back with the grid; the user
        // has to calculate again.
        QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
        QVERIFY(!screen_->helpPanel()->isVisible());
        QCOMPARE(screen_->resultLabel(4)->text(), QString());
        QCOMPARE(state_->tableRowCount, 0);
        QCOMPARE(screen_->grid()->shownText(1, 1), QString());
    }

    void aZeroRateIsRefused()
    {
        open(LoanMode::Mortgage);
        focus(screen_->rateBox());
        QTest::keyClick(screen_->rateBox()->widget(), Qt::Key_0);
        leave();
        calculate();
        // Checked after both leave() and calculate(), so the two together may give only one
        // message. The empty row count and label show that no schedule was made.
        QCOMPARE(user_->messages, std::vector<Message> { Message::WrongEntry });
        QCOMPARE(state_->tableRowCount, 0);
        QCOMPARE(screen_->resultLabel(4)->text(), QString());
    }

    void exitReleasesTheLoanTables()
    {
        open(LoanMode::Mortgage);
        // Gives the exit something to release. The graph click below does the same for chartKind,
        // which would otherwise already hold its initial value.
        state_->loan.additionalPaymentTable.at(2, 1) = Money::fromInt(10);
        state_->loan.additionalPaymentCount = 1;
        calculate();
        QTest::mouseClick(screen_->graphsButton(), Qt::LeftButton);
        QTest::mouseClick(screen_->exitButton(), Qt::LeftButton);
        QCOMPARE(host_->returns, 1);
        QVERIFY(state_->modeCode.isReset());
        QCOMPARE(state_->tableRowCount, 0);
        QCOMPARE(state_->chartKind, ChartKind::FundValues);
        QCOMPARE(state_->currentRow, 0);
        QCOMPARE(state_->loan.additionalPaymentCount, 0);
        QCOMPARE(state_->loan.additionalPaymentsListed, 0);
        QCOMPARE(state_->workTable.rows(), 0);
        QCOMPARE(state_->loan.annualTable.rows(), 0);
        QCOMPARE(state_->loan.additionalPaymentTable.rows(), 0);
        QCOMPARE(state_->summaryTable.rows(), 0);
        // The list is emptied and not filled with zeros, so at(1) or at(3) has no element to
        // return after the exit.
        QVERIFY(state_->inputValues.empty());
    }

    void keepsAPlanAndComparesTheNext()
    {
        open(LoanMode::Mortgage);
        QVERIFY(!screen_->keepButton()->isEnabled());
        QVERIFY(!screen_->compareButton()->isEnabled());
        expectOwnAccessKeys(screen_);
        // A failed check inside the helper returns only from the helper, so the test has to ask
        // for itself and stop.
        if (QTest::currentTestFailed())
            return;

        calculate();
        QVERIFY(screen_->keepButton()->isEnabled());
        QTest::mouseClick(screen_->keepButton(), Qt::LeftButton);
        QCOMPARE(screen_->keptLabel()->text(),
            QStringLiteral(" Plan A: $100,000.00 at 10.125%, 25 years, Monthly"));
        QVERIFY(!screen_->compareButton()->isEnabled()); // plan B is plan A so far

        // Plan B: 15 years; typing clears the results, Calculate shows them.
        focus(screen_->termBox());
        QTest::keyClicks(screen_->termBox()->widget(), "15");
        leave();
        // Plan B differs by now, but it has no results until Calculate, so there is nothing to
        // compare with.
        QVERIFY(!screen_->compareButton()->isEnabled());
        calculate();
        QVERIFY(screen_->compareButton()->isEnabled());
        QTest::mouseClick(screen_->compareButton(), Qt::LeftButton);
        QVERIFY(screen_->comparisonShown());
        // Heard as the comparison it now shows, and as the schedule again below.
        QCOMPARE(screen_->grid()->accessibleName(), QStringLiteral("Comparison of Two Mortgages"));
        const GridModel &cells = screen_->grid()->cells();
        QCOMPARE(cells.text(0, 1), std::string("Plan A (kept)"));
        QCOMPARE(cells.text(3, 1), std::string("25 years"));
        QCOMPARE(cells.text(3, 2), std::string("15 years"));
        // Row 8 counts the payments: 25 * 12 = 300 against 15 * 12 = 180, a saving of 120. Row 11
        // gives the same saving in years, 10.00.
        QCOMPARE(cells.text(8, 1), std::string("300"));
        QCOMPARE(cells.text(8, 2), std::string("180"));
        QCOMPARE(cells.text(8, 3), std::string("120"));
        QCOMPARE(cells.text(11, 3), std::string("10.00"));
        // Saved as csv: the comparison's own file, not the last schedule's.
        QVERIFY2(screen_->grid()->csvText().rfind("Comparison,Plan A,Plan B,Saved with B", 0) == 0,
            screen_->grid()->csvText().c_str());

        QTest::mouseClick(screen_->graphsButton(), Qt::LeftButton);
        QCOMPARE(state_->chartKind, ChartKind::LoanComparison);
        // The chart runs as long as the longer plan, 25 years. At year 15 plan B, in column 3, is
        // paid off while plan A, in column 2, still has a balance.
        QCOMPARE(state_->tableRowCount, 25);
        QCOMPARE(state_->summaryTable.at(3, 15), Money());
        QVERIFY(state_->summaryTable.at(2, 15) > Money());

        // The recording user hands these lines over as the heading for the printout, where they
        // appear with a space in front.
        user_->headerLines = { "Two plans" };
        QTest::mouseClick(screen_->printerButton(), Qt::LeftButton);
        QCOMPARE(user_->printouts.size(), size_t(1));
        const std::string printed = printoutText(user_->printouts[0]);
        QVERIFY(printed.find("Comparison of Two Mortgages.") != std::string::npos);
        QVERIFY(printed.find(" Two plans") != std::string::npos);

        // Calculate again: the schedule, and plan A still kept.
        calculate();
        QVERIFY(!screen_->comparisonShown());
        QCOMPARE(screen_->grid()->accessibleName(), QStringLiteral("Mortgage Tables"));
        // The comparison uses the same grid with other columns, so the schedule has to restore its
        // own layout, name and csv text.
        QCOMPARE(screen_->grid()->cells().cols(), loanGridLayout(LoanMode::Mortgage).cols());
        QVERIFY(screen_->grid()->csvText().rfind("Comparison", 0) != 0);
        QTest::mouseClick(screen_->graphsButton(), Qt::LeftButton);
        QCOMPARE(state_->chartKind, ChartKind::LoanBalance);
        QVERIFY(screen_->compareButton()->isEnabled());
    }

private:
    // The mode must be in the state before showScreen(), because the screen takes its defaults
    // from it. Anything a test sets in the state itself comes after this call.
    void open(LoanMode mode)
    {
        state_ = std::make_unique<AppState>();
        state_->loanMode = mode;
        state_->firstPaymentDate = today();
        showScreen();
    }
    // Acts on the next modal dialog as soon as it shows.
    void whenDialogOpens(std::function<void(QDialog *)> act)
    {
        // The zero timer fires in the next event loop to run, which is the dialog's own. Call this
        // right before the opening click: if events are processed earlier, no dialog is active and
        // the check fails. The function is copied, since the caller's object is gone by then.
        QTimer::singleShot(0, this, [act] {
            auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            act(dialog);
        });
    }
};

QTEST_MAIN(MortgageCalcTest)
#include "mortgage_calc_test.moc"
