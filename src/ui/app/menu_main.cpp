// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/menu_main.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tallimar::ui {

// Builds the main menu and keeps its changing parts in step. Tool buttons come from a table, and
// each click becomes a signal, so the menu itself opens nothing. A tool whose screen factory is
// empty stays visible but disabled. The name label and the recovery notice share one place at the
// foot: showRecoveryNotice sets the notice first, then calls showUserName, which shows the name
// only while the notice is hidden. The constructor ends with an empty notice, so that the foot
// starts out clear.
MenuMain::MenuMain(QWidget *parent)
    : FullScreen(parent)
{
    setObjectName(QStringLiteral("MenuMain"));
    setBackground(colour::Blue);

    // The frame and the panel are created before the buttons because siblings stack in creation
    // order; made later, they would cover them.
    auto frame = new QLabel(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    place(frame, 690, 315, 8205, 5520);
    auto panel = new QLabel(this);
    setBackgroundColour(panel, colour::Cyan);
    place(panel, 765, 1035, 8055, 4725);

    auto title = new QLabel(QStringLiteral("Tallimar Rez9"), this);
    title->setAlignment(Qt::AlignCenter);
    setBackgroundColour(title, Qt::black);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, colour::Red);
    title->setPalette(palette);
    placeWidget(title, QRect(770, 405, 8055, 600), 24, true, QStringLiteral("MS Serif"));

    struct Entry
    {
        const char *name;
        const char *caption;
        int x, y;
        ScreenId id;
    };
    // Creation order is also the tab order: down the left column, then the right. The names are
    // the keys that button() looks up, and each access letter must stay unique on the menu, since
    // Qt does not press a button whose shortcut is ambiguous.
    const Entry screens[] = {
        { "Savings", "Planning your &Savings", 1005, 1300, ScreenId::Savings },
        { "Plan401K", "Planning your &401(k)", 1000, 1850, ScreenId::Plan401K },
        { "Retirement", "Planning your &Retirement", 1005, 2400, ScreenId::Retirement },
        { "SavingComp", "Sa&vings Comparisons", 1000, 2950, ScreenId::SavingComp },
        { "HowMuch", "Amount of &Capital Required", 1000, 3500, ScreenId::HowMuch },
        { "LoanPmt", "&Payment on a Loan", 1000, 4050, ScreenId::LoanPmt },
        { "Canadian", "&Mortgages", 1005, 4600, ScreenId::Canadian },
        { "Manager", "&Investment Manager", 5150, 1300, ScreenId::Manager },
        { "NetWorth", "&Net Worth", 5150, 1850, ScreenId::NetWorth },
        { "Compound", "&Find Annual Compound Growth", 5150, 2400, ScreenId::Compound },
    };
    for (const Entry &e : screens) {
        QPushButton *b = addButton(e.name, QString::fromLatin1(e.caption), e.x, e.y);
        setToolAvailable(b, QString::fromLatin1(e.caption), static_cast<bool>(screenFactory(e.id)),
            comingToolTip(e.id));
        // Copied so that the lambda holds a value; a reference into the local table would dangle
        // once the constructor returns.
        const ScreenId id = e.id;
        connect(b, &QPushButton::clicked, this, [this, id] { emit openScreen(id); });
    }
    connect(addButton("Getrich", QStringLiteral("How to &Get Rich and Stay Rich"), 5150, 2950),
        &QPushButton::clicked, this, [this] { emit helpRequested(QStringLiteral("tlmdata.grs")); });
    connect(addButton("HowTo", QStringLiteral("&How to Use the Program"), 5150, 3510),
        &QPushButton::clicked, this, [this] { emit helpRequested(QStringLiteral("Tlmuse.hlp")); });
    connect(addButton("About", QStringLiteral("&About..."), 5150, 4050), &QPushButton::clicked,
        this, &MenuMain::aboutRequested);
    QPushButton *personalize
        = addButton("InitCurrFont", QStringLiteral("Persona&lize Settings"), 5150, 4600);
    connect(personalize, &QPushButton::clicked, this, &MenuMain::personalizeRequested);

    auto exit = new QPushButton(QStringLiteral("E&xit Tallimar"), this);
    exit->setObjectName(QStringLiteral("ExitButten"));
    exit->setAutoDefault(true);
    place(exit, 3510, 5220, 2520, 405, 9.75);
    connect(exit, &QPushButton::clicked, this, &MenuMain::exitRequested);

    myName_ = new QLabel(this);
    // A name with markup characters is shown as typed; by default QLabel guesses whether text is
    // rich.
    myName_->setTextFormat(Qt::PlainText);
    myName_->setObjectName(QStringLiteral("MyName"));
    myName_->setFrameShape(QFrame::Box);
    myName_->setAlignment(Qt::AlignCenter);
    setBackgroundColour(myName_, colour::Cyan);
    myName_->hide();
    // The label's font and width depend on the scale, so the kept name is laid out again whenever
    // that changes.
    connect(this, &FullScreen::scaleChanged, this, [this] { showUserName(userName_); });

    buildRecoveryNotice();
    showRecoveryNotice(QString(), false);
}

// The three widgets sit in one row 60 twips apart: the notice ends at 60 + 6180 = 6240, the first
// button runs from 6300 to 7830, the second starts at 7890. They must exist before
// showRecoveryNotice runs, as it uses them unchecked.
void MenuMain::buildRecoveryNotice()
{
    // Over the name label's place, and only while there is something to say.
    recoveryNotice_ = place(new QLabel(this), 60, 5895, 6180, 420);
    recoveryNotice_->setObjectName(QStringLiteral("RecoveryNotice"));
    recoveryNotice_->setTextFormat(Qt::PlainText); // it names a file
    recoveryNotice_->setFrameShape(QFrame::Box);
    recoveryNotice_->setAlignment(Qt::AlignCenter);
    recoveryNotice_->setWordWrap(true);
    setBackgroundColour(recoveryNotice_, colour::Cyan);
    recover_ = place(new QPushButton(QStringLiteral("&Open it"), this), 6300, 5895, 1530, 420);
    recover_->setObjectName(QStringLiteral("RecoverFile"));
    discard_ = place(new QPushButton(QStringLiteral("&Discard it"), this), 7890, 5895, 1530, 420);
    discard_->setObjectName(QStringLiteral("DiscardRecovery"));
    for (QPushButton *b : { recover_, discard_ })
        b->setAutoDefault(true);
    connect(recover_, &QPushButton::clicked, this, &MenuMain::recoverRequested);
    connect(discard_, &QPushButton::clicked, this, &MenuMain::discardRecoveryRequested);
}

void MenuMain::showRecoveryNotice(const QString &text, bool canOpen)
{
    const bool shown = !text.isEmpty();
    recoveryNotice_->setText(text);
    recoveryNotice_->setVisible(shown);
    recover_->setVisible(shown && canOpen);
    // One button serves both cases and emits discardRecoveryRequested either way, so the receiver
    // must know which notice is up. "&OK" and "&Open it" share a letter but are never shown
    // together.
    discard_->setText(canOpen ? QStringLiteral("&Discard it") : QStringLiteral("&OK"));
    discard_->setVisible(shown);
    // Must come last: showUserName reads whether the notice is hidden.
    showUserName(userName_);
}

QPushButton *MenuMain::addButton(const char *name, const QString &caption, int x, int y)
{
    auto b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // Enter on a focused button presses it, as on the calculator screens.
    b->setAutoDefault(true);
    return place(b, x, y, 3450, 400, 9.75);
}

QString comingToolTip(ScreenId id)
{
    switch (id) {
    case ScreenId::NetWorth:
        return QStringLiteral("Coming in a later version: a statement of your assets and "
                              "liabilities with sub-totals and your net worth, kept in a file "
                              "of its own.");
    default:
        return QStringLiteral("Coming in a later version.");
    }
}

void setToolAvailable(
    QPushButton *button, const QString &caption, bool available, const QString &comingTip)
{
    button->setEnabled(available);
    // A tool the program does not have yet stays visible, without an access
    // key that would do nothing, and says what it will hold.
    if (available) {
        button->setText(caption);
        button->setToolTip(QString());
    } else {
        // Works on a copy because remove() changes the string in place: "Planning your &401(k)"
        // becomes "Planning your 401(k)".
        button->setText(QString(caption).remove(QLatin1Char('&')));
        button->setToolTip(comingTip);
    }
}

QWidget *MenuMain::firstFocus() const
{
    return button(QStringLiteral("Savings"));
}

QPushButton *MenuMain::button(const QString &objectName) const
{
    // Null when no push button has exactly this name.
    return findChild<QPushButton *>(objectName);
}

// Also runs with userName_ itself as the argument, where the assignment changes nothing. The
// notice is tested with isHidden(), which stays correct before the menu itself is on screen,
// unlike isVisible().
void MenuMain::showUserName(const QString &name)
{
    userName_ = name;
    myName_->setText(name);
    // The recovery notice lies where the name does.
    myName_->setVisible(!name.isEmpty() && (!recoveryNotice_ || recoveryNotice_->isHidden()));
    if (name.isEmpty())
        return;
    // The label is sized to its text, from its left edge at 4725 twips.
    const QFont font = scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, scale());
    myName_->setFont(font);
    const QFontMetrics metrics(font);
    // Only the position is used; width and height come from the font's metrics.
    const QRect at = toPixels(QRect(4725, 6030, 100, 285));
    const int w = metrics.horizontalAdvance(name) + metrics.averageCharWidth() * 2;
    // A long name moves left rather than running off the screen.
    const int x = std::max(0, std::min(at.x(), width() - w));
    // On a menu 640 pixels wide with the label due at 315, a width of 400 moves it to 240; a width
    // of 700 puts it at 0 and cuts it to 640.
    myName_->setGeometry(x, at.y(), std::min(w, width()), metrics.height() + 6);
}

} // namespace tallimar::ui
