// SPDX-License-Identifier: GPL-3.0-or-later
// A failure that leaves a handler does not end the program: the user sees
// "Wrong or missing entry, try again." and the next click works again.

#include "core/common/messages.h"
#include "core/common/money.h"
#include "core/common/tables.h"
#include "ui/app/guarded_application.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tallimar;
using namespace tallimar::ui;

Q_DECLARE_METATYPE(std::function<void()>)

class GuardedApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    // The keypad's decimal key types the decimal point whatever the layout
    // gives it (a decimal-comma layout sends KP_Separator, a comma); the
    // comma key of the main block still types a comma.
    void keypadDecimalKeyTypesThePoint()
    {
        QLineEdit box;
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.setFocus();
        QTest::keyClicks(&box, QStringLiteral("1234"), Qt::KeypadModifier);
        QTest::keyClick(&box, Qt::Key_Comma, Qt::KeypadModifier);
        QTest::keyClicks(&box, QStringLiteral("56"), Qt::KeypadModifier);
        QCOMPARE(box.text(), QStringLiteral("1234.56"));
        QTest::keyClick(&box, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(&box, Qt::Key_Comma);
        QCOMPARE(box.text(), QStringLiteral("1234.56.,"));
    }

    void failingHandlersShowTheMessage_data()
    {
        QTest::addColumn<std::function<void()>>("failure");
        QTest::newRow("money out of range") << std::function<void()>(
            [] { Money::fromInt(INT64_MAX / Money::Scale) + Money::fromInt(1); });
        QTest::newRow("cell outside the table") << std::function<void()>([] {
            MoneyTable table;
            table.size(2, 2);
            table.at(3, 0) = Money();
        });
        QTest::newRow("a number out of range")
            << std::function<void()>([] { static_cast<void>(std::stoi("99999999999999")); });
    }

    // The screens guard their own handlers; this is the last net behind
    // them. A failure is delivered here by a posted call, as a timer or a
    // queued signal would: a throw out of a mouse or key event would leave
    // the toolkit's own event data behind, which the guards exist to avoid.
    void failingHandlersShowTheMessage()
    {
        QFETCH(std::function<void()>, failure);
        auto app = static_cast<GuardedApplication *>(QCoreApplication::instance());
        int shown = 0;
        app->setFailureHandler([&shown] { ++shown; });
        QPushButton button(QStringLiteral("&Calculate"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        QTimer::singleShot(0, &button, failure);
        QTRY_COMPARE(shown, 1);
        // The program goes on: the next click and key work again.
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicks, 2);
        QCOMPARE(shown, 1);
        QTimer::singleShot(0, &button, failure);
        QTRY_COMPARE(shown, 2);
        app->setFailureHandler({});
    }

    // Without a handler of its own the program shows the message in a plain box.
    void plainMessageBoxWithoutHandler()
    {
        QString text;
        // The failure opens the box; the call after it, run by the box's own
        // loop, reads and closes it.
        QTimer::singleShot(0, [] { throw MoneyOverflow(); });
        QTimer::singleShot(0, [&text] {
            auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            box->accept();
        });
        QTRY_COMPARE(text, QString::fromStdString(messageText(Message::WrongEntry)));
    }
};

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    GuardedApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "guarded_application_test.moc"
