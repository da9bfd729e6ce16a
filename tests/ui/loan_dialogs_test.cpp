// SPDX-License-Identifier: GPL-3.0-or-later
// The loan screen's option dialogs: typing additional payments into their
// grid, the first payment date, and the days-in-year choice.

#include "screen_test_support.h"

#include "core/common/csv.h"
#include "core/common/dates.h"
#include "core/common/messages.h"
#include "ui/common/editable_grid.h"
#include "ui/loans/loan_dialogs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

namespace {
// The chrono constructors are explicit, so plain numbers have to be wrapped one by one; the order
// is year, month, day.
Date date(int y, unsigned m, unsigned d)
{
    return Date(std::chrono::year(y), std::chrono::month(m), std::chrono::day(d));
}
} // namespace

// Drives the dialogs with real key and mouse events and then reads the shared AppState, where
// their results land. RecordingInteraction stands in for the user's side and keeps the beeps and
// messages for the checks.
class LoanDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // Gives each test a fresh state and recorder, so amounts, dates and beep counts do not carry
    // over.
    void init()
    {
        state_ = std::make_unique<AppState>();
        state_->inputValues.assign(6, Money());
        // The first index picks the column and the second the row: column 1 holds the year number,
        // column 2 the amount. The dialog tests write to this table, so it needs its size before a
        // dialog opens.
        state_->loan.additionalPaymentTable.size(2, 45);
        user_ = std::make_unique<RecordingInteraction>();
    }

    // Follows one amount through typing, refusal, erasing and retyping, comparing the grid's text
    // with the table after the steps, as the two must agree while the user types.
    void additionalPaymentsAreTypedIntoTheGrid()
    {
        // Set before the dialog is built, which offers years by it: 4 here gives 4 offered years.
        state_->inputValues[3] = Money::fromInt(4); // a 48-month loan
        MortPrePay dialog(*state_, *user_, nullptr);
        show(dialog);
        EditableGrid *grid = dialog.grid();
        QCOMPARE(dialog.offeredYears(), 4);
        // The grid has more rows than offered years: row 4 is numbered and shows .00, while row 5
        // has an empty label.
        QCOMPARE(grid->cells().rows(), 20);
        QCOMPARE(grid->shownText(4, 0), QStringLiteral("4"));
        QCOMPARE(grid->shownText(4, 1), QStringLiteral(".00"));
        QCOMPARE(grid->shownText(5, 0), QString());
        QCOMPARE(state_->loan.additionalPaymentTable.at(1, 3), Money::fromInt(3));

        grid->chooseCell(2, 1);
        QTest::keyClicks(grid, "12.345");
        QCOMPARE(amount(2), Money::fromDouble(12.34)); // the third decimal is dropped
        QCOMPARE(grid->shownText(2, 1), QStringLiteral("12.34"));
        QTest::keyClick(grid, Qt::Key_X);
        // The letter is refused with a beep. As the count is 1 in all, the dropped third decimal
        // before it made no beep.
        QCOMPARE(user_->beeps, 1);
        // One Backspace clears the whole amount, not just its last digit: 12.34 becomes .00, not
        // 12.3.
        QTest::keyClick(grid, Qt::Key_Backspace);
        QCOMPARE(amount(2), Money());
        QCOMPARE(grid->shownText(2, 1), QStringLiteral(".00"));
        QTest::keyClicks(grid, "1500");
        QCOMPARE(grid->shownText(2, 1), QStringLiteral("1,500.00"));

        // Enter moves down; the first key in the new cell starts a new amount.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->editRow(), 3);
        QTest::keyClicks(grid, "75");
        QCOMPARE(amount(3), Money::fromInt(75));
        // Delete clears the amount as Backspace does.
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(amount(3), Money());
        QCOMPARE(grid->shownText(3, 1), QStringLiteral(".00"));

        // Moving back to a typed cell replaces its amount.
        grid->chooseCell(2, 1);
        // The 1,500.00 typed earlier gives way to 9; had the key been appended, the amount would
        // be 15,009.
        QTest::keyClicks(grid, "9");
        QCOMPARE(amount(2), Money::fromInt(9));

        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Amounts were typed in rows 2 and 3, but row 3 was cleared to zero again, so only row 2
        // with its 9 counts.
        QCOMPARE(state_->loan.additionalPaymentCount, 1);
    }

    void rowsBelowTheOfferedYears()
    {
        // A 30-month loan offers 2 years; an amount typed in row 3 stays in
        // the table but is not counted, and "Erase all" leaves it.
        state_->inputValues[3] = Money::fromDouble(2.5);
        MortPrePay dialog(*state_, *user_, nullptr);
        show(dialog);
        // 2.5 years are cut to 2, not rounded up to 3, which makes row 3 the first one beyond the
        // offer.
        QCOMPARE(dialog.offeredYears(), 2);
        dialog.grid()->chooseCell(1, 1);
        QTest::keyClicks(dialog.grid(), "100");
        dialog.grid()->chooseCell(3, 1);
        QTest::keyClicks(dialog.grid(), "300");
        QCOMPARE(amount(3), Money::fromInt(300));
        QTest::mouseClick(dialog.eraseButton(), Qt::LeftButton);
        QCOMPARE(state_->loan.additionalPaymentCount, 0);
        QCOMPARE(amount(1), Money());
        QCOMPARE(amount(3), Money::fromInt(300));
    }

    // The text is judged when the focus leaves the box: an unreadable one brings a message, the
    // old date and the focus back, and the stored date stays as it was.
    void anUnreadableDateKeepsTheOldOne()
    {
        state_->firstPaymentDate = date(2024, 3, 15);
        MortDateInput dialog(*state_, *user_, nullptr);
        show(dialog);
        QLineEdit *box = dialog.dateBox();
        const QString old = QString::fromStdString(shortDate(date(2024, 3, 15)));
        QCOMPARE(box->text(), old);
        box->setFocus();
        QTest::keyClicks(box, "abc");
        QCOMPARE(box->text(), QStringLiteral("abc")); // the first key emptied the box
        // Moves the focus as a mouse click would, but without pressing the button, so only the
        // check on leaving the box runs and the dialog stays open.
        dialog.okButton()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(user_->messages, std::vector<Message> { Message::InvalidDate });
        QCOMPARE(box->text(), old);
        QCOMPARE(state_->firstPaymentDate, date(2024, 3, 15));
        QVERIFY(box->hasFocus());

        // A readable date is taken, and "&OK" closes.
        QTest::keyClicks(box, "2024-01-31");
        // Return moves on to the button, and leaving the box this way stores the date and rewrites
        // the text in the short date format.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(dialog.okButton()->hasFocus());
        QCOMPARE(state_->firstPaymentDate, date(2024, 1, 31));
        QCOMPARE(box->text(), QString::fromStdString(shortDate(date(2024, 1, 31))));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Still the one message from the unreadable text; the good date added none.
        QCOMPARE(user_->messages.size(), 1u);
    }

    // The box keeps the focus here, so the check on leaving it does not run first; the button's
    // own handling has to take the typed text.
    void okTakesADateStillBeingTyped()
    {
        state_->firstPaymentDate = date(2024, 3, 15);
        MortDateInput dialog(*state_, *user_, nullptr);
        show(dialog);
        dialog.dateBox()->setFocus();
        QTest::keyClicks(dialog.dateBox(), "2025-06-30");
        // Alt+O presses the button without moving the focus.
        dialog.okButton()->click();
        QCOMPARE(state_->firstPaymentDate, date(2025, 6, 30));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Each click writes its figures to the state at once, as the checks before the exit button
    // show; that button only closes the dialog.
    void daysInYearChoice()
    {
        state_->loan.daysInYearChoice = 1;
        MortIRFTable dialog(*state_, nullptr);
        QVERIFY(dialog.option(1)->isChecked());
        dialog.option(0)->click();
        QCOMPARE(state_->loan.daysInYearChoice, 0);
        QCOMPARE(state_->loan.daysInYear, 365.25);
        // 365.25 / 7 is 52.178571428..., so this is the quotient rounded to 8 decimals. QCOMPARE
        // allows doubles to differ by only about one part in 10^12, so the unrounded quotient
        // would not pass.
        QCOMPARE(state_->loan.oneWeekPeriodsPerYear, 52.17857143);
        dialog.option(2)->click();
        // 26 periods of two weeks make 52 weeks, or 364 days.
        QCOMPARE(state_->loan.twoWeekPeriodsPerYear, 26.0);
        QTest::mouseClick(dialog.exitButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void additionalPaymentsShowEveryPartAtEverySize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("default") << QSize(1200, 800);
        QTest::newRow("1280x1024") << QSize(1280, 1024);
        QTest::newRow("1920x1200") << QSize(1920, 1200);
    }
    // Checks the layout by geometry alone: the title has room, the grid and its scroll bar are
    // inside, and the buttons stand below the grid, wide enough and apart.
    void additionalPaymentsShowEveryPartAtEverySize()
    {
        QFETCH(QSize, window);
        QWidget screen;
        screen.resize(window);
        // 30 years give the grid a long list, and its scroll bar is expected to show at each of
        // the sizes.
        state_->inputValues[3] = Money::fromInt(30);
        MortPrePay dialog(*state_, *user_, &screen);
        show(dialog);
        // The caption as the desktop draws it, in its bold title font (or the
        // program's, if larger), with room beside it for the frame's icon and
        // three buttons.
        for (QFont font :
            { QFontDatabase::systemFont(QFontDatabase::TitleFont), QApplication::font() }) {
            font.setBold(true);
            const QFontMetrics caption(font);
            // The four caption heights stand for the icon and three buttons: with a height of 20,
            // the dialog must be over 80 pixels wider than its title.
            QCOMPARE_LT(caption.horizontalAdvance(dialog.windowTitle()) + 4 * caption.height(),
                dialog.width());
        }
        // rect() starts at (0, 0), the same coordinates in which a direct child's geometry() is
        // given, so the two can be compared.
        const QRect inside = dialog.rect();
        EditableGrid *grid = dialog.grid();
        QVERIFY(inside.contains(grid->geometry()));
        QVERIFY(grid->verticalScrollBar()->isVisible());
        QVERIFY(grid->rect().contains(grid->verticalScrollBar()->geometry()));
        for (QPushButton *button : { dialog.okButton(), dialog.eraseButton() }) {
            QVERIFY2(inside.contains(button->geometry()), qPrintable(button->text()));
            QCOMPARE_GE(button->width(), button->sizeHint().width());
            // bottom() is the last pixel row inside the grid, so a greater y means that the button
            // does not overlap it by even one row.
            QCOMPARE_GT(button->y(), grid->geometry().bottom());
        }
        QVERIFY(!dialog.okButton()->geometry().intersects(dialog.eraseButton()->geometry()));
    }

private:
    // Reads the stored amount, not the grid's text, so a check on it proves that the typing
    // reached the state.
    Money amount(int row) const { return state_->loan.additionalPaymentTable.at(2, row); }
    // Waits until the dialog is the active window, since focus checks depend on that. A failed
    // QVERIFY here returns from this helper only, and the calling test goes on.
    static void show(QDialog &dialog)
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    // The dialogs take both objects by reference, so these must outlive them; they do, as each
    // dialog is a local of its test and init() replaces the objects only between tests.
    std::unique_ptr<AppState> state_;
    std::unique_ptr<RecordingInteraction> user_;
};

QTEST_MAIN(LoanDialogsTest)
#include "loan_dialogs_test.moc"
