// SPDX-License-Identifier: GPL-3.0-or-later
// The ledger and the statement open in a window hold their lock, and no
// save writes over another's changes without asking: a file open in
// another window, changed on disk since it was opened, read-only, or
// opened read-only here.

#include "core/common/file_lock.h"
#include "core/ledger/ledger_file.h"
#include "core/ledger_records.h"
#include "core/networth/net_worth_file.h"
#include "core/scratch_folder.h"
#include "ui/fund_menu_fixture.h"
#include "ui/networth/net_worth_calc.h"

#include <QtTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallimar;
using namespace tallimar::ui;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

using tallimar::testing::contents;

// Builds an equal ledger on every call, so tests can both write it to disk and compare what was
// loaded with a fresh one.
Ledger twoRecords()
{
    Ledger ledger;
    ledger.addFund("Alpha");
    ledger.addRecord(tallimar::testing::bought(1, 10, 100, year(1999) / March / 15));
    ledger.addRecord(tallimar::testing::bought(1, 12, 50, year(2000) / March / 15));
    return ledger;
}

// Another window of the program: a process of its own that holds the lock
// of a file until it is stopped.
class OtherWindow
{
public:
    // The pipe serves as a handshake: the parent blocks in read() until the child has tried the
    // lock and sent 'y' or 'n', so holding() is settled when the constructor returns.
    explicit OtherWindow(const std::string &file)
    {
        int ready[2];
        // Leaves pid_ at -1 and holding_ false, so the test's check of holding() fails and the
        // destructor has no process to stop.
        if (::pipe(ready) != 0)
            return;
        // A real process is needed because a lock names its holder by process id, and the tests
        // compare that id with their own.
        pid_ = ::fork();
        if (pid_ == 0) {
            // held stays in scope while the child sleeps in pause(), so the lock is kept until the
            // process is killed.
            const LockAttempt held = takeLock(file);
            const char answer = held.held ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            ::pause();
            ::_exit(0);
        }
        // Starts as 'n', so a read that brings nothing counts as a lock not held.
        char answer = 'n';
        (void)!::read(ready[0], &answer, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        holding_ = answer == 'y';
    }
    ~OtherWindow()
    {
        // The guard matters because kill() with -1 would signal every process it may reach.
        // Waiting afterwards reaps the child; until then its id would still exist as a zombie's.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool holding() const { return holding_; }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

} // namespace

// The tests script the user through user_: files queues what the chooser returns, choiceAnswers
// holds the index of the button to press, and a question with no answer queued counts as Cancel.
// choiceTexts and choiceButtons record what was asked, and the files on disk show what was really
// done.
class FileGuardTest : public FundMenuFixture
{
    Q_OBJECT
private slots:
    void init() { startMenuTest(); }
    void cleanup() { stopMenuTest(); }
    void aLedgerOpenInAnotherWindowIsOpenedOnlyWhenTheUserSays();
    void readOnlyNeverSavesOverTheFile();
    void aChangeOnDiskIsNeverSavedOverWithoutAsking();
    void aReadOnlyFileIsReplacedOnlyWhenTheUserSays();
    void aLockLeftByAProgramThatEndedIsTakenOver();
    void theStatementAsksAsTheLedgerDoes();

private:
    // The name is joined on directly, so folder() has to end with a slash.
    std::string ledgerPath() const { return folder() + "L.KVS"; }
    void writeLedger() { QVERIFY(writeLedgerFile(ledgerPath(), twoRecords())); }
    void open(const std::string &name = "L.KVS")
    {
        // The answer must be queued before the click, since the click runs the chooser at once.
        user_->files.push_back({ folder(), name });
        click(menu_->openButton());
    }
    void save(const std::string &name = "L.KVS")
    {
        user_->files.push_back({ folder(), name });
        click(menu_->saveButton());
    }
};

void FileGuardTest::aLedgerOpenInAnotherWindowIsOpenedOnlyWhenTheUserSays()
{
    writeLedger();
    showMenu();
    const OtherWindow other(ledgerPath());
    QVERIFY(other.holding());

    open(); // answered Cancel
    QCOMPARE(user_->choiceTexts.size(), std::size_t(1));
    // Only the start is compared, because the text goes on in the bracket with details of the
    // holder.
    QVERIFY2(user_->choiceTexts[0].starts_with("L.KVS is open in another window of Tallimar ("),
        user_->choiceTexts[0].c_str());
    QCOMPARE(user_->choiceButtons[0],
        (std::vector<std::string> { "Open &read-only", "Open &anyway", "&Cancel" }));
    QVERIFY(state_->loadedFileName.empty());
    QVERIFY(!state_->ledger.ledger.hasRecords());

    // Answers count from 0 in the button order checked above, so 1 is "Open &anyway".
    user_->choiceAnswers = { 1 }; // Open anyway
    open();
    QCOMPARE(state_->ledger.ledger, twoRecords());
    // Opening anyway gives a ledger that may be saved but whose lock this window does not have, so
    // both flags are false.
    QVERIFY(!menu_->fileGuard().readOnly());
    QVERIFY(!menu_->fileGuard().locked());
    // The other window's lock stays its own.
    QVERIFY(parseLockText(contents(lockPathOf(ledgerPath())))->pid != long(::getpid()));
}

void FileGuardTest::readOnlyNeverSavesOverTheFile()
{
    writeLedger();
    showMenu();
    const std::string before = contents(ledgerPath());
    {
        // The block limits the other window's life: its process is killed at the closing brace,
        // while this window keeps the read-only choice made inside it.
        const OtherWindow other(ledgerPath());
        QVERIFY(other.holding());
        user_->choiceAnswers = { 0 }; // Open read-only
        open();
        QCOMPARE(state_->ledger.ledger, twoRecords());
        QVERIFY(menu_->fileGuard().readOnly());
    }
    // Even with the other window gone, the file opened read-only is not saved over.
    click(menu_->sortButton());
    save(); // answered Cancel
    QCOMPARE(user_->choiceTexts.back(), std::string("L.KVS was opened read-only"));
    QCOMPARE(user_->choiceButtons.back(), (std::vector<std::string> { "Save &as...", "&Cancel" }));
    QCOMPARE(contents(ledgerPath()), before);
    QVERIFY(!fs::exists(ledgerPath() + "~"));

    // "Save as...": the chooser again, and the copy becomes the file held.
    user_->choiceAnswers = { 0 };
    // The save uses two chooser answers: L.KVS leads to the read-only question, and after "Save
    // &as..." the second chooser returns Copy.KVS.
    user_->files = { { folder(), "L.KVS" }, { folder(), "Copy.KVS" } };
    click(menu_->saveButton());
    QCOMPARE(contents(ledgerPath()), before);
    QCOMPARE(readLedgerFile(folder() + "Copy.KVS"), std::optional(state_->ledger.ledger));
    QCOMPARE(state_->loadedFileName, std::string("Copy.KVS"));
    // The read-only state belonged to L.KVS; the copy is this window's own file, so it is writable
    // and locked under this process's id.
    QVERIFY(!menu_->fileGuard().readOnly());
    QVERIFY(menu_->fileGuard().locked());
    QCOMPARE(parseLockText(contents(lockPathOf(folder() + "Copy.KVS")))->pid, long(::getpid()));
}

void FileGuardTest::aChangeOnDiskIsNeverSavedOverWithoutAsking()
{
    writeLedger();
    showMenu();
    open();
    QVERIFY(user_->choiceTexts.empty());
    // This window holds the lock while the ledger is open.
    QCOMPARE(parseLockText(contents(lockPathOf(ledgerPath())))->pid, long(::getpid()));

    // tallimar-cli --force (or another program) writes the ledger meanwhile.
    Ledger theirs = twoRecords();
    // A third record makes the file differ from what this window loaded.
    theirs.addRecord(tallimar::testing::bought(1, 14, 10, year(2001) / March / 15));
    // Writes straight to the path, past the menu and its guard, so the lock held by this window
    // does not stop it.
    QVERIFY(writeLedgerFile(ledgerPath(), theirs));
    const std::string changed = contents(ledgerPath());
    click(menu_->sortButton());
    save(); // answered Cancel
    QCOMPARE(
        user_->choiceTexts.back(), std::string("L.KVS was changed on disk since you opened it"));
    QCOMPARE(user_->choiceButtons.back(),
        (std::vector<std::string> { "&Save over it", "Save &as...", "&Cancel" }));
    QCOMPARE(contents(ledgerPath()), changed);
    // A cancelled save must keep the change mark, or the unsaved sort would count as saved.
    QVERIFY(state_->ledger.changed);

    user_->choiceAnswers = { 0 }; // Save over it
    save();
    QCOMPARE(readLedgerFile(ledgerPath()), std::optional(state_->ledger.ledger));
    // Counting the questions before and after shows that the guard took note of the file as it was
    // just written, and did not compare it with the state at opening.
    QVERIFY(!state_->ledger.changed);
    // Saved: the next save finds the file as it left it and asks nothing.
    const std::size_t asked = user_->choiceTexts.size();
    click(menu_->sortButton());
    save();
    QCOMPARE(user_->choiceTexts.size(), asked);

    // Leaving the manager lets the lock go.
    delete menu_;
    // Cleared so that stopMenuTest() is not left with a pointer to the deleted menu.
    menu_ = nullptr;
    QVERIFY(!fs::exists(lockPathOf(ledgerPath())));
}

void FileGuardTest::aReadOnlyFileIsReplacedOnlyWhenTheUserSays()
{
    writeLedger();
    // Mode bits alone need not stop a save: on POSIX, replacing a file by rename needs write
    // permission on its folder, not on the file. So the question has to come from the program.
    QCOMPARE(::chmod(ledgerPath().c_str(), 0444), 0);
    const std::string before = contents(ledgerPath());
    showMenu();
    open();
    click(menu_->sortButton());
    save(); // answered Cancel
    QCOMPARE(user_->choiceTexts.back(), std::string("L.KVS is read-only"));
    QCOMPARE(contents(ledgerPath()), before);
    user_->choiceAnswers = { 0 };
    save();
    QCOMPARE(readLedgerFile(ledgerPath()), std::optional(state_->ledger.ledger));
    ::chmod(ledgerPath().c_str(), 0644);
}

void FileGuardTest::aLockLeftByAProgramThatEndedIsTakenOver()
{
    writeLedger();
    // The child ends at once and is waited for, which gives a process id that was real but no
    // longer belongs to a running program.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Everything but the id is copied from this process, so the dead id is the only thing that
    // marks the lock as left over.
    LockHolder gone = thisProcess();
    gone.pid = child;
    // Two kinds of leftover are tried: a complete lock text with the dead id, and an empty file
    // that names no holder at all. Each pass builds and deletes its own menu.
    for (const std::string &left : { lockText(gone), std::string() }) {
        tallimar::testing::putFile(lockPathOf(ledgerPath()), left);
        showMenu();
        open();
        QVERIFY(user_->choiceTexts.empty());
        QCOMPARE(state_->ledger.ledger, twoRecords());
        QVERIFY(menu_->fileGuard().locked());
        QCOMPARE(parseLockText(contents(lockPathOf(ledgerPath())))->pid, long(::getpid()));
        delete menu_;
        menu_ = nullptr;
    }
}

void FileGuardTest::theStatementAsksAsTheLedgerDoes()
{
    const std::string path = folder() + "Home.KVW";
    NetWorthSheets sheets;
    // The sheet's first entry is at index 1, which goes with an assetCount of 1.
    sheets.assets[1].name = SheetCell::text("House");
    sheets.assets[1].value = SheetCell::number(Money::fromDouble(100000));
    sheets.assetCount = 1;
    QVERIFY(writeNetWorthFile(path, sheets));
    auto *screen = new NetWorthCalc({ *state_, *user_, *host_ }, window_.get());
    {
        // The process is killed at the end of this block and cannot tidy up after itself, so the
        // open that follows must succeed in spite of a holder that has ended.
        const OtherWindow other(path);
        QVERIFY(other.holding());
        user_->files.push_back({ folder(), "Home.KVW" });
        screen->openFile(); // answered Cancel
        QVERIFY(user_->choiceTexts.back().starts_with("Home.KVW is open in another window"));
        QVERIFY(state_->loadedFileName.empty());
    }
    user_->files.push_back({ folder(), "Home.KVW" });
    screen->openFile();
    QCOMPARE(state_->loadedFileName, std::string("Home.KVW"));
    QCOMPARE(parseLockText(contents(lockPathOf(path)))->pid, long(::getpid()));
    // Two bytes added at the end are enough: the check is about the file on disk having changed,
    // not about different figures in the sheets.
    tallimar::testing::putFile(path, tallimar::testing::contents(path) + "\r\n");
    const std::string changed = contents(path);
    user_->files.push_back({ folder(), "Home.KVW" });
    screen->saveFile(); // answered Cancel
    QCOMPARE(
        user_->choiceTexts.back(), std::string("Home.KVW was changed on disk since you opened it"));
    QCOMPARE(contents(path), changed);
    // Deleted here and not left to its parent window, because the next line checks that the
    // screen's end releases the lock.
    delete screen;
    QVERIFY(!fs::exists(lockPathOf(path)));
}

QTEST_MAIN(FileGuardTest)
#include "file_guard_test.moc"
