// SPDX-License-Identifier: GPL-3.0-or-later
// The investment manager's menu: the refusals without records, the
// information box, files opened and saved through the chooser (and their
// failures), sorting, the fund chooser's hand-over to the record table, the
// check for empty funds, and the question on leaving the manager or closing
// the program.

#include "core/common/money.h"
#include "core/ledger/ledger_file.h"
#include "core/ledger_records.h"
#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"
#include "ui/fund_menu_fixture.h"
#include "ui/ledger/fund_menu.h"
#include "ui/ledger/fund_table.h"
#include "ui/recording_interaction.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tallimar;
using namespace tallimar::ui;
using tallimar::testing::record;

namespace {

using std::chrono::December;
using std::chrono::January;
using std::chrono::March;
using std::chrono::year;

// Funds beta, Alpha and Gamma, in that order, with records out of date order.
Ledger threeFunds()
{
    // Funds are numbered from 1 in the order added: beta 1, Alpha 2, Gamma 3. Neither the names
    // nor the dates are in order, so sorting has to move both. A new ledger is built on each call,
    // which lets a test compare the state with an untouched threeFunds().
    Ledger ledger;
    ledger.addFund("beta");
    ledger.addFund("Alpha");
    ledger.addFund("Gamma");
    ledger.addRecord(
        record(1, TransactionCode::Bought, 10, 100, 50, 0, 1050, year(1999) / March / 15));
    ledger.addRecord(
        record(2, TransactionCode::Bought, 20, 10, 0, 0, 200, year(1998) / December / 31));
    ledger.addRecord(record(3, TransactionCode::Bought, 5, 10, 0, 0, 50, year(1999) / January / 1));
    return ledger;
}

} // namespace

// Each test clicks the menu's buttons and then looks at three places: the shared state, the
// requests recorded by user_, and the caption and returns recorded by host_. File choices and
// yes/no answers are queued in user_ beforehand, and a file request that finds no queued choice
// counts as cancelled. Hooks such as chooseFund, entryScreen and currentValueScreen are replaced
// where a dialog would block or where only the opening of a screen matters. The last test leaves
// this fixture's menu aside and drives a complete outer window.
class FundMenuTest : public FundMenuFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void freshMenuRefusesWithoutRecords();
    void openShowsTheFileAndItsCounts();
    void openingAWrongFileEmptiesTheLedger();
    void savingAndCancelling();
    void savingFailsWithMessage25AndStaysChanged();
    void sortOrdersFundsAndRecords();
    void displayDataOpensTheChosenFund();
    void aTableThatFailsLeavesTheMenuCaption();
    void emptyFundIsRefusedOnlyForTheCurrentValue();
    void exitAsksWhenChangedRecordsWouldBeLost_data();
    void exitAsksWhenChangedRecordsWouldBeLost();
    void closingTheProgramAsksTheSame();

private:
    QString info() const { return menu_->infoBox()->text(); }
};

// The order matters: the menu is built with references to the state, user and host that
// startMenuTest() creates.
void FundMenuTest::init()
{
    startMenuTest();
    showMenu();
}

// Takes the window down first and the menu with it, before the objects the menu refers to are
// destroyed.
void FundMenuTest::cleanup()
{
    stopMenuTest();
}

void FundMenuTest::freshMenuRefusesWithoutRecords()
{
    QCOMPARE(host_->caption, QStringLiteral(" Investment Management Menu"));
    QCOMPARE(info(), QStringLiteral(" Funds = 0    Records = 0 "));
    bool chooserAsked = false;
    menu_->chooseFund = [&](const Ledger &, QWidget *) {
        chooserAsked = true;
        return 1;
    };
    for (QPushButton *b : { menu_->saveButton(), menu_->displayButton(), menu_->sortButton(),
             menu_->currentValueButton() })
        click(b);
    // One refusal for each of the four buttons. The checks after it make sure that each stopped
    // there: no file was asked for, no fund chooser came up and the changed flag stayed off.
    QCOMPARE(user_->messages, std::vector<Message>(4, Message::NoRecords));
    QVERIFY(user_->fileRequests.empty());
    QVERIFY(!chooserAsked);
    QVERIFY(!state_->ledger.changed);
    QVERIFY(menu_->isVisible());

    click(menu_->helpButton());
    QCOMPARE(user_->messages.back(), Message::NoFileInMemory);

    // The record entry opens whatever the ledger holds.
    int entries = 0;
    // A plain widget is enough to stand for the entry screen; the test needs to know only that it
    // was asked for and that the menu made room for it.
    menu_->entryScreen = [&](ScreenContext, QWidget *parent) {
        ++entries;
        return new QWidget(parent);
    };
    click(menu_->entryButton());
    QCOMPARE(entries, 1);
    QVERIFY(!menu_->isVisible());
}

void FundMenuTest::openShowsTheFileAndItsCounts()
{
    Ledger ledger = threeFunds();
    // Together with the three records of threeFunds() this makes the 25 that the information box
    // must show.
    for (int i = 0; i < 22; ++i)
        ledger.addRecord(
            record(2, TransactionCode::CashDividend, 0, 0, 0, 0, -1, year(2000) / January / 1));
    QVERIFY(writeLedgerFile(folder() + "MYFILE.KVS", ledger).ok);
    // Both are set before opening so that their different fates can be seen: the flag survives and
    // the price does not.
    state_->ledger.changed = true;
    state_->ledger.prices[1] = Money::fromDouble(12);

    // A single choice is queued, so the second click on Open further down finds none and is
    // cancelled.
    user_->files.push_back({ folder(), "MYFILE.KVS" });
    click(menu_->openButton());
    QCOMPARE(user_->fileRequests.size(), size_t(1));
    QCOMPARE(user_->fileRequests[0].kind, FileKind::Ledger);
    QCOMPARE(user_->fileRequests[0].mode, FileMode::Open);
    // Compares the whole ledger, so names, order and amounts must all come through the file
    // unchanged.
    QCOMPARE(state_->ledger.ledger, ledger);
    QCOMPARE(state_->loadedFileName, std::string("MYFILE.KVS"));
    QCOMPARE(info(), QStringLiteral(" MYFILE.KVS    Funds = 3    Records = 25 "));
    // Opening neither asks nor clears the changed flag; the prices go.
    QVERIFY(user_->questions.empty());
    QVERIFY(state_->ledger.changed);
    QCOMPARE(state_->ledger.prices[1], Money());
    QVERIFY(state_->modeCode.isReset());
    QVERIFY(menu_->isVisible());

    // The next chooser offers the file in memory, where it was found.
    click(menu_->openButton());
    QCOMPARE(user_->fileRequests[1].proposedName, std::string("MYFILE.KVS"));
    // The folder was still known when this request was made; it is the cancelled answer that
    // clears it afterwards.
    QCOMPARE(user_->fileRequests[1].lastFolder, folder());
    // That one was cancelled: the ledger stays, the folder is forgotten.
    QCOMPARE(state_->ledger.ledger.recordCount(), 25);
    QCOMPARE(state_->chosenFolder, std::string());
}

void FundMenuTest::openingAWrongFileEmptiesTheLedger()
{
    QFile netWorth(dir_->filePath("Family.KVS"));
    QVERIFY(netWorth.open(QIODevice::WriteOnly));
    // A file with the right extension that can be read but does not hold a ledger.
    netWorth.write("3,1\r\n\"House\",250000,\"Mortgage\",180000\r\n");
    netWorth.close();
    // Contents of the wrong kind and a file that does not exist must end the same way, with one
    // message and an empty ledger.
    for (const char *name : { "Family.KVS", "Missing.KVS" }) {
        // Filled again on each pass; otherwise the second name would find the ledger already empty
        // and the check would prove nothing.
        state_->ledger.ledger = threeFunds();
        state_->loadedFileName = "OLD.KVS";
        user_->files.push_back({ folder(), name });
        click(menu_->openButton());
        QCOMPARE(user_->messages.back(), Message::FileNotFound);
        QCOMPARE(state_->ledger.ledger, Ledger());
        QCOMPARE(state_->loadedFileName, std::string());
        QCOMPARE(info(), QStringLiteral(" Funds = 0    Records = 0 "));
    }
    QCOMPARE(user_->messages.size(), size_t(2));
}

void FundMenuTest::savingAndCancelling()
{
    state_->ledger.ledger = threeFunds();
    state_->ledger.changed = true;
    // Given a value so that its clearing by the cancelled request can be seen.
    state_->chosenFolder = folder();
    click(menu_->saveButton()); // cancelled
    QVERIFY(state_->ledger.changed);
    QCOMPARE(state_->chosenFolder, std::string());
    // A cancelled save must not leave even an empty file behind.
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());

    // The name is taken as typed, lower-case extension included, and becomes the name of the file
    // in memory.
    user_->files.push_back({ folder(), "new.kvs" });
    click(menu_->saveButton());
    QCOMPARE(user_->fileRequests.back().mode, FileMode::Save);
    QVERIFY(user_->messages.empty());
    // The flag goes off after the successful save; the cancelled one above left it on.
    QVERIFY(!state_->ledger.changed);
    QCOMPARE(state_->loadedFileName, std::string("new.kvs"));
    QCOMPARE(info(), QStringLiteral(" new.kvs    Funds = 3    Records = 3 "));
    // The reader returns an optional, so a file that could not be read back would compare unequal
    // here.
    QCOMPARE(readLedgerFile(folder() + "new.kvs"), std::optional<Ledger>(threeFunds()));
}

void FundMenuTest::savingFailsWithMessage25AndStaysChanged()
{
    state_->ledger.ledger = threeFunds();
    state_->ledger.changed = true;
    state_->loadedFileName = "OLD.KVS";
    // Stands for the file the ledger came from. None of the failing saves may touch it.
    QFile old(dir_->filePath("OLD.KVS"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("kept as it was");
    old.close();
    // A folder that is gone, the pattern left in the name box, and a name
    // that is a folder.
    QVERIFY(QDir(dir_->path()).mkdir("Taken.KVS"));
    // Each target fails for its own reason, but all three give the same message and leave the flag
    // and the loaded name alone.
    for (const ChosenFile &target : { ChosenFile { folder() + "gone/", "New.KVS" },
             ChosenFile { folder(), "*.kvs" }, ChosenFile { folder(), "Taken.KVS" } }) {
        user_->files.push_back(target);
        click(menu_->saveButton());
    }
    QCOMPARE(user_->messages, std::vector<Message>(3, Message::BadLedgerFileName));
    QVERIFY(state_->ledger.changed);
    QCOMPARE(state_->loadedFileName, std::string("OLD.KVS"));
    // Opened again for reading to see that the bytes on disk are still the old ones.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("kept as it was"));
    // No partly written file may remain. Taken.KVS is not in the list because QDir::Files leaves
    // folders out.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList { "OLD.KVS" });
}

void FundMenuTest::sortOrdersFundsAndRecords()
{
    state_->ledger.ledger = threeFunds();
    // Prices are kept by fund number. After sorting, number 2 is Gamma instead of Alpha, so a
    // price left in place would belong to the wrong fund.
    state_->ledger.prices[2] = Money::fromDouble(7);
    click(menu_->sortButton());
    const Ledger &ledger = state_->ledger.ledger;
    // Capitals come before small letters, which puts "beta" last although it would be second in a
    // dictionary.
    QCOMPARE(ledger.fundNames(), (std::vector<std::string> { "Alpha", "Gamma", "beta" }));
    // Records in date order, each still with its fund's name.
    QCOMPARE(ledger.record(1).date, year(1998) / December / 31);
    // Alpha was fund 2 and is now fund 1, so the fund number in each record has to be changed
    // along with the list of names.
    QCOMPARE(ledger.fundName(ledger.record(1).fund), std::string("Alpha"));
    QCOMPARE(ledger.record(2).date, year(1999) / January / 1);
    QCOMPARE(ledger.fundName(ledger.record(2).fund), std::string("Gamma"));
    QCOMPARE(ledger.record(3).date, year(1999) / March / 15);
    QCOMPARE(ledger.record(3).fund, 3);
    // Sorting counts as a change, so leaving the manager afterwards would ask about saving.
    QVERIFY(state_->ledger.changed);
    QCOMPARE(state_->ledger.prices[2], Money());
    QCOMPARE(info(), QStringLiteral(" Funds = 3    Records = 3 "));
    QVERIFY(user_->messages.empty());
}

void FundMenuTest::displayDataOpensTheChosenFund()
{
    state_->ledger.ledger = threeFunds();
    // Captured by reference, so the same hook first answers 0 for cancelled and later 2 for Alpha.
    int chosen = 0;
    int asked = 0;
    menu_->chooseFund = [&](const Ledger &ledger, QWidget *) {
        ++asked;
        // QCOMPARE contains a bare return, which does not compile in a lambda that returns int, so
        // it sits in a void lambda of its own.
        [&] { QCOMPARE(ledger.fundCount(), 3); }();
        return chosen;
    };
    click(menu_->displayButton()); // cancelled
    QCOMPARE(asked, 1);
    QCOMPARE(state_->ledger.selectedFund, 0);
    QVERIFY(!menu_->openScreen());
    QVERIFY(menu_->isVisible());
    // The mode code set for an action must be cleared again when the action comes to nothing.
    QVERIFY(state_->modeCode.isReset());

    chosen = 2;
    click(menu_->displayButton());
    auto table = qobject_cast<FundTable *>(menu_->openScreen());
    QVERIFY(table);
    QVERIFY(table->isVisible());
    QVERIFY(!menu_->isVisible());
    QCOMPARE(table->layout(), FundTableLayout::Records);
    QCOMPARE(state_->ledger.selectedFund, 2);
    // For a single fund the table uses the fund's name as the caption.
    QCOMPARE(host_->caption, QStringLiteral("Alpha"));

    // The table's exit shows the manager menu again, not the main menu.
    click(table->exitButton());
    // The exit takes effect through the event loop; until then the table is still the open screen.
    QTRY_VERIFY(!menu_->openScreen());
    QVERIFY(menu_->isVisible());
    QCOMPARE(host_->caption, QStringLiteral(" Investment Management Menu"));
    // host_->returns counts the ways back to the main menu. Leaving a table goes back only one
    // level, so it stays 0.
    QCOMPARE(host_->returns, 0);
    QCOMPARE(state_->ledger.selectedFund, 0);
    QCOMPARE(state_->ledger.ledger, threeFunds());
}

void FundMenuTest::emptyFundIsRefusedOnlyForTheCurrentValue()
{
    Ledger ledger = threeFunds();
    ledger.addFund("Delta"); // fund 4, without a record
    state_->ledger.ledger = ledger;
    int values = 0;
    // Counts the openings, which tells a refusal from a screen that opened and closed again.
    menu_->currentValueScreen = [&](ScreenContext, QWidget *parent) {
        ++values;
        return new QWidget(parent);
    };
    click(menu_->currentValueButton());
    QCOMPARE(user_->messages, std::vector<Message> { Message::EmptyFund });
    QVERIFY(state_->modeCode.isReset());
    QCOMPARE(values, 0);
    QVERIFY(menu_->isVisible());

    // All records are chosen on purpose, as that table also covers the empty fund and must open
    // without a second message.
    menu_->chooseFund = [](const Ledger &, QWidget *) { return AllRecordsFund; };
    click(menu_->displayButton());
    QVERIFY(qobject_cast<FundTable *>(menu_->openScreen()));
    QCOMPARE(user_->messages.size(), size_t(1));
    // The table has to be gone before the menu's buttons can be used again.
    click(qobject_cast<FundTable *>(menu_->openScreen())->exitButton());
    QTRY_VERIFY(!menu_->openScreen());

    // Takes away Delta, the fund added last. The three that remain have records, so the same
    // button now opens the screen.
    state_->ledger.ledger.removeLastFund();
    click(menu_->currentValueButton());
    QCOMPARE(values, 1);
    QVERIFY(!menu_->isVisible());
}

void FundMenuTest::aTableThatFailsLeavesTheMenuCaption()
{
    state_->ledger.ledger = threeFunds();
    menu_->chooseFund = [](const Ledger &, QWidget *) { return AllRecordsFund; };
    // A sum beyond the money range while the table is made, after it has
    // set its own caption.
    menu_->recordTableScreen = [](ScreenContext context, QWidget *) -> QWidget * {
        context.host.setCaption(QStringLiteral(" Tallimar Menu"));
        throw MoneyOverflow();
    };
    click(menu_->displayButton());
    // The exception ends inside the menu as a message, no screen is left open, and the caption set
    // by the failed table is replaced by the menu's own.
    QCOMPARE(user_->messages, std::vector<Message> { Message::WrongEntry });
    QVERIFY(!menu_->openScreen());
    QVERIFY(menu_->isVisible());
    QCOMPARE(host_->caption, QStringLiteral(" Investment Management Menu"));
}

// "asked" holds only when the flag is set and records exist, and "stays" needs a yes on top of
// that. The two rows without a question still queue a yes, so a question asked by mistake would
// keep the menu open and fail the row.
void FundMenuTest::exitAsksWhenChangedRecordsWouldBeLost_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("records");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("stays");
    QTest::newRow("changed, yes: back to save") << true << true << true << true << true;
    QTest::newRow("changed, no: erased") << true << true << false << true << false;
    QTest::newRow("changed, no record left") << true << false << true << false << false;
    QTest::newRow("saved") << false << true << true << false << false;
}

void FundMenuTest::exitAsksWhenChangedRecordsWouldBeLost()
{
    QFETCH(bool, changed);
    QFETCH(bool, records);
    QFETCH(bool, answerYes);
    QFETCH(bool, asked);
    QFETCH(bool, stays);
    Ledger ledger = threeFunds();
    // Takes out the records but keeps the fund names: names alone do not bring up the question.
    if (!records)
        while (ledger.hasRecords())
            ledger.removeLastRecord();
    state_->ledger.ledger = ledger;
    state_->ledger.changed = changed;
    state_->loadedFileName = "MYFILE.KVS";
    user_->yesNoAnswers = { answerYes };

    click(menu_->exitButton());
    if (asked) {
        QCOMPARE(user_->questions, std::vector<Question> { Question::FileWillBeErased });
        // The question names the file in memory, so loadedFileName must still be set when it is
        // asked.
        QCOMPARE(user_->questionTexts[0],
            std::string("MYFILE.KVS file in memory will be erased. Do you wish to go back and "
                        "save it to Disk?."));
    } else {
        QVERIFY(user_->questions.empty());
    }
    // Going back leaves everything as it was, so the user can still save. Otherwise the ledger,
    // the flag and the name are all cleared, even in the row where nothing was unsaved.
    if (stays) {
        QCOMPARE(host_->returns, 0);
        QCOMPARE(state_->ledger.ledger, ledger);
        QVERIFY(state_->ledger.changed);
        QCOMPARE(state_->loadedFileName, std::string("MYFILE.KVS"));
    } else {
        QCOMPARE(host_->returns, 1);
        QCOMPARE(state_->ledger.ledger, Ledger());
        QVERIFY(!state_->ledger.changed);
        QCOMPARE(state_->loadedFileName, std::string());
    }
}

// Through the outer window: the manager opened from the main menu, and the
// program closed while it holds changed records.
void FundMenuTest::closingTheProgramAsksTheSame()
{
    // The window has its own state and user, so the checks below read window.state() and user, not
    // the fixture's members. Both locals are declared before the window and therefore outlive it.
    QTemporaryDir folder;
    RecordingInteraction user;
    MDIContainer window(folder.path().toStdString(), user);
    window.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *manager = window.menu()->button(QStringLiteral("Manager"));
    QVERIFY(manager->isEnabled());
    click(manager);
    auto menu = qobject_cast<FundMenu *>(window.currentScreen());
    QVERIFY(menu);
    QCOMPARE(window.windowTitle(), QStringLiteral(" Investment Management Menu"));

    // Put straight into the window's state; going through a file or the entry screen would add
    // nothing to this test.
    window.state().ledger.ledger = threeFunds();
    window.state().ledger.changed = true;
    // One answer for each of the two attempts to close.
    user.yesNoAnswers = { true, false };
    // close() returns false when the window refuses the close event.
    QVERIFY(!window.close()); // "Yes": back to save
    QCOMPARE(user.questions, std::vector<Question> { Question::FileWillBeErased });
    QVERIFY(window.isVisible());
    QVERIFY(window.close()); // "No": the program may end
    QCOMPARE(user.questions.size(), size_t(2));

    // Leaving the manager and coming back shows an empty ledger.
    window.show();
    // The earlier close only hid the window, so this is still the same manager screen.
    click(menu->exitButton());
    QTRY_VERIFY(!window.currentScreen());
    QCOMPARE(window.windowTitle(), QStringLiteral(" Tallimar Menu"));
    // Opens the manager afresh; both the shared ledger and the new menu's counts must start from
    // nothing.
    click(manager);
    QCOMPARE(window.state().ledger.ledger, Ledger());
    QCOMPARE(qobject_cast<FundMenu *>(window.currentScreen())->infoBox()->text(),
        QStringLiteral(" Funds = 0    Records = 0 "));
}

QTEST_MAIN(FundMenuTest)
#include "fund_menu_test.moc"
