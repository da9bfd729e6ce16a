// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts a full-window screen is built from. A screen is a FullScreen
// that takes only the parts it has:
//
//   ScreenContext  the shared values, the user interface and the host (the
//                  outer window, or a sub-menu whose screens return to it)
//   guarded(...)   wraps every handler the screen connects, so that no
//                  failure leaves it into the toolkit
//   ButtonRow      the bar at the bottom: any of exit, printer, graph, help
//                  and calculate, plus buttons of the screen's own
//   QuickHelp      the help panel over an area of the screen, its button,
//                  what it covers and disables while open, and HelpShown
//   placeGrid      a grid placed in twips that follows the screen's scale
//   placeCaption   a bordered cyan label (a caption, or a notice such as
//                  "Changes made, Calculate" that the screen shows and hides)
//   ExitSequence   leaving: an optional question that keeps the user on the
//                  screen, the release of the screen's data, the return
//   SubMenuHost    the host a menu screen gives its own screens
//   FullScreen::mayClose  asked before the program ends with the screen open
//
// A screen with two sheets and no chart, for example:
//
//     auto assets = placeGrid(this, { 0, 90, 4700, 5145 });
//     ButtonRow bar(this, ButtonRow::StandardFrame,
//         { { BarButton::Exit, { 210, 6000, 1455, 325 } },
//           { BarButton::Printer, { 1890, 6000, 1230, 325 } },
//           { BarButton::Help, { 3330, 6000, 1365, 325 } },
//           { BarButton::Calculate, { 8010, 6000, 1230, 325 } } });
//     QPushButton *open = bar.add("&Open File", { 4950, 6000, 1230, 325 });
//     help_ = new QuickHelp(this, context, { 0, 1290, 9450, 4650 }, false,
//         bar.button(BarButton::Help));
//     exit_.ask(Question::FileWillBeErased, [this] { return changed(); });
//     exit_.release([this] { dropSheets(); });
//     connect(bar.button(BarButton::Exit), &QPushButton::clicked, this,
//         guarded(context, this, [this] { exit_.run(context_, this); }));
//
// The calculators assemble these parts through CalculatorScreen.

#include "core/common/messages.h"
#include "core/state/app_state.h"
#include "ui/common/modal_forms.h"
#include "ui/common/screen_host.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QPushButton;

namespace tallimar::ui {

class FullScreen;
class GridControl;
class QuickHelpPanel;
class UserInteraction;

struct ScreenContext
{
    AppState &state;
    UserInteraction &user;
    ScreenHost &host;
};

// Runs one handler of a screen. An arithmetic failure (an amount beyond the
// money range) shows message 3; an internal error (a broken invariant, a
// cell outside its table, any other exception) shows message 3 and is
// reported through UserInteraction::reportInternalError. Nothing is thrown
// on. where is the widget the message shows over.
void runGuarded(
    AppState &state, UserInteraction &user, QWidget *where, const std::function<void()> &handler);

// The handler wrapped for connect: called with the signal's arguments (as
// many as it takes), inside runGuarded. The handler is dropped while where
// may not act (handlerBlocked): a button pressed by a key typed just before
// a form appeared does nothing under the form.
template <typename Handler>
auto guarded(AppState &state, UserInteraction &user, QWidget *where, Handler handler)
{
    return [&state, &user, where = QPointer<QWidget>(where), handler = std::move(handler) ](
               auto &&...args) -> void requires std::invocable<Handler &, decltype(args)...>
    {
        if (handlerBlocked(where))
            return;
        runGuarded(state, user, where, [&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

template <typename Handler>
auto guarded(const ScreenContext &context, QWidget *where, Handler handler)
{
    return guarded(context.state, context.user, where, std::move(handler));
}

// The buttons of the bar, with their captions.
enum class BarButton {
    Exit, // "E&xit to Menu"
    Printer, // "To &Printer"
    Graph, // "&Show Graph"
    Help, // "Quick &Help"
    Calculate, // "&Calculate"
};

QString barButtonCaption(BarButton button);

// A button that Enter presses when it has the focus, and that takes the
// focus when its access key presses it.
QPushButton *makeButton(const QString &caption, QWidget *parent);

// "&Print..." (Ctrl+P) of a screen that prints: the screen's "To Printer"
// with Qt's print dialog first (printer, paper, copies, pages). It stands in
// the context menu of the screen and of its grids; it does what "To
// Printer" does and nothing while that button is disabled or hidden.
QAction *addPrintWithDialog(QWidget *screen, QPushButton *printer, UserInteraction &user);

struct BarButtonPlace
{
    BarButton button;
    QRect twips;
};

// The bar at the bottom of a screen: a grey frame with buttons in the
// screens' 9.75 point font. The buttons are made here; the screen connects
// them (through guarded).
class ButtonRow
{
public:
    // The frame behind the buttons of the full-window screens.
    static constexpr QRect StandardFrame { 0, 5940, 9480, 420 };

    ButtonRow(
        FullScreen *screen, const QRect &frame, std::initializer_list<BarButtonPlace> buttons);

    // The button, or nullptr when this bar has none of that kind.
    QPushButton *button(BarButton which) const;
    // One more button of the screen's own on the bar.
    QPushButton *add(const QString &caption, const QRect &twips);

private:
    FullScreen *screen_;
    std::vector<std::pair<BarButton, QPushButton *>> buttons_;
};

// The Quick Help panel and its button. Whether it is open is kept here, not
// read from the button's caption. While open, the button reads "Close &Help",
// the covered widgets are hidden, the disabled buttons are disabled and
// HelpShown is 1.
class QuickHelp : public QObject
{
    Q_OBJECT
public:
    QuickHelp(FullScreen *screen, const ScreenContext &context, const QRect &twips, bool scrollBar,
        QPushButton *toggle);

    QuickHelpPanel *panel() const { return panel_; }
    QPushButton *button() const { return toggle_; }
    // The button whose caption follows the panel (Quick Help or Close Help).
    void setButton(QPushButton *toggle) { toggle_ = toggle; }
    bool isOpen() const { return open_; }

    // What the panel lies over, and the buttons that do not work while it shows.
    void covers(QWidget *widget);
    void disables(QPushButton *button);
    // The panel closes when the user works elsewhere on the screen (not when
    // another window or a popup takes the focus, nor for a press of the
    // button, which closes it itself).
    void closesWhenLeft();

    // Shows the panel with the text (line ends "\r\n" or "\n") and gives it
    // the focus.
    void open(const std::string &text);
    // While open: the text again (a screen whose help depends on a choice).
    void setText(const std::string &text);
    void close();

signals:
    void opened();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppState &state_;
    QuickHelpPanel *panel_;
    QPushButton *toggle_;
    std::vector<QPointer<QWidget>> covered_;
    std::vector<QPointer<QPushButton>> disabled_;
    bool open_ = false;
    bool closesWhenLeft_ = false;
};

// A grid control placed at a twips rectangle of the screen, following its scale.
GridControl *placeGrid(FullScreen *screen, const QRect &twips);

// A bordered caption label: cyan with a text, grey without (a frame).
QLabel *placeCaption(FullScreen *screen, const QString &text, const QRect &twips);

// Leaving a screen. In this order: when a question is set and its condition
// holds, the question is asked and "&Yes" keeps the user on the screen; the
// screen's own release runs, then the standard one (ReportLines,
// ReportNotes, InputValues and WorkTable released; ModeCode, TableRowCount
// and ChartKind 0); the host unloads the screen and shows the menu that
// owns it.
class ExitSequence
{
public:
    void ask(Question question, std::function<bool()> when);
    void release(std::function<void()> screenRelease);
    // Whether the screen may go (asks the question when it applies).
    bool mayLeave(const ScreenContext &context, QWidget *screen) const;
    // Returns false when the user stayed.
    bool run(const ScreenContext &context, QWidget *screen) const;

private:
    std::optional<Question> question_;
    std::function<bool()> when_;
    std::function<void()> release_;
};

// The host a menu screen (the investment manager's) gives the screens it
// opens: they lie where the menu lies, the caption and the chart go to the
// outer host, and their exit shows the menu again with its caption.
class SubMenuHost : public ScreenHost
{
public:
    SubMenuHost(ScreenHost &outer, QWidget *menu, QString menuCaption);

    // Hides the menu and shows the screen in its place.
    void open(QWidget *screen);
    QWidget *currentScreen() const { return screen_; }

    void setCaption(const QString &caption) override;
    void returnToMenu(QWidget *screen) override;
    bool showChart(QWidget *caller) override;
    RecoveryService *recovery() override { return outer_.recovery(); }

private:
    ScreenHost &outer_;
    QPointer<QWidget> menu_;
    QString menuCaption_;
    QPointer<QWidget> screen_;
};

} // namespace tallimar::ui
