// SPDX-License-Identifier: GPL-3.0-or-later
// The net-worth screen: typing into the two sheets, the totals, the file
// through the chooser (saved, opened, refused), the inserted blank line,
// the printout, Quick Help and the exit question.

#include "core/networth/net_worth_file.h"
#include "ui/common/editable_grid.h"
#include "ui/common/quick_help_panel.h"
#include "ui/networth/net_worth_calc.h"
#include "ui/screen_test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace tallimar;
using namespace tallimar::ui;

// Works the net-worth screen by keyboard and mouse and checks what the grids show, what the sheets
// hold and what ends up on disk. Before every test init builds a new state, a temporary folder and
// the screen; cleanup closes the screen afterwards. Most tests start from the sample entered by
// typeStatement, which ends with Calculate, since saving and printing work on calculated totals.
// Answers to dialogs, such as files, values, header lines and yes or no, are queued in user_
// before the click that uses them, and an empty queue stands for a cancel or a "No".
class NetWorthCalcTest : public ShownScreenTest<NetWorthCalc>
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { closeScreen(); }
    void typingIntoTheSheets();
    void valueCellsTakeAmountsOnly();
    void rowsBeyond30AreRefused();
    void calculateClosesGapsAndFillsSubTotals();
    void saveAndOpenThroughTheChooser();
    void openingAWrongFileEmptiesTheSheets();
    void savingFailsWithMessage14AndKeepsTheOldFile();
    void savingNothingAndCancelling();
    void insertBlankLine_data();
    void insertBlankLine();
    void printsTheLastTotals();
    void quickHelp();
    void exitAsksAboutUnsavedTotals();
    void exitAsksWhenTheSheetsDifferFromTheFile();

private:
    void type(SheetSide side, int row, int col, const QString &keys);
    void typeStatement();
    // Reads the text as the grid displays it, with separators and currency symbol; the stored
    // entries are checked through sheets().
    QString shown(SheetSide side, int row, int col) const
    {
        return screen_->grid(side)->shownText(row, col);
    }
    QString path(const QString &name) const { return dir_->filePath(name); }

    // Owned here and replaced by init. Destroying the old object deletes its folder and the files
    // in it, so no test sees what another one saved.
    std::unique_ptr<QTemporaryDir> dir_;
};

void NetWorthCalcTest::init()
{
    state_ = std::make_unique<AppState>();
    // Fixed before the screen is shown, so that the expected totals do not depend on the symbol
    // configured on the machine.
    state_->settings.currencySymbol = "$";
    dir_ = std::make_unique<QTemporaryDir>();
    showScreen();
}

// Choosing the cell afresh makes the first key replace its old entry. A test that wants to extend
// an entry must therefore call typeCharacter directly. The keys go in one at a time, so each can
// be accepted or refused by itself.
void NetWorthCalcTest::type(SheetSide side, int row, int col, const QString &keys)
{
    EditableGrid *grid = screen_->grid(side);
    grid->setFocus();
    grid->chooseCell(row, col);
    for (const QChar c : keys)
        typeCharacter(grid, QString(c));
}

// Leaves asset row 4 empty on purpose, so that Calculate has a gap to close. The sub total row
// gets no amount, as it is computed: 250,000 + 1,200.50 = 251,200.50. With Savings the assets are
// 254,200.50, and less the mortgage of 180,000 the net worth is 74,200.50.
void NetWorthCalcTest::typeStatement()
{
    type(SheetSide::Assets, 1, 0, "House");
    type(SheetSide::Assets, 1, 1, "250000");
    type(SheetSide::Assets, 2, 0, "Café, Paris");
    type(SheetSide::Assets, 2, 1, "1200.5");
    type(SheetSide::Assets, 3, 0, "sub total");
    type(SheetSide::Assets, 5, 0, "Savings");
    type(SheetSide::Assets, 5, 1, "3000");
    type(SheetSide::Liabilities, 1, 0, "Mortgage");
    type(SheetSide::Liabilities, 1, 1, "180000");
    QTest::mouseClick(screen_->calculateButton(), Qt::LeftButton);
}

void NetWorthCalcTest::typingIntoTheSheets()
{
    QCOMPARE(shown(SheetSide::Assets, 0, 0), QStringLiteral(" Assets"));
    QCOMPARE(shown(SheetSide::Liabilities, 0, 0), QStringLiteral(" Liabilities"));
    QVERIFY(!screen_->changesLabel()->isVisible());

    type(SheetSide::Assets, 1, 0, "Car");
    QCOMPARE(shown(SheetSide::Assets, 1, 0), QStringLiteral("Car"));
    QVERIFY(screen_->changesLabel()->isVisible());
    // Choosing the cell again: the first key replaces the name.
    type(SheetSide::Assets, 1, 0, "Bo\"at");
    // The double quote is not taken into the name; the data file uses that character to enclose
    // names.
    QCOMPARE(shown(SheetSide::Assets, 1, 0), QStringLiteral("Boat"));
    // Backspace shortens the name; what is typed next extends it.
    QTest::keyClick(screen_->assetGrid(), Qt::Key_Backspace);
    // Sent without choosing the cell again, since that would replace the name: "Boat" becomes
    // "Boa" and then "Boas".
    typeCharacter(screen_->assetGrid(), "s");
    QCOMPARE(shown(SheetSide::Assets, 1, 0), QStringLiteral("Boas"));
    QCOMPARE(screen_->sheets().assets[1].name.asText(), std::string("Boas"));
    // Enter moves down a row.
    QTest::keyClick(screen_->assetGrid(), Qt::Key_Return);
    QCOMPARE(screen_->assetGrid()->editRow(), 2);
    // Delete empties the entry.
    type(SheetSide::Assets, 2, 0, "Gone");
    QTest::keyClick(screen_->assetGrid(), Qt::Key_Delete);
    QCOMPARE(shown(SheetSide::Assets, 2, 0), QString());
    // A deleted entry is of the kind Empty, not a text of length zero.
    QVERIFY(screen_->sheets().assets[2].name.kind() == SheetCell::Kind::Empty);
    // A character the data file cannot hold is refused with the beep.
    const int beeps = user_->beeps;
    // The file holds one byte per character, as the é saved as E9 shows, so a name may contain
    // only characters with a code in that set.
    type(SheetSide::Assets, 3, 0, QString(QChar(0x20AC)) + QChar(0x4E2D));
    QCOMPARE(user_->beeps, beeps + 1); // the euro sign fits, the other does not
    QCOMPARE(shown(SheetSide::Assets, 3, 0), QString(QChar(0x20AC)));
}

void NetWorthCalcTest::valueCellsTakeAmountsOnly()
{
    type(SheetSide::Liabilities, 1, 1, "12.345");
    // The third decimal is dropped, not rounded up to 12.35.
    QCOMPARE(shown(SheetSide::Liabilities, 1, 1), QStringLiteral("12.34"));
    QCOMPARE(screen_->sheets().liabilities[1].value.amount(), Money::fromDouble(12.34));
    type(SheetSide::Liabilities, 1, 1, "1a,2");
    // The count runs from the start of the test and so covers "12.345" too. The letter and the
    // comma are refused, which leaves 12.
    QCOMPARE(user_->beeps, 2);
    QCOMPARE(shown(SheetSide::Liabilities, 1, 1), QStringLiteral("12.00"));
    // In a value cell one Backspace removes the whole amount, whereas in a name it takes off a
    // single character.
    QTest::keyClick(screen_->liabilityGrid(), Qt::Key_Backspace);
    QCOMPARE(shown(SheetSide::Liabilities, 1, 1), QString());
    QVERIFY(screen_->sheets().liabilities[1].value.kind() == SheetCell::Kind::Empty);
    // An amount beyond the money range cannot be typed.
    type(SheetSide::Liabilities, 2, 1, QString(20, QLatin1Char('9')));
    // Of the 20 nines 14 are accepted and 6 refused; the 2 are the beeps from the entries before.
    QCOMPARE(user_->beeps, 2 + 6);
    QCOMPARE(shown(SheetSide::Liabilities, 2, 1), QStringLiteral("99,999,999,999,999.00"));
}

void NetWorthCalcTest::rowsBeyond30AreRefused()
{
    // Row 31 is the first one past the limit. Typing, Delete and Backspace must each be refused,
    // which gives 2 * 3 = 6 messages; choosing the cell by itself gives none.
    for (int row : { 31, 33 }) {
        type(SheetSide::Assets, row, 0, "X");
        QTest::keyClick(screen_->assetGrid(), Qt::Key_Delete);
        QTest::keyClick(screen_->assetGrid(), Qt::Key_Backspace);
    }
    QCOMPARE(user_->messages, std::vector<Message>(6, Message::RowLimit30));
    QCOMPARE(shown(SheetSide::Assets, 33, 0), QString());
    QVERIFY(!screen_->changesLabel()->isVisible());
}

void NetWorthCalcTest::calculateClosesGapsAndFillsSubTotals()
{
    typeStatement();
    // The two marks differ: the label tells of typing that has not been calculated yet, and
    // changed() of calculated totals that have not been saved.
    QVERIFY(!screen_->changesLabel()->isVisible());
    QVERIFY(screen_->changed());
    // Savings, typed in row 5, has moved up to row 4. The total stands three rows below the last
    // entry: row 4 + 3 = 7 for the assets and 1 + 3 = 4 for the single liability.
    const QStringList names { shown(SheetSide::Assets, 1, 0), shown(SheetSide::Assets, 2, 0),
        shown(SheetSide::Assets, 3, 0), shown(SheetSide::Assets, 4, 0),
        shown(SheetSide::Assets, 7, 0) };
    QCOMPARE(
        names, (QStringList { "House", "Café, Paris", "sub total", "Savings", "Total Assets" }));
    QCOMPARE(shown(SheetSide::Assets, 3, 1), QStringLiteral("251,200.50"));
    QCOMPARE(shown(SheetSide::Assets, 7, 1), QStringLiteral("$254,200.50"));
    QCOMPARE(shown(SheetSide::Liabilities, 4, 1), QStringLiteral("$180,000.00"));
    QCOMPARE(screen_->netWorthText(), QStringLiteral("$74,200.50"));

    // A larger debt: the minus sign follows the symbol.
    type(SheetSide::Liabilities, 1, 1, "300000");
    QTest::mouseClick(screen_->calculateButton(), Qt::LeftButton);
    // 254,200.50 - 300,000 = -45,799.50.
    QCOMPARE(screen_->netWorthText(), QStringLiteral("$-45,799.50"));
}

void NetWorthCalcTest::saveAndOpenThroughTheChooser()
{
    typeStatement();
    const std::string folder = dir_->path().toStdString() + "/";
    user_->files.push_back({ folder, "Family.KVW" });
    QTest::mouseClick(screen_->saveButton(), Qt::LeftButton);
    QVERIFY(user_->messages.empty());
    QCOMPARE(user_->fileRequests.size(), size_t(1));
    QVERIFY(user_->fileRequests[0].mode == FileMode::Save);
    QVERIFY(user_->fileRequests[0].kind == FileKind::NetWorth);
    QCOMPARE(state_->loadedFileName, std::string("Family.KVW"));
    QCOMPARE(state_->chosenFolder, folder);
    QVERIFY(!screen_->changed());
    QFile file(path("Family.KVW"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The first line holds the numbers of assets and liabilities. After it, each line pairs an
    // asset with the liability of the same row, and a missing liability leaves two empty fields.
    // Amounts are written without separators or trailing zeros, and lines end in CR LF.
    QVERIFY(bytes.startsWith(
        "4,1\r\n\"House\",250000,\"Mortgage\",180000\r\n\"Caf\xe9, Paris\",1200.5,,\r\n"));

    // A copy of the sheets as saved. The name is changed next, so that the comparison after
    // opening proves the sheets came from the file.
    const NetWorthSheets saved = screen_->sheets();
    type(SheetSide::Assets, 1, 0, "Changed");
    user_->files.push_back({ folder, "Family.KVW" });
    QTest::mouseClick(screen_->openButton(), Qt::LeftButton);
    QCOMPARE(user_->fileRequests.size(), size_t(2));
    QVERIFY(user_->fileRequests[1].mode == FileMode::Open);
    // The chooser is offered the name and folder of the file saved last.
    QCOMPARE(user_->fileRequests[1].proposedName, std::string("Family.KVW"));
    QCOMPARE(user_->fileRequests[1].lastFolder, folder);
    QVERIFY(screen_->sheets().assets == saved.assets);
    QVERIFY(screen_->sheets().liabilities == saved.liabilities);
    QCOMPARE(shown(SheetSide::Assets, 2, 0), QStringLiteral("Café, Paris"));
    QCOMPARE(screen_->netWorthText(), QStringLiteral("$74,200.50"));
    QVERIFY(!screen_->changed());
    QVERIFY(screen_->isVisible());
}

void NetWorthCalcTest::openingAWrongFileEmptiesTheSheets()
{
    typeStatement();
    // Set by hand, so that the check at the end can see the failed opening clear it.
    state_->loadedFileName = "Family.KVW";
    QFile file(path("Short.KVW"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1,0\r\n");
    for (int i = 0; i < 20; ++i)
        file.write("\"A\",1,,\r\n");
    // Closing flushes the rows to disk before the screen reads the file.
    file.close();
    const std::string folder = dir_->path().toStdString() + "/";
    // The second name does not exist. Both must lead to the same message and leave the sheets
    // empty, not showing the typed statement or part of a file.
    for (const char *name : { "Short.KVW", "Missing.KVW" }) {
        user_->files.push_back({ folder, name });
        QTest::mouseClick(screen_->openButton(), Qt::LeftButton);
    }
    QCOMPARE(user_->messages, std::vector<Message>(2, Message::FileNotFound));
    QCOMPARE(screen_->sheets().assetCount, 0);
    QCOMPARE(screen_->sheets().liabilityCount, 0);
    QCOMPARE(shown(SheetSide::Assets, 1, 0), QString());
    // With no entries the total moves up to row 0 + 3 = 3.
    QCOMPARE(shown(SheetSide::Assets, 3, 1), QStringLiteral("$0.00"));
    QCOMPARE(state_->loadedFileName, std::string());
}

void NetWorthCalcTest::savingFailsWithMessage14AndKeepsTheOldFile()
{
    typeStatement();
    const std::string folder = dir_->path().toStdString() + "/";
    QFile old(path("Old.KVW"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("kept as it was");
    old.close();
    // A folder that is gone, the pattern left in the name box, and a name
    // that is a folder.
    QVERIFY(QDir(dir_->path()).mkdir("Taken.KVW"));
    // The three targets fail for different reasons but must give the same message, and the typed
    // entries have to survive each failure.
    for (const ChosenFile &target : { ChosenFile { folder + "gone/", "New.KVW" },
             ChosenFile { folder, "*.kvw" }, ChosenFile { folder, "Taken.KVW" } }) {
        user_->files.push_back(target);
        QTest::mouseClick(screen_->saveButton(), Qt::LeftButton);
    }
    QCOMPARE(user_->messages, std::vector<Message>(3, Message::BadNetWorthFileName));
    QCOMPARE(screen_->sheets().assetCount, 4);
    QCOMPARE(state_->loadedFileName, std::string());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("kept as it was"));
    // QDir::Files leaves out the folder Taken.KVW, so the list also proves that no partly written
    // file stays behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList { "Old.KVW" });
}

void NetWorthCalcTest::savingNothingAndCancelling()
{
    // With empty sheets the message comes before any chooser, which is why no file request is
    // recorded.
    QTest::mouseClick(screen_->saveButton(), Qt::LeftButton);
    QCOMPARE(user_->messages, std::vector<Message> { Message::NoRecords });
    QVERIFY(user_->fileRequests.empty());

    typeStatement();
    QVERIFY(screen_->changed());
    state_->chosenFolder = dir_->path().toStdString() + "/";
    QTest::mouseClick(screen_->saveButton(), Qt::LeftButton); // the chooser is cancelled
    QCOMPARE(user_->fileRequests.size(), size_t(1));
    // Cancelling clears changed() although nothing was written, so leaving cannot rely on that
    // mark alone; the question below must still come.
    QVERIFY(!screen_->changed());
    QCOMPARE(state_->chosenFolder, std::string()); // the next chooser opens in the documents
    QCOMPARE(user_->messages.size(), size_t(1)); // no failure reported for a cancel
    // Nothing was saved: leaving still asks ("&No" leaves).
    QTest::mouseClick(screen_->exitButton(), Qt::LeftButton);
    // No answer is queued, so the question gets "No" and the screen returns to the menu.
    QCOMPARE(user_->questions, std::vector<Question> { Question::FileWillBeErased });
    QCOMPARE(host_->returns, 1);
}

void NetWorthCalcTest::insertBlankLine_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("names");
    // The new line pushes everything from row 2 down, so Savings lands in row 5, beyond the four
    // rows that are read.
    QTest::newRow("assets at 2") << 0 << "2"
                                 << QStringList { "House", "BlankLine", "Café, Paris",
                                        "sub total" };
    QTest::newRow("row 29 refused")
        << 0 << "29" << QStringList { "House", "Café, Paris", "sub total", "Savings" };
    QTest::newRow("cancelled") << 0 << ""
                               << QStringList { "House", "Café, Paris", "sub total", "Savings" };
    // A fraction in the answer is accepted: 1.4 means row 1.
    QTest::newRow("liabilities at 1")
        << 1 << "1.4" << QStringList { "BlankLine", "Mortgage", "", "" };
}

void NetWorthCalcTest::insertBlankLine()
{
    QFETCH(int, side);
    QFETCH(QString, answer);
    QFETCH(QStringList, names);
    typeStatement();
    const SheetSide sheet = side == 0 ? SheetSide::Assets : SheetSide::Liabilities;
    screen_->grid(sheet)->chooseCell(2, 0);
    // An empty answer is not queued at all, and the prompt then counts as cancelled.
    if (!answer.isEmpty())
        user_->values.push_back(answer.toStdString());
    QTest::mouseClick(screen_->insertButton(sheet), Qt::LeftButton);
    QCOMPARE(user_->valuePrompts.size(), size_t(1));
    // The prompt proposes the row of the chosen cell, here 2, whatever row is then answered.
    QCOMPARE(user_->valuePrompts[0].insertAtRow, std::optional<int>(2));
    QStringList shownNames;
    for (int r = 1; r <= 4; ++r)
        shownNames << shown(sheet, r, 0);
    QCOMPARE(shownNames, names);
    // The mode code must be back to its reset state whether the line was inserted, refused or
    // cancelled.
    QVERIFY(state_->modeCode.isReset());
}

void NetWorthCalcTest::printsTheLastTotals()
{
    typeStatement();
    // Typed after Calculate and so not part of the totals; the printout must show the statement as
    // last calculated.
    type(SheetSide::Assets, 9, 0, "Typed later");
    user_->headerLines.push_back("Our statement");
    QTest::mouseClick(screen_->printerButton(), Qt::LeftButton);
    QCOMPARE(user_->printouts.size(), size_t(1));
    const QString text = QString::fromStdString(printoutText(user_->printouts[0]));
    QVERIFY(text.contains(" Our statement\n"));
    QVERIFY(text.contains("NET WORTH STATEMENT"));
    QVERIFY(text.contains(" Savings                       3,000.00\n"));
    QVERIFY(!text.contains("Typed later"));
    QVERIFY(text.contains("Net Worth =     $74,200.50"));
    // A cancelled header prints nothing.
    QTest::mouseClick(screen_->printerButton(), Qt::LeftButton);
    // The first print used up the only header line, so the second click finds none and counts as
    // cancelled.
    QCOMPARE(user_->printouts.size(), size_t(1));
}

void NetWorthCalcTest::quickHelp()
{
    QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
    QVERIFY(screen_->helpPanel()->isVisible());
    QCOMPARE(screen_->helpButton()->text(), QStringLiteral("Close &Help"));
    const QString help = screen_->helpPanel()->toPlainText();
    QVERIFY(help.startsWith("\nOpen File from disk or start a new file. Load NetSampl.KVW"));
    QVERIFY(help.endsWith("\n\n" + QString(70, ' ') + "End"));
    QCOMPARE(help.count("\n\n"), 8);
    // A typed key is refused with the beep.
    typeCharacter(screen_->helpPanel(), "x");
    QCOMPARE(user_->beeps, 1);
    // The button closes it again, and so does working in a sheet.
    QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
    QVERIFY(!screen_->helpPanel()->isVisible());
    QTest::mouseClick(screen_->helpButton(), Qt::LeftButton);
    QVERIFY(screen_->helpPanel()->isVisible());
    screen_->assetGrid()->setFocus(Qt::MouseFocusReason);
    QVERIFY(!screen_->helpPanel()->isVisible());
    QCOMPARE(screen_->helpButton()->text(), QStringLiteral("Quick &Help"));
}

void NetWorthCalcTest::exitAsksAboutUnsavedTotals()
{
    typeStatement();
    state_->loadedFileName = "Family.KVW";
    // True is "Yes, go back and save", so exitToMenu has to return false and stay on the screen.
    user_->yesNoAnswers = { true };
    QVERIFY(!screen_->exitToMenu());
    QCOMPARE(user_->questions, std::vector<Question> { Question::FileWillBeErased });
    QCOMPARE(user_->questionTexts[0],
        std::string("Family.KVW file in memory will be erased. Do you wish to go back and save it "
                    "to Disk?."));
    QCOMPARE(host_->returns, 0);
    // The same question when the program ends: "&Yes" keeps it running.
    user_->yesNoAnswers = { true };
    QVERIFY(!screen_->mayClose());
    // The queued answer is used up, so this call and the next get "No" and may go ahead.
    QVERIFY(screen_->mayClose()); // "&No"
    QVERIFY(screen_->exitToMenu());
    QCOMPARE(host_->returns, 1);
    QCOMPARE(state_->loadedFileName, std::string());
}

void NetWorthCalcTest::exitAsksWhenTheSheetsDifferFromTheFile()
{
    // Typed and never calculated: the values are not lost without the question.
    type(SheetSide::Assets, 1, 0, "Boat");
    type(SheetSide::Assets, 1, 1, "900");
    // changed() is still false because nothing was calculated, yet the question must come: leaving
    // also compares the sheets with the file.
    QVERIFY(!screen_->changed());
    // One answer for each of the two calls below; both mean staying.
    user_->yesNoAnswers = { true, true };
    QVERIFY(!screen_->mayClose());
    QVERIFY(!screen_->exitToMenu());
    QCOMPARE(user_->questions.size(), size_t(2));

    // Saved, then opened and calculated again: nothing differs, no question.
    QTest::mouseClick(screen_->calculateButton(), Qt::LeftButton);
    const std::string folder = dir_->path().toStdString() + "/";
    user_->files.push_back({ folder, "Boat.KVW" });
    QTest::mouseClick(screen_->saveButton(), Qt::LeftButton);
    QVERIFY(screen_->mayClose());
    user_->files.push_back({ folder, "Boat.KVW" });
    QTest::mouseClick(screen_->openButton(), Qt::LeftButton);
    QTest::mouseClick(screen_->calculateButton(), Qt::LeftButton);
    QVERIFY(screen_->mayClose());
    // Without a queued answer mayClose would be true after a question as well, so only the
    // unchanged count proves that none was asked.
    QCOMPARE(user_->questions.size(), size_t(2));

    // A value typed over the opened one asks again; typed back, it does not.
    type(SheetSide::Assets, 1, 1, "901");
    user_->yesNoAnswers = { true };
    QVERIFY(!screen_->mayClose());
    // The comparison goes by content: with 900 back in the cell the sheets equal the file again,
    // although they were edited twice.
    type(SheetSide::Assets, 1, 1, "900");
    QVERIFY(screen_->mayClose());
    QCOMPARE(user_->questions.size(), size_t(3));
}

QTEST_MAIN(NetWorthCalcTest)
#include "net_worth_calc_test.moc"
