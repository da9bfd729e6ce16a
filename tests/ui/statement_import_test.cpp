// SPDX-License-Identifier: GPL-3.0-or-later
// The import of a statement from the manager's menu: the mapping form
// found by the file's header line, lines unticked, "&Import" replacing the
// ledger in one step and marking it changed, "&Cancel" and a bad file
// changing nothing, and a profile saved from the form. The dialog as a
// keyboard, mouse and screen-reader user meets it: Space on any column,
// Tab out of the table, named tables, readable colours in light and dark
// palettes, a dialog that fits 800 x 600 whatever the file holds, lines
// above the header, and a statement read off the window's thread.

#include "core/common/program_files.h"
#include "core/import/csv_statement.h"
#include "core/import/import_mapping.h"
#include "core/scratch_folder.h"
#include "ui/common/full_screen.h"
#include "ui/fund_menu_fixture.h"
#include "ui/ledger/fund_menu.h"
#include "ui/ledger/statement_import.h"
#include "ui/recording_interaction.h"
#include "ui/screen_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// Gives the full path of a file in the program's sample folder as a string, the form in which
// StatementImport takes its statement. The folder comes from findProgramFiles(), so a test that
// calls this needs the samples to be found at run time.
std::string sample(const char *name)
{
    return (findProgramFiles().sampleFolder / name).string();
}

// Reads the profiles kept beside the sample statements. A form given this list can recognise a
// sample by its header line; the tests that pass an empty list leave the form to guess the columns
// instead.
std::vector<ImportMapping> sampleProfiles()
{
    return readProfiles(findProgramFiles().sampleFolder / ProfilesFileName);
}

// Four lines of account text above the header, as brokers' downloads have them.
constexpr const char *AccountLines = "Account Summary\n"
                                     "Account,X12345678\n"
                                     "Owner,Jane Doe\n"
                                     "\n";
// The three purchases agree with their stated amounts: 10 x 5.50 + 1 = 56, 20 x 6.00 + 1 = 121 and
// 5 x 7.00 + 1 = 36. Tests therefore count 3 added lines. The deposit, line index 3, names no
// symbol and stays out. A changed figure here would turn a line into a refused one and break those
// counts.
constexpr const char *BrokerRows
    = "Date,Symbol,Description,Action,Quantity,Price,Commission,Amount\n"
      "1/5/2023,ACME,Acme Tools Inc,Buy,10,5.50,1,56\n"
      "2/5/2023,ACME,Acme Tools Inc,Buy,20,6.00,1,121\n"
      "3/5/2023,ACME,Acme Tools Inc,Buy,5,7.00,1,36\n"
      "3/9/2023,,,Deposit,,,,500\n";

// A purchase of 100 shares and a position of 120: the holdings differ.
constexpr const char *PositionsOfx
    = "OFXHEADER:100\n"
      "DATA:OFXSGML\n"
      "VERSION:102\n"
      "SECURITY:NONE\n"
      "ENCODING:USASCII\n"
      "CHARSET:1252\n"
      "COMPRESSION:NONE\n"
      "OLDFILEUID:NONE\n"
      "NEWFILEUID:NONE\n"
      "<OFX>\n"
      "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</"
      "STATUS><DTSERVER>20240105<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n"
      "<INVSTMTMSGSRSV1><INVSTMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
      "<INVSTMTRS><DTASOF>20240105<CURDEF>USD<INVACCTFROM><BROKERID>example.com<ACCTID>123</"
      "INVACCTFROM>\n"
      "<INVTRANLIST><DTSTART>20230101<DTEND>20240105\n"
      "<BUYMF><INVBUY><INVTRAN><FITID>B-1<DTTRADE>20230215</INVTRAN>\n"
      "<SECID><UNIQUEID>316071109<UNIQUEIDTYPE>CUSIP</SECID>\n"
      "<UNITS>100<UNITPRICE>10.00<COMMISSION>0<TOTAL>-1000.00<SUBACCTSEC>CASH<SUBACCTFUND>CASH</"
      "INVBUY><BUYTYPE>BUY</BUYMF>\n"
      "</INVTRANLIST>\n"
      "<INVPOSLIST><POSMF><INVPOS><SECID><UNIQUEID>316071109<UNIQUEIDTYPE>CUSIP</SECID>\n"
      "<HELDINACCT>CASH<POSTYPE>LONG<UNITS>120<UNITPRICE>10.25<MKTVAL>1230<DTPRICEASOF>20240104</"
      "INVPOS></POSMF></INVPOSLIST>\n"
      "</INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1>\n"
      "<SECLISTMSGSRSV1><SECLIST><MFINFO><SECINFO><SECID><UNIQUEID>316071109<UNIQUEIDTYPE>CUSIP</"
      "SECID>\n"
      "<SECNAME>EVERGREEN GROWTH "
      "FUND<TICKER>EVGRX</SECINFO><MFTYPE>OPENEND</MFINFO></SECLIST></SECLISTMSGSRSV1>\n"
      "</OFX>\n";

// The rectangle of a child in its window's coordinates.
QRect inWindow(const QWidget *child)
{
    // The child's own origin is mapped up to its window, so the result can be compared with the
    // window's rect(). A dialog is a window even when it has a parent, so for a button of the form
    // the coordinates are those of the form.
    return QRect(child->mapTo(child->window(), QPoint(0, 0)), child->size());
}

} // namespace

// Each test builds a StatementImport from a ledger, a statement path, the known profiles, the file
// to save profiles to and a currency symbol, then reads the outcome from form.plan(), the
// preview's model and the status text. Reading and planning finish later than the call that starts
// them, so waitUntilShown() comes before the plan is read, both after construction and after a
// change. Most forms are locals with menu_ as their parent: they must be gone before the menu is,
// because a parent deletes its remaining children.
class StatementImportTest : public FundMenuFixture
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, so the menu and the
    // state behind menu_ and state_ are set up anew and one test's import cannot show up in the
    // next.
    void init();
    void cleanup();
    void csvIsReadThroughTheProfileOfItsHeaderLine();
    void untickedLinesAreLeftOut();
    void aBadFileIsNamedWithItsLineAndImportsNothing();
    void theMappingFormSavesAProfile();
    void importReplacesTheLedgerInOneStepAndCancelChangesNothing();
    void spaceTurnsTheTickOfTheCurrentRowOverInAnyColumn();
    void tabLeavesThePreviewAndTheTablesAreNamed();
    void theHeaderIsTheLineAfterTheSkippedLines();
    void theDialogFitsTheScreenWhateverTheFileHolds();
    void linesTakeReadableColoursFromThePalette_data();
    void linesTakeReadableColoursFromThePalette();
    void theGuessTakesTheColumnOfTheLedgersFundNames();
    void aStatementIsReadOffTheWindowsThread();
    void aSecurityIsJoinedToAFundInTheFundColumn();
    void aDifferingTotalIsRefusedUnlessAccepted();
    void theHoldingsCheckEndsThePreview();
    void aBrokersLayoutIsMappedFromItsOwnHeaderLine();

private:
    // Puts a statement into the test's temporary folder and returns its path. A second call with
    // the same name in one test is meant for the same path, so use different names for files that
    // must exist side by side.
    std::string writeFile(const char *name, const std::string &text) const
    {
        const std::string path = dir_->path().toStdString() + "/" + name;
        tallimar::testing::putFile(path, text);
        return path;
    }
};

void StatementImportTest::init()
{
    // The order matters: the fixture is started first, and the menu is shown after it, since the
    // tests use menu_ as a parent and click its visible buttons.
    startMenuTest();
    showMenu();
}

void StatementImportTest::cleanup()
{
    stopMenuTest();
}

// The profile is found without being chosen: the form is handed the whole list and picks the entry
// for this header line, which then sets the delimiter, the date order and the columns. The checks
// on the boxes come first, so that a wrong profile is reported as such and not as a wrong count of
// lines.
void StatementImportTest::csvIsReadThroughTheProfileOfItsHeaderLine()
{
    StatementImport form(Ledger(), sample("Broker.csv"), sampleProfiles(), {}, "$", menu_);
    form.waitUntilShown();
    QVERIFY2(form.readable(), qPrintable(form.statusText()));
    QCOMPARE(form.profileBox()->currentText(), QStringLiteral("Broker sample"));
    QCOMPARE(form.delimiterBox()->currentText(), QStringLiteral("Semicolon"));
    QCOMPARE(form.decimalBox()->currentIndex(), 1);
    QCOMPARE(form.dateOrderBox()->currentText(), QStringLiteral("Day Month Year"));
    // An entry of a column box is the column's number, counted from one, followed by its heading.
    QCOMPARE(form.columnBox(CsvField::Fund)->currentText(), QStringLiteral("2: Wertpapier"));
    QCOMPARE(form.actionWords()->rowCount(), 5);
    // Four trades (a sale beyond the holding refused) and a deposit.
    const int added = form.plan().added;
    // Added and refused lines make 4 of the 5 rows in the preview. The deposit is counted in
    // neither, which is why the row count is checked separately.
    QCOMPARE(added + form.plan().refused, 4);
    QCOMPARE(form.preview()->model()->rowCount(), 5);
    QVERIFY(form.importButton()->isEnabled());
    QVERIFY(form.statusText().contains(
        QStringLiteral("%1 will be added, 0 already in the ledger").arg(added)));

    // "Einzahlung" given a code is still no investment transaction: it names no fund.
    auto *code = qobject_cast<QComboBox *>(form.actionWords()->cellWidget(4, 1));
    // Row 4 of the action words is the deposit's word, and column 1 holds the combo box for its
    // code. The cast gives null if the cell holds another kind of widget, so it is checked before
    // use.
    QVERIFY(code);
    QCOMPARE(form.actionWords()->item(4, 0)->text(), QStringLiteral("Einzahlung"));
    code->setCurrentIndex(1);
    form.waitUntilShown();
    QCOMPARE(form.plan().lines[4].verdict, ImportVerdict::NotImported);
    // The count from before the change is compared again, to show that the new code for the
    // deposit's word left the other lines as they were.
    QCOMPARE(form.plan().added, added);
}

void StatementImportTest::untickedLinesAreLeftOut()
{
    StatementImport form(Ledger(), sample("Broker.qif"), {}, {}, "$", menu_);
    form.waitUntilShown();
    QVERIFY2(form.readable(), qPrintable(form.statusText()));
    // A QIF statement has no header line to map, so the form has no column boxes and columnBox()
    // returns null. Code that serves both kinds of statement has to allow for that.
    QVERIFY(!form.columnBox(CsvField::Date));
    // The count is kept before the tick is taken out, so the later check measures the change and
    // does not depend on how many lines the sample holds.
    const int added = form.plan().added;
    QAbstractItemModel *model = form.preview()->model();
    QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    form.waitUntilShown();
    QCOMPARE(form.plan().lines[0].verdict, ImportVerdict::LeftOut);
    // The split needed the shares of the line left out.
    QCOMPARE(form.plan().added, added - 2);
    // XIn moves cash only: it is not imported, so it has no tick.
    QVERIFY(!(model->flags(model->index(7, 0)) & Qt::ItemIsUserCheckable));
}

void StatementImportTest::aBadFileIsNamedWithItsLineAndImportsNothing()
{
    const std::string path = dir_->path().toStdString() + "/broken.ofx";
    std::ofstream(path) << "OFXHEADER:100\nDATA:OFXSGML\n\n";
    StatementImport form(Ledger(), path, {}, {}, "$", menu_);
    form.waitUntilShown();
    QVERIFY(!form.readable());
    // The whole message is compared, with path and line number, since the user needs both to find
    // the fault in the file.
    QCOMPARE(form.statusText(),
        QString::fromStdString(
            path + ", line 4: the OFX header is not followed by an <OFX> element"));
    QVERIFY(!form.importButton()->isEnabled());
    QCOMPARE(form.preview()->model()->rowCount(), 0);
}

void StatementImportTest::theMappingFormSavesAProfile()
{
    const std::string path = dir_->path().toStdString() + "/broker.csv";
    // The amount fits the other fields, 10 x 5.50 + 1 = 56, so the line can be added if the
    // headings and the word "Purchase" are guessed rightly.
    std::ofstream(path) << "Date,Security,Type,Quantity,Price,Fee,Total\n"
                           "1/2/2023,Acme,Purchase,10,5.50,1,56\n";
    // This is the file the form writes its profile to. It does not exist yet, so exactly one
    // profile must be found in it after saving.
    const std::filesystem::path profiles = dir_->path().toStdString() + "/Profiles.tlm";
    StatementImport form(Ledger(), path, {}, profiles, "$", menu_);
    form.waitUntilShown();
    // Columns and words guessed from the headings.
    QCOMPARE(form.plan().added, 1);
    form.profileName()->setText(QStringLiteral("My broker"));
    QTest::mouseClick(form.saveProfileButton(), Qt::LeftButton);
    QVERIFY(form.statusText().contains(QStringLiteral("Profile \"My broker\" saved.")));
    const auto saved = readProfiles(profiles);
    QCOMPARE(saved.size(), std::size_t(1));
    // The key that a later statement is matched by consists of the header's fields joined by a
    // bar, in the order of the file. The code guessed for "Purchase" is saved with it, although
    // the user never touched that word.
    QCOMPARE(saved[0].headerKey, std::string("Date|Security|Type|Quantity|Price|Fee|Total"));
    QCOMPARE(saved[0].codeOf("Purchase"), std::optional(TransactionCode::Bought));
}

// Both of the menu's dialogs are replaced by callbacks: chooseStatement gives the path at once and
// previewImport builds a real form but answers for the user. An empty result stands for Cancel.
// The callbacks hold references to this function's locals, so they must not be called after it
// returns.
void StatementImportTest::importReplacesTheLedgerInOneStepAndCancelChangesNothing()
{
    QVERIFY(menu_->importButton()->isVisible());
    QCOMPARE(menu_->importButton()->text(), QStringLiteral("&Import Statement..."));
    std::string chosen = sample("Broker.ofx");
    menu_->chooseStatement = [&](QWidget *) { return std::optional(chosen); };
    bool accept = false;
    int added = 0;
    // The preview gets the ledger as it stands at the click. That is what lets the third click
    // below see the records of the second and find nothing new.
    menu_->previewImport = [&](const Ledger &ledger, const std::string &path, QWidget *parent) {
        StatementImport form(ledger, path, {}, {}, "$", parent);
        form.waitUntilShown();
        added = form.plan().added;
        // The form's result is the complete new ledger, not a list of additions. It has to be
        // taken here, while the form still exists.
        return accept ? std::optional(form.result()) : std::nullopt;
    };
    QTest::mouseClick(menu_->importButton(), Qt::LeftButton);
    // With accept still false the form has read the statement and worked out a plan, yet neither
    // the ledger nor its changed mark may show any trace of it.
    QVERIFY(!state_->ledger.changed);
    QVERIFY(!state_->ledger.ledger.hasRecords());

    accept = true;
    QTest::mouseClick(menu_->importButton(), Qt::LeftButton);
    QVERIFY(state_->ledger.changed);
    const int records = state_->ledger.ledger.recordCount();
    QVERIFY(records >= 4);
    // The ledger was empty, so its record count must equal the number of lines the plan said it
    // would add. This has to be compared before the next click, which sets added again.
    QCOMPARE(records, added);
    QCOMPARE(menu_->infoBox()->text(),
        QStringLiteral(" Funds = %1    Records = %2 ")
            .arg(state_->ledger.ledger.fundCount())
            .arg(records));
    // The same file again adds nothing.
    QTest::mouseClick(menu_->importButton(), Qt::LeftButton);
    QCOMPARE(state_->ledger.ledger.recordCount(), records);
    // Undo takes the whole import back in one step.
    QCOMPARE(menu_->undoStack().count(), 1);
    menu_->undoStack().undo();
    QVERIFY(!state_->ledger.ledger.hasRecords());
}

void StatementImportTest::spaceTurnsTheTickOfTheCurrentRowOverInAnyColumn()
{
    const std::string path = writeFile("three.csv", BrokerRows);
    StatementImport form(Ledger(), path, {}, {}, "$", menu_);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.waitUntilShown();
    QCOMPARE(form.plan().added, 3);
    QTableView *preview = form.preview();
    QAbstractItemModel *model = preview->model();
    preview->setFocus();
    // The cursor is placed in the verdict column, away from column 0 where the tick is shown, so
    // that the test fails if Space works on the tick's own cell alone.
    const QModelIndex current = model->index(1, ImportPreviewModel::VerdictColumn);
    preview->setCurrentIndex(current);
    // Out, in, out again: each press counts, and the cursor stays on its cell.
    for (const ImportVerdict expected :
        { ImportVerdict::LeftOut, ImportVerdict::Added, ImportVerdict::LeftOut }) {
        QTest::keyClick(preview, Qt::Key_Space);
        // The tick is read before waitUntilShown() and the verdict after it: the model must show
        // the new tick at once, while the plan that follows from it may come later.
        QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(),
            int(expected == ImportVerdict::Added ? Qt::Checked : Qt::Unchecked));
        form.waitUntilShown();
        QCOMPARE(form.plan().lines[1].verdict, expected);
        // The plan is shown anew after each press. If that reset the model without restoring the
        // cursor, the next Space would have no row to act on.
        QCOMPARE(preview->currentIndex(), current);
    }
    QCOMPARE(form.plan().added, 2);
    // A line without a tick keeps its verdict.
    preview->setCurrentIndex(model->index(3, 3));
    // Row 3 is the deposit. It has no tick to turn over, so Space must change neither its verdict
    // nor the count.
    QTest::keyClick(preview, Qt::Key_Space);
    form.waitUntilShown();
    QCOMPARE(form.plan().lines[3].verdict, ImportVerdict::NotImported);
    QCOMPARE(form.plan().added, 2);
}

void StatementImportTest::tabLeavesThePreviewAndTheTablesAreNamed()
{
    const std::string path = writeFile("three.csv", BrokerRows);
    StatementImport form(Ledger(), path, {}, {}, "$", menu_);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.waitUntilShown();
    QTableView *preview = form.preview();
    // QApplication::focusWidget() tells of the focus in the active window, so the form has to be
    // active before the focus is followed out of the table.
    QApplication::setActiveWindow(&form);
    preview->setFocus();
    preview->setCurrentIndex(preview->model()->index(0, 2));
    // The arrow keys are tried first, to show that moving from cell to cell still works in a table
    // whose Tab key leads out of it.
    QTest::keyClick(preview, Qt::Key_Right);
    QCOMPARE(preview->currentIndex().column(), 3);
    QTest::keyClick(preview, Qt::Key_Down);
    QCOMPARE(preview->currentIndex().row(), 1);
    QTest::keyClick(preview, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != preview);
    // Leaving the table is not enough: the focus must land on another widget of the same dialog,
    // so a keyboard user can go on from there.
    QVERIFY(form.isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(preview->accessibleName(), QStringLiteral("Statement lines"));
    QCOMPARE(form.actionWords()->accessibleName(), QStringLiteral("Action words"));
    // A QTableWidget moves from cell to cell on Tab by default, which would hold a keyboard user
    // inside the table. The form has to turn this off.
    QVERIFY(!form.actionWords()->tabKeyNavigation());
}

void StatementImportTest::theHeaderIsTheLineAfterTheSkippedLines()
{
    const std::string path = writeFile("account.csv", std::string(AccountLines) + BrokerRows);
    const std::filesystem::path profiles = dir_->path().toStdString() + "/Profiles.tlm";
    StatementImport form(Ledger(), path, {}, profiles, "$", menu_);
    form.waitUntilShown();
    // The header is the fifth line: four lines skipped, and the header.
    form.skipBox()->setValue(5);
    form.waitUntilShown();
    // Setting the skip box makes the form read the headings again, and the column boxes are filled
    // and guessed anew from them. Entry 3 of a box is column 3, because entry 0 stands for no
    // column.
    QCOMPARE(form.columnBox(CsvField::Date)->currentText(), QStringLiteral("1: Date"));
    QCOMPARE(form.columnBox(CsvField::Action)->currentText(), QStringLiteral("4: Action"));
    QCOMPARE(form.columnBox(CsvField::Shares)->currentText(), QStringLiteral("5: Quantity"));
    QCOMPARE(form.columnBox(CsvField::Shares)->itemText(3), QStringLiteral("3: Description"));
    // Three purchases share the word "Buy" and the fourth line has "Deposit", so 2 words are
    // offered for 4 lines.
    QCOMPARE(form.actionWords()->rowCount(), 2);
    QCOMPARE(form.plan().added, 3);
    form.profileName()->setText(QStringLiteral("Account download"));
    QTest::mouseClick(form.saveProfileButton(), Qt::LeftButton);
    const auto saved = readProfiles(profiles);
    QCOMPARE(saved.size(), std::size_t(1));
    // The key comes from the fifth line and holds nothing of the account's text, so it does not
    // change with the account. The saved count of 5 includes the header itself, as the skip box
    // does.
    QCOMPARE(saved[0].headerKey,
        std::string("Date|Symbol|Description|Action|Quantity|Price|Commission|Amount"));
    QCOMPARE(saved[0].skipLines, 5);
}

void StatementImportTest::theDialogFitsTheScreenWhateverTheFileHolds()
{
    // The same 300-letter text is used as a heading, as a description and, in the last line, as
    // the action word, so that it reaches the column boxes, the preview and the list of action
    // words.
    const std::string longField(300, 'W');
    const std::string path = writeFile("long.csv",
        "Date,Security," + longField + ",Type,Quantity,Price,Fee,Total\n" + "1/2/2023,Acme,"
            + longField + ",Buy,10,5.50,1,56\n" + "1/3/2023,Acme," + longField
            + ",Sell,50,5.50,1,274\n" + "1/4/2023,Acme,x," + longField + ",1,5.50,1,56\n");
    QWidget small;
    small.resize(800, 600);
    StatementImport form(Ledger(), path, {}, {}, "$", &small);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.waitUntilShown();
    const QRect screen = form.screen()->availableGeometry();
    // The minimum size hint is checked as well as the actual size: a dialog whose contents demand
    // more than 800 x 600 could not be made smaller by the user.
    QVERIFY2(form.minimumSizeHint().width() <= 800,
        qPrintable(QString::number(form.minimumSizeHint().width())));
    QVERIFY(form.minimumSizeHint().height() <= 600);
    QVERIFY2(form.width() <= screen.width(), qPrintable(QString::number(form.width())));
    QVERIFY(form.height() <= screen.height());
    for (const QWidget *button : { static_cast<QWidget *>(form.importButton()),
             static_cast<QWidget *>(form.cancelButton()) }) {
        QVERIFY(button->isVisible());
        // A button can be visible to Qt and still lie beyond the dialog's edge, so its rectangle
        // is compared with the form's too.
        QVERIFY(form.rect().contains(inWindow(button)));
    }
    // A verdict too long for its column wraps onto a second line, with the
    // whole of it as the tooltip.
    QAbstractItemModel *model = form.preview()->model();
    const int verdict = ImportPreviewModel::VerdictColumn;
    // Row 2 is the line whose action word is the long text. No code is known for that word, so the
    // line is not imported and its verdict is long enough to need wrapping.
    const QString whole = model->data(model->index(2, verdict), Qt::DisplayRole).toString();
    QVERIFY2(whole.startsWith(QStringLiteral("not imported")), qPrintable(whole));
    QCOMPARE(model->data(model->index(2, verdict), Qt::ToolTipRole).toString(), whole);
    const QFontMetrics metrics = form.preview()->fontMetrics();
    // The first check proves that the text really is too wide for one line; without it, the check
    // of a row height of two lines would say nothing about wrapping.
    QVERIFY(metrics.horizontalAdvance(whole) > form.preview()->columnWidth(verdict));
    QVERIFY(form.preview()->rowHeight(2) >= 2 * metrics.height());
    QVERIFY(form.preview()->wordWrap());
}

void StatementImportTest::linesTakeReadableColoursFromThePalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::palette();
    QTest::newRow("dark") << darkPalette();
}

void StatementImportTest::linesTakeReadableColoursFromThePalette()
{
    QFETCH(QPalette, palette);
    // Added, refused (a sale of more than is held), not imported.
    const std::string path = writeFile("mixed.csv",
        "Date,Security,Type,Quantity,Price,Fee,Total\n"
        "1/2/2023,Acme,Buy,10,5.50,1,56\n"
        "1/3/2023,Acme,Sell,50,5.50,1,274\n"
        "1/4/2023,Acme,Deposit,,,,500\n");
    StatementImport form(Ledger(), path, {}, {}, "$", menu_);
    // The palette is set on the form and read back from the preview, so the test also covers its
    // way down to the table, whose model must take its colours from there.
    form.setPalette(palette);
    form.waitUntilShown();
    QAbstractItemModel *model = form.preview()->model();
    const QPalette shown = form.preview()->palette();
    int coloured = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int col = ImportPreviewModel::FirstGridColumn; col < model->columnCount(); ++col) {
            const QVariant foreground = model->data(model->index(row, col), Qt::ForegroundRole);
            // A cell that gives no foreground is drawn in the palette's own text colour, so only
            // the colours chosen by the model are measured.
            if (!foreground.isValid())
                continue;
            ++coloured;
            const QColor colour = foreground.value<QColor>();
            // Rows may be drawn on either of the two backgrounds, so a colour has to reach the
            // contrast of 4.5 on both.
            for (const auto role : { QPalette::Base, QPalette::AlternateBase })
                QVERIFY2(contrastRatio(colour, shown.color(role)) >= 4.5,
                    qPrintable(QStringLiteral("row %1 column %2: %3 on %4")
                                   .arg(row)
                                   .arg(col)
                                   .arg(colour.name(), shown.color(role).name())));
        }
    }
    // Without this the test would pass if the model gave no colours at all. The check after it
    // keeps refused and greyed lines distinguishable from one another.
    QVERIFY(coloured > 0);
    QVERIFY(form.previewModel()->refusedColour() != form.previewModel()->greyedColour());
}

void StatementImportTest::theGuessTakesTheColumnOfTheLedgersFundNames()
{
    // A heading the guess does not know for the names, beside the symbols.
    const std::string path = writeFile("names.csv",
        "Date,Symbol,Holding,Action,Quantity,Price,Commission,Amount\n"
        "1/5/2023,ACME,Acme Tools Inc,Buy,10,5.50,1,-56\n"
        "2/5/2023,EVGRX,Evergreen Growth,Buy,20,6.00,1,-121\n");
    StatementImport fresh(Ledger(), path, {}, {}, "$", menu_);
    fresh.waitUntilShown();
    // Entry 0 means that no column was taken for the fund's name, and the name then falls back to
    // the symbol.
    QCOMPARE(fresh.columnBox(CsvField::Fund)->currentIndex(), 0);
    QCOMPARE(fresh.plan().lines[0].fundName, std::string("ACME"));
    // The ledger's funds are named as in the third column: it is the fund's.
    Ledger ledger;
    ledger.addFund("ACME TOOLS INC");
    StatementImport form(ledger, path, {}, {}, "$", menu_);
    form.waitUntilShown();
    // The heading is still unknown, but "Acme Tools Inc" in column 3 equals the ledger's fund when
    // case is ignored, which decides the guess. The line takes the ledger's spelling, so the
    // result holds 2 funds: that one and Evergreen Growth.
    QCOMPARE(form.columnBox(CsvField::Fund)->currentIndex(), 3);
    QCOMPARE(form.plan().lines[0].fundName, std::string("ACME TOOLS INC"));
    QCOMPARE(form.plan().result.fundCount(), 2);
}

void StatementImportTest::aStatementIsReadOffTheWindowsThread()
{
    std::string text = "Date,Security,Type,Quantity,Price,Fee,Total\n";
    // The file has to be large enough that reading it is still under way when the window is
    // exposed and isBusy() is checked. The remainder keeps it to 20 different funds.
    for (int i = 0; i < 60000; ++i)
        text += "1/2/2023,Fund " + std::to_string(i % 20) + ",Buy,10,5.50,1,56\n";
    const std::string path = writeFile("large.csv", text);
    // Held by a pointer, and not as a local, so that the test can choose the moment of destruction
    // below.
    auto form = std::make_unique<StatementImport>(
        Ledger(), path, std::vector<ImportMapping>(), std::filesystem::path(), "$", menu_);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The window answers while the statement is read; Cancel closes it.
    QVERIFY(form->isBusy());
    QVERIFY(form->progressBar()->isVisible());
    QVERIFY(!form->importButton()->isEnabled());
    QCOMPARE(form->statusText(), QStringLiteral("Reading the statement..."));
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    // StatementImport has a result() of its own, which hides the dialog's, so the base class must
    // be named to get the code the dialog was closed with.
    QCOMPARE(form->QDialog::result(), int(QDialog::Rejected));
    QVERIFY(!form->isVisible());
    // Closed before the reading ends, the dialog can go at once.
    form.reset();
    // Runs the event loop once the form is gone, so that anything the reading still delivers
    // arrives now and would show itself here if it reached for the destroyed dialog.
    QTest::qWait(10);
}

void StatementImportTest::aSecurityIsJoinedToAFundInTheFundColumn()
{
    Ledger ledger;
    // The order of the two funds sets the order of the choices: entry 0 keeps the statement's
    // name, 1 is Harbor Bond Fund and 2 is Evergreen Growth.
    ledger.addFund("Harbor Bond Fund");
    ledger.addFund("Evergreen Growth");
    const std::string path = writeFile("three.csv", BrokerRows);
    StatementImport form(ledger, path, {}, {}, "$", menu_);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.waitUntilShown();
    QTableView *preview = form.preview();
    QAbstractItemModel *model = preview->model();
    const QModelIndex fund = model->index(0, ImportPreviewModel::FundColumn);
    QVERIFY(model->flags(fund) & Qt::ItemIsEditable);
    QCOMPARE(model->data(fund, ImportPreviewModel::FundChoicesRole).toStringList(),
        QStringList({ QStringLiteral("As in the statement: Acme Tools Inc"),
            QStringLiteral("Harbor Bond Fund"), QStringLiteral("Evergreen Growth") }));
    // The list of the cell joins the statement's security to the second fund.
    preview->setCurrentIndex(fund);
    preview->edit(fund);
    // The combo box is created by the view when editing begins and belongs to it, so it is looked
    // up after edit() and must not be used once the key below has closed it.
    auto *list = preview->findChild<QComboBox *>();
    QVERIFY(list);
    list->setCurrentIndex(2);
    // The list is closed, and its choice taken, once the key is handled.
    QTest::keyClick(list, Qt::Key_Return);
    // A reference and not a copy, since the link is added later and QTRY_COMPARE repeats the
    // comparison while events are handled.
    const auto &links = form.previewModel()->choices().links;
    QTRY_COMPARE(links.size(), std::size_t(1));
    form.waitUntilShown();
    QCOMPARE(form.plan().lines[0].fundName, std::string("Evergreen Growth"));
    // The count stays at the ledger's 2 funds: the purchases went to an existing fund and no "Acme
    // Tools Inc" was created.
    QCOMPARE(form.plan().result.fundCount(), 2);
    QCOMPARE(form.memory().links.size(), std::size_t(1));
    // The next statement of the broker goes to the same fund by itself.
    StatementImport next(ledger, path, {}, {}, "$", menu_, form.memory());
    next.waitUntilShown();
    QCOMPARE(next.plan().lines[0].fundName, std::string("Evergreen Growth"));
    // The join came from the memory handed over, so the new form has no choice of the user's own
    // to record, though its line goes to the same fund.
    QVERIFY(next.previewModel()->choices().links.empty());
    QCOMPARE(links[0].statementName, std::string("Acme Tools Inc"));
    QCOMPARE(links[0].fundName, std::string("Evergreen Growth"));
    QCOMPARE(preview->currentIndex(), fund);
}

void StatementImportTest::aDifferingTotalIsRefusedUnlessAccepted()
{
    const std::string path = writeFile("total.csv",
        "Date,Security,Type,Quantity,Price,Fee,Total\n"
        "1/5/2023,Acme,Buy,10,32.50,4.95,-400.00\n"
        "1/6/2023,Acme,Buy,10,32.50,4.95,-329.95\n");
    StatementImport form(Ledger(), path, {}, {}, "$", menu_);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.waitUntilShown();
    // The stated 400.00 is compared with the worked 10 x 32.50 + 4.95 = 329.95. The second line
    // states just that amount, so it passes and has no tick in the accept column.
    QCOMPARE(form.plan().lines[0].verdict, ImportVerdict::Refused);
    QTableView *preview = form.preview();
    QAbstractItemModel *model = preview->model();
    const QModelIndex accept = model->index(0, ImportPreviewModel::AcceptColumn);
    QVERIFY(model->flags(accept) & Qt::ItemIsUserCheckable);
    QVERIFY(!(
        model->flags(model->index(1, ImportPreviewModel::AcceptColumn)) & Qt::ItemIsUserCheckable));
    const QString verdict
        = model->data(model->index(0, ImportPreviewModel::VerdictColumn), Qt::DisplayRole)
              .toString();
    QVERIFY2(
        verdict.contains(QStringLiteral("400.00")) && verdict.contains(QStringLiteral("329.95")),
        qPrintable(verdict));
    // Space on the refused line accepts its total; the line is then added.
    preview->setFocus();
    preview->setCurrentIndex(model->index(0, ImportPreviewModel::FundColumn));
    // Space acts on what the row offers: while the line is refused, it turns the acceptance on,
    // even from the fund column. Once the line is added, the same key in the same cell turns its
    // import tick instead.
    QTest::keyClick(preview, Qt::Key_Space);
    QCOMPARE(model->data(accept, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    form.waitUntilShown();
    QCOMPARE(form.plan().lines[0].verdict, ImportVerdict::Added);
    QCOMPARE(form.plan().added, 2);
    QVERIFY(form.importButton()->isEnabled());
    // Its tick then leaves it out, and the accept column takes the acceptance back.
    QTest::keyClick(preview, Qt::Key_Space);
    form.waitUntilShown();
    QCOMPARE(form.plan().lines[0].verdict, ImportVerdict::LeftOut);
    // In the accept column Space turns the acceptance itself. With it withdrawn the line reads
    // refused again and no longer left out, so the differing total outweighs the tick taken out
    // before.
    preview->setCurrentIndex(accept);
    QTest::keyClick(preview, Qt::Key_Space);
    form.waitUntilShown();
    QCOMPARE(form.plan().lines[0].verdict, ImportVerdict::Refused);
}

void StatementImportTest::theHoldingsCheckEndsThePreview()
{
    const std::string path = writeFile("positions.ofx", PositionsOfx);
    StatementImport form(Ledger(), path, {}, {}, "$", menu_);
    form.waitUntilShown();
    QVERIFY2(form.readable(), qPrintable(form.statusText()));
    QCOMPARE(form.plan().holdingDifferences, 1);
    QAbstractItemModel *model = form.preview()->model();
    const int last = model->rowCount() - 1;
    QVERIFY(last >= 1);
    // The row that reports the holdings belongs to no line of the statement, which lineOfRow()
    // marks with -1. Code that goes from a row to plan().lines must test for this first.
    QCOMPARE(form.previewModel()->lineOfRow(last), -1);
    const QString check
        = model->data(model->index(last, ImportPreviewModel::VerdictColumn), Qt::DisplayRole)
              .toString();
    // The statement gives a position of 120 units, but its one purchase brings 100 into an empty
    // ledger. The row names the stated figure, with four decimals.
    QVERIFY2(check.contains(QStringLiteral("120.0000")), qPrintable(check));
    QCOMPARE(model->data(model->index(last, ImportPreviewModel::VerdictColumn), Qt::ForegroundRole)
                 .value<QColor>(),
        form.previewModel()->refusedColour());
    QVERIFY(!(model->flags(model->index(last, 0)) & Qt::ItemIsUserCheckable));
    QVERIFY(form.statusText().contains(QStringLiteral("holdings of 1 fund differs")));
}

void StatementImportTest::aBrokersLayoutIsMappedFromItsOwnHeaderLine()
{
    const std::string path = writeFile("layout.csv",
        std::string(AccountLines)
            + "Run Date,Action,Symbol,Security Description,Quantity,Price,Commission,Fees,Amount\n"
              "01/05/2023,YOU BOUGHT ACME CORP (ACME) (Cash),ACME,ACME CORP,10,5.50,1,0.25,-56.25\n"
              "02/05/2023,YOU BOUGHT OTHER FUND (OTHF) (Cash),OTHF,OTHER FUND,20,6.00,1,0,-121\n"
              "03/05/2023,YOU SOLD ACME CORP (ACME) (Cash),ACME,ACME CORP,5,7.00,1,0.10,33.90\n");
    StatementImport form(Ledger(), path, {}, {}, "$", menu_);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.waitUntilShown();
    // The header found below the account's text names the columns.
    QCOMPARE(form.skipBox()->value(), 5);
    QCOMPARE(form.columnBox(CsvField::Date)->currentText(), QStringLiteral("1: Run Date"));
    QCOMPARE(form.columnBox(CsvField::Symbol)->currentText(), QStringLiteral("3: Symbol"));
    // Commission and fees are added.
    QCOMPARE(form.columnBox(CsvField::Commission)->currentText(), QStringLiteral("7+8"));
    QCOMPARE(form.plan().added, 3);
    // Money holds ten-thousandths, so 12500 units are 1.25, the sum of the commission 1 and the
    // fee 0.25. With it the line agrees with its amount: 10 x 5.50 + 1.25 = 56.25.
    QCOMPARE(form.plan().lines[0].record->commission, Money::fromUnits(12500));
    // One word per action, whatever the security, with the code it means.
    QTableWidget *words = form.actionWords();
    // The two purchases name different securities, yet they share one entry: the part they have in
    // common is kept and a star stands for the rest. With the sale that makes 2 words for 3 lines.
    QCOMPARE(words->rowCount(), 2);
    QCOMPARE(words->item(0, 0)->text(), QStringLiteral("YOU BOUGHT*"));
    QCOMPARE(qobject_cast<QComboBox *>(words->cellWidget(0, 1))->currentText(),
        QStringLiteral("B = Bought"));
    // The commission's column alone, typed: the fees are then missing from
    // the worked totals.
    QComboBox *commission = form.columnBox(CsvField::Commission);
    // Selecting all first makes the typed text replace the old entry, and Return hands it to the
    // form. The wait is part of the helper because the plan is read straight after each call.
    const auto type = [&](const QString &text) {
        commission->setFocus();
        commission->lineEdit()->selectAll();
        QTest::keyClicks(commission->lineEdit(), text);
        QTest::keyClick(commission->lineEdit(), Qt::Key_Return);
        form.waitUntilShown();
    };
    type(QStringLiteral("7"));
    QCOMPARE(form.plan().lines[0].record->commission, Money::fromUnits(10000));
    QCOMPARE(form.plan().lines[0].refusalKind, RefusalKind::TotalMismatch);
    // Only the second line has a fee of 0, so it alone still agrees: 20 x 6.00 + 1 = 121. The
    // first now gives 56.00 against 56.25, and the sale 34.00 against 33.90.
    QCOMPARE(form.plan().added, 1);
    // The spaces around the plus sign are accepted, although the box itself shows "7+8".
    type(QStringLiteral("7 + 8"));
    QCOMPARE(form.plan().added, 3);
    // The action column chosen afterwards offers its words with their codes.
    QComboBox *action = form.columnBox(CsvField::Action);
    action->setCurrentIndex(0);
    form.waitUntilShown();
    // Entry 0 takes the action column away, and without it there are no words to give a code to.
    // Choosing column 2 again must bring back both the words and their guessed codes.
    QCOMPARE(words->rowCount(), 0);
    action->setCurrentIndex(2);
    form.waitUntilShown();
    QCOMPARE(words->rowCount(), 2);
    QCOMPARE(qobject_cast<QComboBox *>(words->cellWidget(1, 1))->currentText(),
        QStringLiteral("S = Sold"));
    QCOMPARE(form.plan().added, 3);
}

QTEST_MAIN(StatementImportTest)
#include "statement_import_test.moc"
