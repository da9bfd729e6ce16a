// A failure that leaves a handler does not end the program: the user sees
// "Wrong or missing entry, try again." and the next click works again.

#include "core/common/messages.h"
#include "core/common/money.h"
#include "core/common/tables.h"
#include "ui/app/guarded_application.h"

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

    void failingHandlersShowTheMessage()
    {
        QFETCH(std::function<void()>, failure);
        auto app = static_cast<GuardedApplication *>(QCoreApplication::instance());
        int shown = 0;
        app->setFailureHandler([&shown] { ++shown; });
        QPushButton button(QStringLiteral("&Calculate"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, [&] {
            if (++clicks == 1)
                failure();
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(shown, 1);
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicks, 2);
        QCOMPARE(shown, 1);
        // A posted event fails as a click does.
        QTimer::singleShot(0, &button, failure);
        QTRY_COMPARE(shown, 2);
        app->setFailureHandler({});
    }

    // Without a handler of its own the program shows the message in a plain box.
    void plainMessageBoxWithoutHandler()
    {
        QPushButton button(QStringLiteral("&Calculate"));
        connect(&button, &QPushButton::clicked, [] { throw MoneyOverflow(); });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QString text;
        QTimer::singleShot(0, [&text] {
            auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            box->accept();
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(text, QString::fromStdString(messageText(Message::WrongEntry)));
    }
};

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    GuardedApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "guarded_application_test.moc"
