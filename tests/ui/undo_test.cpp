// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo on the investment manager and the net-worth sheets: each
// step puts back exactly the state before it, changed flags included, the
// keys and the context menus name the step, and opening a file empties the
// steps.

#include "core/ledger/ledger_file.h"
#include "core/ledger/ledger_sort.h"
#include "core/ledger_records.h"
#include "core/networth/net_worth_file.h"
#include "ui/common/editable_grid.h"
#include "ui/common/undo_steps.h"
#include "ui/fund_menu_fixture.h"
#include "ui/ledger/fund_menu.h"
#include "ui/ledger/fund_record_entry.h"
#include "ui/networth/net_worth_calc.h"
#include "ui/recording_interaction.h"
#include "ui/screen_test_support.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tallimar;
using namespace tallimar::ui;
using tallimar::testing::bought;
using namespace std::chrono;

namespace {

// Fund numbers follow the order of adding: beta is 1 and Alpha is 2. The names stand out of
// alphabetical order, so a sort has something to change and leaves a step to undo.
Ledger twoFunds()
{
    Ledger ledger;
    ledger.addFund("beta");
    ledger.addFund("Alpha");
    ledger.addRecord(bought(1, 10, 100, year(1999) / March / 15));
    ledger.addRecord(bought(2, 20, 10, year(1998) / December / 31));
    return ledger;
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each, so helpers
// belong in the plain private part. The ledger tests work through menu_ and its undo stack, the
// net-worth tests through netWorth_ and a stack of its own; both read state_ and take the answers
// to prompts from queues in user_, which must be filled before the click that asks.
class UndoTest : public FundMenuFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sortIsUndoneAndRedone();
    void savingMarksTheCleanState();
    void recordEntryStepsAndTheirKeys();
    void replacingTheLedgerIsOneStep();
    void openingAFileEmptiesTheSteps();
    void netWorthTypingIsOneStepPerCell();
    void netWorthInsertAndCalculate();

private:
    void showNetWorth();
    // Triggers the action itself, as a menu entry does, so no keyboard focus or active window is
    // needed. The shortcuts are tested in sortIsUndoneAndRedone().
    void undo(UndoActions *actions) { actions->undoAction()->trigger(); }
    void redo(UndoActions *actions) { actions->redoAction()->trigger(); }
    void type(SheetSide side, int row, int col, const QString &keys);

    // Set by showNetWorth() and null in the ledger tests. The window is the screen's parent, so
    // nothing here deletes it.
    NetWorthCalc *netWorth_ = nullptr;
};

void UndoTest::init()
{
    startMenuTest();
}

void UndoTest::cleanup()
{
    stopMenuTest();
    // The screen belonged to this test's window, so the pointer must not reach the next test.
    netWorth_ = nullptr;
}

void UndoTest::showNetWorth()
{
    netWorth_ = new NetWorthCalc({ *state_, *user_, *host_ }, window_.get());
    window_->layout()->addWidget(netWorth_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void UndoTest::sortIsUndoneAndRedone()
{
    showMenu();
    // Qt delivers shortcuts in the active window, so the Ctrl+Z and Ctrl+Y below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    const Ledger unsorted = twoFunds();
    // Assigning the ledger directly goes round the undo stack: no step arises, and the entry stays
    // disabled with the bare text "Undo".
    state_->ledger.ledger = unsorted;
    // Prices are kept by fund number, and the sort changes which fund is number 1. The check after
    // the undo sees that number 1 has the price 7.
    state_->ledger.prices[1] = Money::fromDouble(7);
    QVERIFY(!menu_->undoActions()->undoAction()->isEnabled());
    QCOMPARE(menu_->undoActions()->undoAction()->text(), QStringLiteral("Undo"));

    click(menu_->sortButton());
    QVERIFY(state_->ledger.changed);
    QCOMPARE(menu_->undoActions()->undoAction()->text(), QStringLiteral("Undo Sort"));
    // The screen's context menu (its actions, in the program's font) holds the two entries.
    QCOMPARE(menu_->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(menu_->actions().contains(menu_->undoActions()->undoAction()));

    QTest::keyClick(menu_, Qt::Key_Z, Qt::ControlModifier);
    // Compares the whole ledger, records included, and not just the order of the names.
    QCOMPARE(state_->ledger.ledger, unsorted);
    QVERIFY(!state_->ledger.changed);
    QCOMPARE(state_->ledger.prices[1], Money::fromDouble(7));
    QCOMPARE(menu_->undoActions()->redoAction()->text(), QStringLiteral("Redo Sort"));

    QTest::keyClick(menu_, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(state_->ledger.ledger.fundNames(), (std::vector<std::string> { "Alpha", "beta" }));
    QVERIFY(state_->ledger.changed);
    QTest::keyClick(menu_, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is a second key for redo. The undo before it is needed so that there is a step
    // to redo.
    QTest::keyClick(menu_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(state_->ledger.ledger.fundNames(), (std::vector<std::string> { "Alpha", "beta" }));
}

void UndoTest::savingMarksTheCleanState()
{
    showMenu();
    state_->ledger.ledger = twoFunds();
    click(menu_->sortButton());
    user_->files.push_back({ folder(), "SAVED.KVS" });
    // The save happens at the sorted state, which makes that state the clean one, with the
    // unsorted ledger one step below it.
    click(menu_->saveButton());
    QVERIFY(!state_->ledger.changed);
    // Before the save: the ledger differs from the file, so it is changed
    // although it was not when that state was first reached.
    undo(menu_->undoActions());
    QVERIFY(state_->ledger.changed);
    // Back at the saved state: nothing to save.
    redo(menu_->undoActions());
    QVERIFY(!state_->ledger.changed);
    // Reading yields an optional, so a file that cannot be read fails the comparison just as one
    // with other contents does.
    QCOMPARE(readLedgerFile(folder() + "SAVED.KVS"), std::optional(state_->ledger.ledger));
}

void UndoTest::recordEntryStepsAndTheirKeys()
{
    showMenu();
    state_->ledger.ledger = twoFunds();
    click(menu_->entryButton());
    auto *entry = qobject_cast<FundRecordEntry *>(menu_->openScreen());
    // The cast gives null if another screen is open; the test then ends here and does not go on to
    // use the pointer.
    QVERIFY(entry);
    const Ledger first = state_->ledger.ledger;

    user_->headerLines = { "Gamma" };
    click(entry->newFundButton());
    QCOMPARE(state_->ledger.ledger.fundCount(), 3);
    // A record half typed cannot be undone under it.
    QVERIFY(entry->entryMode());
    QVERIFY(!menu_->undoActions()->undoAction()->isEnabled());
    // One letter is enough to pick the transaction code: the finished record shows "Fee Cash"
    // further down. The keys are sent to each box by name, so the test does not rely on where
    // Return moves the focus.
    QTest::keyClicks(entry->codeBox(), "f");
    QTest::keyClick(entry->codeBox(), Qt::Key_Return);
    QTest::keyClicks(entry->dateBox(), QString::fromStdString(shortDate(2024y / March / 5d)));
    QTest::keyClick(entry->dateBox(), Qt::Key_Return);
    QTest::keyClicks(entry->amountBox(RecordSlot::Commission), "25");
    QTest::keyClick(entry->amountBox(RecordSlot::Commission), Qt::Key_Return);
    QTest::keyClick(entry->addButton(), Qt::Key_Return);
    // The two records of twoFunds() and the new one make 3. Adding it also ends entry mode, which
    // makes undo available again.
    QCOMPARE(state_->ledger.ledger.recordCount(), 3);
    QVERIFY(!entry->entryMode());
    QCOMPARE(menu_->undoActions()->undoAction()->text(), QStringLiteral("Undo Add Record"));
    // The entry screen holds the very action object of the menu, so both screens work on one
    // stack.
    QVERIFY(entry->actions().contains(menu_->undoActions()->undoAction()));

    // Undone on the entry screen: its list, counts and shown record follow.
    undo(menu_->undoActions());
    QCOMPARE(state_->ledger.ledger.recordCount(), 2);
    // The flag returns to what it was before the record was added: unset, although Gamma was
    // already in the ledger.
    QVERIFY(!state_->ledger.changed);
    QCOMPARE(entry->recordCountLabel()->text(), QStringLiteral(" 2"));
    QCOMPARE(entry->fundList()->currentText(), QStringLiteral("Gamma"));
    // Gamma is still selected but has no record left, so the box is empty.
    QCOMPARE(entry->codeBox()->text(), QString());
    QCOMPARE(menu_->undoActions()->undoAction()->text(), QStringLiteral("Undo Add Fund"));
    undo(menu_->undoActions());
    QCOMPARE(state_->ledger.ledger, first);
    QCOMPARE(entry->fundList()->count(), 2);
    // The selected fund went away with the undo, and the list then selects none instead of moving
    // to a neighbour.
    QCOMPARE(entry->fundList()->currentIndex(), -1);
    QCOMPARE(entry->fundCountLabel()->text(), QStringLiteral(" 2"));
    redo(menu_->undoActions());
    redo(menu_->undoActions());
    QCOMPARE(state_->ledger.ledger.recordCount(), 3);
    QVERIFY(state_->ledger.changed);
    QCOMPARE(entry->codeBox()->text(), QStringLiteral("Fee Cash"));

    // Deleting the record and then its empty fund: two steps.
    user_->yesNoAnswers = { true, true };
    // The same button serves both steps: while Gamma has a record it deletes the record, and once
    // the fund is empty it deletes the fund. One queued yes is meant for each.
    click(entry->deleteButton());
    QCOMPARE(state_->ledger.ledger.recordCount(), 2);
    QCOMPARE(menu_->undoActions()->undoAction()->text(), QStringLiteral("Undo Delete Record"));
    click(entry->deleteButton());
    QCOMPARE(state_->ledger.ledger.fundCount(), 2);
    QCOMPARE(menu_->undoActions()->undoAction()->text(), QStringLiteral("Undo Delete Fund"));
    // The menu comes back through the event loop, so this polls instead of checking once. From
    // here on the test no longer uses entry.
    QTRY_VERIFY(menu_->isVisible());
    undo(menu_->undoActions());
    undo(menu_->undoActions());
    QCOMPARE(state_->ledger.ledger.recordCount(), 3);
    QCOMPARE(state_->ledger.ledger.fundName(3), std::string("Gamma"));
    QCOMPARE(menu_->infoBox()->text(), QStringLiteral(" Funds = 3    Records = 3 "));
}

void UndoTest::replacingTheLedgerIsOneStep()
{
    showMenu();
    state_->ledger.ledger = twoFunds();
    state_->loadedFileName = "MINE.KVS";
    Ledger imported = twoFunds();
    // Five more records make 7, so the replacement differs from the old ledger in many places and
    // must still count as one step.
    for (int i = 0; i < 5; ++i)
        imported.addRecord(bought(2, 21 + i, 1, year(2000) / January / 1));
    menu_->replaceLedger(imported, QStringLiteral("Replace"));
    QCOMPARE(state_->ledger.ledger, imported);
    QVERIFY(state_->ledger.changed);
    // The loaded file's name stays in the box through both the replacement and its undo; only the
    // counts change.
    QCOMPARE(menu_->infoBox()->text(), QStringLiteral(" MINE.KVS    Funds = 2    Records = 7 "));
    QCOMPARE(menu_->undoStack().count(), 1);
    undo(menu_->undoActions());
    QCOMPARE(state_->ledger.ledger, twoFunds());
    QVERIFY(!state_->ledger.changed);
    QCOMPARE(menu_->infoBox()->text(), QStringLiteral(" MINE.KVS    Funds = 2    Records = 2 "));

    // An imported statement is such a step.
    menu_->chooseStatement = [](QWidget *) { return std::optional<std::string>("statement.qif"); };
    // The two hooks take the place of the file chooser and the preview. The preview ignores its
    // arguments and accepts the ledger built above, so the statement's name needs no real file
    // behind it. It captures by reference and may run only while this test does.
    menu_->previewImport = [&](const Ledger &, const std::string &, QWidget *) {
        return std::optional<Ledger>(imported);
    };
    click(menu_->importButton());
    QCOMPARE(state_->ledger.ledger, imported);
    QCOMPARE(menu_->undoActions()->undoAction()->text(), QStringLiteral("Undo Import"));
    undo(menu_->undoActions());
    QCOMPARE(state_->ledger.ledger, twoFunds());
}

void UndoTest::openingAFileEmptiesTheSteps()
{
    showMenu();
    state_->ledger.ledger = twoFunds();
    click(menu_->sortButton());
    // Written directly and not through the save button, so the step left by the sort is still
    // there when the file is opened.
    QVERIFY(writeLedgerFile(folder() + "OTHER.KVS", twoFunds()).ok);
    user_->files.push_back({ folder(), "OTHER.KVS" });
    click(menu_->openButton());
    QCOMPARE(menu_->undoStack().count(), 0);
    QVERIFY(!menu_->undoActions()->undoAction()->isEnabled());
}

void UndoTest::type(SheetSide side, int row, int col, const QString &keys)
{
    EditableGrid *grid = netWorth_->grid(side);
    grid->setFocus();
    // Choosing the cell ends any typing before it, so every call starts a new step and replaces
    // the cell's text, even when it returns to the same cell. Rows count from 1; column 0 is the
    // name and column 1 the value.
    grid->chooseCell(row, col);
    for (const QChar c : keys)
        typeCharacter(grid, QString(c));
}

void UndoTest::netWorthTypingIsOneStepPerCell()
{
    showNetWorth();
    UndoActions *actions = netWorth_->undoActions();
    type(SheetSide::Assets, 1, 0, "House");
    type(SheetSide::Assets, 1, 1, "250000");
    // Backspace while typing is part of the typing.
    QTest::keyClick(netWorth_->assetGrid(), Qt::Key_Backspace);
    type(SheetSide::Assets, 1, 1, "9");
    type(SheetSide::Assets, 1, 1, "250000");
    // The four steps are House, 250000 with its Backspace, 9, and 250000 again. The Backspace
    // emptied the cell, so the undos below show 9.00, then blank, then blank once more as the
    // second step goes, and last an empty name.
    QCOMPARE(netWorth_->undoStack().count(), 4);
    QCOMPARE(actions->undoAction()->text(), QStringLiteral("Undo Typing"));
    // The grid's context menu begins with the two entries.
    QCOMPARE(netWorth_->assetGrid()->leadingActions().mid(0, 2),
        (QList<QAction *> { actions->undoAction(), actions->redoAction() }));

    undo(actions);
    QCOMPARE(netWorth_->assetGrid()->shownText(1, 1), QStringLiteral("9.00"));
    QCOMPARE(netWorth_->sheets().assets[1].value.amount(), Money::fromDouble(9));
    undo(actions);
    QCOMPARE(netWorth_->assetGrid()->shownText(1, 1), QString());
    QVERIFY(netWorth_->sheets().assets[1].value.isBlank());
    undo(actions);
    QCOMPARE(netWorth_->assetGrid()->shownText(1, 1), QString());
    undo(actions);
    QCOMPARE(netWorth_->assetGrid()->shownText(1, 0), QString());
    QVERIFY(netWorth_->changesLabel()->isHidden());
    redo(actions);
    QCOMPARE(netWorth_->assetGrid()->shownText(1, 0), QStringLiteral("House"));
    QVERIFY(netWorth_->changesLabel()->isVisible());
    // Typing after an undo replaces the cell's text, as after choosing it.
    typeCharacter(netWorth_->assetGrid(), QStringLiteral("7"));
    // The cell was not chosen again: the 7 goes to the value cell although the redo restored the
    // name cell.
    QCOMPARE(netWorth_->assetGrid()->shownText(1, 1), QStringLiteral("7.00"));
}

void UndoTest::netWorthInsertAndCalculate()
{
    showNetWorth();
    UndoActions *actions = netWorth_->undoActions();
    type(SheetSide::Assets, 1, 0, "House");
    type(SheetSide::Assets, 1, 1, "100");
    // Row 2 is left empty on purpose, so that calculating has a gap to close and moves Car from
    // row 3 to row 2.
    type(SheetSide::Assets, 3, 0, "Car");
    type(SheetSide::Assets, 3, 1, "20");
    click(netWorth_->calculateButton());
    QCOMPARE(netWorth_->assetGrid()->shownText(2, 0), QStringLiteral("Car"));
    QVERIFY(netWorth_->changed());
    QCOMPARE(actions->undoAction()->text(), QStringLiteral("Undo Calculate"));

    // The calculation that closed the gap is taken back: the rows and
    // their shown texts as typed, the flags as they were.
    undo(actions);
    QCOMPARE(netWorth_->assetGrid()->shownText(2, 0), QString());
    QCOMPARE(netWorth_->assetGrid()->shownText(3, 0), QStringLiteral("Car"));
    // Two marks are kept apart: typing shows the changes label, while changed() is set by the
    // calculation.
    QVERIFY(!netWorth_->changed());
    QVERIFY(netWorth_->changesLabel()->isVisible());
    QCOMPARE(netWorth_->netWorthText(), QStringLiteral("$.00"));
    redo(actions);
    // 100 for House and 20 for Car, with no liabilities.
    QCOMPARE(netWorth_->netWorthText(), QStringLiteral("$120.00"));

    // A second calculation that changes nothing is no step.
    click(netWorth_->calculateButton());
    QCOMPARE(actions->undoAction()->text(), QStringLiteral("Undo Calculate"));
    // The count is taken as a base, so the check after the insert asks for exactly one more step.
    const int steps = netWorth_->undoStack().count();

    user_->values = { "1" };
    click(netWorth_->insertButton(SheetSide::Assets));
    QCOMPARE(netWorth_->sheets().assets[1].name.asText(), std::string("BlankLine"));
    QCOMPARE(netWorth_->undoStack().count(), steps + 1);
    QCOMPARE(actions->undoAction()->text(), QStringLiteral("Undo Insert Blank Line"));
    undo(actions);
    QCOMPARE(netWorth_->sheets().assets[1].name.asText(), std::string("House"));
    QCOMPARE(netWorth_->sheets().assetCount, 2);

    // Saved, then undone past the save: changed; back at it: not.
    user_->files.push_back({ folder(), "MINE.KVW" });
    click(netWorth_->saveButton());
    QVERIFY(!netWorth_->changed());
    // The insert was already undone, so this takes back Calculate. The same state had changed()
    // false earlier; now the file holds the calculated sheets and it counts as changed.
    undo(actions);
    QVERIFY(netWorth_->changed());
    redo(actions);
    QVERIFY(!netWorth_->changed());

    // Opening a file empties the steps.
    user_->files.push_back({ folder(), "MINE.KVW" });
    click(netWorth_->openButton());
    QCOMPARE(netWorth_->undoStack().count(), 0);
}

// The moc include has to stay below, because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(UndoTest)
#include "undo_test.moc"
