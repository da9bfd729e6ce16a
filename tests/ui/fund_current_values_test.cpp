// SPDX-License-Identifier: GPL-3.0-or-later
// The current value of all funds through the manager: the price screen
// opened from the menu, the table in its current-value layout in its place,
// the chart and the printouts of both table layouts.

#include "core/common/number_format.h"
#include "core/common/printout.h"
#include "core/ledger/fund_returns.h"
#include "core/ledger_records.h"
#include "ui/common/editable_grid.h"
#include "ui/common/grid_control.h"
#include "ui/fund_menu_fixture.h"
#include "ui/ledger/fund_curr_value.h"
#include "ui/ledger/fund_menu.h"
#include "ui/ledger/fund_table.h"
#include "ui/screen_test_support.h"

#include <QGridLayout>

#include <cmath>

using namespace tallimar;
using namespace tallimar::ui;
using tallimar::testing::record;

// Works the fund menu and its screens with mouse clicks and typed characters, then checks the
// grids, the shared state and what the recording user and host were asked. Before each test the
// ledger gets two funds that can be worked out by hand: 60 shares at a net cost of 595, and 10
// shares at a cost of 100. Typed prices of 20 and 11 turn them into 1,200 and 110, from which the
// expected totals and percentages follow. Answers to a form are queued in user_->headerLines
// before the click that asks for them; with nothing queued the form counts as cancelled.
class FundCurrentValuesTest : public FundMenuFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pricesToTableChartAndPrintout();
    void recordLayoutPrintsItsRecords();
    void returnsWithTheirHelpChartAndPrintout();

private:
    // Kept out of the private slots, because Qt Test would run a slot without arguments as a test
    // of its own.
    FundTable *openCurrentValueTable();
    template <class Screen> Screen *openScreen() const
    {
        // Null both when no screen is open and when the open one is of another class, so a test
        // can use it to ask which screen is up.
        return qobject_cast<Screen *>(menu_->openScreen());
    }
};

void FundCurrentValuesTest::init()
{
    // Has to come first: showMenu() dereferences the state, user and host that are created here.
    startMenuTest();
    showMenu();

    Ledger &ledger = state_->ledger.ledger;
    ledger.addFund("Growth Fund");
    ledger.addFund("Bond Fund");
    ledger.addRecord(record(1, TransactionCode::Bought, 10, "100", 0, 0, "1050"));
    ledger.addRecord(record(2, TransactionCode::Bought, 10, "10", 0, 0, "100"));
    // Shares and book value of a sale are negative, so Growth Fund's records simply add up: 100 -
    // 40 = 60 shares and 1050 - 455 = 595.
    ledger.addRecord(record(1, TransactionCode::Sold, 10, "-40", 0, 0, "-455"));
}

void FundCurrentValuesTest::cleanup()
{
    // Destroys the window, and the menu inside it, before the state, user and host the menu was
    // given.
    stopMenuTest();
}

// The price screen opened from the menu, 20 and 11 typed, and calculated.
FundTable *FundCurrentValuesTest::openCurrentValueTable()
{
    click(menu_->currentValueButton());
    FundCurrValue *prices = openScreen<FundCurrValue>();
    // A null result leaves the verdict to the calling test, which checks the pointer with QVERIFY
    // before using it.
    if (!prices)
        return nullptr;
    EditableGrid *grid = prices->grid();
    grid->setFocus();
    // Grid row 1 is the first fund and column 1 takes the price.
    for (const auto &[row, text] : { std::pair { 1, "20" }, std::pair { 2, "11" } }) {
        grid->chooseCell(row, 1);
        for (const char *c = text; *c; ++c)
            typeCharacter(grid, QString(QChar(*c)));
    }
    // The table takes the place of the price screen, so prices is not used after this click.
    click(prices->calculateButton());
    return openScreen<FundTable>();
}

void FundCurrentValuesTest::pricesToTableChartAndPrintout()
{
    FundTable *table = openCurrentValueTable();
    QVERIFY(table);
    QVERIFY(table->isVisible());
    QCOMPARE(table->layout(), FundTableLayout::CurrentValue);
    QCOMPARE(host_->caption, QStringLiteral(" Current Value of all Funds"));
    QCOMPARE(table->graphButton()->text(), QStringLiteral("&Show Graph"));
    const GridModel &cells = table->grid()->cells();
    // 60 shares at 20 make 1,200, and 1,200 / 595 - 1 gives the 101.68% below.
    QCOMPARE(cells.text(1, 4), std::string("1,200.00"));
    QCOMPARE(cells.text(1, 6), std::string("101.68%"));
    QCOMPARE(cells.text(2, 3), std::string("$11.00"));
    QCOMPARE(cells.text(5, 0), std::string("Total:"));
    // 1,200 for Growth Fund and 110 for Bond Fund.
    QCOMPARE(cells.text(5, 4), std::string("$1,310.00"));

    click(table->graphButton());
    QCOMPARE(host_->charts, 1);
    QCOMPARE(state_->chartKind, ChartKind::FundValues);
    QCOMPARE(state_->tableRowCount, 2);
    QCOMPARE(state_->summaryTable.at(5, 2), Money::fromInt(10));

    // One answer for one printout; the second click on the printer button finds the queue empty.
    user_->headerLines = { "Funds today" };
    click(table->printerButton());
    QCOMPARE(user_->printouts.size(), size_t(1));
    const std::string printed = printoutText(user_->printouts[0]);
    QVERIFY(printed.find(" Funds today") != std::string::npos);
    QVERIFY(printed.find("Current Value of all Funds.") != std::string::npos);
    // Growth Fund's share of the whole: 1,200 / 1,310 = 91.6%.
    QVERIFY(printed.find(" Growth Fund (91.6%)") != std::string::npos);
    // A cancelled header form prints nothing.
    click(table->printerButton());
    QCOMPARE(user_->printouts.size(), size_t(1));

    // Back on the menu; the prices wait for the next visit.
    click(table->exitButton());
    // Waits with the event loop running, so the screen may also close a little after the click.
    QTRY_VERIFY(!menu_->openScreen());
    QVERIFY(!state_->ledger.currentValueShown);
    click(menu_->currentValueButton());
    QVERIFY(openScreen<FundCurrValue>());
    QCOMPARE(openScreen<FundCurrValue>()->grid()->shownText(2, 1), QStringLiteral("11.00"));
}

void FundCurrentValuesTest::recordLayoutPrintsItsRecords()
{
    // Stands in for the choice of a fund and answers with fund 1, Growth Fund.
    menu_->chooseFund = [](const Ledger &, QWidget *) { return 1; };
    click(menu_->displayButton());
    FundTable *table = openScreen<FundTable>();
    QVERIFY(table);
    user_->headerLines = { "" };
    click(table->printerButton());
    QCOMPARE(user_->printouts.size(), size_t(1));
    const std::string printed = printoutText(user_->printouts[0]);
    QVERIFY(printed.find("                               Growth Fund\n") != std::string::npos);
    // 595 / 60 shares, to four decimals.
    QVERIFY(printed.find("Average Cost per Share   =     $9.9167") != std::string::npos);
    QVERIFY(printed.find("Bond") == std::string::npos);
}

void FundCurrentValuesTest::returnsWithTheirHelpChartAndPrintout()
{
    FundTable *table = openCurrentValueTable();
    QVERIFY(table);
    QPushButton *returns = table->returnsButton();
    QVERIFY(returns && returns->isVisible());
    QCOMPARE(returns->text(), QStringLiteral("&Returns"));
    QVERIFY(!table->helpButton()->isVisible());
    expectOwnAccessKeys(table);
    // A failed check inside a helper only leaves the helper, so the test has to stop itself here.
    if (QTest::currentTestFailed())
        return;

    // A valuation date before the last record, or no date at all, is refused.
    user_->headerLines = { "12/30/1998", "31.31.1998" };
    click(returns);
    click(returns);
    // One message for each refused date, in the order of the clicks: the first lies a day before
    // the records, the second has no such month.
    QCOMPARE(user_->messages,
        (std::vector<Message> { Message::ValuationBeforeLastRecord, Message::InvalidDate }));
    QCOMPARE(user_->messageTexts.front(),
        "The valuation date must not be before the last record's date ("
            + shortDate(tallimar::testing::RecordDate) + ").");
    QVERIFY(!table->returnsShown());
    // Cancelled: nothing changes.
    click(returns);
    QVERIFY(!table->returnsShown());

    user_->headerLines = { "12/31/2008" };
    click(returns);
    QVERIFY(table->returnsShown());
    QCOMPARE(host_->caption, QStringLiteral(" Annualized Return of all Funds"));
    QCOMPARE(returns->text(), QStringLiteral("&Values"));
    // Read after the switch; the same cells now hold the columns of the returns.
    const GridModel &cells = table->grid()->cells();
    QCOMPARE(cells.text(1, 0), std::string("Growth Fund"));
    QCOMPARE(cells.text(1, 2), std::string("1,050.00"));
    QCOMPARE(cells.text(1, 3), std::string("455.00"));
    QCOMPARE(cells.text(1, 4), std::string("1,200.00"));
    // What came in and what is still held, less what was paid: 455 + 1,200 - 1,050 = 605. The
    // percentage below sets that against the amount paid: 605 / 1,050 = 57.62%.
    QCOMPARE(cells.text(1, 5), std::string("605.00"));
    QCOMPARE(cells.text(1, 6), std::string("57.62%"));
    // Net 595 paid on the day of the records, 1,200 worth 3,653 days later.
    const double rate = std::pow(1200.0 / 595.0, 365.0 / 3653.0) - 1;
    // About 7.26% a year. The exponent 365 / 3653 scales the growth over the whole period down to
    // one year.
    QCOMPARE(cells.text(1, 7), returnPercentText(rate));
    QCOMPARE(cells.text(5, 0), std::string("Total:"));
    QCOMPARE(cells.text(6, 0),
        "Valued on " + shortDate(std::chrono::year(2008) / std::chrono::December / 31));
    QCOMPARE(cells.text(6, 0),
        "Valued on " + shortDate(std::chrono::year(2008) / std::chrono::December / 31));

    QVERIFY(table->helpButton()->isVisible());
    click(table->helpButton());
    // The help takes the place of the grid, and nothing can be printed until a second click brings
    // the grid back.
    QVERIFY(!table->grid()->isVisible());
    QVERIFY(!table->printerButton()->isEnabled());
    click(table->helpButton());
    QVERIFY(table->grid()->isVisible());

    click(table->graphButton());
    QCOMPARE(state_->chartKind, ChartKind::FundReturns);
    QCOMPARE(state_->tableRowCount, 2);
    // The chart gets the rate as a percentage, about 7.26, not as the fraction 0.0726.
    QCOMPARE(state_->summaryTable.at(5, 1), Money::fromDouble(rate * 100));

    user_->headerLines = { "Returns" };
    click(table->printerButton());
    QCOMPARE(user_->printouts.size(), size_t(1));
    const std::string printed = printoutText(user_->printouts[0]);
    QVERIFY(printed.find("Annualized Return of all Funds on 12/31/2008.") != std::string::npos);
    QVERIFY(printed.find(" Growth Fund\n") != std::string::npos);

    // The current values again, as they were.
    click(returns);
    // No answer is queued for this click, so the way back asks for no date; a cancelled form would
    // have left the returns up.
    QVERIFY(!table->returnsShown());
    QCOMPARE(returns->text(), QStringLiteral("&Returns"));
    QVERIFY(!table->helpButton()->isVisible());
    QCOMPARE(table->grid()->cells().text(1, 6), std::string("101.68%"));
    click(table->graphButton());
    QCOMPARE(state_->chartKind, ChartKind::FundValues);
}

// The class is declared in a source file, so its moc output has to be included after it, below.
QTEST_MAIN(FundCurrentValuesTest)
#include "fund_current_values_test.moc"
