// SPDX-License-Identifier: GPL-3.0-or-later
// Two quick keys on every screen: one that starts an action (which may show
// a form: a message, a question, the header or value form, the date form,
// the file chooser, the fund chooser), then Alt+X 0, 20 or 50 ms later. A
// button pressed by its access key clicks a tenth of a second later, so the
// exit arrives while the form of the first key runs. The real forms run
// here, each closed once the exit has come. No form may belong to a screen,
// no screen may be deleted while a form is open, and the program goes on.

#include "core/common/settings.h"
#include "core/ledger/ledger_file.h"
#include "ui/app/guarded_application.h"
#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"
#include "ui/common/full_screen.h"
#include "ui/common/user_interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

const ScreenId MenuScreens[] = { ScreenId::Savings, ScreenId::Plan401K, ScreenId::Retirement,
    ScreenId::SavingComp, ScreenId::HowMuch, ScreenId::LoanPmt, ScreenId::Canadian,
    ScreenId::Manager, ScreenId::NetWorth, ScreenId::Compound };

// The full-window screen the user sees, over the menu or a menu screen.
FullScreen *shownScreen(MDIContainer &window)
{
    FullScreen *shown = nullptr;
    for (FullScreen *screen : window.findChildren<FullScreen *>())
        if (screen->isVisible() && screen != window.menu())
            shown = screen;
    return shown;
}

// The access keys of the screen's buttons, Alt+X (its exit) left out.
QList<int> actionKeys(const FullScreen *screen)
{
    QList<int> keys;
    for (const QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (mnemonic.isEmpty())
            continue;
        const int key = mnemonic[0].key();
        if (key != Qt::Key_X && !keys.contains(key))
            keys.push_back(key);
    }
    return keys;
}

bool ownedByAScreen(const QObject *form)
{
    for (const QObject *o = form->parent(); o; o = o->parent())
        if (qobject_cast<const FullScreen *>(o))
            return true;
    return false;
}

void pressAlt(MDIContainer &window, int key)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != &window)
        target = &window;
    QTest::keyClick(target, Qt::Key(key), Qt::AltModifier);
}

} // namespace

class FormRaceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Reports printed into PDF files and the chooser's folders stay here.
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toLocal8Bit());
        qputenv("XDG_DOCUMENTS_DIR", (home_.path() + "/Documents").toLocal8Bit());
        QDir(home_.path()).mkpath("Documents");
    }

    void actionKeyThenExit_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("0 ms") << 0;
        QTest::newRow("20 ms") << 20;
        QTest::newRow("50 ms") << 50;
    }
    void actionKeyThenExit()
    {
        QFETCH(int, delay);
        QTemporaryDir folder;
        DialogInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window_ = &window;
        delay_ = delay;
        problems_.clear();

        // Forms are closed from a timer once the exit key's click has come.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [this] { closeForms(); });
        closer.start(5);

        for (ScreenId id : MenuScreens) {
            const auto loadSample = [&] {
                // The manager's screens need a ledger with records.
                if (std::optional<Ledger> sample = readLedgerFile(TALLIMAR_SAMPLES "/DtaSampl.KVS"))
                    window.state().ledger.ledger = std::move(*sample);
            };
            const auto open = [&] {
                // Back from what the last key opened over the screen (the
                // chart, a screen of the manager).
                for (int tries = 0; tries < 5 && shownScreen(window)
                     && shownScreen(window) != window.currentScreen();
                     ++tries) {
                    pressAlt(window, Qt::Key_X);
                    settle();
                }
                if (!shownScreen(window)) {
                    loadSample();
                    window.openScreen(id);
                }
                return shownScreen(window);
            };
            FullScreen *screen = open();
            QVERIFY(screen);
            const QString name = screen->objectName();
            for (int key : actionKeys(screen)) {
                QVERIFY(open());
                race(key, QStringLiteral("%1 Alt+%2").arg(name, QKeySequence(key).toString()));
                if (QTest::currentTestFailed())
                    return;
            }
            // The screens a menu screen opens, each in turn.
            if (id == ScreenId::Manager)
                for (int key : actionKeys(open())) {
                    FullScreen *menuScreen = open();
                    loadSample();
                    // The forms on the way are answered: all records, a price.
                    answering_ = true;
                    pressAlt(window, key);
                    settle();
                    answering_ = false;
                    QPointer<FullScreen> sub = shownScreen(window);
                    if (!sub || sub == menuScreen)
                        continue;
                    const QString subName = sub->objectName();
                    for (int subKey : actionKeys(sub)) {
                        if (!sub || shownScreen(window) != sub)
                            break;
                        race(subKey,
                            QStringLiteral("%1 Alt+%2")
                                .arg(subName, QKeySequence(subKey).toString()));
                        if (QTest::currentTestFailed())
                            return;
                    }
                    for (int tries = 0; tries < 5 && sub; ++tries) {
                        pressAlt(window, Qt::Key_X);
                        settle();
                    }
                }
            // Back to the menu.
            for (int tries = 0; tries < 5 && shownScreen(window); ++tries) {
                pressAlt(window, Qt::Key_X);
                settle();
            }
            QVERIFY2(!shownScreen(window), qPrintable(name + " did not return to the menu"));
        }
        closer.stop();
        window_ = nullptr;
        QVERIFY(window.menu()->isVisible());
        QVERIFY2(formsSeen_ > 0, "no form was shown");
        for (const char *name : { "FundRecordEntry", "FundTable", "FundCurrValue" })
            QVERIFY2(screensRaced_.contains(QLatin1String(name)), name);
    }

private:
    // The action key, then Alt+X after the delay, and the forms it brings up
    // answered until the screen stands still again.
    void race(int key, const QString &what)
    {
        what_ = what;
        QPointer<FullScreen> screen = shownScreen(*window_);
        screensRaced_.insert(
            QString::fromLatin1(screen->metaObject()->className()).section("::", -1));
        pressAlt(*window_, key);
        started_.start();
        if (delay_ == 0)
            pressAlt(*window_, Qt::Key_X);
        else
            QTimer::singleShot(delay_, window_, [this, screen] {
                // Only onto the screen the action key was typed on.
                if (screen && shownScreen(*window_) == screen && !QApplication::activeModalWidget())
                    pressAlt(*window_, Qt::Key_X);
            });
        settle();
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(QLatin1Char('\n'))));
    }

    // Waits until no form has been open for a while (every access key's
    // delayed click has come) or fails after 10 s.
    void settle()
    {
        QElapsedTimer quiet, total;
        quiet.start();
        total.start();
        while (total.elapsed() < 10000) {
            QTest::qWait(10);
            if (QApplication::activeModalWidget())
                quiet.restart();
            else if (quiet.elapsed() > 250) {
                // The offscreen platform hands the activation back to no one.
                window_->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window_));
                return;
            }
        }
        problems_ << what_ + QStringLiteral(": a form stayed open");
    }

    void closeForms()
    {
        QWidget *form = QApplication::activeModalWidget();
        if (!form)
            return;
        if (!seen_.contains(form)) {
            seen_.insert(form);
            ++formsSeen_;
            formScreen_ = shownScreen(*window_);
            overAScreen_ = formScreen_ != nullptr;
            if (ownedByAScreen(form))
                problems_ << what_ + QStringLiteral(": the form ") + form->metaObject()->className()
                        + QStringLiteral(" belongs to a screen");
        }
        // The exit key's click comes a tenth of a second after it is typed.
        if (started_.elapsed() < delay_ + 160)
            return;
        if (overAScreen_ && !formScreen_)
            problems_ << what_ + QStringLiteral(": the screen was deleted under its form");
        seen_.remove(form);
        if (answering_) {
            if (auto all = form->findChild<QAbstractButton *>(QStringLiteral("AllRec")))
                return all->click();
            if (auto price = form->findChild<QLineEdit *>(QStringLiteral("CurVal"))) {
                price->setText(QStringLiteral("20"));
                if (auto ok = form->findChild<QAbstractButton *>(QStringLiteral("Accept")))
                    return ok->click();
            }
        }
        // A question is answered "No" (leave without keeping the data).
        if (auto no = form->findChild<QAbstractButton *>(QStringLiteral("AllNo")))
            no->click();
        else if (auto dialog = qobject_cast<QDialog *>(form))
            dialog->done(QDialog::Rejected);
        else
            form->close();
    }

    QTemporaryDir home_;
    MDIContainer *window_ = nullptr;
    int delay_ = 0;
    QString what_;
    QElapsedTimer started_;
    QSet<QWidget *> seen_;
    QPointer<FullScreen> formScreen_;
    bool overAScreen_ = false;
    bool answering_ = false;
    int formsSeen_ = 0;
    QStringList problems_;
    QSet<QString> screensRaced_;
};

int main(int argc, char *argv[])
{
    // The program's own application object, as in the program.
    GuardedApplication app(argc, argv);
    FormRaceTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "form_race_test.moc"
