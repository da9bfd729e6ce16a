// The message box: the catalogue text, and no way out but its "E&xit" button.

#include "ui/common/message_box.h"
#include "ui/common/user_interaction.h"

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
        QCOMPARE(state.messageCode, 7);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
