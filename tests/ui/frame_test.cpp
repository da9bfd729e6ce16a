// The outer window: start-up with and without a settings file, opening a
// screen from the menu and the return to it.

#include "recording_interaction.h"

#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace tallimar;
using namespace tallimar::ui;

class FrameTest : public QObject
{
    Q_OBJECT

private slots:
    void startUpReadsTheSettings_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no settings file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("linesPerPage");
        QTest::newRow("no file") << QByteArray() << QString() << "$" << 53;
        QTest::newRow("name") << QByteArray("\"Fr\",1,\"Ann Smith\"\r\n") << "Ann Smith"
                              << "Fr" << 53;
        QTest::newRow("empty name") << QByteArray("\"$\",2,\"\"\r\n") << QString() << "$" << 53;
        // A file cut short is a failed read: all the defaults.
        QTest::newRow("damaged") << QByteArray("\"\xa3\",9") << QString() << "$" << 53;
    }
    void startUpReadsTheSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, currency);
        QFETCH(int, linesPerPage);
        QTemporaryDir folder;
        if (!file.isEmpty())
            std::ofstream(folder.filePath("Personal.tlm").toStdString(), std::ios::binary)
                << file.toStdString();
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral(" Tallimar Menu"));
        QCOMPARE(window.menu()->nameLabel()->isVisible(), !name.isEmpty());
        QCOMPARE(window.menu()->nameLabel()->text(), name);
        QCOMPARE(QString::fromStdString(window.state().currency()), currency);
        QCOMPARE(window.state().linesPerPage, linesPerPage);
        QVERIFY(window.state().firstPaymentDate.ok());
    }

    void menuOpensAScreenAndTheExitReturns()
    {
        QTemporaryDir folder;
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(window.menu()->button(QStringLiteral("HowMuch")), Qt::LeftButton);
        QWidget *screen = window.currentScreen();
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("CapitalReqdCalc"));
        QVERIFY(screen->isVisible());
        QVERIFY(!window.menu()->isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral(" Capital Required"));
        // The screen fills the client area.
        QCOMPARE(screen->size(), window.centralWidget()->size());

        auto calculate = screen->findChildren<QPushButton *>().last(); // "&Calculate"
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(window.state().tableRowCount, 25);
        window.state().chartKind = ChartKind::CapitalRequired;

        QPushButton *exit = nullptr;
        for (QPushButton *b : screen->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("E&xit to Menu"))
                exit = b;
        QVERIFY(exit);
        QTest::mouseClick(exit, Qt::LeftButton);
        QTRY_VERIFY(!window.currentScreen()); // unloaded
        QVERIFY(window.menu()->isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral(" Tallimar Menu"));
        QCOMPARE(window.state().tableRowCount, 0);
        QCOMPARE(window.state().chartKind, ChartKind::FundValues);
        QCOMPARE(window.state().modeCode, 0);

        // Each opening starts again from the screen's defaults.
        QTest::mouseClick(window.menu()->button(QStringLiteral("HowMuch")), Qt::LeftButton);
        QVERIFY(window.currentScreen());
        QCOMPARE(window.state().tableRowCount, 0);
    }
};

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
