// SPDX-License-Identifier: GPL-3.0-or-later
// The record entry screen: funds added through the name form, records typed
// by keyboard under the transaction rules, stepping through a fund, the
// corrections, the deletion of a record and of an empty fund, the limits
// and the messages of the boxes.

#include "core/common/dates.h"
#include "core/ledger/ledger.h"
#include "core/ledger/transaction_rules.h"
#include "core/ledger_records.h"
#include "ui/ledger/fund_record_entry.h"
#include "ui/screen_test_support.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QtTest>

#include <algorithm>

using namespace tallimar;
using namespace tallimar::ui;
using namespace std::chrono;

namespace {

// Checks the record entry screen by sending it real key, mouse, clipboard and drop events and
// comparing its boxes with the ledger in the shared state. A test builds a Ledger, hands it to
// showWith(), picks a fund with choose() and then browses, adds, corrects or deletes. Picking a
// fund with records shows its first one with the boxes locked, while picking an empty fund starts
// adding at once. Typed amounts gather in the state's input values until the save button stores or
// refuses them. Messages, questions and beeps are recorded by user_, which also gives the queued
// answers.
Money m(double value)
{
    return Money::fromDouble(value);
}

// Records bought on the day the screen's tests type in, unless told.
LedgerRecord bought(int fund, double price, double shares, Date date = 2020y / January / 2d)
{
    // The full name is needed: a plain bought() would find this function again and call itself
    // without end.
    return tallimar::testing::bought(fund, price, shares, date);
}

} // namespace

// The base class supplies the state, the recording user and host, the window and the screen under
// test. Qt Test runs init() and cleanup() around every test function, and around every row of
// those with a _data table, so no ledger or message carries over from one to the next.
class FundRecordEntryTest : public ShownScreenTest<FundRecordEntry>
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { closeScreen(); }
    void newFundAndRecordByKeyboard();
    void aNewCodeSetsTheAmountsBackToZero();
    // Qt Test pairs a _data function with the test of the same name: it fills the table, and the
    // test then runs once for each row.
    void refusedEntriesStoreNothing_data();
    void refusedEntriesStoreNothing();
    void fundNameFormCancelledOrEmpty_data();
    void fundNameFormCancelledOrEmpty();
    void stepsThroughOneFundAndStopsAtTheEnds();
    void aFundWithoutRecordsGoesIntoAdding();
    void twoFundsOfOneNameChooseTheLater();
    void correctingKeepsCodeAndSign();
    void buttonsWithoutAFundOrRecord();
    void deletingTheLastRecordThenTheFund();
    void limitsOfFundsAndRecords();
    void codeAndDateBoxKeys();
    void keysThatTypeNothingKeepTheAmounts_data();
    void keysThatTypeNothingKeepTheAmounts();
    void pastesAndDropsAreTypedUnderTheBoxRules_data();
    void pastesAndDropsAreTypedUnderTheBoxRules();
    void longAmountsAreShownWhole();
    void entryHelpText();
    void exitReturnsToTheMenu();

private:
    // Stores a copy, so a test must look for changes in state_->ledger.ledger and not in the
    // Ledger it built.
    void showWith(const Ledger &ledger);
    // A pick in the list, as the mouse or the arrow keys make it.
    void choose(int fund)
    {
        // Funds count from 1 and list rows from 0, so fund 2 is row 1. Setting the row from code
        // does not emit activated(), which Qt keeps for picks by the user; the signal is therefore
        // sent by hand on the next line.
        screen_->fundList()->setCurrentIndex(fund - 1);
        emit screen_->fundList()->activated(fund - 1);
    }
    void typeInto(QWidget *box, const QString &keys)
    {
        // A widget can hold the keyboard focus only in an active window, so the window is
        // activated and its events handled before the keys are sent.
        window_->activateWindow();
        box->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        // Without the focus no key is sent, but this return only leaves the helper; the calling
        // test runs on, already marked as failed.
        QVERIFY(box->hasFocus());
        QTest::keyClicks(box, keys);
    }
    QLineEdit *amount(RecordSlot which) const { return screen_->amountBox(which); }
    // Stores a record only in entry mode. While browsing, the same button starts a new record, as
    // startRecord() uses it.
    void save() { QTest::mouseClick(screen_->addButton(), Qt::LeftButton); }
    // Starts a record of the chosen fund and types its code and date.
    void startRecord(const QString &code)
    {
        // Works only for a fund that has records. Choosing an empty fund already starts adding,
        // and this click would then try to save.
        QTest::mouseClick(screen_->addButton(), Qt::LeftButton);
        QVERIFY(screen_->entryMode());
        // The code goes in before the amounts, because a newly typed code sets them back to zero.
        typeInto(screen_->codeBox(), code);
        typeInto(screen_->dateBox(), QString::fromStdString(shortDate(2024y / March / 5d)));
    }
};

void FundRecordEntryTest::init()
{
    // The state is made here, before the screen, so that a test can still set a file name or a
    // price that the screen finds when showWith() opens it.
    state_ = std::make_unique<AppState>();
    state_->settings.currencySymbol = "$";
}

void FundRecordEntryTest::showWith(const Ledger &ledger)
{
    // The ledger has to be in place before the screen is built over the state.
    state_->ledger.ledger = ledger;
    showScreen();
}

void FundRecordEntryTest::newFundAndRecordByKeyboard()
{
    // Set before the screen opens, because the label shows the file name from the start and
    // returns to it after each notice.
    state_->loadedFileName = "MINE.KVS";
    showWith({});
    QCOMPARE(host_->caption, QStringLiteral(" Add and Edit Records"));
    QCOMPARE(screen_->doneLabel()->text(), QStringLiteral("      MINE.KVS"));
    QVERIFY(!screen_->codeBox()->isEnabled());

    // The answer to the name form that the next click opens.
    user_->headerLines = { "Acme" };
    QTest::mouseClick(screen_->newFundButton(), Qt::LeftButton);
    QCOMPARE(state_->ledger.ledger.fundNames(), std::vector<std::string> { "Acme" });
    QCOMPARE(screen_->fundList()->currentText(), QStringLiteral("Acme"));
    QCOMPARE(screen_->fundCountLabel()->text(), QStringLiteral(" 1"));
    // Adding the fund's first record: only "&Save Record" is left.
    QVERIFY(screen_->entryMode());
    QCOMPARE(screen_->addButton()->text(), QStringLiteral("&Save Record"));
    for (QPushButton *hidden :
        { screen_->newFundButton(), screen_->deleteButton(), screen_->correctButton(),
            screen_->exitButton(), screen_->previousButton(), screen_->nextButton() })
        QVERIFY(hidden->isHidden());
    QVERIFY(screen_->codeBox()->hasFocus());
    QVERIFY(screen_->legend()->isVisible());
    QCOMPARE(screen_->codeLabel()->text(), QStringLiteral(" Transaction Type Code."));

    // The whole record by keyboard: each Enter moves on to the next box.
    QTest::keyClicks(screen_->codeBox(), "b");
    // The small letter is turned into a capital, and the boxes that a purchase does not use
    // disappear.
    QCOMPARE(screen_->codeBox()->text(), QStringLiteral("B"));
    QVERIFY(amount(RecordSlot::CashDividend)->isHidden());
    QTest::keyClick(screen_->codeBox(), Qt::Key_Return);
    QVERIFY(screen_->dateBox()->hasFocus());
    // The list of codes is on view only while the code box has the focus; it was visible before
    // Enter moved on to the date.
    QVERIFY(screen_->legend()->isHidden());
    QTest::keyClicks(screen_->dateBox(), QString::fromStdString(shortDate(2024y / March / 5d)));
    QTest::keyClick(screen_->dateBox(), Qt::Key_Return);
    QVERIFY(amount(RecordSlot::Price)->hasFocus());
    // The boxes in the order in which Enter visits them. Each pass first checks that the Enter
    // before it led here; the last one leads to the save button.
    for (auto [box, keys] : { std::pair { RecordSlot::Price, "10" }, { RecordSlot::Shares, "100" },
             { RecordSlot::Commission, "50" } }) {
        QVERIFY(amount(box)->hasFocus());
        QTest::keyClicks(amount(box), keys);
        QTest::keyClick(amount(box), Qt::Key_Return);
    }
    // An amount is typed as plain digits and rewritten with the currency symbol and four decimals
    // once its box is left. Shares get the decimals but no symbol.
    QCOMPARE(amount(RecordSlot::Price)->text().trimmed(), QStringLiteral("$10.0000"));
    QCOMPARE(amount(RecordSlot::Shares)->text().trimmed(), QStringLiteral("100.0000"));
    QVERIFY(screen_->addButton()->hasFocus());
    QTest::keyClick(screen_->addButton(), Qt::Key_Return);

    QCOMPARE(state_->ledger.ledger.recordCount(), 1);
    const LedgerRecord &record = state_->ledger.ledger.record(1);
    QCOMPARE(record.fund, 1);
    QCOMPARE(record.code, TransactionCode::Bought);
    QCOMPARE(record.date, 2024y / March / 5d);
    // 10 x 100 shares + 50 commission. The book value is never typed; it is worked out on saving.
    QCOMPARE(record.bookValue, m(1050));
    QVERIFY(state_->ledger.changed);
    QCOMPARE(screen_->doneLabel()->text(), QStringLiteral(" Instruction completed"));
    // The notice goes away by itself after a moment, so this waits for the file name to come back.
    QTRY_COMPARE(screen_->doneLabel()->text(), QStringLiteral("      MINE.KVS"));
    // Browsing again: the stored record shown, the boxes locked.
    QVERIFY(!screen_->entryMode());
    QVERIFY(screen_->exitButton()->isVisible());
    QVERIFY(!amount(RecordSlot::Price)->isEnabled());
    // While browsing, the box shows the word for the code, padded to eight characters, instead of
    // the single letter typed in entry mode.
    QCOMPARE(screen_->codeBox()->text(), QStringLiteral("Bought  "));
    QCOMPARE(screen_->bookValueLabel()->text(), QStringLiteral("$1,050.0000"));
    QCOMPARE(screen_->ordinalLabel()->text(), QStringLiteral("1"));
    QCOMPARE(screen_->recordCountLabel()->text(), QStringLiteral(" 1"));
    QVERIFY(user_->messages.empty());
}

void FundRecordEntryTest::aNewCodeSetsTheAmountsBackToZero()
{
    Ledger ledger;
    ledger.addFund("Acme");
    // A first record, so that choosing the fund only browses and startRecord() begins the new
    // entry.
    ledger.addRecord(bought(1, 5, 5));
    showWith(ledger);
    choose(1);
    startRecord("b");
    typeInto(amount(RecordSlot::Price), "10");
    typeInto(amount(RecordSlot::Shares), "100");
    // The second code letter replaces the first and forgets the amounts,
    // though the boxes still show them.
    typeInto(screen_->codeBox(), "s");
    QCOMPARE(screen_->codeBox()->text(), QStringLiteral("S"));
    // The box still reads 100, but the value behind it is zero. Saving goes by the value, so the
    // sale has neither price nor shares and is refused.
    QCOMPARE(amount(RecordSlot::Shares)->text().trimmed(), QStringLiteral("100.0000"));
    save();
    QCOMPARE(user_->messages, std::vector { Message::RecordNotSaved });
    QCOMPARE(state_->ledger.ledger.recordCount(), 1);
    // A refused record must not mark the ledger as changed.
    QVERIFY(!state_->ledger.changed);
    // The record shown before is shown again, the boxes locked.
    QCOMPARE(screen_->codeBox()->text(), QStringLiteral("Bought  "));
    QVERIFY(!screen_->codeBox()->isEnabled());
    QVERIFY(!screen_->entryMode());
}

void FundRecordEntryTest::refusedEntriesStoreNothing_data()
{
    // Slots and messages travel as plain int, which a Qt Test column takes without a metatype
    // declaration. A box of -1 means that no amount is typed.
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("message");
    QTest::newRow("B without shares")
        << "B" << int(RecordSlot::Price) << "10" << messageNumber(Message::RecordNotSaved);
    QTest::newRow("C with a price, typed before the code")
        << "" << int(RecordSlot::Price) << "10" << messageNumber(Message::RecordNotSaved);
    QTest::newRow("F without a fee") << "F" << -1 << "" << messageNumber(Message::RecordNotSaved);
    QTest::newRow("no code") << "" << -1 << "" << messageNumber(Message::RecordNotSaved);
}

void FundRecordEntryTest::refusedEntriesStoreNothing()
{
    QFETCH(QString, code);
    QFETCH(int, box);
    QFETCH(QString, keys);
    QFETCH(int, message);
    Ledger ledger;
    ledger.addFund("Acme");
    showWith(ledger);
    choose(1); // no record yet: adding starts at once
    QVERIFY(screen_->entryMode());
    // An amount can be typed while the code box is still empty.
    if (box >= 0)
        typeInto(amount(RecordSlot(box)), keys);
    if (!code.isEmpty())
        typeInto(screen_->codeBox(), code);
    typeInto(screen_->dateBox(), QString::fromStdString(shortDate(2024y / March / 5d)));
    save();
    // Exactly one message for each refusal, even when more than one thing is missing from the
    // record.
    QCOMPARE(user_->messages.size(), size_t(1));
    QCOMPARE(messageNumber(user_->messages.front()), message);
    QCOMPARE(state_->ledger.ledger.recordCount(), 0);
    // With no earlier record to fall back on, the boxes are emptied and locked instead of showing
    // a stored one.
    QVERIFY(screen_->codeBox()->text().isEmpty());
    QVERIFY(!screen_->dateBox()->isEnabled());
}

void FundRecordEntryTest::fundNameFormCancelledOrEmpty_data()
{
    // A list, so that a row can queue no answer at all, which is how the recording user cancels
    // the form. The name "1" is turned down in the same way as an empty one.
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("cancelled") << QStringList {};
    QTest::newRow("empty") << QStringList { "" };
    QTest::newRow("1") << QStringList { "1" };
}

void FundRecordEntryTest::fundNameFormCancelledOrEmpty()
{
    QFETCH(QStringList, answers);
    showWith({});
    for (const QString &answer : answers)
        user_->headerLines.push_back(answer.toStdString());
    screen_->addNewFund();
    // The form did open once, so it is the answer that kept the fund out, and it did so without
    // any message.
    QCOMPARE(user_->headerRequests, 1);
    QCOMPARE(state_->ledger.ledger.fundCount(), 0);
    QCOMPARE(screen_->fundList()->count(), 0);
    QVERIFY(!screen_->entryMode());
    QVERIFY(user_->messages.empty());
}

void FundRecordEntryTest::stepsThroughOneFundAndStopsAtTheEnds()
{
    Ledger ledger;
    ledger.addFund("Acme");
    ledger.addFund("Other");
    // The two funds alternate, so Acme owns records 1, 3 and 5 of the ledger. Stepping has to pass
    // over 2 and 4.
    ledger.addRecord(bought(1, 1, 10));
    ledger.addRecord(bought(2, 9, 9));
    ledger.addRecord(bought(1, 2, 20));
    ledger.addRecord(bought(2, 9, 9));
    ledger.addRecord(bought(1, 3, 30));
    showWith(ledger);
    choose(1);
    // shownRecord() is the number in the whole ledger, while the label counts within the fund:
    // ledger record 3 is Acme's second.
    QCOMPARE(screen_->shownRecord(), 1);
    QCOMPARE(screen_->ordinalLabel()->text(), QStringLiteral("1"));
    QVERIFY(!screen_->entryMode());

    QTest::mouseClick(screen_->nextButton(), Qt::LeftButton);
    QCOMPARE(screen_->shownRecord(), 3);
    QCOMPARE(screen_->ordinalLabel()->text(), QStringLiteral("2"));
    QCOMPARE(amount(RecordSlot::Shares)->text(), QStringLiteral("20.0000"));
    QTest::mouseClick(screen_->nextButton(), Qt::LeftButton);
    QCOMPARE(screen_->shownRecord(), 5);
    // No beep on arriving at the last record; it comes only with the attempt to go beyond it.
    QCOMPARE(user_->beeps, 0);
    // Past the last record: a beep, the button disabled, the record kept.
    QTest::mouseClick(screen_->nextButton(), Qt::LeftButton);
    QCOMPARE(user_->beeps, 1);
    QVERIFY(!screen_->nextButton()->isEnabled());
    QCOMPARE(screen_->shownRecord(), 5);
    QCOMPARE(screen_->ordinalLabel()->text(), QStringLiteral("3"));

    QTest::mouseClick(screen_->previousButton(), Qt::LeftButton);
    // A step back makes the button for the other direction usable again.
    QVERIFY(screen_->nextButton()->isEnabled());
    QCOMPARE(screen_->shownRecord(), 3);
    QTest::mouseClick(screen_->previousButton(), Qt::LeftButton);
    QCOMPARE(screen_->shownRecord(), 1);
    QTest::mouseClick(screen_->previousButton(), Qt::LeftButton);
    QCOMPARE(user_->beeps, 2);
    QVERIFY(!screen_->previousButton()->isEnabled());
    // The button just pressed is disabled and cannot keep the focus, so the focus moves to the one
    // that still works.
    QVERIFY(screen_->nextButton()->hasFocus());
    QCOMPARE(screen_->shownRecord(), 1);
    QCOMPARE(screen_->ordinalLabel()->text(), QStringLiteral("1"));
}

void FundRecordEntryTest::aFundWithoutRecordsGoesIntoAdding()
{
    Ledger ledger;
    ledger.addFund("Full");
    ledger.addFund("Empty");
    ledger.addRecord(bought(1, 1, 1));
    showWith(ledger);
    choose(2);
    // Entry mode without a click on the add button, since there is no record to show.
    QVERIFY(screen_->entryMode());
    QVERIFY(screen_->codeBox()->hasFocus());
    QCOMPARE(state_->ledger.selectedFund, 2);
    // Another fund cannot be chosen before the record is saved.
    choose(1);
    QCOMPARE(user_->messages, std::vector { Message::SaveRecordBeforeChangingFund });
    // The refused pick had already moved the list, so the screen has to set it back to the fund in
    // hand.
    QCOMPARE(screen_->fundList()->currentText(), QStringLiteral("Empty"));
    QCOMPARE(state_->ledger.selectedFund, 2);
}

void FundRecordEntryTest::twoFundsOfOneNameChooseTheLater()
{
    Ledger ledger;
    ledger.addFund("Twin");
    ledger.addFund("Twin");
    ledger.addRecord(bought(1, 1, 1));
    ledger.addRecord(bought(2, 2, 2));
    showWith(ledger);
    choose(1);
    // The first row was picked, yet fund 2 is selected: of two funds with equal names the later
    // one wins, whichever row is chosen. The record shown is then fund 2's as well.
    QCOMPARE(state_->ledger.selectedFund, 2);
    QCOMPARE(screen_->browseFund(), 2);
    QCOMPARE(screen_->shownRecord(), 2);
}

void FundRecordEntryTest::correctingKeepsCodeAndSign()
{
    Ledger ledger;
    ledger.addFund("Acme");
    ledger.addRecord(bought(1, 10, 100));
    LedgerRecord sold = bought(1, 10, -100);
    sold.code = TransactionCode::Sold;
    sold.commission = m(50);
    // A sale's book value is what it brought in, made negative: -(10 x 100 - 50) = -950.
    sold.bookValue = m(-950);
    ledger.addRecord(sold);
    showWith(ledger);
    choose(1);
    QTest::mouseClick(screen_->nextButton(), Qt::LeftButton);
    QCOMPARE(screen_->codeBox()->text(), QStringLiteral("Sold    "));
    // Stored as -100 but shown without the sign; the code already says that it is a sale.
    QCOMPARE(amount(RecordSlot::Shares)->text(), QStringLiteral("100.0000"));

    QTest::mouseClick(screen_->correctButton(), Qt::LeftButton);
    QVERIFY(screen_->entryMode());
    QCOMPARE(screen_->codeBox()->text(), QStringLiteral("S"));
    // The code is fixed during a correction, and with it the choice of boxes: a sale has a
    // commission but no cash dividend to edit.
    QVERIFY(!screen_->codeBox()->isEnabled());
    QVERIFY(amount(RecordSlot::Commission)->isEnabled());
    QVERIFY(!amount(RecordSlot::CashDividend)->isEnabled());
    // The box showed $10.0000 and ends up as 12, so the first key replaces the old amount and is
    // not added to it.
    typeInto(amount(RecordSlot::Price), "12");
    save();
    QVERIFY(user_->messages.empty());
    // The correction replaces record 2 and adds none.
    QCOMPARE(state_->ledger.ledger.recordCount(), 2);
    const LedgerRecord &corrected = state_->ledger.ledger.record(2);
    QCOMPARE(corrected.code, TransactionCode::Sold);
    // The box held a plain 100, so saving has to put the minus sign back.
    QCOMPARE(corrected.shares, m(-100));
    QCOMPARE(corrected.price, m(12));
    // -(12 x 100 - 50) = -1150, worked out anew from the corrected price.
    QCOMPARE(corrected.bookValue, m(-1150));
    QCOMPARE(screen_->codeBox()->text(), QStringLiteral("Sold    "));
    QVERIFY(state_->ledger.changed);

    // A correction that breaks the rules is refused with its own message.
    QTest::mouseClick(screen_->correctButton(), Qt::LeftButton);
    // A sale at a price of zero breaks the transaction rules.
    typeInto(amount(RecordSlot::Price), "0");
    save();
    QCOMPARE(user_->messages, std::vector { Message::RecordNotCorrected });
    QCOMPARE(state_->ledger.ledger.record(2), corrected);
    // The box goes back to the stored price; the zero that was typed is dropped.
    QCOMPARE(amount(RecordSlot::Price)->text(), QStringLiteral("$12.0000"));
}

void FundRecordEntryTest::buttonsWithoutAFundOrRecord()
{
    Ledger ledger;
    ledger.addFund("Acme");
    showWith(ledger);
    // Called directly and with no fund chosen, so each of the three has to notice that for itself.
    screen_->addRecord();
    screen_->correctRecord();
    screen_->deleteRecord();
    QCOMPARE(user_->messages,
        (std::vector {
            Message::NoFundSelected, Message::NoRecordSelected, Message::NoRecordSelected }));
    // A refused action must not leave the screen halfway into adding or correcting.
    QVERIFY(state_->modeCode.isReset());
    QVERIFY(!screen_->entryMode());
    // The missing record is noticed before the user is asked to confirm a deletion.
    QVERIFY(user_->questions.empty());
}

void FundRecordEntryTest::deletingTheLastRecordThenTheFund()
{
    Ledger ledger;
    for (const char *name : { "Zeta", "Beta", "Alpha" })
        ledger.addFund(name);
    // The records are not in the order of their dates, and two lie far in the future, so a
    // deletion that sorts by date has something to get wrong.
    ledger.addRecord(bought(2, 1, 1, 2090y / May / 1d));
    ledger.addRecord(bought(1, 5, 5, 2001y / June / 1d));
    ledger.addRecord(bought(3, 3, 3, 2095y / May / 1d));
    // A price for fund 1, Zeta, to see what becomes of it when that fund is deleted.
    state_->ledger.prices[1] = m(7);
    showWith(ledger);
    choose(1);
    QCOMPARE(screen_->shownRecord(), 2);

    // "No" keeps the record.
    screen_->deleteRecord();
    // No answer is queued, and the recording user then says no.
    QCOMPARE(user_->questions, std::vector { Question::DeleteRecord });
    QCOMPARE(state_->ledger.ledger.recordCount(), 3);

    user_->yesNoAnswers = { true };
    screen_->deleteRecord();
    // A reference to the ledger in the state, so the later checks see the second deletion too.
    const Ledger &after = state_->ledger.ledger;
    QCOMPARE(after.recordCount(), 2);
    // The other records stay, in the order of their dates, later than the marker's year too.
    QCOMPARE(after.record(1).fund, 2);
    QCOMPARE(after.record(2).fund, 3);
    QVERIFY(state_->ledger.changed);
    QCOMPARE(screen_->recordCountLabel()->text(), QStringLiteral(" 2"));
    QVERIFY(screen_->codeBox()->text().isEmpty());
    // The cursor stands on no record, although the fund stays chosen; the next delete is therefore
    // about the fund itself.
    QCOMPARE(screen_->recordCursor(), 0);

    // The fund is empty now: an answer of "no" to the missing record ...
    screen_->correctRecord();
    QCOMPARE(user_->messages, std::vector { Message::NoRecordToCorrect });

    // ... and a second delete removes the fund, sorts the others and leaves.
    state_->ledger.changed = false;
    // The flag was cleared just before, so finding it set again below shows that removing a fund
    // counts as a change too.
    user_->yesNoAnswers = { true };
    screen_->deleteRecord();
    QCOMPARE(after.fundNames(), (std::vector<std::string> { "Alpha", "Beta" }));
    // Sorting renumbers the funds, and the records have to follow: Beta stays number 2 but Alpha
    // goes from 3 to 1. The order of the records themselves does not change.
    QCOMPARE(after.record(1).fund, 2); // Beta's record
    QCOMPARE(after.record(2).fund, 1); // Alpha's
    QVERIFY(state_->ledger.changed);
    // The 7 belonged to Zeta and must not pass to Alpha, which now has number 1.
    QCOMPARE(state_->ledger.prices[1], Money());
    QCOMPARE(host_->returns, 1);
}

void FundRecordEntryTest::limitsOfFundsAndRecords()
{
    Ledger ledger;
    // Filled exactly to the limit, so that the very next fund is the one refused.
    for (int i = 0; i < FundLimit; ++i)
        ledger.addFund("f" + std::to_string(i));
    for (int i = 0; i < RecordLimit; ++i)
        ledger.addRecord(bought(1, 1, 1));
    showWith(ledger);
    user_->headerLines = { "one too many" };
    screen_->addNewFund();
    // An answer is queued, so it is the limit and not a cancelled form that keeps the fund out.
    QCOMPARE(user_->messages, std::vector { Message::FundLimit30 });
    QCOMPARE(state_->ledger.ledger.fundCount(), FundLimit);
    QCOMPARE(screen_->fundList()->count(), FundLimit);

    choose(1);
    // At the limit a new record can still be started and typed; it is turned down only on saving.
    startRecord("c");
    typeInto(amount(RecordSlot::CashDividend), "5");
    save();
    // A dividend with its amount filled in, so the refusal is about the number of records and not
    // about the entry.
    QCOMPARE(user_->messages.back(), Message::RecordLimit1000);
    QCOMPARE(state_->ledger.ledger.recordCount(), RecordLimit);
    QVERIFY(!state_->ledger.changed);
    QVERIFY(!screen_->entryMode());
}

void FundRecordEntryTest::codeAndDateBoxKeys()
{
    Ledger ledger;
    ledger.addFund("Acme");
    showWith(ledger);
    choose(1);
    typeInto(screen_->codeBox(), "x");
    QCOMPARE(user_->messages, std::vector { Message::TransactionCodes });
    QVERIFY(screen_->codeBox()->text().isEmpty());
    QTest::keyClick(screen_->codeBox(), Qt::Key_Return);
    // Enter on an empty code box is refused with the same message as a wrong letter.
    QCOMPARE(user_->messages.size(), size_t(2));
    QTest::keyClicks(screen_->codeBox(), "f");
    // A fee uses the commission box only, so the price goes out of sight.
    QVERIFY(amount(RecordSlot::Price)->isHidden());
    QVERIFY(amount(RecordSlot::Commission)->isVisible());

    // The date box takes digits and separators only; a text that is no date
    // is replaced by today's.
    typeInto(screen_->dateBox(), "1a/2/x2024");
    // One beep each for "a" and "x"; the other keys make up 1/2/2024.
    QCOMPARE(user_->beeps, 2);
    QCOMPARE(screen_->dateBox()->text(), QStringLiteral("1/2/2024"));
    // setText() goes around the check of single keys, so the date is judged only when the box
    // loses the focus on the next line.
    screen_->dateBox()->setText("99/99/2024");
    amount(RecordSlot::Commission)->setFocus(Qt::MouseFocusReason);
    QCOMPARE(user_->messages.back(), Message::DateFormat);
    QCOMPARE(screen_->dateBox()->text(), QString::fromStdString(shortDate(today())));
    // The focus is brought back, so the user sees that the date was replaced.
    QVERIFY(screen_->dateBox()->hasFocus());

    // Saving with no date (the date box left before it was emptied).
    amount(RecordSlot::Commission)->setFocus(Qt::MouseFocusReason);
    user_->messages.clear();
    // Emptied while the focus is elsewhere, because leaving an empty box would run the date check
    // and fill in today's date before the save.
    screen_->dateBox()->clear();
    save();
    // The fee has no amount either, yet the missing date is the one reported.
    QCOMPARE(user_->messages, std::vector { Message::RecordNeedsDate });
    QCOMPARE(state_->ledger.ledger.recordCount(), 0);
}

void FundRecordEntryTest::keysThatTypeNothingKeepTheAmounts_data()
{
    // Key and modifiers as int, turned back into their Qt types when the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier);
    QTest::newRow("control") << int(Qt::Key_Control) << int(Qt::ControlModifier);
    QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier);
    QTest::newRow("end") << int(Qt::Key_End) << int(Qt::NoModifier);
    QTest::newRow("f5") << int(Qt::Key_F5) << int(Qt::NoModifier);
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << int(Qt::ControlModifier);
    QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
}

void FundRecordEntryTest::keysThatTypeNothingKeepTheAmounts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Ledger ledger;
    ledger.addFund("Acme");
    showWith(ledger);
    choose(1);
    typeInto(screen_->codeBox(), "b");
    typeInto(screen_->dateBox(), QString::fromStdString(shortDate(2024y / March / 5d)));
    typeInto(amount(RecordSlot::Price), "10");
    typeInto(amount(RecordSlot::Shares), "100");
    typeInto(amount(RecordSlot::Commission), "5");
    // Back into the code box, where a key that types nothing is pressed.
    QTest::mouseClick(screen_->codeBox(), Qt::LeftButton);
    QVERIFY(screen_->codeBox()->hasFocus());
    // Some of these keys, such as Tab and Enter, may move the focus away. What counts is that none
    // of them is taken for a new code.
    QTest::keyClick(screen_->codeBox(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(screen_->codeBox()->text(), QStringLiteral("B"));
    save();
    QVERIFY(user_->messages.empty());
    QCOMPARE(state_->ledger.ledger.recordCount(), 1);
    // 10 x 100 + 5. Had the key been taken for a code, the amounts would be zero and the save
    // refused.
    QCOMPARE(state_->ledger.ledger.record(1).bookValue, m(1005));
}

void FundRecordEntryTest::pastesAndDropsAreTypedUnderTheBoxRules_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("dateBox"); // else the code box
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // How many times the code message and the beep are expected: the code box answers bad text
    // with the message, the date box with a beep.
    QTest::addColumn<int>("codeMessages");
    QTest::addColumn<int>("beeps");
    QTest::newRow("code ctrl+v") << "ctrl+v" << false << "s"
                                 << "S" << 0 << 0;
    QTest::newRow("code ctrl+v refused") << "ctrl+v" << false << "x"
                                         << "" << 1 << 0;
    // A word is refused as a whole, with one message, although its first letter alone would be a
    // valid code. The "B" typed before is gone as well.
    QTest::newRow("code ctrl+v word") << "ctrl+v" << false << "Sold"
                                      << "" << 1 << 0;
    QTest::newRow("code shift+insert") << "shift+insert" << false << "c"
                                       << "C" << 0 << 0;
    QTest::newRow("code drop") << "drop" << false << "d"
                               << "D" << 0 << 0;
    QTest::newRow("code drop refused") << "drop" << false << "1"
                                       << "" << 1 << 0;
    QTest::newRow("date ctrl+v") << "ctrl+v" << true << "3/5/2024"
                                 << "3/5/2024" << 0 << 0;
    // The letter is dropped and the line break becomes a space. There is one beep for the paste,
    // not one for each bad character.
    QTest::newRow("date ctrl+v letters") << "ctrl+v" << true << "3x/5/2024\n"
                                         << "3/5/2024 " << 0 << 1;
    QTest::newRow("date drop") << "drop" << true << "2024-03-05"
                               << "2024-03-05" << 0 << 0;
    // Five letters are dropped with a single beep; the space and the digit stay.
    QTest::newRow("date drop letters") << "drop" << true << "March 5"
                                       << " 5" << 0 << 1;
}

void FundRecordEntryTest::pastesAndDropsAreTypedUnderTheBoxRules()
{
    QFETCH(QString, how);
    QFETCH(bool, dateBox);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, codeMessages);
    QFETCH(int, beeps);
    Ledger ledger;
    ledger.addFund("Acme");
    showWith(ledger);
    choose(1);
    typeInto(screen_->codeBox(), "b");
    // An amount to lose: the check at the end looks at whether this 10 is still there.
    typeInto(amount(RecordSlot::Price), "10");
    QLineEdit *box = dateBox ? screen_->dateBox() : screen_->codeBox();
    box->setFocus(Qt::MouseFocusReason);
    if (how == QLatin1String("drop")) {
        // A drop without a real drag: the enter event must be accepted first, then the drop
        // follows. Both events only point to this data, so it has to outlive them.
        QMimeData data;
        data.setText(text);
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &drop);
        QVERIFY(drop.isAccepted());
    } else {
        // Goes through the clipboard of the running session, so the text stays there after the
        // test.
        QGuiApplication::clipboard()->setText(text);
        if (how == QLatin1String("ctrl+v"))
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    }
    QCOMPARE(box->text(), shown);
    QCOMPARE(
        int(std::count(user_->messages.begin(), user_->messages.end(), Message::TransactionCodes)),
        codeMessages);
    QCOMPARE(user_->beeps, beeps);
    // A code that went in, or was refused, forgets the amounts typed; a date does not.
    const bool codeChanged = !dateBox;
    // True exactly for the rows of the code box, so it checks both directions: a code or a refused
    // one clears the price, a date leaves the 10 alone.
    QCOMPARE(state_->inputValue(RecordSlot::Price) == Money(), codeChanged);
    // A pasted or dropped code also has to set the boxes as a typed one does: the cash dividend
    // shows for C alone.
    if (!dateBox && !shown.isEmpty())
        QCOMPARE(amount(RecordSlot::CashDividend)->isVisible(), shown == QLatin1String("C"));
}

void FundRecordEntryTest::longAmountsAreShownWhole()
{
    Ledger ledger;
    ledger.addFund("Acme");
    // With one share and no commission the book value equals the price, so the box and the label
    // must show the same long text.
    ledger.addRecord(bought(1, 123456789012.5, 1));
    showWith(ledger);
    choose(1);
    QCOMPARE(amount(RecordSlot::Price)->text(), QStringLiteral("$123,456,789,012.5000"));
    QCOMPARE(screen_->bookValueLabel()->text(), QStringLiteral("$123,456,789,012.5000"));
}

void FundRecordEntryTest::entryHelpText()
{
    showWith({});
    // The help names today's date in the same short form that the tests type into the date box.
    QVERIFY(screen_->helpBox()->toPlainText().contains(
        QString::fromStdString(" " + shortDate(today()))));
    typeInto(screen_->helpBox(), "a");
    // The help box can take the focus but not text, and it answers the key with a beep.
    QCOMPARE(user_->beeps, 1);
}

void FundRecordEntryTest::exitReturnsToTheMenu()
{
    showWith({});
    QTest::mouseClick(screen_->exitButton(), Qt::LeftButton);
    // The screen does not close itself; it asks the host once to go back.
    QCOMPARE(host_->returns, 1);
    QVERIFY(state_->modeCode.isReset());
    // Mode and typed amounts live in the shared state, so whatever was left there would be found
    // by the next screen.
    QVERIFY(state_->inputValues.empty());
}

// Supplies main() with an application object, which the widgets, the focus and the clipboard need.
QTEST_MAIN(FundRecordEntryTest)
#include "fund_record_entry_test.moc"
