// SPDX-License-Identifier: GPL-3.0-or-later
// The file chooser over a folder tree of its own: which files it lists,
// what it refuses, typed paths and patterns, names kept in their case, the
// folder list and cancel.

#include "ui/common/file_info.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

using namespace tallimar::ui;

// Drives the file chooser with simulated typing and clicks over a temporary folder tree, then
// reads back its lists, labels, messages and choice(). Qt Test runs init() before each test
// function, and again for each data row, so a test always starts with a fresh tree and an empty
// messages_. Tests mostly get a shown dialog from chooser(), which diverts the dialog's plain
// messages into messages_, and put text into its name box with type() before they accept. The font
// and title test builds its dialog directly instead, because it needs the real message box.
class FileInfoTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void captionsOfTheFourUses_data();
    void captionsOfTheFourUses();
    void listsMatchingFilesInAnyCase();
    void listsOnlyFoldersAndRegularFilesThroughLinks();
    void proposedNameIsOfferedAndOpened();
    void wrongExtensionIsRefused_data();
    void wrongExtensionIsRefused();
    void patternFiltersTheList();
    void savingKeepsTheTypedCase();
    void typedPathMovesTheLists();
    void missingFolderIsReported();
    void plainBoxesTakeTheFormsFontAndShowTheirTitle_data();
    void plainBoxesTakeTheFormsFontAndShowTheirTitle();
    void folderListOpensTheHighlightedFolder();
    void cancelGivesNothing();
    void emptyStartFolderOpensDocuments();

private:
    std::unique_ptr<FileInfo> chooser(
        FileKind files, FileMode purpose, const QString &proposed = {}, const QString &folder = {});
    void type(FileInfo &dialog, const QString &text);
    // Ends in a slash, so that a name can be appended directly and the result compares equal to
    // the folders the dialog reports.
    QString root() const { return withSlash(dir_->path()); }
    static QString withSlash(const QString &path) { return path + QLatin1Char('/'); }

    // Held by pointer so that init() can replace it; the replacement deletes the tree of the test
    // before.
    std::unique_ptr<QTemporaryDir> dir_;
    // What the dialog reported since init(), one entry a message in the form "title|text", such as
    // "Open|Must use .KVS".
    QStringList messages_;
};

void FileInfoTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QDir d(dir_->path());
    // Creates Statements and Statements/old in one call. It must come before the loop, since
    // opening a file for writing does not create its folder.
    QVERIFY(d.mkpath(QStringLiteral("Statements/old")));
    // The backups a save keeps (NAME~) are never listed.
    for (const char *name : { "MYFILE.KVW", "MYFILE.KVW~", "budget.kvw", "Notes.txt", "ledger.KVS",
             "ledger.KVS~", "one.kvs", "Statements/2025.kvw" }) {
        // Opening for writing is enough to create the file. The files stay empty, as the tests
        // look only at names and folders.
        QFile f(d.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    messages_.clear();
}

std::unique_ptr<FileInfo> FileInfoTest::chooser(
    FileKind files, FileMode purpose, const QString &proposed, const QString &folder)
{
    // Tests for null, not for empty: the default argument is a null string and gives root(), while
    // an empty string that is not null goes through to the dialog unchanged.
    // emptyStartFolderOpensDocuments relies on that difference.
    auto dialog = std::make_unique<FileInfo>(
        files, purpose, proposed, folder.isNull() ? root() : folder, nullptr);
    // Records the message instead of opening a modal box, which would hold the test until someone
    // closed it. The lambda keeps this, so the dialog must not outlive the test object.
    dialog->showPlainMessage
        = [this](const QString &title, const QString &text) { messages_ << title + "|" + text; };
    // Shown at once, because the tests check isVisible() and click at positions taken from the
    // laid out lists.
    dialog->show();
    return dialog;
}

void FileInfoTest::type(FileInfo &dialog, const QString &text)
{
    dialog.nameBox()->setFocus();
    // With everything selected the first key replaces the old text, so the box ends up holding
    // just the new text, not the pattern with the text added.
    dialog.nameBox()->selectAll();
    QTest::keyClicks(dialog.nameBox(), text);
}

void FileInfoTest::captionsOfTheFourUses_data()
{
    // The enums travel as integers and are cast back in the test. For files, 0 goes with *.kvs and
    // 1 with *.kvw; for purpose, 0 is opening and 1 is saving. The other data tables here use the
    // same numbers.
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("purpose");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("lookIn");
    QTest::addColumn<QString>("typeLabel");
    QTest::addColumn<QString>("kind");
    QTest::newRow("ledger, open") << 0 << 0 << "Open"
                                  << "&Open"
                                  << "Look in:"
                                  << "File type:"
                                  << "Investor Database (*.kvs)";
    QTest::newRow("net worth, save") << 1 << 1 << "Save As"
                                     << "&Save"
                                     << "Save in:"
                                     << "Save as type:"
                                     << "Net Worth Data (*.kvw)";
}

void FileInfoTest::captionsOfTheFourUses()
{
    QFETCH(int, files);
    QFETCH(int, purpose);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    QFETCH(QString, lookIn);
    QFETCH(QString, typeLabel);
    QFETCH(QString, kind);
    auto dialog = chooser(static_cast<FileKind>(files), static_cast<FileMode>(purpose));
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->acceptButton()->text(), button);
    // The labels are looked up by object name, so these names in the dialog have to stay as they
    // are.
    QCOMPARE(dialog->findChild<QLabel *>("Label3")->text(), lookIn);
    QCOMPARE(dialog->findChild<QLabel *>("Label4")->text(), typeLabel);
    QCOMPARE(dialog->findChild<QLabel *>("FileTypes")->text(), kind);
    QCOMPARE(dialog->findChild<QLabel *>("Label1")->text(), QStringLiteral("File Name:"));
    QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("&Cancel"));
}

void FileInfoTest::listsMatchingFilesInAnyCase()
{
    auto netWorth = chooser(FileKind::NetWorth, FileMode::Open);
    // The order ignores case: by character code "MYFILE.KVW" would come before "budget.kvw".
    // Notes.txt, the NAME~ backups and the file inside Statements must all be absent.
    QCOMPARE(netWorth->listedFiles(), (QStringList { "budget.kvw", "MYFILE.KVW" }));
    QCOMPARE(netWorth->nameBox()->text(), QStringLiteral("*.kvw"));
    // The pattern starts out selected, so a user can type a name straight over it.
    QCOMPARE(netWorth->nameBox()->selectedText(), QStringLiteral("*.kvw"));
    auto ledger = chooser(FileKind::Ledger, FileMode::Open);
    QCOMPARE(ledger->listedFiles(), (QStringList { "ledger.KVS", "one.kvs" }));
    QCOMPARE(ledger->currentFolder(), root());
}

void FileInfoTest::listsOnlyFoldersAndRegularFilesThroughLinks()
{
    // mkfifo() is a system call that takes a byte string, so the path is converted to the file
    // system's encoding first.
    const QByteArray at = QFile::encodeName(root());
    QVERIFY(::mkfifo(at + "pipe", 0600) == 0);
    // The links to unwanted targets come in two sorts: those ending in .KVS would pass the name
    // filter, so only a look at the target keeps them out of the file list, and those without an
    // extension test the folder list in the same way.
    QVERIFY(QFile::link(root() + "pipe", root() + "piped.KVS"));
    QVERIFY(QFile::link(root() + "pipe", root() + "PipeFolder"));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), root() + "device.KVS"));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), root() + "Devices"));
    // A link whose target does not exist; it must not be listed although its extension fits.
    QVERIFY(QFile::link(root() + "missing", root() + "gone.KVS"));
    QVERIFY(QFile::link(root() + "Statements", root() + "Linked"));
    QVERIFY(QFile::link(root() + "one.kvs", root() + "two.KVS"));
    auto ledger = chooser(FileKind::Ledger, FileMode::Open);
    // Of the added links only two.KVS leads to a regular file, so it alone joins the two ledgers
    // made by init().
    QCOMPARE(ledger->listedFiles(), (QStringList { "ledger.KVS", "one.kvs", "two.KVS" }));
    QStringList folders;
    for (int i = 0; i < ledger->folderList()->count(); ++i)
        folders << ledger->folderList()->item(i)->text().trimmed();
    // Only the last two entries are compared, because the list also holds the folders above, whose
    // names depend on where the temporary folder lies.
    QVERIFY2(folders.mid(folders.size() - 2) == QStringList({ "Linked/", "Statements/" }),
        qPrintable(folders.join(", ")));
    for (const char *special : { "PipeFolder/", "Devices/", "pipe/" })
        QVERIFY2(!folders.contains(QLatin1String(special)), special);
}

void FileInfoTest::proposedNameIsOfferedAndOpened()
{
    auto dialog = chooser(FileKind::NetWorth, FileMode::Open, "MYFILE.KVW");
    QCOMPARE(dialog->nameBox()->text(), QStringLiteral("MYFILE.KVW"));
    dialog->acceptButton()->click();
    QVERIFY(dialog->choice());
    QCOMPARE(QString::fromStdString(dialog->choice()->folder), root());
    QCOMPARE(QString::fromStdString(dialog->choice()->name), QStringLiteral("MYFILE.KVW"));

    // A proposed name that is not listed leaves the pattern.
    auto other = chooser(FileKind::NetWorth, FileMode::Open, "myfile.kvw");
    QCOMPARE(other->nameBox()->text(), QStringLiteral("*.kvw"));
    // A name typed in another case than the file's is not that file.
    type(*other, "myfile.kvw");
    other->acceptButton()->click();
    QVERIFY(!other->choice());
    QCOMPARE(other->nameBox()->text(), QStringLiteral("*.kvw"));
    QVERIFY(other->isVisible());

    // Clicking a file puts its name into the box; a double-click opens it.
    auto clicked = chooser(FileKind::NetWorth, FileMode::Open);
    QListWidget *list = clicked->fileList();
    // visualItemRect() gives viewport coordinates, which is why the clicks below go to the
    // viewport and not to the list itself.
    const QRect first = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(clicked->nameBox()->text(), QStringLiteral("budget.kvw"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QVERIFY(clicked->choice());
    QCOMPARE(QString::fromStdString(clicked->choice()->name), QStringLiteral("budget.kvw"));
}

void FileInfoTest::wrongExtensionIsRefused_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("purpose");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("text file") << 0 << 0 << "notes.txt"
                               << "Open|Must use .KVS";
    // Refused for its second period, even though the name ends in the right extension.
    QTest::newRow("two periods") << 0 << 1 << "old.backup.kvs"
                                 << "Save As|Must use .KVS";
    QTest::newRow("no extension") << 1 << 1 << "budget"
                                  << "Save As|Must use .KVW";
    // This file exists in the folder, but it is a ledger offered to a net worth chooser, so
    // existing does not help it.
    QTest::newRow("other kind") << 1 << 0 << "ledger.KVS"
                                << "Open|Must use .KVW";
}

void FileInfoTest::wrongExtensionIsRefused()
{
    QFETCH(int, files);
    QFETCH(int, purpose);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    auto dialog = chooser(static_cast<FileKind>(files), static_cast<FileMode>(purpose));
    type(*dialog, typed);
    // Return in the name box has to work like the accept button, which the other tests click.
    QTest::keyClick(dialog->nameBox(), Qt::Key_Return);
    QCOMPARE(messages_, QStringList { refusal });
    QVERIFY(!dialog->choice());
    QVERIFY(dialog->isVisible());
    // After a refusal the box goes back to the pattern of its kind, and the dialog stays open for
    // another try.
    QCOMPARE(
        dialog->nameBox()->text(), files == 0 ? QStringLiteral("*.kvs") : QStringLiteral("*.kvw"));
}

void FileInfoTest::patternFiltersTheList()
{
    auto dialog = chooser(FileKind::NetWorth, FileMode::Open);
    // Matches MYFILE.KVW without regard to case: m takes M, ? takes Y, F takes F and * takes ILE.
    // budget.kvw already fails at its first letter. A pattern filters the list and never becomes
    // the choice.
    type(*dialog, "m?F*.KVW");
    dialog->acceptButton()->click();
    QVERIFY(!dialog->choice());
    QCOMPARE(dialog->listedFiles(), QStringList { "MYFILE.KVW" });
    type(*dialog, "*.kvw");
    dialog->acceptButton()->click();
    QCOMPARE(dialog->listedFiles(), (QStringList { "budget.kvw", "MYFILE.KVW" }));
    QVERIFY(messages_.isEmpty());
}

void FileInfoTest::savingKeepsTheTypedCase()
{
    auto dialog = chooser(FileKind::NetWorth, FileMode::Save);
    // No such file exists yet; saving accepts a new name and must not change its case.
    type(*dialog, "New.KVW");
    dialog->acceptButton()->click();
    QVERIFY(dialog->choice());
    QCOMPARE(QString::fromStdString(dialog->choice()->folder), root());
    QCOMPARE(QString::fromStdString(dialog->choice()->name), QStringLiteral("New.KVW"));
}

void FileInfoTest::typedPathMovesTheLists()
{
    // Saving under a typed absolute path, and opening through a relative one.
    auto save = chooser(FileKind::NetWorth, FileMode::Save);
    // The typed path is split after its last slash: the folder keeps that slash, and the rest is
    // the name.
    type(*save, root() + "Statements/old/Family.kvw");
    save->acceptButton()->click();
    QVERIFY(save->choice());
    QCOMPARE(QString::fromStdString(save->choice()->folder), root() + "Statements/old/");
    QCOMPARE(QString::fromStdString(save->choice()->name), QStringLiteral("Family.kvw"));

    auto open = chooser(FileKind::NetWorth, FileMode::Open);
    // A relative path counts from the folder being listed. As it ends in a pattern, accepting
    // moves the lists but leaves the dialog open.
    type(*open, "Statements/*.kvw");
    open->acceptButton()->click();
    QVERIFY(!open->choice());
    QCOMPARE(open->currentFolder(), root() + "Statements/");
    QCOMPARE(open->listedFiles(), QStringList { "2025.kvw" });
    // "Look in" shows the folder listed, whichever place holds it.
    QCOMPARE(open->driveList()->currentText(), root() + "Statements/");
    // The bare name now resolves in Statements, where the step before moved the dialog; root() has
    // no such file.
    type(*open, "2025.kvw");
    open->acceptButton()->click();
    QVERIFY(open->choice());
    QCOMPARE(QString::fromStdString(open->choice()->folder), root() + "Statements/");
}

void FileInfoTest::missingFolderIsReported()
{
    auto dialog = chooser(FileKind::NetWorth, FileMode::Save);
    type(*dialog, root() + "nowhere/New.kvw");
    dialog->acceptButton()->click();
    QVERIFY(!dialog->choice());
    QCOMPARE(messages_.size(), 1);
    // Only the title and the start of the text with the folder's path are fixed; the wording after
    // the path is left open.
    QVERIFY(messages_.first().startsWith("Save As|" + root() + "nowhere/"));
    QCOMPARE(dialog->currentFolder(), root());
}

void FileInfoTest::plainBoxesTakeTheFormsFontAndShowTheirTitle_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("purpose");
    QTest::addColumn<QString>("typed");
    // The owner's size varies because the dialog's font is scaled. A typed text with a slash gets
    // root() put before it in the test; one without is typed as it stands.
    QTest::newRow("800x600, wrong extension") << QSize(800, 600) << 0 << "notes.txt";
    QTest::newRow("1280x1024, wrong extension") << QSize(1280, 1024) << 1 << "notes.txt";
    QTest::newRow("1920x1080, wrong extension") << QSize(1920, 1080) << 0 << "notes.txt";
    QTest::newRow("800x600, missing folder") << QSize(800, 600) << 1 << "nowhere/New.kvw";
    QTest::newRow("1920x1080, missing folder") << QSize(1920, 1080) << 1 << "nowhere/New.kvw";
}

// The boxes the chooser answers with are written in its own scaled font,
// and are wide enough for the desktop to show their title whole.
void FileInfoTest::plainBoxesTakeTheFormsFontAndShowTheirTitle()
{
    QFETCH(QSize, window);
    QFETCH(int, purpose);
    QFETCH(QString, typed);
    QWidget owner;
    owner.resize(window);
    owner.show();
    // Not made through chooser(), so showPlainMessage is left alone and a real QMessageBox opens.
    FileInfo dialog(FileKind::NetWorth, static_cast<FileMode>(purpose), QString(), root(), &owner);
    dialog.show();
    type(dialog, typed.contains('/') ? root() + typed : typed);
    const int formPixels = dialog.font().pixelSize();
    // pixelSize() is -1 for a font set in points, so this also makes sure that the dialog's font
    // is set in pixels.
    QVERIFY(formPixels > 0);
    QString title;
    QList<int> textPixels;
    int width = 0;
    // Must be queued before the key is sent: the key press does not return while the modal box
    // runs, and the timer fires inside the box's own event loop. There it measures the box and
    // accepts it, which lets the test go on.
    QTimer::singleShot(0, [&] {
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        width = box->width();
        for (const QLabel *label : box->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                textPixels << QFontInfo(label->font()).pixelSize();
        textPixels << QFontInfo(box->button(QMessageBox::Ok)->font()).pixelSize();
        box->accept();
    });
    QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
    QCOMPARE(title, dialog.windowTitle());
    // At least one label with text and the OK button; without this the loop below could pass on
    // too few measurements.
    QVERIFY(textPixels.size() >= 2);
    for (int pixels : textPixels)
        QCOMPARE(pixels, QFontInfo(dialog.font()).pixelSize());
    // The desktop may draw titles in its title font or in the application's, so the box must be
    // wide enough for both, in bold. Four line heights are added for what stands beside the title:
    // with a title 70 pixels wide and a height of 20, the box must be wider than 150.
    for (QFont font :
        { QFontDatabase::systemFont(QFontDatabase::TitleFont), QApplication::font() }) {
        font.setBold(true);
        const QFontMetrics caption(font);
        QCOMPARE_LT(caption.horizontalAdvance(title) + 4 * caption.height(), width);
    }
}

void FileInfoTest::folderListOpensTheHighlightedFolder()
{
    auto dialog = chooser(FileKind::NetWorth, FileMode::Open);
    QListWidget *folders = dialog->folderList();
    // Matched by ending, as an entry may have padding before the folder's name.
    const auto found = folders->findItems("Statements/", Qt::MatchEndsWith);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(
        folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(found[0]).center());
    // The single click only highlights the folder; accepting then opens it rather than returning a
    // choice.
    dialog->acceptButton()->click();
    QCOMPARE(dialog->currentFolder(), root() + "Statements/");
    QCOMPARE(dialog->listedFiles(), QStringList { "2025.kvw" });
    QVERIFY(!dialog->choice());
    // The way back up: the parent is listed above the current folder.
    const int current = folders->currentRow();
    // Makes sure there is a row above the current folder before current - 1 is used.
    QVERIFY(current >= 1);
    const QPoint parent = folders->visualItemRect(folders->item(current - 1)).center();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, parent);
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, parent);
    QCOMPARE(dialog->currentFolder(), root());
    QCOMPARE(dialog->driveList()->currentText(), root());
    // A place picked from the list is listed, and shown, in its turn.
    QComboBox *places = dialog->driveList();
    const int home = places->findText(QStringLiteral("Home"));
    // findText() gives -1 when nothing matches; Home must also not be the first entry.
    QVERIFY(home > 0);
    places->setCurrentIndex(home);
    // setCurrentIndex() does not emit activated(), which Qt sends only when the user picks an
    // entry, so the signal is sent by hand.
    emit places->activated(home);
    QCOMPARE(dialog->currentFolder(), withSlash(QDir::homePath()));
    // Once picked, the place is shown by its path and no longer as "Home".
    QCOMPARE(places->currentText(), withSlash(QDir::homePath()));
}

void FileInfoTest::cancelGivesNothing()
{
    auto dialog = chooser(FileKind::NetWorth, FileMode::Save);
    // The same name is accepted in savingKeepsTheTypedCase, so the missing choice here comes from
    // the cancel alone.
    type(*dialog, "New.KVW");
    dialog->cancelButton()->click();
    QVERIFY(!dialog->choice());
    QVERIFY(!dialog->isVisible());
}

void FileInfoTest::emptyStartFolderOpensDocuments()
{
    // Empty but not null, so that chooser() does not put root() in its place.
    auto dialog = chooser(FileKind::NetWorth, FileMode::Open, {}, QString(""));
    QCOMPARE(dialog->currentFolder(), FileInfo::documentsFolder());
    QVERIFY(dialog->driveList()->count() >= 1);
}

QTEST_MAIN(FileInfoTest)
#include "file_info_test.moc"
