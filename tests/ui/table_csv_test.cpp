// SPDX-License-Identifier: GPL-3.0-or-later
// "Save Table as CSV..." (and as a workbook) on the ledger and net-worth
// tables writes the file the command line writes for the same data: from
// the stored amounts, with all their decimals, never the shown texts with
// their currency symbol.

#include "core/ledger_records.h"
#include "screen_test_support.h"

#include "core/common/number_format.h"
#include "core/common/xlsx_file.h"
#include "core/ledger/current_value.h"
#include "core/ledger/fund_returns.h"
#include "core/ledger/record_table.h"
#include "core/networth/net_worth_report.h"
#include "ui/common/editable_grid.h"
#include "ui/ledger/fund_table.h"
#include "ui/networth/net_worth_calc.h"

#include <QDateTime>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// 25 shares bought at 176.5607: a price with four decimals.
Ledger oneFund()
{
    Ledger ledger;
    ledger.addFund("Growth Fund");
    // The last amount is 25 x 176.5607 + 9.95 = 4423.9675. It needs all four decimals, so a file
    // written from rounded texts would not contain it.
    ledger.addRecord(testing::record(1, TransactionCode::Bought, "176.5607", 25, "9.95", 0,
        "4423.9675", std::chrono::year(2001) / 3 / 1));
    return ledger;
}

// Returns the bytes of the saved file, or a short text in brackets if saving or reading failed.
// That text matches no expected table, so the caller's comparison fails and shows the reason.
std::string savedThroughTheMenu(GridControl *grid)
{
    // The folder is removed when the function returns, so the file has to be read before that.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("table.csv"));
    // Takes the place of the file dialog. It refers to the local file name, so it is set anew on
    // each call, right before the save.
    grid->chooseCsvFile = [&](QWidget *) { return file; };
    if (!grid->saveTableAsCsv())
        return "(not saved)";
    QFile saved(file);
    if (!saved.open(QIODevice::ReadOnly))
        return "(not written)";
    // The file is opened without text mode, so line endings are compared as they were written.
    return saved.readAll().toStdString();
}

// The file holds the stored amount whole and no amount as text (a heading
// may name the currency).
void expectStoredAmounts(const std::string &csv, const char *amount)
{
    QVERIFY2(csv.find(amount) != std::string::npos, csv.c_str());
    // Matches the symbol followed by a digit, with or without a space, as in "Fr 12" or "Fr12". A
    // heading with "(Fr)" does not match.
    static const QRegularExpression asText(QStringLiteral("Fr ?[0-9]"));
    QVERIFY2(!asText.match(QString::fromStdString(csv)).hasMatch(), csv.c_str());
}

} // namespace

class TableCsvTest : public ShownScreenTest<FundTable>
{
    Q_OBJECT
private slots:
    void cleanup() { closeScreen(); }
    void recordTableWithItsCurrentValue();
    void currentValuesAndReturns();
    void netWorthSheets();
    void allRecordsNameTheirFunds();

private:
    void open(bool records, int fund = 1)
    {
        state_ = std::make_unique<AppState>();
        state_->settings.currencySymbol = "Fr";
        state_->ledger.ledger = oneFund();
        state_->ledger.selectedFund = fund;
        state_->ledger.prices[1] = parseBoxText("180.1234");
        if (records)
            state_->modeCode.setFundValuesShown();
        showScreen();
    }
};

void TableCsvTest::recordTableWithItsCurrentValue()
{
    open(true);
    const Ledger &ledger = state_->ledger.ledger;
    std::string saved = savedThroughTheMenu(screen_->grid());
    QCOMPARE(saved, tableCsv(recordTableExport(ledger, 1)));
    expectStoredAmounts(saved, "176.5607");

    user_->values = { "180.1234" };
    QTest::mouseClick(screen_->graphButton(), Qt::LeftButton);
    saved = savedThroughTheMenu(screen_->grid());
    const RecordTable table = recordTable(ledger, 1, "Fr");
    QCOMPARE(saved,
        tableCsv(recordTableExport(
            ledger, 1, fundCurrentValue(table.totals, parseBoxText("180.1234")))));
    expectStoredAmounts(saved, "180.1234");
}

// All Records carry each record's fund in a first column, in the csv and
// in the workbook, which is the one the command line writes, byte for byte.
void TableCsvTest::allRecordsNameTheirFunds()
{
    open(true, AllRecordsFund);
    const Ledger &ledger = state_->ledger.ledger;
    const std::string saved = savedThroughTheMenu(screen_->grid());
    QCOMPARE(saved, tableCsv(recordTableExport(ledger, AllRecordsFund)));
    QVERIFY2(saved.find("Fund,Type of Transaction,") == 0, saved.c_str());
    QVERIFY2(saved.find("\r\nGrowth Fund,Bought,2001-03-01,176.5607,") != std::string::npos,
        saved.c_str());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("table.xlsx"));
    screen_->grid()->chooseXlsxFile = [&](QWidget *) { return file; };
    QVERIFY(screen_->grid()->saveTableAsXlsx());
    QFile workbook(file);
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    QVERIFY(workbook.readAll().toStdString()
        == xlsxWorkbook(recordTableExport(ledger, AllRecordsFund), "Fr").bytes);
}

void TableCsvTest::currentValuesAndReturns()
{
    open(false);
    std::string saved = savedThroughTheMenu(screen_->grid());
    const CurrentValues values = computeCurrentValues(state_->ledger.ledger, state_->ledger.prices);
    QCOMPARE(saved, tableCsv(currentValueExport(values, "Fr")));
    expectStoredAmounts(saved, "180.1234");

    user_->headerLines = { "12/31/2008" };
    QTest::mouseClick(screen_->returnsButton(), Qt::LeftButton);
    QVERIFY(screen_->returnsShown());
    saved = savedThroughTheMenu(screen_->grid());
    const FundReturns returns = computeFundReturns(
        state_->ledger.ledger, state_->ledger.prices, std::chrono::year(2008) / 12 / 31);
    QCOMPARE(saved, tableCsv(fundReturnsExport(returns, "Fr")));
    // Dates as ISO 8601.
    QVERIFY2(saved.find(",2001-03-01,") != std::string::npos, saved.c_str());
    expectStoredAmounts(saved, "4423.9675");

    QTest::mouseClick(screen_->returnsButton(), Qt::LeftButton);
    QCOMPARE(savedThroughTheMenu(screen_->grid()), tableCsv(currentValueExport(values, "Fr")));
}

void TableCsvTest::netWorthSheets()
{
    AppState state;
    // Moved in: GCC 12 at -O3 takes a copy into the short string for a read
    // of uninitialized bytes.
    state.settings.currencySymbol = std::string("Fr");
    RecordingInteraction user;
    RecordingHost host;
    QWidget window;
    window.resize(960, 646);
    auto screen = new NetWorthCalc({ state, user, host }, &window);
    screen->resize(window.size());
    NetWorthSheets sheets;
    sheets.assets[1] = { SheetCell::text("House"), SheetCell::number(parseBoxText("4414.0175")) };
    sheets.liabilities[1] = { SheetCell::text("Loan"), SheetCell::number(Money::fromInt(176)) };
    sheets.assetCount = 1;
    sheets.liabilityCount = 1;
    screen->recover(sheets, "Home.KVW", QDir::tempPath().toStdString(), QDateTime());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(screen->calculateButton(), Qt::LeftButton);
    for (SheetSide side : { SheetSide::Assets, SheetSide::Liabilities }) {
        const std::string saved = savedThroughTheMenu(screen->grid(side));
        QCOMPARE(saved, tableCsv(netWorthExport(screen->sheets())));
        expectStoredAmounts(saved, "4414.0175");
    }
}

QTEST_MAIN(TableCsvTest)
#include "table_csv_test.moc"
