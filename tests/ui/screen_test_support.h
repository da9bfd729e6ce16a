// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces the screen and dialog tests share: the parts a screen is built with,
// a screen held in a window the way the outer window holds it, the helpers
// that drive its boxes, and keys typed as the keyboard delivers them.

#include "ui/recording_interaction.h"

#include "core/common/csv.h"
#include "core/common/money.h"
#include "core/state/app_state.h"
#include "ui/app/screen_registry.h"
#include "ui/common/calculator_screen.h"
#include "ui/common/entry_box.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <utility>

namespace tallimar {
// Failures show amounts as numbers.
inline char *toString(const Money &value)
{
    return QTest::toString(QString::fromStdString(plainNumber(value)));
}
} // namespace tallimar

// Types one character the way the keyboard delivers it.
inline void typeCharacter(QWidget *box, const QString &character)
{
    QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, character, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, character, Qt::NoModifier);
}

// Every button of a screen that has an access key has one of its own.
// The main menu's screens, each with the row name the table-driven screen
// tests give it.
inline constexpr std::pair<const char *, tallimar::ui::ScreenId> MenuScreenRows[] = {
    { "savings", tallimar::ui::ScreenId::Savings },
    { "401(k)", tallimar::ui::ScreenId::Plan401K },
    { "retirement", tallimar::ui::ScreenId::Retirement },
    { "savings comparisons", tallimar::ui::ScreenId::SavingComp },
    { "capital required", tallimar::ui::ScreenId::HowMuch },
    { "loan", tallimar::ui::ScreenId::LoanPmt },
    { "mortgage", tallimar::ui::ScreenId::Canadian },
    { "investment manager", tallimar::ui::ScreenId::Manager },
    { "net worth", tallimar::ui::ScreenId::NetWorth },
    { "compound growth", tallimar::ui::ScreenId::Compound },
};

// The dark palette of a desktop in dark mode, as the contrast tests set it.
inline QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

inline void expectOwnAccessKeys(const QWidget *screen)
{
    QList<QChar> keys;
    for (const QPushButton *button : screen->findChildren<QPushButton *>()) {
        const QString text = button->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp < 0 || amp + 1 >= text.size())
            continue;
        const QChar key = text[amp + 1].toLower();
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys << key;
    }
}

// The shared values a screen is built with, and a user and a host that
// record what it asks of them.
struct ScreenParts
{
    tallimar::AppState state;
    RecordingInteraction user;
    RecordingHost host;

    // Fresh values and a fresh user before each test; amounts show in dollars.
    void restart()
    {
        state = tallimar::AppState();
        state.settings.currencySymbol = "$";
        user = RecordingInteraction();
    }
};

// A screen that fills a 960 x 646 window, shown and active. A test class
// derives from it, sets up state_ and calls showScreen().
template <class Screen> class ShownScreenTest : public QObject
{
protected:
    void showScreen()
    {
        user_ = std::make_unique<RecordingInteraction>();
        host_ = std::make_unique<RecordingHost>();
        window_ = std::make_unique<QWidget>();
        window_->resize(960, 646);
        auto layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen_ = new Screen({ *state_, *user_, *host_ }, window_.get());
        layout->addWidget(screen_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void closeScreen()
    {
        window_.reset();
        host_.reset();
        user_.reset();
        state_.reset();
    }

    static QString text(const tallimar::ui::EntryBox *box) { return box->edit()->text(); }
    void focus(tallimar::ui::EntryBox *box)
    {
        // A closed dialog gives the activation back to the screen's window.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        box->widget()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(box->widget()->hasFocus());
    }
    // Leaves the focused box the way a mouse click on the grid would.
    void leave()
    {
        screen_->calculateButton()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    void calculate() { QTest::mouseClick(screen_->calculateButton(), Qt::LeftButton); }

    std::unique_ptr<tallimar::AppState> state_;
    std::unique_ptr<RecordingInteraction> user_;
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<QWidget> window_;
    Screen *screen_ = nullptr;
};
