// SPDX-License-Identifier: GPL-3.0-or-later
// The outer window: start-up with and without a settings file, opening a
// screen from the menu and the return to it.

#include "recording_interaction.h"

#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>

using namespace tallimar;
using namespace tallimar::ui;

// Runs the outer window as a user would: a test prepares a temporary folder, with or without a
// settings file, calls start and then show on an MDIContainer, and clicks or types on the menu. A
// screen opened from the menu works on the window's state, and its exit unloads it, resets that
// state and brings the menu back. The switch for unavailable tools and the frame arithmetic are
// tested apart, without an outer window.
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
        // The quoted first field is the currency and the quoted last one the name. The page length
        // stays 53 in each row, whatever the number between them.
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
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before start reads it. Binary mode keeps the line ends as written on every platform.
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

        // findChildren lists the buttons in the order of their parent's children, so last() finds
        // Calculate only while no button is added after it.
        auto calculate = screen->findChildren<QPushButton *>().last(); // "&Calculate"
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(window.state().tableRowCount, 25);
        // A value other than FundValues, so that the reset on exit can be seen; the 25 rows serve
        // the same end.
        window.state().chartKind = ChartKind::CapitalRequired;

        QPushButton *exit = nullptr;
        for (QPushButton *b : screen->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("E&xit to Menu"))
                exit = b;
        QVERIFY(exit);
        QTest::mouseClick(exit, Qt::LeftButton);
        // The screen may go away only after the click has returned, so the check is repeated while
        // events run. The checks after it depend on the exit being finished.
        QTRY_VERIFY(!window.currentScreen()); // unloaded
        QVERIFY(window.menu()->isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral(" Tallimar Menu"));
        QCOMPARE(window.state().tableRowCount, 0);
        QCOMPARE(window.state().chartKind, ChartKind::FundValues);
        QVERIFY(window.state().modeCode.isReset());

        // Each opening starts again from the screen's defaults.
        QTest::mouseClick(window.menu()->button(QStringLiteral("HowMuch")), Qt::LeftButton);
        QVERIFY(window.currentScreen());
        QCOMPARE(window.state().tableRowCount, 0);
    }

    // The keyboard alone works the menu and leaves a grid.
    void enterPressesAMenuButtonAndTabLeavesTheGrid()
    {
        QTemporaryDir folder;
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.show();
        // Key tests wait for an active window, not just an exposed one, because keyboard focus
        // belongs to the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton *howMuch = window.menu()->button(QStringLiteral("HowMuch"));
        howMuch->setFocus();
        // A QPushButton outside a dialog need not answer Return by itself, so this has to be
        // checked.
        QTest::keyClick(howMuch, Qt::Key_Return);
        QWidget *screen = window.currentScreen();
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("CapitalReqdCalc"));

        screen->findChildren<QPushButton *>().last()->click(); // "&Calculate"
        auto grid = screen->findChild<QTableView *>();
        grid->setFocus();
        QVERIFY(grid->hasFocus());
        // By default a QTableView uses Tab to go to the next cell; the grid must give that up, or
        // the keyboard user stays inside it.
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(!grid->hasFocus());
        QVERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget()));
    }

    // A tool the program does not have yet shows no access key and says
    // what it will hold; an available one has its access key and no tooltip.
    // Every tool of the menu is available now.
    void unavailableToolsSayWhatTheyWillHold()
    {
        MenuMain menu;
        for (QPushButton *b : menu.findChildren<QPushButton *>()) {
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
            QVERIFY(b->text().contains(QLatin1Char('&')));
            QVERIFY(b->toolTip().isEmpty());
        }
        QPushButton *manager = menu.button(QStringLiteral("Manager"));
        QCOMPARE(manager->text(), QStringLiteral("&Investment Manager"));
        const QString tip = QStringLiteral("Coming in a later version.");
        // The text is passed with its ampersand both times; setToolAvailable drops it for a
        // disabled tool.
        setToolAvailable(manager, QStringLiteral("&Investment Manager"), false, tip);
        QCOMPARE(manager->text(), QStringLiteral("Investment Manager"));
        QCOMPARE(manager->toolTip(), tip);
        QVERIFY(!manager->isEnabled());
        // The tip is passed here too but must not be shown: making the tool available clears the
        // one left by the call before.
        setToolAvailable(manager, QStringLiteral("&Investment Manager"), true, tip);
        QCOMPARE(manager->text(), QStringLiteral("&Investment Manager"));
        QVERIFY(manager->toolTip().isEmpty());
        QVERIFY(manager->isEnabled());
    }

    void aboutBoxNamesTheProgramAndTheUser_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("firstLine"); // a pattern
        // The closing $ matters: with an empty name the line must end at the version, so a stray
        // "for" fails. The pattern takes any version of two or more numbers, 1.2 as well as 1.2.3.
        QTest::newRow("no name") << QByteArray("\"$\",0,\"\"\r\n")
                                 << "^Tallimar version \\d+\\.\\d+(\\.\\d+)*$";
        QTest::newRow("name") << QByteArray("\"$\",0,\"Ann Smith\"\r\n")
                              << "^Tallimar version \\d+\\.\\d+(\\.\\d+)* for Ann Smith$";
    }
    void aboutBoxNamesTheProgramAndTheUser()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, firstLine);
        QTemporaryDir folder;
        std::ofstream(folder.filePath("Personal.tlm").toStdString(), std::ios::binary)
            << file.toStdString();
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.show();
        QString shown;
        QString licence;
        // Set before the click, since the click returns only when the box is closed. The timer
        // fires in the box's own event loop, reads the texts and accepts the box; without the
        // accept the test would hang.
        QTimer::singleShot(0, [&] {
            auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            licence = box->informativeText();
            box->accept();
        });
        window.menu()->button(QStringLiteral("About"))->click();
        const QStringList lines = shown.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(QRegularExpression(firstLine).match(lines[0]).hasMatch(), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("       ") + QString(35, QLatin1Char('_')));
        QVERIFY2(licence.contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(licence));
    }

    // The window cannot shrink below the size at which the screens stay readable.
    void windowKeepsAReadableSize()
    {
        QTemporaryDir folder;
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(480, 323);
        // boundedTo takes the smaller width and the smaller height. With 1280 x 1024 available
        // this gives 800 x 600; with 800 x 600 available, 792 x 568.
        const QSize least
            = QSize(800, 600).boundedTo(window.screen()->availableGeometry().size() - QSize(8, 32));
        QCOMPARE(window.size(), least);
        QCOMPARE(minimumReadableSize(), least);
    }

    // The window with its frame stays on the desktop: at 800 x 600 a caption
    // bar taller than the room left for it would put the bottom rows below
    // the screen.
    void theFrameFitsTheAvailableArea_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QRect small(0, 0, 800, 600);
        // The frame margins are left, top, right, bottom. Height 35 + 568 + 4 = 607 is over 600,
        // so the client is cut to 600 - 39 = 561 and moved down to y 35; width 4 + 792 + 4 = 800
        // just fits.
        QTest::newRow("a tall caption at 800x600")
            << QRect(4, 32, 792, 568) << QMargins(4, 35, 4, 4) << small << QRect(4, 35, 792, 561);
        QTest::newRow("a window that fits stays")
            << QRect(200, 150, 640, 430) << QMargins(4, 35, 4, 4) << QRect(0, 0, 1280, 1024)
            << QRect(200, 150, 640, 430);
        // The right side would reach 1000 + 640 + 4 = 1644, past 1280; x becomes 1280 - 4 - 640 =
        // 636 and the size is kept.
        QTest::newRow("moved back from the right edge")
            << QRect(1000, 100, 640, 430) << QMargins(4, 35, 4, 4) << QRect(0, 0, 1280, 1024)
            << QRect(636, 100, 640, 430);
        // The area starts at y 27, so the top margin of 24 puts the client at 27 + 24 = 51, and
        // the left margin puts it at x 1.
        QTest::newRow("a panel at the top") << QRect(0, 0, 960, 646) << QMargins(1, 24, 1, 1)
                                            << QRect(0, 27, 1920, 1053) << QRect(1, 51, 960, 646);
    }
    void theFrameFitsTheAvailableArea()
    {
        QFETCH(QRect, client);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        const QRect result = clientInside(client, frame, available);
        QCOMPARE(result, fitted);
        // Checks the rule itself, apart from the numbers in the table: client plus frame lies
        // inside the area.
        QVERIFY(available.contains(result.marginsAdded(frame)));
    }
};

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
