// SPDX-License-Identifier: GPL-3.0-or-later
// The import of a statement from the manager's menu: the mapping form
// found by the file's header line, lines unticked, "&Import" replacing the
// ledger in one step and marking it changed, "&Cancel" and a bad file
// changing nothing, and a profile saved from the form.

#include "core/common/program_files.h"
#include "core/import/csv_statement.h"
#include "core/import/import_mapping.h"
#include "ui/fund_menu_fixture.h"
#include "ui/ledger/fund_menu.h"
#include "ui/ledger/statement_import.h"
#include "ui/recording_interaction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

std::string sample(const char *name)
{
    return (findProgramFiles().sampleFolder / name).string();
}

std::vector<ImportMapping> sampleProfiles()
{
    return readProfiles(findProgramFiles().sampleFolder / ProfilesFileName);
}

} // namespace

class StatementImportTest : public FundMenuFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void csvIsReadThroughTheProfileOfItsHeaderLine();
    void untickedLinesAreLeftOut();
    void aBadFileIsNamedWithItsLineAndImportsNothing();
    void theMappingFormSavesAProfile();
    void importReplacesTheLedgerInOneStepAndCancelChangesNothing();
};

void StatementImportTest::init()
{
    startMenuTest();
    showMenu();
}

void StatementImportTest::cleanup()
{
    stopMenuTest();
}

void StatementImportTest::csvIsReadThroughTheProfileOfItsHeaderLine()
{
    StatementImport form(Ledger(), sample("Broker.csv"), sampleProfiles(), {}, "$", menu_);
    form.waitUntilShown();
    QVERIFY2(form.readable(), qPrintable(form.statusText()));
    QCOMPARE(form.profileBox()->currentText(), QStringLiteral("Broker sample"));
    QCOMPARE(form.delimiterBox()->currentText(), QStringLiteral("Semicolon"));
    QCOMPARE(form.decimalBox()->currentIndex(), 1);
    QCOMPARE(form.dateOrderBox()->currentText(), QStringLiteral("Day Month Year"));
    QCOMPARE(form.columnBox(CsvField::Fund)->currentText(), QStringLiteral("2: Wertpapier"));
    QCOMPARE(form.actionWords()->rowCount(), 5);
    QCOMPARE(form.plan().added, 4);
    QCOMPARE(form.preview()->model()->rowCount(), 5);
    QVERIFY(form.importButton()->isEnabled());
    QVERIFY(
        form.statusText().startsWith(QStringLiteral("4 will be added, 0 already in the ledger")));

    // "Einzahlung" given a code is still no investment transaction: it names no fund.
    auto *code = qobject_cast<QComboBox *>(form.actionWords()->cellWidget(4, 1));
    QVERIFY(code);
    QCOMPARE(form.actionWords()->item(4, 0)->text(), QStringLiteral("Einzahlung"));
    code->setCurrentIndex(1);
    form.waitUntilShown();
    QCOMPARE(form.plan().lines[4].verdict, ImportVerdict::NotImported);
    QCOMPARE(form.plan().added, 4);
}

void StatementImportTest::untickedLinesAreLeftOut()
{
    StatementImport form(Ledger(), sample("Broker.qif"), {}, {}, "$", menu_);
    form.waitUntilShown();
    QVERIFY2(form.readable(), qPrintable(form.statusText()));
    QVERIFY(!form.columnBox(CsvField::Date));
    const int added = form.plan().added;
    QAbstractItemModel *model = form.preview()->model();
    QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    form.waitUntilShown();
    QCOMPARE(form.plan().lines[0].verdict, ImportVerdict::LeftOut);
    // The split needed the shares of the line left out.
    QCOMPARE(form.plan().added, added - 2);
    // ShrsIn is not imported, so it has no tick.
    QVERIFY(!(model->flags(model->index(3, 0)) & Qt::ItemIsUserCheckable));
}

void StatementImportTest::aBadFileIsNamedWithItsLineAndImportsNothing()
{
    const std::string path = dir_->path().toStdString() + "/broken.ofx";
    std::ofstream(path) << "OFXHEADER:100\nDATA:OFXSGML\n\n";
    StatementImport form(Ledger(), path, {}, {}, "$", menu_);
    form.waitUntilShown();
    QVERIFY(!form.readable());
    QCOMPARE(form.statusText(),
        QString::fromStdString(
            path + ", line 4: the OFX header is not followed by an <OFX> element"));
    QVERIFY(!form.importButton()->isEnabled());
    QCOMPARE(form.preview()->model()->rowCount(), 0);
}

void StatementImportTest::theMappingFormSavesAProfile()
{
    const std::string path = dir_->path().toStdString() + "/broker.csv";
    std::ofstream(path) << "Date,Security,Type,Quantity,Price,Fee,Total\n"
                           "1/2/2023,Acme,Purchase,10,5.50,1,56\n";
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
    QCOMPARE(saved[0].headerKey, std::string("Date|Security|Type|Quantity|Price|Fee|Total"));
    QCOMPARE(saved[0].codeOf("Purchase"), std::optional(TransactionCode::Bought));
}

void StatementImportTest::importReplacesTheLedgerInOneStepAndCancelChangesNothing()
{
    QVERIFY(menu_->importButton()->isVisible());
    QCOMPARE(menu_->importButton()->text(), QStringLiteral("&Import Statement..."));
    std::string chosen = sample("Broker.ofx");
    menu_->chooseStatement = [&](QWidget *) { return std::optional(chosen); };
    bool accept = false;
    menu_->previewImport = [&](const Ledger &ledger, const std::string &path, QWidget *parent) {
        StatementImport form(ledger, path, {}, {}, "$", parent);
        form.waitUntilShown();
        return accept ? std::optional(form.result()) : std::nullopt;
    };
    QTest::mouseClick(menu_->importButton(), Qt::LeftButton);
    QVERIFY(!state_->ledger.changed);
    QVERIFY(!state_->ledger.ledger.hasRecords());

    accept = true;
    QTest::mouseClick(menu_->importButton(), Qt::LeftButton);
    QVERIFY(state_->ledger.changed);
    QCOMPARE(state_->ledger.ledger.recordCount(), 5);
    QCOMPARE(menu_->infoBox()->text(), QStringLiteral(" Funds = 3    Records = 5 "));
    // The same file again adds nothing.
    QTest::mouseClick(menu_->importButton(), Qt::LeftButton);
    QCOMPARE(state_->ledger.ledger.recordCount(), 5);
    // Undo takes the whole import back in one step.
    QCOMPARE(menu_->undoStack().count(), 1);
    menu_->undoStack().undo();
    QVERIFY(!state_->ledger.ledger.hasRecords());
}

QTEST_MAIN(StatementImportTest)
#include "statement_import_test.moc"
