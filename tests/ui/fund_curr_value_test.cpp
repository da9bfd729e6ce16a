// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_test_support.h"

#include "core/common/number_format.h"
#include "core/ledger/current_value.h"
#include "core/ledger_records.h"
#include "ui/common/editable_grid.h"
#include "ui/common/quick_help_panel.h"
#include "ui/ledger/fund_curr_value.h"

#include <QPointer>

using namespace tallimar;
using namespace tallimar::ui;
using tallimar::testing::record;

// Types prices key by key and compares the grid's text, the amounts in state_->ledger.prices and
// the messages or beeps recorded by user_. Grid row n belongs to fund n, with the names in column
// 0, the prices in column 1 and the heading in row 0. init() prepares two funds but leaves the
// screen closed, so that a test can set prices before it calls open(). cleanup() closes whatever
// screen is left.
class FundCurrValueTest : public ShownScreenTest<FundCurrValue>
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { closeScreen(); }
    void typingPrices();
    void calculatingNeedsEveryHeldFundPriced();
    void pricesKeptBetweenVisitsWhileFundOneHasOne();
    void rowsBelowThirtyTakeNoPrice();
    void quickHelpAndExit();

private:
    void open();
    void type(int row, const QString &keys);
    QString shown(int row) const { return screen_->grid()->shownText(row, 1); }
    int tablesShown_ = 0;
};

void FundCurrValueTest::init()
{
    state_ = std::make_unique<AppState>();
    state_->settings.currencySymbol = "$";
    Ledger &ledger = state_->ledger.ledger;
    ledger.addFund("Growth Fund");
    ledger.addFund("Bond Fund");
    // Both funds get a purchase, so both are held and calculating needs a price for each of them.
    ledger.addRecord(record(1, TransactionCode::Bought, 10, "100", 0, 0, "1050"));
    ledger.addRecord(record(2, TransactionCode::Bought, 10, "10", 0, 0, "100"));
    tablesShown_ = 0;
}

// The hook is replaced by a counter, so a test sees how often the table was asked for without one
// being built. Prices that the screen should find must be set before this call.
void FundCurrValueTest::open()
{
    showScreen();
    screen_->showTable = [this] { ++tablesShown_; };
}

// Chooses the cell anew on every call, so a second call for the same row replaces its price
// instead of adding digits to it.
void FundCurrValueTest::type(int row, const QString &keys)
{
    EditableGrid *grid = screen_->grid();
    grid->setFocus();
    grid->chooseCell(row, 1);
    for (const QChar c : keys)
        typeCharacter(grid, QString(c));
}

void FundCurrValueTest::typingPrices()
{
    open();
    QCOMPARE(host_->caption, QStringLiteral(" Current Prices"));
    QCOMPARE(screen_->grid()->shownText(0, 0), QStringLiteral("            Name of Fund/Company"));
    QCOMPARE(screen_->grid()->shownText(2, 0), QStringLiteral("Bond Fund"));

    // 1, 2, period, 5 show 1.00, 12.00, 12.00 and 12.50 in turn.
    EditableGrid *grid = screen_->grid();
    grid->setFocus();
    // Chosen once before the loop. Going through type() for each key would start a new number
    // every time, and the steps would not build up to 12.50.
    grid->chooseCell(1, 1);
    QStringList steps;
    for (const char *key : { "1", "2", ".", "5" }) {
        typeCharacter(grid, key);
        steps << shown(1);
    }
    QCOMPARE(steps, (QStringList { "1.00", "12.00", "12.00", "12.50" }));
    // The stored amount follows the typing at once, without Enter or a calculation.
    QCOMPARE(state_->ledger.prices[1], parseBoxText("12.5"));

    // A letter is refused with the beep; the price stays.
    typeCharacter(grid, "x");
    QCOMPARE(user_->beeps, 1);
    QCOMPARE(shown(1), QStringLiteral("12.50"));

    // Choosing the cell again starts a new number.
    type(1, "3");
    QCOMPARE(shown(1), QStringLiteral("3.00"));

    // Backspace empties the cell and its price; Enter moves a row down.
    QTest::keyClick(grid, Qt::Key_Backspace);
    // One Backspace is enough because "3" was a single key; the decimals shown after it were never
    // typed.
    QCOMPARE(shown(1), QString());
    QCOMPARE(state_->ledger.prices[1], Money());
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->editRow(), 2);
    // Goes into row 2 without another chooseCell(), which shows that Enter moved the editing along
    // with the highlight.
    typeCharacter(grid, "7");
    QCOMPARE(state_->ledger.prices[2], Money::fromInt(7));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(state_->ledger.prices[2], Money());
}

void FundCurrValueTest::calculatingNeedsEveryHeldFundPriced()
{
    open();
    type(1, "20");
    QTest::mouseClick(screen_->calculateButton(), Qt::LeftButton);
    // Fund 2 is held but has no price yet, so the calculation is refused. The screen stays open
    // and the 20 already typed is kept.
    QCOMPARE(user_->messages, (std::vector<Message> { Message::MissingEntry }));
    QCOMPARE(tablesShown_, 0);
    QVERIFY(!state_->ledger.currentValueShown);
    QVERIFY(screen_->isVisible());
    QCOMPARE(state_->ledger.prices[1], Money::fromInt(20));

    type(2, "11");
    // Turns null by itself when the screen is deleted, so the deletion can be observed without
    // touching a dead object.
    QPointer<FundCurrValue> screen = screen_;
    QTest::mouseClick(screen_->calculateButton(), Qt::LeftButton);
    QCOMPARE(tablesShown_, 1);
    QVERIFY(state_->ledger.currentValueShown);
    // The screen goes only once the event loop runs again, hence the wait rather than a plain
    // check.
    QTRY_VERIFY(!screen);
    // cleanup() still calls closeScreen(), which must not find a pointer to the deleted screen.
    screen_ = nullptr;
}

void FundCurrValueTest::pricesKeptBetweenVisitsWhileFundOneHasOne()
{
    // Set before open(), as prices left by an earlier visit would be.
    state_->ledger.prices[1] = parseBoxText("20");
    state_->ledger.prices[2] = parseBoxText("1234.5");
    open();
    QCOMPARE(shown(1), QStringLiteral("20.00"));
    QCOMPARE(shown(2), QStringLiteral("1,234.50"));
    // Closed before init() replaces the state that the screen works on.
    closeScreen();

    // Without a price for fund 1 every price is forgotten.
    init();
    state_->ledger.prices[2] = parseBoxText("5");
    open();
    QCOMPARE(shown(2), QString());
    // The stored price is dropped as well as the cell's text, so a later visit cannot bring the 5
    // back.
    QCOMPARE(state_->ledger.prices[2], Money());
}

void FundCurrValueTest::rowsBelowThirtyTakeNoPrice()
{
    open();
    type(31, "5");
    QCOMPARE(user_->messages, (std::vector<Message> { Message::RowLimit30 }));
    QCOMPARE(shown(31), QString());
    // Typing in row 30 is fine, even without a fund there.
    type(30, "5");
    // Still the one message from row 31: row 30 is the last that takes a price.
    QCOMPARE(user_->messages.size(), size_t(1));
}

void FundCurrValueTest::quickHelpAndExit()
{
    open();
    QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
    QVERIFY(screen_->quickHelp()->isOpen());
    QCOMPARE(screen_->helpButton()->text(), QStringLiteral("Close &Help"));
    QVERIFY(screen_->quickHelp()->panel()->toPlainText().endsWith(
        QStringLiteral("For DtaSampl enter 20.00 for all Current Price inputs. ")));
    // The same button opens and closes the help, and its text tells which of the two comes next.
    QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
    QCOMPARE(screen_->helpButton()->text(), QStringLiteral("Quick &Help"));

    type(1, "9");
    QTest::mouseClick(screen_->exitButton(), Qt::LeftButton);
    QCOMPARE(host_->returns, 1);
    // Leaving without calculating keeps the typed price and asks for no table.
    QCOMPARE(state_->ledger.prices[1], Money::fromInt(9));
    QCOMPARE(tablesShown_, 0);
}

QTEST_MAIN(FundCurrValueTest)
#include "fund_curr_value_test.moc"
