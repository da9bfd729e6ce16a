// SPDX-License-Identifier: GPL-3.0-or-later
// A statement or a ledger named on the command line (or by the file
// manager) opens its screen with the file loaded, as the screen's own open
// loads it: the same shared values, the same message for a bad file.

#include "recording_interaction.h"

#include "ui/app/mdi_container.h"
#include "ui/ledger/fund_menu.h"
#include "ui/networth/net_worth_calc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

QString sample(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/samples/") + name;
}

} // namespace

class OpenWithTest : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("statement without extension") << sample("NetSampl.KVW") << "statement"
                                                     << " Net Worth" << true;
        QTest::newRow("ledger without extension") << sample("DtaSampl.KVS") << "ledger"
                                                  << " Investment Management Menu" << true;
        // The screen's own open answers a bad file with message 13 and
        // shows an empty statement or ledger.
        QTest::newRow("bad statement") << "2,1\r\n\"House\",5\r\n"
                                       << "Cut.KVW"
                                       << " Net Worth" << false;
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
        if (source.startsWith(QLatin1Char('/'))) {
            QVERIFY(QFile::copy(source, path));
        } else if (!source.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(source.toLatin1());
        }

        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.openDataFile(path.toStdString());

        QCOMPARE(window.windowTitle(), caption);
        const AppState &state = window.state();
        QCOMPARE(state.loadedFileName, loaded ? name.toStdString() : std::string());
        QCOMPARE(state.chosenFolder, (folder.path() + QLatin1Char('/')).toStdString());
        QCOMPARE(state.modeCode, 0);
        QCOMPARE(user.messages.size(), std::size_t(loaded ? 0 : 1));
        if (!loaded)
            QCOMPARE(user.messages.front(), Message::FileNotFound);
        QVERIFY(user.fileRequests.empty());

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
        file.close();
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.openDataFile(path.toStdString());
        QCOMPARE(user.messages, std::vector<Message> { Message::FileNotFound });
        QVERIFY(!window.currentScreen());
        QCOMPARE(window.windowTitle(), QStringLiteral(" Tallimar Menu"));
    }
};

QTEST_MAIN(OpenWithTest)
#include "open_with_test.moc"
