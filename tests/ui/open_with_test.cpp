// SPDX-License-Identifier: GPL-3.0-or-later
// A statement or a ledger named on the command line (or by the file
// manager) opens its screen with the file loaded, as the screen's own open
// loads it: the same shared values, the same message for a bad file. The
// files used last: noted when opened or saved, listed by the chooser, and
// the last one opened again from the main menu.

#include "recording_interaction.h"

#include "core/common/recent_files.h"
#include "ui/app/mdi_container.h"
#include "ui/common/file_info.h"
#include "ui/common/message_box.h"
#include "ui/ledger/fund_menu.h"
#include "ui/networth/net_worth_calc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// Opens statements and ledgers through the main window, the file chooser and the kept list of
// recent files, with real files in temporary folders. The window tests pass in an interaction
// object that records messages, chooser requests and files noted as used, then compare these
// records with the window's title, screen and state. The chooser is tested on its own, and the
// last test uses the real DialogInteraction with the XDG folders pointed into a temporary folder.
// Sample files are copied before use, so the originals stay unchanged.
QString sample(const QString &name)
{
    // The path is absolute, and aFileOpensOnTheScreenOfItsKind relies on its leading slash to tell
    // a sample from bytes to write.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/samples/") + name;
}

// The list of the files used last, held in memory.
class RecentInteraction : public RecordingInteraction
{
public:
    std::vector<std::string> recentFiles(FileKind kind) override
    {
        // Any kind but a ledger gets the statements.
        return kind == FileKind::Ledger ? ledgers : statements;
    }
    void noteFileUsed(FileKind kind, const std::string &path) override
    {
        // Only records the call. The two lists stay as the test set them, so a file noted here
        // does not turn up in recentFiles().
        noted.emplace_back(kind, path);
    }
    // The first entry is the file used last, the one openLastFile() takes.
    std::vector<std::string> statements;
    std::vector<std::string> ledgers;
    std::vector<std::pair<FileKind, std::string>> noted;
};

} // namespace

class OpenWithTest : public QObject
{
    Q_OBJECT

private slots:
    // A row's source is the path of a sample, the bytes of a file, or nothing for a file that does
    // not exist. The bad rows still expect the caption of their kind's screen.
    void aFileOpensOnTheScreenOfItsKind_data()
    {
        QTest::addColumn<QString>("source"); // a sample, or the bytes to write
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("statement") << sample("NetSampl.KVW") << "Home.KVW"
                                   << " Net Worth" << true;
        QTest::newRow("ledger, lower case") << sample("DtaSampl.KVS") << "funds.kvs"
                                            << " Investment Management Menu" << true;
        // Without an extension the name says nothing, so the kind has to be found from the
        // content.
        QTest::newRow("statement without extension") << sample("NetSampl.KVW") << "statement"
                                                     << " Net Worth" << true;
        QTest::newRow("ledger without extension") << sample("DtaSampl.KVS") << "ledger"
                                                  << " Investment Management Menu" << true;
        // The screen's own open answers a bad file with message 13 and
        // shows an empty statement or ledger.
        QTest::newRow("bad statement") << "2,1\r\n\"House\",5\r\n"
                                       << "Cut.KVW"
                                       << " Net Worth" << false;
        // There is no content to look at here, so the ledger screen can only follow from the
        // extension.
        QTest::newRow("missing ledger") << QString() << "Gone.KVS"
                                        << " Investment Management Menu" << false;
    }
    void aFileOpensOnTheScreenOfItsKind()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, loaded);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        // A leading slash means a sample to copy; other text is written as it stands, and an empty
        // source creates no file.
        if (source.startsWith(QLatin1Char('/'))) {
            QVERIFY(QFile::copy(source, path));
        } else if (!source.isEmpty()) {
            // The file object ends with this block, which closes the file and writes out its
            // buffer before the window opens it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(source.toLatin1());
        }

        // Declared before the window so that it outlives it; the window reports to this object.
        RecentInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.openDataFile(path.toStdString());

        QCOMPARE(window.windowTitle(), caption);
        // Only a file that opened is noted as used.
        QCOMPARE(user.noted.size(), std::size_t(loaded ? 1 : 0));
        if (loaded)
            QCOMPARE(user.noted.front().second, path.toStdString());
        const AppState &state = window.state();
        // The state keeps the bare name, without the folder, and no name at all if the file failed
        // to open.
        QCOMPARE(state.loadedFileName, loaded ? name.toStdString() : std::string());
        // The folder is taken over even for a file that failed, and it ends in a slash.
        QCOMPARE(state.chosenFolder, (folder.path() + QLatin1Char('/')).toStdString());
        QVERIFY(state.modeCode.isReset());
        QCOMPARE(user.messages.size(), std::size_t(loaded ? 0 : 1));
        if (!loaded)
            QCOMPARE(user.messages.front(), Message::FileNotFound);
        // The path was given, so the user must not be asked for a file.
        QVERIFY(user.fileRequests.empty());

        // The caption has already fixed which screen is expected; the cast only selects the
        // matching checks. After a bad file the screen is still shown, but with no assets, or with
        // "Funds = 0" in the ledger's menu.
        if (auto screen = qobject_cast<NetWorthCalc *>(window.currentScreen())) {
            QVERIFY(screen->isVisibleTo(&window));
            QCOMPARE(screen->sheets().assetCount > 0, loaded);
        } else {
            auto menu = qobject_cast<FundMenu *>(window.currentScreen());
            QVERIFY(menu);
            QVERIFY(menu->isVisibleTo(&window));
            QCOMPARE(state.ledger.ledger.hasRecords(), loaded);
            QVERIFY(menu->infoBox()->text().contains(loaded ? name : QStringLiteral("Funds = 0")));
        }
    }

    // A file of neither kind leaves the menu with message 13.
    void aFileOfNeitherKindIsRefusedOverTheMenu()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("notes.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a statement\n");
        // Closed explicitly because the object lives to the end of the test, and the buffered
        // bytes have to be on disk before the window reads the file.
        file.close();
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.openDataFile(path.toStdString());
        QCOMPARE(user.messages, std::vector<Message> { Message::FileNotFound });
        // Unlike a damaged statement, which opens an empty screen, this file opens none, and the
        // title stays the menu's.
        QVERIFY(!window.currentScreen());
        QCOMPARE(window.windowTitle(), QStringLiteral(" Tallimar Menu"));
    }

    // "&Net Worth" and "&Investment Manager" open the file used last.
    void theMenuOpensTheLastFileOfEachKind()
    {
        QTemporaryDir folder;
        const QString statement = folder.filePath(QStringLiteral("Home.KVW"));
        const QString ledger = folder.filePath(QStringLiteral("Funds.KVS"));
        QVERIFY(QFile::copy(sample(QStringLiteral("NetSampl.KVW")), statement));
        QVERIFY(QFile::copy(sample(QStringLiteral("DtaSampl.KVS")), ledger));
        RecentInteraction user;
        // The second entry is there to be passed over: only the first of the list may be opened.
        user.statements = { statement.toStdString(), "/elsewhere/Old.KVW" };
        user.ledgers = { ledger.toStdString() };
        {
            // A window lives only in its own block, so each kind is opened from a fresh menu while
            // the interaction object is shared.
            MDIContainer window(folder.path().toStdString(), user);
            window.start();
            window.openLastFile(FileKind::NetWorth);
            QCOMPARE(window.windowTitle(), QStringLiteral(" Net Worth"));
            QCOMPARE(window.state().loadedFileName, std::string("Home.KVW"));
        }
        {
            MDIContainer window(folder.path().toStdString(), user);
            window.start();
            window.openLastFile(FileKind::Ledger);
            QCOMPARE(window.windowTitle(), QStringLiteral(" Investment Management Menu"));
            QCOMPARE(window.state().loadedFileName, std::string("Funds.KVS"));
        }
        // With no file of that kind in the list the call does nothing: no screen and no message.
        user.ledgers.clear();
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.openLastFile(FileKind::Ledger);
        QVERIFY(!window.currentScreen());
        // The object was shared by the three windows, so this also shows that the two successful
        // openings were silent.
        QVERIFY(user.messages.empty());
    }

    // The chooser lists the files used last above its folders; a double
    // click (or Enter) chooses one in another folder at once, a click puts
    // its path in the name box for "&Open".
    void theChooserListsTheFilesUsedLast()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("a")));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("b")));
        // Both files have the same name, so only the folder can tell them apart in the list.
        const QString first = folder.filePath(QStringLiteral("a/Home.KVW"));
        const QString second = folder.filePath(QStringLiteral("b/Home.KVW"));
        QVERIFY(QFile::copy(sample(QStringLiteral("NetSampl.KVW")), first));
        QVERIFY(QFile::copy(sample(QStringLiteral("NetSampl.KVW")), second));

        FileInfo chooser(FileKind::NetWorth, FileMode::Open, QString(), folder.path(), nullptr);
        // The order given is the order shown: b comes first, then a.
        chooser.setRecentFiles({ second, first });
        QListWidget *recent = chooser.recentList();
        QCOMPARE(recent->count(), 2);
        // The entry shows the name and the last part of its folder; the full path is in the tool
        // tip.
        QCOMPARE(recent->item(0)->text(), QStringLiteral("Home.KVW  (b)"));
        QCOMPARE(recent->item(1)->toolTip(), first);
        QVERIFY(recent->geometry().bottom() < chooser.folderList()->geometry().top());

        // Stands for the double click or Enter. The choice is made at once, without the Open
        // button, and is split into a folder ending in a slash and a bare name.
        emit recent->itemActivated(recent->item(1));
        QVERIFY(chooser.choice());
        QCOMPARE(chooser.choice()->folder, (folder.path() + QStringLiteral("/a/")).toStdString());
        QCOMPARE(chooser.choice()->name, std::string("Home.KVW"));

        // A second chooser, because the first one already holds its choice.
        FileInfo typed(FileKind::NetWorth, FileMode::Open, QString(), folder.path(), nullptr);
        typed.setRecentFiles({ second });
        emit typed.recentList()->itemClicked(typed.recentList()->item(0));
        // The click puts the full path in the box, so Open has to split it and take the folder b,
        // not the folder the chooser started in.
        QCOMPARE(typed.nameBox()->text(), second);
        typed.acceptButton()->click();
        QVERIFY(typed.choice());
        QCOMPARE(typed.choice()->folder, (folder.path() + QStringLiteral("/b/")).toStdString());
    }

    // The list is state: it lives in the state folder, and one left in the
    // configuration folder by an earlier version moves there. Each file used
    // goes on the desktop's own list of recent files too.
    void theListIsKeptInTheStateFolder()
    {
        QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral("config"));
        const QString state = home.filePath(QStringLiteral("state"));
        const QString data = home.filePath(QStringLiteral("data"));
        // This value is put back at the end, while the other two variables are simply unset.
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        // The variables must be set before the interaction object looks for its list, or it would
        // use the real folders of whoever runs the test.
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_STATE_HOME", state.toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        const QString statement = home.filePath(QStringLiteral("Home.KVW"));
        const QString ledger = home.filePath(QStringLiteral("Funds.KVS"));
        QVERIFY(QFile::copy(sample(QStringLiteral("NetSampl.KVW")), statement));
        QVERIFY(QFile::copy(sample(QStringLiteral("DtaSampl.KVS")), ledger));
        const QString old = config + QStringLiteral("/tallimar/Recent.tlm");
        // Writes a list with one ledger straight to the old place, as the starting point of the
        // move.
        QVERIFY(noteRecentFileIn(
            old.toStdString(), DataFileKind::Ledger, ledger.toStdString(), posixFileOperations()));

        DialogInteraction user;
        // This first read sets off the move: the entry comes back although it was only in the old
        // file, and the old file is gone afterwards.
        QCOMPARE(
            user.recentFiles(FileKind::Ledger), std::vector<std::string> { ledger.toStdString() });
        QVERIFY(!QFile::exists(old));
        // The kinds are kept apart: the ledger that moved does not appear among the statements.
        QVERIFY(user.recentFiles(FileKind::NetWorth).empty());
        user.noteFileUsed(FileKind::NetWorth, statement.toStdString());
        QCOMPARE(user.recentFiles(FileKind::NetWorth),
            std::vector<std::string> { statement.toStdString() });
        QVERIFY(QFile::exists(state + QStringLiteral("/tallimar/Recent.tlm")));
        // The old folder may be removed or left behind, but nothing may remain in it.
        QVERIFY(!QFile::exists(config + QStringLiteral("/tallimar"))
            || QDir(config + QStringLiteral("/tallimar")).isEmpty());

        // The desktop's shared list of recent files is recently-used.xbel in the data folder,
        // hence the XDG_DATA_HOME set above.
        QFile desktop(data + QStringLiteral("/recently-used.xbel"));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QByteArray list = desktop.readAll();
        // The list holds encoded file URLs and not plain paths, so the path is converted before
        // the search; on failure the whole list is printed.
        QVERIFY2(list.contains(QUrl::fromLocalFile(statement).toEncoded()), list.constData());
        QVERIFY(list.contains("application/x-tallimar-statement"));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        qputenv("XDG_STATE_HOME", saved);
    }
};

QTEST_MAIN(OpenWithTest)
#include "open_with_test.moc"
