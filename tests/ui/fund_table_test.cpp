// SPDX-License-Identifier: GPL-3.0-or-later
// The record table screen: one fund's records with their totals and the
// average cost per share, that fund's current value at a typed price, and
// All Records without the current value.

#include "core/ledger_records.h"
#include "ui/common/grid_control.h"
#include "ui/ledger/fund_table.h"
#include "ui/screen_test_support.h"

#include <QtTest>

using namespace tallimar;
using namespace tallimar::ui;
using tallimar::testing::record;

namespace {

using std::chrono::year;

// Fund 1: bought 100 at 10 (commission 50), sold 40 at 12 (commission 25).
// Fund 2: dividend shares only, which hold no book value.
Ledger twoFunds()
{
    Ledger ledger;
    ledger.addFund("Growth fund");
    ledger.addFund("Gift shares");
    // Book values follow from the other figures: 100 x 10 + 50 = 1050 for the purchase and -40 x
    // 12 + 25 = -455 for the sale. Fund 2's record lies between them, so a table of fund 1 has to
    // leave it out.
    ledger.addRecord(
        record(1, TransactionCode::Bought, 10, 100, 50, 0, 1050, year(1998) / 12 / 31));
    ledger.addRecord(record(2, TransactionCode::DividendShares, 5, 3, 0, 0, 0, year(1999) / 1 / 4));
    ledger.addRecord(record(1, TransactionCode::Sold, 12, -40, 25, 0, -455, year(1999) / 3 / 15));
    return ledger;
}

} // namespace

// There is no init here: each test calls open, which builds the state and shows the screen for one
// fund, and then compares grid cells, messages and state_. A test that opens twice must close the
// screen in between.
class FundTableTest : public ShownScreenTest<FundTable>
{
    Q_OBJECT
private slots:
    void cleanup() { closeScreen(); }
    void oneFundWithItsTotals();
    void currentValueAtATypedPrice();
    void currentValueRefusedOrCancelled();
    void allRecordsHasNoCurrentValue();

private:
    void open(int fund)
    {
        state_ = std::make_unique<AppState>();
        state_->settings.currencySymbol = "$";
        state_->ledger.ledger = twoFunds();
        // The fund and the mode are set before showScreen, because the screen takes what it lists
        // from the state.
        state_->ledger.selectedFund = fund;
        state_->modeCode.setFundValuesShown();
        showScreen();
    }
    QString cell(int row, int col) const { return screen_->grid()->shownText(row, col); }
    QStringList gridText() const
    {
        // Takes the text of every cell, row by row, so that comparing two such lists shows whether
        // anything in the table was altered.
        QStringList texts;
        const GridModel &cells = screen_->grid()->cells();
        for (int row = 0; row < cells.rows(); ++row)
            for (int col = 0; col < cells.cols(); ++col)
                texts << QString::fromStdString(cells.text(row, col));
        return texts;
    }
};

void FundTableTest::oneFundWithItsTotals()
{
    open(1);
    QCOMPARE(screen_->layout(), FundTableLayout::Records);
    QCOMPARE(host_->caption, QStringLiteral("Growth fund"));
    QCOMPARE(screen_->grid()->cells().cols(), 8);
    // The grid has more rows than the records and totals fill, which leaves room for the current
    // value below them.
    QCOMPARE(screen_->grid()->cells().rows(), 25);
    QCOMPARE(cell(0, 0), QStringLiteral("Type of Transaction"));
    QCOMPARE(cell(1, 0), QStringLiteral("Bought  "));
    QCOMPARE(cell(2, 0), QStringLiteral("Sold    "));
    QCOMPARE(cell(2, 3), QStringLiteral("-40.0000"));
    QCOMPARE(cell(3, 0), QString()); // the other fund's record is not listed
    QCOMPARE(cell(4, 0), QStringLiteral("Total:"));
    // The totals cover fund 1 only: shares 100 - 40 = 60, commissions 50 + 25 = 75, book value
    // 1050 - 455 = 595.
    QCOMPARE(cell(4, 3), QStringLiteral("60.0000"));
    QCOMPARE(cell(4, 4), QStringLiteral("$75.00"));
    QCOMPARE(cell(4, 7), QStringLiteral("$595.00"));
    // The average cost is the book value over the shares held, 595 / 60 = 9.91666..., rounded to
    // four decimals. The state keeps the same figure.
    QCOMPARE(cell(6, 2), QStringLiteral("$9.9167"));
    QCOMPARE(state_->ledger.averageShareCost, Money::fromDouble(9.9167));
    QCOMPARE(state_->currentRow, 6);

    QPushButton *value = screen_->graphButton();
    QCOMPARE(value->text(), QStringLiteral("&Current Value"));
    QVERIFY(value->isVisible());
    QVERIFY(value->hasFocus());
    QCOMPARE(screen_->printerButton()->text(), QStringLiteral("To &Printer"));
    QVERIFY(screen_->printerButton()->isVisible());
}

void FundTableTest::currentValueAtATypedPrice()
{
    open(1);
    user_->values = { "15" };
    QTest::mouseClick(screen_->graphButton(), Qt::LeftButton);
    QCOMPARE(user_->valuePrompts.size(), size_t(1));
    QVERIFY(!user_->valuePrompts[0].insertAtRow); // the price prompt
    QCOMPARE(cell(8, 2), QStringLiteral("Current   "));
    QCOMPARE(cell(11, 2), QStringLiteral("$15.00"));
    // 60 shares at 15 are worth 900. Less the book value of 595 that is a gain of 305, and 305 /
    // 595 gives 51.26%.
    QCOMPARE(cell(11, 3), QStringLiteral("$900.00"));
    QCOMPARE(cell(11, 4), QStringLiteral("$305.00"));
    QCOMPARE(cell(11, 5), QStringLiteral("51.26%"));
    const std::string summary = state_->ledger.fundSummaryText;
    QVERIFY(summary.find("$900.00") != std::string::npos);
    QVERIFY(summary.find("51.26%") != std::string::npos);
    QVERIFY(user_->messages.empty());

    // Again at another price: the same rows are written again.
    user_->values = { "20" };
    QTest::mouseClick(screen_->graphButton(), Qt::LeftButton);
    QCOMPARE(cell(11, 3), QStringLiteral("$1,200.00"));
    // The row below stays blank, so the second calculation has replaced the first and not been
    // added under it.
    QCOMPARE(cell(12, 3), QString());
}

void FundTableTest::currentValueRefusedOrCancelled()
{
    open(1);
    const QStringList before = gridText();
    // No price is queued, so the prompt comes back as cancelled and neither the table nor the
    // messages may change.
    QTest::mouseClick(screen_->graphButton(), Qt::LeftButton); // cancelled
    QCOMPARE(gridText(), before);
    QVERIFY(user_->messages.empty());
    // The next open replaces the state, so the screen shown over the old one has to go first.
    closeScreen();

    // No book value and no purchase to measure the gain against.
    open(2);
    const QStringList gift = gridText();
    user_->values = { "15" };
    QTest::mouseClick(screen_->graphButton(), Qt::LeftButton);
    // Fund 2's book value is zero, so a gain in percent would mean dividing by zero; the typed
    // price is refused and the summary stays empty.
    QCOMPARE(user_->messages, std::vector<Message> { Message::CannotCalculate });
    QCOMPARE(gridText(), gift);
    QCOMPARE(state_->ledger.fundSummaryText, std::string());
}

void FundTableTest::allRecordsHasNoCurrentValue()
{
    open(AllRecordsFund);
    QCOMPARE(host_->caption, QStringLiteral("All Records"));
    QVERIFY(!screen_->graphButton()->isVisible());
    QCOMPARE(cell(1, 0), QStringLiteral("Bought  "));
    QCOMPARE(cell(2, 0), QStringLiteral("Div. Shares"));
    QCOMPARE(cell(3, 0), QStringLiteral("Sold    "));
    // Three records and a blank row put the total in row 5, and it spans both funds: 100 + 3 - 40
    // = 63.
    QCOMPARE(cell(5, 3), QStringLiteral("63.0000"));

    QTest::mouseClick(screen_->exitButton(), Qt::LeftButton);
    QCOMPARE(host_->returns, 1);
    // Leaving the table also clears the choice of fund, the mode and the current value flag, so
    // nothing of it carries over to the next screen.
    QCOMPARE(state_->ledger.selectedFund, 0);
    QVERIFY(state_->modeCode.isReset());
    QVERIFY(!state_->ledger.currentValueShown);
}

QTEST_MAIN(FundTableTest)
#include "fund_table_test.moc"
