// SPDX-License-Identifier: GPL-3.0-or-later
// The capital required screen as a user drives it: the entry-box life cycle,
// Calculate, Quick Help and the return to the menu.

#include "screen_test_support.h"

#include "core/common/messages.h"
#include "core/retirement/capital_required.h"
#include "core/state/retirement_state.h"
#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/retirement/capital_reqd_calc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

// Drives the shown screen with key and mouse events, then reads back the boxes, the grid and the
// shared AppState. What would reach the person or the rest of the program is recorded instead:
// beeps and messages in user_, the caption, charts and returns to the menu in host_.
class CapitalScreenTest : public ShownScreenTest<CapitalReqdCalc>
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and cleanup after it, also after a failed one, so no test
    // sees another's entries. The new state comes first because showing the screen stores the
    // default inputs in it.
    void init()
    {
        state_ = std::make_unique<AppState>();
        showScreen();
    }
    void cleanup() { closeScreen(); }

    void loadsTheDefaults()
    {
        // The leading blanks are part of a box's text and right-align it: the capital is padded to
        // 13 characters, so a change of format breaks these comparisons. Inputs 1, 2 and 3 are the
        // capital, the rate and the term.
        QCOMPARE(host_->caption, QStringLiteral(" Capital Required"));
        QCOMPARE(text(screen_->capitalBox()), QStringLiteral("  $100,000.00"));
        QCOMPARE(text(screen_->rateBox()), QStringLiteral("         20.00%"));
        QCOMPARE(text(screen_->termBox()), QStringLiteral("               25"));
        QCOMPARE(state_->inputValues.at(1), Money::fromInt(100000));
        QCOMPARE(state_->inputValues.at(3), Money::fromInt(25));
        QCOMPARE(screen_->grid()->cells().rows(), 25);
        QCOMPARE(screen_->grid()->shownText(0, 0), QStringLiteral("Year Number"));
    }

    void typingReplacesTheValueAndEnterMovesOn()
    {
        // A result has to exist first, or the clearing by the first key could not be seen.
        calculate();
        QCOMPARE(state_->tableRowCount, 25);
        focus(screen_->capitalBox());
        QTest::keyClick(screen_->capitalBox()->widget(), Qt::Key_5);
        QCOMPARE(text(screen_->capitalBox()), QStringLiteral("5"));
        QVERIFY(state_->entryEdited);
        QCOMPARE(state_->tableRowCount, 0); // the first key clears the results
        QCOMPARE(screen_->grid()->shownText(1, 3), QString());
        // Enter ends the entry: the text is read, stored and written back in its format, the
        // edited mark is taken off and the focus moves to the next box, after the last one to
        // Calculate.
        QTest::keyClick(screen_->capitalBox()->widget(), Qt::Key_Return);
        QVERIFY(screen_->rateBox()->widget()->hasFocus());
        QCOMPARE(text(screen_->capitalBox()), QStringLiteral("        $5.00"));
        QCOMPARE(state_->inputValues.at(1), Money::fromInt(5));
        QVERIFY(!state_->entryEdited);
        QTest::keyClick(screen_->rateBox()->widget(), Qt::Key_Return);
        QTest::keyClick(screen_->termBox()->widget(), Qt::Key_Return);
        QVERIFY(screen_->calculateButton()->hasFocus());
    }

    void refusedKeysBeep()
    {
        focus(screen_->rateBox());
        QTest::keyClick(screen_->rateBox()->widget(), Qt::Key_A);
        QCOMPARE(user_->beeps, 1);
        QCOMPARE(text(screen_->rateBox()), QString()); // a refused first key still empties the box
        // The second point is accepted while typing, without a beep. Reading the text on leaving
        // stops there, so 1.2.3 becomes 1.20%.
        QTest::keyClicks(screen_->rateBox()->widget(), "1.2.3");
        QCOMPARE(text(screen_->rateBox()), QStringLiteral("1.2.3"));
        leave();
        QCOMPARE(text(screen_->rateBox()), QStringLiteral("          1.20%"));
        QCOMPARE(state_->inputValues.at(2), Money::fromDouble(1.2));

        // The year box takes digits only: 12.5 cannot be typed.
        focus(screen_->termBox());
        QTest::keyClicks(screen_->termBox()->widget(), "12.5");
        QCOMPARE(text(screen_->termBox()), QStringLiteral("125"));
        // The count runs through the whole test: one beep for the letter in the rate box, one for
        // the point here.
        QCOMPARE(user_->beeps, 2);
    }

    void aLetterAloneStoresZero()
    {
        // The refused key still empties the box, and leaving it reads the empty text as zero. The
        // format writes no digit before the point.
        focus(screen_->capitalBox());
        QTest::keyClick(screen_->capitalBox()->widget(), Qt::Key_X);
        leave();
        QCOMPARE(text(screen_->capitalBox()), QStringLiteral("         $.00"));
        QCOMPARE(state_->inputValues.at(1), Money());
    }

    void deleteInAFormattedMoneyBoxStoresZero()
    {
        calculate();
        focus(screen_->capitalBox());
        // With the cursor at the start, Delete takes away one leading blank only, not the whole
        // text as a typed character does. It counts as an edit all the same: the result is
        // cleared, and the text is read again on leaving.
        screen_->capitalBox()->edit()->setCursorPosition(0);
        QTest::keyClick(screen_->capitalBox()->widget(), Qt::Key_Delete);
        QCOMPARE(state_->tableRowCount, 0);
        QCOMPARE(text(screen_->capitalBox()), QStringLiteral(" $100,000.00"));
        leave();
        QCOMPARE(state_->inputValues.at(1), Money()); // the text starts with the symbol
    }

    void yearsAboveFiftyAreClipped()
    {
        focus(screen_->termBox());
        QTest::keyClicks(screen_->termBox()->widget(), "51");
        QTest::keyClick(screen_->termBox()->widget(), Qt::Key_Return);
        // The entry is clipped, not refused: 51 gives one message, then 50 is both shown and
        // stored.
        QCOMPARE(user_->messages, std::vector<Message> { Message::YearLimit50 });
        QCOMPARE(text(screen_->termBox()), QStringLiteral("               50"));
        QCOMPARE(state_->inputValues.at(3), Money::fromInt(50));
    }

    void leavingWithoutTypingChangesNothing()
    {
        // No key was pressed, so the formatted text must stay as it is. Read again it would not
        // give 100,000, as the Delete test above shows.
        focus(screen_->capitalBox());
        leave();
        QCOMPARE(text(screen_->capitalBox()), QStringLiteral("  $100,000.00"));
        QVERIFY(user_->messages.empty());
    }

    void calculateWithTheDefaults()
    {
        calculate();
        const GridControl *grid = screen_->grid();
        // Paid at the start of each year, 1 grows at 20% to (1.2^26 - 1.2) / 0.2 = 566.377 in 25
        // years, and 100,000 / 566.377 = 176.56. Year n stands in grid row n, below the headings
        // in row 0.
        QCOMPARE(grid->shownText(1, 1), QStringLiteral("176.56"));
        QCOMPARE(grid->shownText(25, 0), QStringLiteral("25"));
        QCOMPARE(grid->shownText(25, 3), QStringLiteral("100,000.00"));
        QCOMPARE(grid->shownText(27, 0), QStringLiteral("Total:"));
        QCOMPARE(grid->shownText(27, 3), QStringLiteral("$100,000.00"));
        QCOMPARE(state_->tableRowCount, 25);
        // The work table takes the column first and counts columns from 1, so its 4, 25 is the
        // grid's row 25, column 3.
        QCOMPARE(state_->workTable.at(4, 25), Money::fromInt(100000));
        QCOMPARE(state_->chartHeading, std::string("Investment value at end of each Year"));
        // "Save Table as CSV..." writes the stored values, as the command line does.
        const std::string csv = grid->csvText();
        QCOMPARE(csv,
            tableCsv(
                capitalRequiredExport(calculateCapitalRequired(capitalRequiredInput(*state_)))));
        // A fixed number beside the comparison above, which would also hold if both sides were
        // wrong in the same way. It shows four decimals where the grid has two.
        QVERIFY2(csv.find(",176.5607,") != std::string::npos, csv.c_str());
    }

    void badInputGivesMessageThreeAndNoResult()
    {
        focus(screen_->rateBox());
        // The 0 replaces the default rate. Leaving the box and pressing Calculate give one message
        // between them, and no row of a result.
        QTest::keyClick(screen_->rateBox()->widget(), Qt::Key_0);
        leave();
        calculate();
        QCOMPARE(user_->messages, std::vector<Message> { Message::WrongEntry });
        QCOMPARE(state_->tableRowCount, 0);
        QCOMPARE(screen_->grid()->shownText(1, 1), QString());
    }

    void quickHelpOpensAndCloses()
    {
        // Help opens over a finished result, so the grid has to give way to the panel and Print
        // and Graph must be switched off, though there is data for both. The panel's text is built
        // from the current entries.
        calculate();
        QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
        QCOMPARE(screen_->helpButton()->text(), QStringLiteral("Close &Help"));
        QVERIFY(!screen_->printerButton()->isEnabled());
        QVERIFY(!screen_->graphsButton()->isEnabled());
        QVERIFY(screen_->helpPanel()->isVisible());
        QVERIFY(!screen_->grid()->isVisible());
        QVERIFY(screen_->helpPanel()->toPlainText().contains(
            QStringLiteral(" to $100,000.00 at 20% compounded over 25 Years.")));
        QVERIFY(state_->helpShown);

        // Typing into a box while the panel is open leaves it open.
        focus(screen_->termBox());
        QTest::keyClick(screen_->termBox()->widget(), Qt::Key_3);
        QVERIFY(screen_->helpPanel()->isVisible());
        leave();

        QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
        QCOMPARE(screen_->helpButton()->text(), QStringLiteral("Quick &Help"));
        QVERIFY(screen_->printerButton()->isEnabled());
        QVERIFY(screen_->graphsButton()->isEnabled());
        QVERIFY(!screen_->helpPanel()->isVisible());
        QVERIFY(screen_->grid()->isVisible());
        QVERIFY(!state_->helpShown);
        // Closing the panel brings the grid back, but not the result: the term was edited in the
        // meantime.
        QCOMPARE(state_->tableRowCount, 0);
        QCOMPARE(screen_->grid()->shownText(1, 1), QString());
    }

    void helpPanelKeys()
    {
        // The panel takes no typing, so a letter only beeps. Enter leads back to the first entry
        // box.
        QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
        QTest::keyClick(screen_->helpPanel(), Qt::Key_Q);
        QCOMPARE(user_->beeps, 1);
        QTest::keyClick(screen_->helpPanel(), Qt::Key_Return);
        QVERIFY(screen_->capitalBox()->widget()->hasFocus());
    }

    void graphAndPrinterRefuseWithoutAResult()
    {
        QTest::mouseClick(screen_->graphsButton(), Qt::LeftButton);
        QTest::mouseClick(screen_->printerButton(), Qt::LeftButton);
        // The extra brackets are needed: the preprocessor would split the macro's arguments at the
        // comma inside the braces. The order is that of the clicks.
        QCOMPARE(user_->messages,
            (std::vector<Message> { Message::NoDataToGraph, Message::NoDataToPrint }));
        calculate();
        QTest::mouseClick(screen_->graphsButton(), Qt::LeftButton);
        // A count of one also proves that the refused click before the calculation opened no
        // chart.
        QCOMPARE(host_->charts, 1);
        QCOMPARE(state_->chartKind, ChartKind::CapitalRequired);
    }

    void exitResetsTheSharedValues()
    {
        calculate();
        // Set by hand to values other than the defaults, so that the reset on Exit has something
        // to undo.
        state_->modeCode.setScheduleView(ScheduleView::AllPayments);
        state_->chartKind = ChartKind::CapitalRequired;
        QTest::mouseClick(screen_->exitButton(), Qt::LeftButton);
        QCOMPARE(host_->returns, 1);
        QVERIFY(state_->modeCode.isReset());
        QCOMPARE(state_->tableRowCount, 0);
        QCOMPARE(state_->chartKind, ChartKind::FundValues);
        QVERIFY(state_->inputValues.empty());
        QCOMPARE(state_->workTable.rows(), 0);
    }
};

// Supplies main with the application object that widgets need before they can be created.
QTEST_MAIN(CapitalScreenTest)
#include "capital_screen_test.moc"
