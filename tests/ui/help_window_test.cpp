// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer's keys: Alt+Left and Alt+Right go back and forward through
// the places visited; Ctrl+F opens the find bar, whose search wraps around
// the page and says when the text is not there; Esc closes it.

#include "help/help_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

using tallimar::help::HelpWindow;

namespace {
const char *const Page = R"(<html><head><title>How to Use</title></head><body>
<p><a href="#loans">Loans</a> <a href="#savings">Savings</a></p>
<p>The interest of a loan is paid every month.</p>
<h2><a name="loans">Loans</a></h2><p>A loan's interest rate is yearly.</p>
<h2><a name="savings">Savings</a></h2><p>Savings grow.</p>
</body></html>)";
} // namespace

class HelpWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<HelpWindow> window_;

    // Follows a link of the page as a click on it does.
    void follow(const QString &link)
    {
        window_->browser()->setSource(window_->browser()->source().resolved(QUrl(link)));
    }
    QString place() const { return window_->browser()->source().fragment(); }
    int selectionAt() const { return window_->browser()->textCursor().selectionStart(); }
    QString selected() const { return window_->browser()->textCursor().selectedText(); }

private slots:
    void init()
    {
        // The help files end in .hlp and hold HTML.
        const QString path = folder_.filePath(QStringLiteral("Tlmuse.hlp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Page);
        file.close();
        window_ = std::make_unique<HelpWindow>();
        QVERIFY(window_->openFile(path));
        window_->resize(600, 400);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->browser()->setFocus();
    }
    void cleanup() { window_.reset(); }

    void aFileThatCannotBeReadIsRefused()
    {
        HelpWindow window;
        QVERIFY(!window.openFile(folder_.filePath(QStringLiteral("missing.hlp"))));
    }

    void theWindowIsTitledByThePage()
    {
        QCOMPARE(window_->windowTitle(), QStringLiteral("How to Use"));
        QVERIFY(window_->browser()->toPlainText().contains(QStringLiteral("paid every month")));
    }

    // Back and forward from the page and from the find bar alike.
    void altLeftAndAltRightGoBackAndForward()
    {
        QTextBrowser *browser = window_->browser();
        follow(QStringLiteral("#loans"));
        follow(QStringLiteral("#savings"));
        QCOMPARE(place(), QStringLiteral("savings"));
        QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(place(), QStringLiteral("loans"));
        QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(place(), QString());
        QVERIFY(!browser->isBackwardAvailable());
        QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(place(), QString());
        QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(place(), QStringLiteral("loans"));

        window_->openFindBar();
        QTest::keyClick(window_->findBox(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(place(), QStringLiteral("savings"));
        QTest::keyClick(window_->findBox(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(place(), QStringLiteral("loans"));
    }

    // Forward shows again the place that was shown, not the line of the link
    // that led there; checked by the text at the top of the page.
    void forwardReturnsToThePlaceShown()
    {
        QString page = QStringLiteral("<html><head><title>Long</title></head><body>"
                                      "<p><a href=\"#far\">Contents: the far section</a></p>");
        for (int i = 0; i < 200; ++i)
            page += QStringLiteral("<p>Filler line %1.</p>").arg(i);
        page += QStringLiteral("<h2><a name=\"far\">Far section</a></h2>");
        for (int i = 0; i < 200; ++i)
            page += QStringLiteral("<p>After line %1.</p>").arg(i);
        page += QStringLiteral("</body></html>");
        const QString path = folder_.filePath(QStringLiteral("Long.hlp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page.toUtf8());
        file.close();
        QVERIFY(window_->openFile(path));
        QTextBrowser *browser = window_->browser();
        const auto topLine
            = [browser] { return browser->cursorForPosition(QPoint(4, 4)).block().text(); };
        QTest::qWait(50);
        QCOMPARE(topLine(), QStringLiteral("Contents: the far section"));
        // The link is clicked as the user clicks it.
        QTextCursor link(browser->document());
        link.setPosition(3);
        const QPoint at = browser->cursorRect(link).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(place(), QStringLiteral("far"));
        QTest::qWait(50);
        QCOMPARE(topLine(), QStringLiteral("Far section"));
        QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
        QTest::qWait(50);
        QCOMPARE(topLine(), QStringLiteral("Contents: the far section"));
        QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier);
        QTest::qWait(50);
        QCOMPARE(place(), QStringLiteral("far"));
        QCOMPARE(topLine(), QStringLiteral("Far section"));
    }

    // Enter finds the next place and Shift+Enter the one before, both going
    // on from the other end of the page; a text not there keeps the place
    // found last and says so.
    void ctrlFFindsTextAroundThePage()
    {
        QTextBrowser *browser = window_->browser();
        QVERIFY(!window_->findBar()->isVisible());
        QTest::keyClick(browser, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(window_->findBar()->isVisible());
        QVERIFY(window_->findBox()->hasFocus());

        const QString text = browser->toPlainText();
        const int first = int(text.indexOf(QStringLiteral("interest")));
        const int second = int(text.indexOf(QStringLiteral("interest"), first + 1));
        QVERIFY(first >= 0 && second > first);

        QTest::keyClicks(window_->findBox(), QStringLiteral("Interest"));
        QTest::keyClick(window_->findBox(), Qt::Key_Return);
        QCOMPARE(selectionAt(), first);
        QCOMPARE(selected(), QStringLiteral("interest"));
        QCOMPARE(window_->findStatus(), QString());
        QTest::keyClick(window_->findBox(), Qt::Key_Return);
        QCOMPARE(selectionAt(), second);
        QTest::keyClick(window_->findBox(), Qt::Key_Return);
        QCOMPARE(selectionAt(), first);
        QVERIFY(window_->findStatus().contains(QStringLiteral("top")));
        QTest::keyClick(window_->findBox(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(selectionAt(), second);
        QVERIFY(window_->findStatus().contains(QStringLiteral("end")));
        QVERIFY(window_->findPrevious());
        QCOMPARE(selectionAt(), first);

        window_->findBox()->setText(QStringLiteral("mortgage"));
        QVERIFY(!window_->findNext());
        QCOMPARE(window_->findStatus(), QStringLiteral("\"mortgage\" is not on this page."));
        QCOMPARE(selectionAt(), first);

        // Ctrl+F again keeps the text, chosen whole for typing over it.
        QTest::keyClick(window_->findBox(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(window_->findBox()->selectedText(), QStringLiteral("mortgage"));

        QTest::keyClick(window_->findBox(), Qt::Key_Escape);
        QVERIFY(!window_->findBar()->isVisible());
        QVERIFY(browser->hasFocus());
    }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
