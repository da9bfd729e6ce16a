// The investment manager's menu: the refusals without records, the
// information box, files opened and saved through the chooser (and their
// failures), sorting, the fund chooser's hand-over to the record table, the
// check for empty funds, and the question on leaving the manager or closing
// the program.

#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"
#include "ui/ledger/fund_menu.h"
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

namespace {

LedgerRecord record(
    int fund, char code, double price, double shares, double commission, double book, Date date)
{
    LedgerRecord r;
    r.fund = fund;
    r.code = *transactionCodeOf(code);
    r.price = Money::fromDouble(price);
    r.shares = Money::fromDouble(shares);
    r.commission = Money::fromDouble(commission);
    r.bookValue = Money::fromDouble(book);
    r.date = date;
    return r;
}

using std::chrono::December;
using std::chrono::January;
using std::chrono::March;
using std::chrono::year;

// Funds beta, Alpha and Gamma, in that order, with records out of date order.
Ledger threeFunds()
{
    Ledger ledger;
    ledger.addFund("beta");
    ledger.addFund("Alpha");
    ledger.addFund("Gamma");
    ledger.addRecord(record(1, 'B', 10, 100, 50, 1050, year(1999) / March / 15));
    ledger.addRecord(record(2, 'B', 20, 10, 0, 200, year(1998) / December / 31));
    ledger.addRecord(record(3, 'B', 5, 10, 0, 50, year(1999) / January / 1));
    return ledger;
}

} // namespace

class FundMenuTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void freshMenuRefusesWithoutRecords();
    void exitAsksWhenChangedRecordsWouldBeLost_data();
    void exitAsksWhenChangedRecordsWouldBeLost();
    void closingTheProgramAsksTheSame();

private:
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    QString info() const { return menu_->infoBox()->text(); }
    std::string folder() const { return dir_->path().toStdString() + "/"; }

    std::unique_ptr<AppState> state_;
    std::unique_ptr<RecordingInteraction> user_;
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<QTemporaryDir> dir_;
    FundMenu *menu_ = nullptr;
};

void FundMenuTest::init()
{
    state_ = std::make_unique<AppState>();
    state_->settings.currencySymbol = "$";
    user_ = std::make_unique<RecordingInteraction>();
    host_ = std::make_unique<RecordingHost>();
    dir_ = std::make_unique<QTemporaryDir>();
    // The menu lies in an area of its own, as in the outer window, where its
    // screens take its place.
    window_ = std::make_unique<QWidget>();
    window_->resize(960, 646);
    auto layout = new QGridLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    menu_ = new FundMenu({ *state_, *user_, *host_ }, window_.get());
    layout->addWidget(menu_, 0, 0);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void FundMenuTest::cleanup()
{
    window_.reset();
    host_.reset();
    user_.reset();
    state_.reset();
    dir_.reset();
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
    QCOMPARE(user_->messages, std::vector<Message>(4, Message::NoRecords));
    QVERIFY(user_->fileRequests.empty());
    QVERIFY(!chooserAsked);
    QVERIFY(!state_->ledger.changed);
    QVERIFY(menu_->isVisible());

    click(menu_->helpButton());
    QCOMPARE(user_->messages.back(), Message::NoFileInMemory);

    // The record entry opens whatever the ledger holds.
    int entries = 0;
    menu_->entryScreen = [&](ScreenContext, QWidget *parent) {
        ++entries;
        return new QWidget(parent);
    };
    click(menu_->entryButton());
    QCOMPARE(entries, 1);
    QVERIFY(!menu_->isVisible());
}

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
        QCOMPARE(user_->questionTexts[0],
            std::string("MYFILE.KVS file in memory will be erased. Do you wish to go back and "
                        "save it to Disk?."));
    } else {
        QVERIFY(user_->questions.empty());
    }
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

    window.state().ledger.ledger = threeFunds();
    window.state().ledger.changed = true;
    user.yesNoAnswers = { true, false };
    QVERIFY(!window.close()); // "Yes": back to save
    QCOMPARE(user.questions, std::vector<Question> { Question::FileWillBeErased });
    QVERIFY(window.isVisible());
    QVERIFY(window.close()); // "No": the program may end
    QCOMPARE(user.questions.size(), size_t(2));

    // Leaving the manager and coming back shows an empty ledger.
    window.show();
    click(menu->exitButton());
    QTRY_VERIFY(!window.currentScreen());
    QCOMPARE(window.windowTitle(), QStringLiteral(" Tallimar Menu"));
    click(manager);
    QCOMPARE(window.state().ledger.ledger, Ledger());
    QCOMPARE(qobject_cast<FundMenu *>(window.currentScreen())->infoBox()->text(),
        QStringLiteral(" Funds = 0    Records = 0 "));
}

QTEST_MAIN(FundMenuTest)
#include "fund_menu_test.moc"
