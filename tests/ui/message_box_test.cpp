// SPDX-License-Identifier: GPL-3.0-or-later
// The message box: the catalogue text, and no way out but its "E&xit" button.

#include "core/common/messages.h"
#include "ui/common/file_info.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/user_interaction.h"

#include <QScreen>
#include <QScrollBar>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tallimar;
using namespace tallimar::ui;

class MessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void closesOnlyThroughExit()
    {
        AMsgbox box(QStringLiteral("Limit is 22 entries."), nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(box.isVisible());
        QVERIFY(!box.close());
        QVERIFY(box.isVisible());
        QTest::mouseClick(box.findChild<QPushButton *>(QStringLiteral("AMsgExit")), Qt::LeftButton);
        QVERIFY(!box.isVisible());
    }

    void showsTheCatalogueTextAndKeepsTheCode()
    {
        AppState state;
        DialogInteraction user;
        QString shown;
        // The box is modal: answer it from the event loop.
        QTimer::singleShot(0, [&] {
            auto box = qobject_cast<AMsgbox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->findChild<QPlainTextEdit *>(QStringLiteral("TextMsg"))->toPlainText();
            QTest::keyClick(box, Qt::Key_Return); // the Exit button is the default
        });
        user.showMessage(state, Message::WithdrawTooMuch, nullptr);
        QCOMPARE(shown, QStringLiteral("Cannot withdraw Annually more than you have in Savings."));
        QVERIFY(state.messageCode == Message::WithdrawTooMuch);
    }

    // The whole text shows without scrolling, the form stays on the desktop,
    // and a short message keeps the form's own size.
    void formGrowsToHoldItsText_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("grows");
        for (const QSize size : { QSize(800, 600), QSize(640, 430), QSize(400, 270) }) {
            const QByteArray at = QByteArray::number(size.width());
            QTest::newRow("long at " + at) << 27 << size << true;
            QTest::newRow("short at " + at) << 6 << size << false;
        }
    }
    void formGrowsToHoldItsText()
    {
        QFETCH(int, message);
        QFETCH(QSize, window);
        QFETCH(bool, grows);
        FullScreen screen;
        screen.resize(window);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        AMsgbox box(QString::fromStdString(messageText(message)), &screen);
        const QSize standard(
            int(std::lround(2585 * screen.scale())), int(std::lround(2110 * screen.scale())));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto text = box.findChild<QPlainTextEdit *>(QStringLiteral("TextMsg"));
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);
        QVERIFY(screen.screen()->availableGeometry().contains(box.frameGeometry()));
        auto exit = box.findChild<QPushButton *>(QStringLiteral("AMsgExit"));
        QVERIFY(exit->geometry().top() > text->geometry().bottom());
        QVERIFY(box.rect().contains(exit->geometry()));
        QCOMPARE(box.size() != standard, grows);
    }

    // Dialogs stand at the same place over the screen's drawing whatever the
    // window's shape: their offsets count from the drawing's corner, which
    // lies right of the window's corner at a wide window.
    void dialogsArePlacedFromTheDrawingsCorner()
    {
        QPointF offset[2];
        QPointF chooserOffset[2];
        const QSize shapes[] = { QSize(474, 319), QSize(790, 319) };
        for (int i = 0; i < 2; ++i) {
            FullScreen screen;
            screen.resize(shapes[i]);
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            QDialog dialog(&screen);
            placeDialog(&dialog, &screen, 1935, 3500, 2500, 2675);
            const QPoint corner = screen.mapToGlobal(screen.toPixels(QRect(0, 0, 1, 1)).topLeft());
            offset[i] = QPointF(dialog.pos() - corner) / screen.scale();
            // The file chooser too.
            FileInfo chooser(FileKind::NetWorth, FileMode::Open, QString(), QString(), &screen);
            chooserOffset[i] = QPointF(chooser.pos() - corner) / screen.scale();
        }
        QCOMPARE(offset[0], offset[1]);
        QVERIFY(std::abs(offset[0].x() - 3500) < 20 && std::abs(offset[0].y() - 1935) < 20);
        QCOMPARE(chooserOffset[0], chooserOffset[1]);
        QVERIFY(std::abs(chooserOffset[0].x() - 1350) < 20
            && std::abs(chooserOffset[0].y() - 1425) < 20);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
