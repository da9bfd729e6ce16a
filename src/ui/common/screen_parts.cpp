// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/screen_parts.h"

#include "core/common/internal_error.h"
#include "core/common/money.h"
#include "ui/common/context_menu.h"
#include "ui/common/full_screen.h"
#include "ui/common/grid_control.h"
#include "ui/common/modal_forms.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/user_interaction.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <exception>

namespace tallimar::ui {

// Supplies the behaviour that full-window screens share. Event handlers run inside a guard that
// turns a thrown exception into a message, so none reaches Qt's event loop. Bars, grids, captions
// and the help panel are placed through FullScreen at twip positions, and the help panel mirrors
// its open state into the shared AppState. On exit the optional question comes first, then the
// screen's own release, then the shared data, and last the host's returnToMenu; a SubMenuHost
// answers that with its own menu and passes captions and charts to the outer host.
void runGuarded(
    AppState &state, UserInteraction &user, QWidget *where, const std::function<void()> &handler)
{
    std::string internalError;
    try {
        handler();
        return;
    } catch (const MoneyOverflow &) {
        // An amount beyond the money range is the user's input, not a bug.
    } catch (const std::exception &error) {
        internalError = error.what();
    } catch (...) {
        internalError = "unknown exception";
    }
    try {
        // Empty after a MoneyOverflow, which therefore brings only the wrong-entry message below.
        if (!internalError.empty())
            user.reportInternalError(internalError);
        user.showMessage(state, Message::WrongEntry, where);
    } catch (...) {
        // Nothing more can be said; the program goes on.
    }
}

QString barButtonCaption(BarButton button)
{
    switch (button) {
    case BarButton::Exit:
        return QStringLiteral("E&xit to Menu");
    case BarButton::Printer:
        return QStringLiteral("To &Printer");
    case BarButton::Graph:
        return QStringLiteral("&Show Graph");
    case BarButton::Help:
        return QStringLiteral("Quick &Help");
    case BarButton::Calculate:
        return QStringLiteral("&Calculate");
    }
    return {};
}

QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    auto button = new QPushButton(caption, parent);
    // Enter on a focused button presses it, as Space does.
    button->setAutoDefault(true);
    // An access key presses a button without moving the focus; the box being
    // edited must still be left, and its value stored, before the button acts.
    QObject::connect(button, &QPushButton::pressed, button, [button] {
        // pressed is emitted before clicked, so the edited box gets its focus-out before the click
        // handlers run. A button with NoFocus leaves the focus where it is.
        if (button->focusPolicy() != Qt::NoFocus && !button->hasFocus())
            button->setFocus(Qt::ShortcutFocusReason);
    });
    return button;
}

QAction *addPrintWithDialog(QWidget *screen, QPushButton *printer, UserInteraction &user)
{
    auto *action = new QAction(QStringLiteral("&Print..."), screen);
    action->setObjectName(QStringLiteral("PrintWithDialog"));
    action->setShortcut(QKeySequence::Print);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(action, &QAction::triggered, printer, [printer, &user] {
        // After the menu that holds the entry has closed: the printing's
        // forms are not run inside the menu, and may close the screen.
        QTimer::singleShot(0, printer, [printer, &user] {
            // The action is not tied to the button's state: its shortcut can fire while the button
            // is disabled or hidden, so both are checked here.
            if (!printer->isEnabled() || !printer->isVisibleTo(printer->window()))
                return;
            user.askForPrinterNextTime();
            printer->click();
            // A request that printed nothing (no results, a cancelled
            // header) leaves no wish behind for the next "To Printer".
            user.takePrinterChoice();
        });
    });
    screen->addAction(action);
    useActionsContextMenu(screen);
    // Reaches only the grids that exist at this moment, so the screen has to place its grids
    // before this call. Entries a grid already leads with stay in front.
    for (GridControl *grid : screen->findChildren<GridControl *>()) {
        QList<QAction *> actions = grid->leadingActions();
        actions << action;
        grid->setLeadingActions(actions);
    }
    return action;
}

namespace {
const double BarPoints = 9.75;
} // namespace

ButtonRow::ButtonRow(
    FullScreen *screen, const QRect &frame, std::initializer_list<BarButtonPlace> buttons)
    : screen_(screen)
{
    auto label = new QLabel(screen);
    label->setFrameShape(QFrame::Box);
    setBackgroundColour(label, colour::Grey);
    screen->placeWidget(label, frame, 8.25, true);
    for (const BarButtonPlace &place : buttons)
        buttons_.emplace_back(place.button, add(barButtonCaption(place.button), place.twips));
}

QPushButton *ButtonRow::button(BarButton which) const
{
    for (const auto &[kind, button] : buttons_)
        if (kind == which)
            return button;
    return nullptr;
}

QPushButton *ButtonRow::add(const QString &caption, const QRect &twips)
{
    QPushButton *button = makeButton(caption, screen_);
    screen_->placeWidget(button, twips, BarPoints, true);
    return button;
}

namespace {
const QString QuickHelpCaption = QStringLiteral("Quick &Help");
const QString CloseHelpCaption = QStringLiteral("Close &Help");
} // namespace

QuickHelp::QuickHelp(FullScreen *screen, const ScreenContext &context, const QRect &twips,
    bool scrollBar, QPushButton *toggle)
    : QObject(screen)
    , state_(context.state)
    , panel_(new QuickHelpPanel(context.user, scrollBar, screen))
    , toggle_(toggle)
{
    screen->placeWidget(panel_, twips, 8.25, true);
    state_.helpShown = false;
}

// close() shows these widgets again without looking at how they stood before open(), so one that
// must stay hidden does not belong here. The buttons given to disables() are enabled again in the
// same way.
void QuickHelp::covers(QWidget *widget)
{
    covered_.emplace_back(widget);
}

void QuickHelp::disables(QPushButton *button)
{
    disabled_.emplace_back(button);
}

void QuickHelp::closesWhenLeft()
{
    if (!closesWhenLeft_)
        panel_->installEventFilter(this);
    closesWhenLeft_ = true;
}

bool QuickHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panel_ && event->type() == QEvent::FocusOut && panel_->isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a popup such as a context menu keeps the panel open. So
        // does moving to the toggle: Qt has already set focusWidget() to the new widget when
        // FocusOut arrives, and closing here would let the toggle's click find the panel already
        // closed.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && (!toggle_ || QApplication::focusWidget() != toggle_))
            close();
    }
    return QObject::eventFilter(watched, event);
}

void QuickHelp::open(const std::string &text)
{
    open_ = true;
    state_.helpShown = true;
    if (toggle_)
        toggle_->setText(CloseHelpCaption);
    for (const auto &button : disabled_)
        if (button)
            button->setEnabled(false);
    // Hiding or disabling the focused control makes Qt move the focus elsewhere; setText() below
    // brings it to the panel, which has to be visible by then to take it.
    for (const auto &widget : covered_)
        if (widget)
            widget->hide();
    panel_->show();
    panel_->raise();
    setText(text);
    emit opened();
}

void QuickHelp::setText(const std::string &text)
{
    panel_->setFocus(Qt::OtherFocusReason);
    panel_->setPlainText(
        QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void QuickHelp::close()
{
    const bool wasOpen = open_;
    // Cleared before the panel is hidden: if losing the focus calls close() again, that inner call
    // sees false and closed() is emitted once.
    open_ = false;
    state_.helpShown = false;
    if (toggle_)
        toggle_->setText(QuickHelpCaption);
    for (const auto &button : disabled_)
        if (button)
            button->setEnabled(true);
    panel_->hide();
    for (const auto &widget : covered_)
        if (widget)
            widget->show();
    if (wasOpen)
        emit closed();
}

GridControl *placeGrid(FullScreen *screen, const QRect &twips)
{
    auto grid = new GridControl(screen);
    screen->placeWidget(grid, twips, 8.25, true);
    QObject::connect(screen, &FullScreen::scaleChanged, grid, &GridControl::setScale);
    // scaleChanged reports only later changes, so the present scale is set by hand.
    grid->setScale(screen->scale());
    return grid;
}

QLabel *placeCaption(FullScreen *screen, const QString &text, const QRect &twips)
{
    auto label = new QLabel(text, screen);
    label->setFrameShape(QFrame::Box);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundColour(label, text.isEmpty() ? colour::Grey : colour::Cyan);
    screen->placeWidget(label, twips, 8.25, true);
    return label;
}

void ExitSequence::ask(Question question, std::function<bool()> when)
{
    question_ = question;
    when_ = std::move(when);
}

void ExitSequence::release(std::function<void()> screenRelease)
{
    release_ = std::move(screenRelease);
}

bool ExitSequence::mayLeave(const ScreenContext &context, QWidget *screen) const
{
    if (!question_ || (when_ && !when_()))
        return true;
    // The answer is inverted: a yes keeps the screen open and a no lets it go, so the question has
    // to be worded that way round. Without a when condition it is asked at each exit.
    return !context.user.askYesNo(context.state, *question_, screen);
}

bool ExitSequence::run(const ScreenContext &context, QWidget *screen) const
{
    if (!mayLeave(context, screen))
        return false;
    if (release_)
        release_();
    context.state.releaseScreenData();
    context.host.returnToMenu(screen);
    return true;
}

SubMenuHost::SubMenuHost(ScreenHost &outer, QWidget *menu, QString menuCaption)
    : outer_(outer)
    , menu_(menu)
    , menuCaption_(std::move(menuCaption))
{
}

void SubMenuHost::open(QWidget *screen)
{
    QWidget *area = menu_ ? menu_->parentWidget() : nullptr;
    if (area && screen->parentWidget() != area)
        screen->setParent(area);
    // In a grid layout the screen shares cell 0,0 with the area's other content and follows its
    // resizing; without one it takes the area's size once. When the menu is gone there is no area,
    // and the screen keeps its own parent.
    if (auto grid = area ? qobject_cast<QGridLayout *>(area->layout()) : nullptr)
        grid->addWidget(screen, 0, 0);
    else if (area)
        screen->setGeometry(area->rect());
    if (menu_)
        menu_->hide();
    screen_ = screen;
    screen->show();
    // Tab as the reason makes a line edit select its text, as if the user had tabbed into it.
    if (auto full = qobject_cast<FullScreen *>(screen); full && full->firstFocus())
        full->firstFocus()->setFocus(Qt::TabFocusReason);
}

void SubMenuHost::setCaption(const QString &caption)
{
    outer_.setCaption(caption);
}

void SubMenuHost::returnToMenu(QWidget *screen)
{
    // Only the caption goes to the outer host; its returnToMenu() is not called, so the user lands
    // on this menu.
    outer_.setCaption(menuCaption_);
    deleteScreenLater(screen);
    screen_ = nullptr;
    if (menu_) {
        menu_->show();
        menu_->setFocus();
    }
}

bool SubMenuHost::showChart(QWidget *caller)
{
    return outer_.showChart(caller);
}

} // namespace tallimar::ui
