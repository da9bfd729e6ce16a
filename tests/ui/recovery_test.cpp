// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies: a screen keeps its copy while changes are unsaved and
// drops it when they are saved, undone or left; at the start the menu
// offers what a program that stopped left, opens it in its screen or
// discards it, and sets a damaged copy aside.

#include "core/common/recovery.h"
#include "core/dead_process.h"
#include "core/ledger/ledger_file.h"
#include "core/ledger_records.h"
#include "core/networth/net_worth_file.h"
#include "core/scratch_folder.h"
#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"
#include "ui/common/editable_grid.h"
#include "ui/common/recovery_keeper.h"
#include "ui/common/undo_steps.h"
#include "ui/ledger/fund_menu.h"
#include "ui/networth/net_worth_calc.h"
#include "ui/recording_interaction.h"
#include "ui/screen_test_support.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallimar;
using tallimar::testing::deadPid;
using namespace tallimar::ui;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// A host that keeps recovery copies in a folder of the test's.
class KeepingHost : public RecordingHost
{
public:
    // The service takes the folder as given; the tests pass the one from folder() and read the
    // copies back from there.
    explicit KeepingHost(const fs::path &folder)
        : service(folder)
    {
    }
    // Hands out a pointer to the host's own member, so the host has to outlive the screens built
    // on it. The tests declare the host before the window for that reason: locals are destroyed in
    // reverse order.
    RecoveryService *recovery() override { return &service; }
    // Public, so that a test can reach the writer and flush it before it looks at the disk.
    RecoveryService service;
};

// The funds are added out of alphabetical order, "beta" before "Alpha", which gives a click on the
// sort button something to change. Each call builds a fresh ledger, so a recovered one can be
// compared with oneFund() even after the first was altered.
Ledger oneFund()
{
    Ledger ledger;
    ledger.addFund("beta");
    ledger.addFund("Alpha");
    ledger.addRecord(tallimar::testing::bought(1, 10, 100, year(1999) / March / 15));
    return ledger;
}

// Reads the whole file in binary, so the bytes come back as they were written. A file that cannot
// be opened gives an empty string, not an error.
std::string contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Qt Test runs init() before and cleanup() after each test slot, so no test sees another's folder,
// state or recorded answers. The first two tests drive a screen directly through a KeepingHost;
// the others start a whole MDIContainer and point XDG_STATE_HOME into the temporary folder, so
// that recoveryFolder() lies there.
class RecoveryTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theManagerKeepsItsCopyWhileUnsaved();
    void theSheetsKeepTheirCopyWhileUnsaved();
    void theMenuOffersWhatAStoppedProgramLeft();
    void aDamagedCopyIsSetAside();
    void aFileNamedOnTheCommandLineWaitsForTheOffer();
    void aFolderThatCannotBeMadeIsSaidOnce();
    void namesAreShownAsTheyAre();

private:
    // A ledger copy left by a program that ended, in the folder of
    // XDG_STATE_HOME (set here); its path.
    fs::path leaveLedgerCopy(const std::string &fileName, const std::string &folder);
    // Used by the tests with a KeepingHost only; the tests of the menu ask recoveryFolder()
    // instead.
    fs::path folder() const { return fs::path(dir_->path().toStdString()) / "recovery"; }
    // The copy of the running program: its file name is made from the kind and the process id. The
    // screens run in the test's own process, so getpid() here gives the id they are filed under.
    fs::path own(RecoveryKind kind) const
    {
        return folder() / recoveryFileName(kind, static_cast<long>(::getpid()));
    }
    // Held by pointers so that init() can replace them for each test.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<RecordingInteraction> user_;
};

void RecoveryTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    state_ = std::make_unique<AppState>();
    state_->settings.currencySymbol = "$";
    user_ = std::make_unique<RecordingInteraction>();
}

void RecoveryTest::cleanup()
{
    // The folder goes last, since destroying the QTemporaryDir deletes it with all it holds. The
    // windows are locals of the test slots and are gone by now, so none is left referring to the
    // user or the state.
    user_.reset();
    state_.reset();
    dir_.reset();
}

void RecoveryTest::theManagerKeepsItsCopyWhileUnsaved()
{
    KeepingHost host(folder());
    {
        // The window has a block of its own, so that the screen, its child, is destroyed at the
        // closing brace while the host is still there to be asked about the copy.
        QWidget window;
        auto *menu = new FundMenu({ *state_, *user_, host }, &window);
        // Set straight into the state, behind the screen's back; the change the screen itself
        // makes is the sort below.
        state_->ledger.ledger = oneFund();
        state_->loadedFileName = "MINE.KVS";
        QTest::mouseClick(menu->sortButton(), Qt::LeftButton);
        // Copies go to disk through the writer, so each look at the folder is preceded by a flush;
        // without it the check could run before the write or the removal.
        host.service.writer().flush();
        const std::optional<RecoveryFile> kept
            = parseRecoveryText(contents(own(RecoveryKind::Ledger)));
        QVERIFY(kept);
        QCOMPARE(kept->fileName, std::string("MINE.KVS"));
        // Compared with the ledger as it is after the sort, so a copy taken before the change
        // would fail here. The right side is wrapped in an optional because the parser returns
        // one, empty when the bytes are no ledger.
        QCOMPARE(parseLedgerFile(kept->bytes), std::optional(state_->ledger.ledger));
        QVERIFY(menu->findChild<RecoveryKeeper *>()->timer().isActive());

        // Saved: nothing to recover. Undone past the save: kept again.
        user_->files.push_back({ dir_->path().toStdString() + "/", "MINE.KVS" });
        // Saving takes the folder and name queued just above; with nothing queued the chooser
        // would count as cancelled and nothing would be saved.
        QTest::mouseClick(menu->saveButton(), Qt::LeftButton);
        host.service.writer().flush();
        QVERIFY(!fs::exists(own(RecoveryKind::Ledger)));
        QVERIFY(!menu->findChild<RecoveryKeeper *>()->timer().isActive());
        // Takes back the sort, which the saved file already contains, so the ledger differs from
        // the file again and needs a copy.
        menu->undoActions()->undoAction()->trigger();
        host.service.writer().flush();
        // The new copy names the folder chosen for the save, so a recovered ledger still knows
        // where its file lies.
        QCOMPARE(parseRecoveryText(contents(own(RecoveryKind::Ledger)))->folder,
            dir_->path().toStdString() + "/");
    }
    // Leaving the manager (here: the screen going) is a clean exit.
    host.service.writer().flush();
    QVERIFY(!fs::exists(own(RecoveryKind::Ledger)));
}

void RecoveryTest::theSheetsKeepTheirCopyWhileUnsaved()
{
    KeepingHost host(folder());
    QWidget window;
    auto *screen = new NetWorthCalc({ *state_, *user_, host }, &window);
    EditableGrid *grid = screen->assetGrid();
    // Cell (1, 0) is the name of the asset at index 1, as the check on assets[1] below shows.
    grid->chooseCell(1, 0);
    // A single typed character is enough for a copy to be kept.
    typeCharacter(grid, QStringLiteral("H"));
    host.service.writer().flush();
    const std::optional<RecoveryFile> kept
        = parseRecoveryText(contents(own(RecoveryKind::NetWorth)));
    QVERIFY(kept);
    QCOMPARE(kept->kind, RecoveryKind::NetWorth);
    QCOMPARE(parseNetWorthFile(kept->bytes)->assets[1].name.asText(), std::string("H"));
    // Undone back to the empty sheets: nothing to recover.
    screen->undoActions()->undoAction()->trigger();
    // Unlike in the manager's test, nothing was saved in between, so the undo leads back to the
    // starting point and the copy has to go.
    host.service.writer().flush();
    QVERIFY(!fs::exists(own(RecoveryKind::NetWorth)));
}

void RecoveryTest::theMenuOffersWhatAStoppedProgramLeft()
{
    // Must be set before recoveryFolder() is asked and before the window is built, so that both
    // work in the temporary folder and not in the user's own.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(dir_->path().toStdString() + "/state"));
    const fs::path left = *recoveryFolder();
    fs::create_directories(left);
    // The id of a process that has ended. It goes both into the contents and into the file name,
    // as it would for a copy written by that program.
    const long pid = deadPid();
    RecoveryFile file;
    file.kind = RecoveryKind::Ledger;
    file.fileName = "MINE.KVS";
    file.folder = "/home/me/";
    file.changedAt = 1766251805;
    file.pid = pid;
    file.bytes = *ledgerFileText(oneFund());
    const fs::path path = left / recoveryFileName(RecoveryKind::Ledger, pid);
    tallimar::testing::putFile(path, recoveryText(file));
    // Starts as the ledger's copy, so both come from the same stopped program; kind, name, time
    // and bytes are then replaced.
    RecoveryFile statement = file;
    statement.kind = RecoveryKind::NetWorth;
    // Without a file name the sheets are offered as "a new statement".
    statement.fileName.clear();
    // Changed later than the ledger by 60; the checks below expect the ledger to be offered first.
    statement.changedAt += 60;
    NetWorthSheets sheets;
    sheets.assets[1].name = SheetCell::text("House");
    sheets.assetCount = 1;
    statement.bytes = *netWorthFileText(sheets);
    const fs::path sheetsPath = left / recoveryFileName(RecoveryKind::NetWorth, pid);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the window starts.
    std::ofstream(sheetsPath, std::ios::binary) << recoveryText(statement);

    {
        MDIContainer window(dir_->path().toStdString(), *user_);
        window.start();
        MenuMain *menu = window.menu();
        // isHidden() tells the label's own state, whether or not the window around it is on
        // screen; isVisible() would depend on both.
        QVERIFY(!menu->recoveryNotice()->isHidden());
        QVERIFY(menu->recoveryNotice()->text().startsWith(
            QStringLiteral("Unsaved changes to MINE.KVS (Investment Manager), last changed ")));
        QVERIFY(!menu->recoverButton()->isHidden());

        QTest::mouseClick(menu->recoverButton(), Qt::LeftButton);
        auto *manager = qobject_cast<FundMenu *>(window.currentScreen());
        QVERIFY(manager);
        QCOMPARE(window.state().ledger.ledger, oneFund());
        // Recovered data is still unsaved, so the ledger has to be marked as changed.
        QVERIFY(window.state().ledger.changed);
        QCOMPARE(window.state().loadedFileName, std::string("MINE.KVS"));
        QCOMPARE(window.state().chosenFolder, std::string("/home/me/"));
        // The copy is now this program's own, with its time of the last change.
        window.recovery()->writer().flush();
        // The stopped program's copy goes once this program has taken the ledger over; otherwise
        // it would be offered again at the next start.
        QVERIFY(!fs::exists(path));
        const fs::path mine = window.recovery()->ownPath(RecoveryKind::Ledger);
        // The time is that of the last real change, not of the recovery.
        QCOMPARE(parseRecoveryText(contents(mine))->changedAt, file.changedAt);

        // The statement is offered next; discarding it asks once, then removes it.
        QCOMPARE(menu->recoveryNotice()->text().left(52),
            QStringLiteral("Unsaved changes to a new statement (Net Worth), last"));
        // No answer is queued, so the recording user presses the last button, and the copy and its
        // notice stay.
        QTest::mouseClick(menu->discardButton(), Qt::LeftButton); // "&Keep them"
        QCOMPARE(user_->choiceTexts,
            (std::vector<std::string> { "Discard the unsaved changes "
                                        "to the new statement? They "
                                        "cannot be recovered afterwards." }));
        QVERIFY(fs::exists(sheetsPath));
        QVERIFY(!menu->recoveryNotice()->isHidden());
        // Index 0 is the first button, the one that discards. The question is put again on the
        // second click, which makes two texts in all.
        user_->choiceAnswers = { 0 };
        QTest::mouseClick(menu->discardButton(), Qt::LeftButton);
        QCOMPARE(user_->choiceTexts.size(), std::size_t(2));
        QVERIFY(!fs::exists(sheetsPath));
        QVERIFY(menu->recoveryNotice()->isHidden());
    }
    // A clean exit leaves nothing to recover.
    QVERIFY(fs::is_empty(left));
    // The environment belongs to the whole process, so the setting would otherwise carry over into
    // the next test.
    qunsetenv("XDG_STATE_HOME");
}

void RecoveryTest::aDamagedCopyIsSetAside()
{
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(dir_->path().toStdString() + "/state"));
    const fs::path left = *recoveryFolder();
    fs::create_directories(left);
    const long pid = deadPid();
    const fs::path path = left / recoveryFileName(RecoveryKind::Ledger, pid);
    RecoveryFile file;
    file.pid = pid;
    // The wrapping is written by recoveryText() as for a good copy; what it carries is no ledger.
    file.bytes = "not a ledger";
    tallimar::testing::putFile(path, recoveryText(file));
    {
        MDIContainer window(dir_->path().toStdString(), *user_);
        window.start();
        MenuMain *menu = window.menu();
        QVERIFY(menu->recoveryNotice()->text().startsWith(
            QStringLiteral("A recovery copy could not be read and was set aside: ")));
        QVERIFY(menu->recoverButton()->isHidden());
        // With nothing to open or discard, the same button only dismisses the notice.
        QCOMPARE(menu->discardButton()->text(), QStringLiteral("&OK"));
        QTest::mouseClick(menu->discardButton(), Qt::LeftButton);
        QVERIFY(menu->recoveryNotice()->isHidden());
    }
    QVERIFY(!fs::exists(path));
    // Set aside means kept under its old name with ".damaged" added, byte for byte, so its
    // contents are not lost.
    QCOMPARE(contents(fs::path(path.string() + ".damaged")), recoveryText(file));
    qunsetenv("XDG_STATE_HOME");
}

// Call it before the window is built, since it also sets XDG_STATE_HOME. It leaves the variable
// set for the caller to unset. The ledger inside is always oneFund().
fs::path RecoveryTest::leaveLedgerCopy(const std::string &fileName, const std::string &folder)
{
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(dir_->path().toStdString() + "/state"));
    const fs::path left = *recoveryFolder();
    fs::create_directories(left);
    RecoveryFile file;
    file.kind = RecoveryKind::Ledger;
    file.fileName = fileName;
    file.folder = folder;
    file.changedAt = 1766251805;
    file.pid = deadPid();
    file.bytes = *ledgerFileText(oneFund());
    const fs::path path = left / recoveryFileName(RecoveryKind::Ledger, file.pid);
    tallimar::testing::putFile(path, recoveryText(file));
    return path;
}

void RecoveryTest::aFileNamedOnTheCommandLineWaitsForTheOffer()
{
    const std::string given = dir_->path().toStdString() + "/Other.KVS";
    // Differs from oneFund(), so comparing the window's ledger tells whether the named file or the
    // copy was opened.
    Ledger other;
    other.addFund("Gamma");
    other.addRecord(tallimar::testing::bought(1, 5, 10, year(2003) / May / 2));
    QVERIFY(writeLedgerFile(given, other));
    // The order gives the indexes used in choiceAnswers: 0 opens, 1 discards, 2 leaves it for
    // later.
    const std::vector<std::string> buttons { "&Open it", "&Discard it", "&Later" };
    // Later: the file opens, and the copy waits on the menu.
    {
        const fs::path copy = leaveLedgerCopy("MINE.KVS", "/home/me/");
        MDIContainer window(dir_->path().toStdString(), *user_);
        window.start();
        window.openStartFile(given); // answered "&Later"
        QCOMPARE(user_->choiceButtons, std::vector<std::vector<std::string>> { buttons });
        QVERIFY(user_->choiceTexts[0].starts_with("Unsaved changes to MINE.KVS (Investment "
                                                  "Manager), last changed "));
        QCOMPARE(window.state().ledger.ledger, other);
        QVERIFY(fs::exists(copy));
        QVERIFY(window.menu()->recoveryNotice()->text().startsWith(
            QStringLiteral("Unsaved changes to MINE.KVS")));
        // Removed by hand, as "&Later" keeps it; the next block is then offered only the copy it
        // leaves itself.
        fs::remove(copy);
    }
    // Open it: the copy opens in the file's place.
    user_->choiceTexts.clear();
    user_->choiceButtons.clear();
    {
        leaveLedgerCopy("MINE.KVS", "/home/me/");
        MDIContainer window(dir_->path().toStdString(), *user_);
        window.start();
        // Queued before openStartFile(), which asks the question and goes by its answer within the
        // call.
        user_->choiceAnswers = { 0 };
        window.openStartFile(given);
        QCOMPARE(window.state().ledger.ledger, oneFund());
        QCOMPARE(window.state().loadedFileName, std::string("MINE.KVS"));
        QVERIFY(window.state().ledger.changed);
    }
    // Discard it: asked once more, then gone, and the file opens.
    user_->choiceTexts.clear();
    {
        const fs::path copy = leaveLedgerCopy("MINE.KVS", "/home/me/");
        MDIContainer window(dir_->path().toStdString(), *user_);
        window.start();
        // Two questions, two answers: 1 is "&Discard it" in the offer, then 0 is the first button
        // of the confirmation.
        user_->choiceAnswers = { 1, 0 };
        window.openStartFile(given);
        QCOMPARE(user_->choiceTexts.size(), std::size_t(2));
        QVERIFY(user_->choiceTexts[1].starts_with("Discard the unsaved changes to MINE.KVS?"));
        QVERIFY(!fs::exists(copy));
        QCOMPARE(window.state().ledger.ledger, other);
    }
    qunsetenv("XDG_STATE_HOME");
}

void RecoveryTest::aFolderThatCannotBeMadeIsSaidOnce()
{
    const fs::path state = dir_->path().toStdString() + "/state";
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state.string()));
    fs::create_directories(state / "tallimar");
    fs::create_directories(dir_->path().toStdString() + "/elsewhere");
    // The recovery folder itself is a link to another folder, which the program refuses to use.
    fs::create_directory_symlink(
        dir_->path().toStdString() + "/elsewhere", state / "tallimar" / "recovery");
    {
        MDIContainer window(dir_->path().toStdString(), *user_);
        window.start();
        MenuMain *menu = window.menu();
        QCOMPARE(menu->recoveryNotice()->text(),
            QStringLiteral("Unsaved changes cannot be kept for recovery: %1 is a symbolic link")
                .arg(QString::fromStdString((state / "tallimar" / "recovery").string())));
        QVERIFY(menu->recoverButton()->isHidden());
        QTest::mouseClick(menu->discardButton(), Qt::LeftButton); // "&OK"
        QVERIFY(menu->recoveryNotice()->isHidden());
        // Changes in the manager: no copy, and nothing more is said.
        window.openScreen(ScreenId::Manager);
        auto *manager = qobject_cast<FundMenu *>(window.currentScreen());
        QVERIFY(manager);
        window.state().ledger.ledger = oneFund();
        // Sorted twice, so that a message given at every change would show up in the recorded
        // texts.
        QTest::mouseClick(manager->sortButton(), Qt::LeftButton);
        QTest::mouseClick(manager->sortButton(), Qt::LeftButton);
        window.recovery()->writer().flush();
        // The notice at the start has already told the user, so the changes raise no message of
        // their own.
        QVERIFY(user_->choiceTexts.empty());
    }
    // Looked at after the window is gone, so neither the changes nor the exit wrote anything
    // through the link.
    QVERIFY(fs::is_empty(dir_->path().toStdString() + "/elsewhere"));

    // A folder that cannot be made: nothing is made or said at the start,
    // and the first change says it, once.
    const fs::path blocked = dir_->path().toStdString() + "/blocked";
    // A plain file stands where the state folder should be, so making "tallimar" below it fails
    // with "Not a directory".
    tallimar::testing::putFile(blocked, "a file, no folder");
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(blocked.string()));
    {
        MDIContainer window(dir_->path().toStdString(), *user_);
        window.start();
        QVERIFY(window.menu()->recoveryNotice()->isHidden());
        window.openScreen(ScreenId::Manager);
        auto *manager = qobject_cast<FundMenu *>(window.currentScreen());
        QVERIFY(manager);
        window.state().ledger.ledger = oneFund();
        QTest::mouseClick(manager->sortButton(), Qt::LeftButton);
        QTest::mouseClick(manager->sortButton(), Qt::LeftButton);
        // The whole list is compared: two clicks on the sort button, but exactly one message.
        QCOMPARE(user_->choiceTexts,
            (std::vector<std::string> { "Unsaved changes cannot be kept for recovery: cannot make "
                + (blocked / "tallimar").string() + ": Not a directory" }));
        QCOMPARE(user_->choiceButtons.back(), (std::vector<std::string> { "&OK" }));
    }
    qunsetenv("XDG_STATE_HOME");
}

void RecoveryTest::namesAreShownAsTheyAre()
{
    // The name looks like HTML. A QLabel left to detect the format by itself could take it for
    // rich text and show it without its tag.
    leaveLedgerCopy("<h1>Big.KVS", "/home/me/");
    MDIContainer window(dir_->path().toStdString(), *user_);
    window.start();
    QLabel *notice = window.menu()->recoveryNotice();
    QCOMPARE(notice->textFormat(), Qt::PlainText);
    QVERIFY(notice->text().startsWith(QStringLiteral("Unsaved changes to <h1>Big.KVS (")));
    // Called directly, in place of a click on the menu's button.
    window.recoverOffered();
    auto *manager = qobject_cast<FundMenu *>(window.currentScreen());
    QVERIFY(manager);
    // The manager shows the file name too, so its label needs the plain format as well.
    QCOMPARE(manager->infoBox()->textFormat(), Qt::PlainText);
    QVERIFY(manager->infoBox()->text().contains(QStringLiteral("<h1>Big.KVS")));
    qunsetenv("XDG_STATE_HOME");
}

// The include after it brings in moc's output, needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
