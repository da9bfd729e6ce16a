// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculators' composition of the screen parts (screen_parts.h): the
// result grid with the Quick Help panel over it, the full button bar (exit,
// printer, graph, help, calculate), the results-clearing routine, the Quick
// Help toggle, the refusals of the graph and printer buttons without a
// result, and the return to the menu.

#include "core/common/messages.h"
#include "core/common/printout.h"
#include "core/state/app_state.h"
#include "ui/common/entry_box.h"
#include "ui/common/full_screen.h"
#include "ui/common/screen_parts.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tallimar::ui {

class GridControl;
class QuickHelpPanel;
class UserInteraction;

// Positions of the five buttons on the bar at the bottom of the screen.
struct ButtonBar
{
    int exitX = 225, printerX = 2340, graphsX = 4050, helpX = 6030, calcX = 7830;
    int y = 6000;
    int exitWidth = 1500, printerWidth = 1320, otherWidth = 1445, height = 325;
    // Widths of the graph, help and calculate buttons when they differ (0: otherWidth).
    int graphsWidth = 0, helpWidth = 0, calcWidth = 0;
    // The frame behind the buttons.
    int frameX = 0, frameWidth = 9480;
};

class CalculatorScreen : public FullScreen
{
    Q_OBJECT
public:
    CalculatorScreen(ScreenContext context, QWidget *parent);

    GridControl *grid() const { return grid_; }
    QuickHelpPanel *helpPanel() const { return help_; }
    QPushButton *calculateButton() const { return calc_; }
    QPushButton *helpButton() const { return helpButton_; }
    QPushButton *printerButton() const { return printer_; }
    QPushButton *graphsButton() const { return graphs_; }
    QPushButton *exitButton() const { return exit_; }

    QWidget *firstFocus() const override;
    ScreenContext context() const { return { state_, user_, host_ }; }

    // The results-clearing routine of the entry-box convention.
    virtual void clearResults();
    void toggleQuickHelp();
    // The standard return to the menu; screens with tables of their own release them too.
    virtual void exitToMenu();

protected:
    // Building blocks for the screens' constructors.
    // The opening: the screen's object name, the outer window's caption, the
    // work table sized afresh (last column, last row) and inputCount empty
    // input values.
    void setUpScreen(const QString &name, const QString &caption, int workLastCol, int workLastRow,
        int inputCount);
    QLabel *addCaption(const QString &text, int x, int y, int w, int h);
    QComboBox *addComboBox(int x, int y, int w = 1700, int h = 315);
    EntryBox *addEntryBox(QComboBox *box, EntryRules rules, const QStringList &list);
    // A plain yellow text box, without a list.
    QLineEdit *addTextBox(int x, int y, int w = 1700, int h = 315);
    EntryBox *addEntryBox(QLineEdit *box, EntryRules rules);
    // The grid is named by the caption setUpScreen gave.
    void addGridAndHelp(int x, int y, int w, int h, bool helpScrollBar);
    void addButtonBar(const ButtonBar &bar);
    // Chains Enter from box to box and on to the calculate button.
    void setEnterOrder(const std::vector<EntryBox *> &boxes);
    // A handler for connect that no failure leaves (see guarded).
    template <typename Handler> auto guard(Handler handler)
    {
        return guarded(state_, user_, this, std::move(handler));
    }
    // While the Quick Help panel is open: fills it with quickHelpText() and
    // gives it the focus (a screen whose help depends on a choice re-writes it).
    void showQuickHelpText();
    bool quickHelpOpen() const;

    virtual void calculate() = 0;
    // The opening of a calculation that starts from nothing: Quick Help
    // closed, the results cleared, no rows and no box being edited.
    void beginCalculation();
    virtual std::string quickHelpText() const = 0;
    // ChartKind that "&Show Graph" sets.
    virtual ChartKind chartKind() const = 0;
    // The report of "To &Printer" once there is a result; it prints through printWith.
    virtual void printReport() { }
    // The rest of every report's opening: the header form (a cancel prints
    // nothing), then the printout that build makes, sent to the printer.
    // afterPrinted runs once the printer has taken the printout.
    void printWith(const std::function<void(AppState &, Printout &)> &build,
        const std::function<void(AppState &)> &afterPrinted = {});

    // Variations of the clearing routine: the comparison screens keep their
    // rows, the compound growth finder keeps TableRowCount.
    virtual bool clearingEmptiesGrid() const { return true; }
    virtual bool clearingResetsRowCount() const { return true; }

    void showMessage(Message message);

    AppState &state_;
    UserInteraction &user_;
    ScreenHost &host_;
    GridControl *grid_ = nullptr;
    QuickHelpPanel *help_ = nullptr;
    QPushButton *exit_ = nullptr;
    QPushButton *printer_ = nullptr;
    QPushButton *graphs_ = nullptr;
    QPushButton *helpButton_ = nullptr;
    QPushButton *calc_ = nullptr;
    QuickHelp *quickHelp_ = nullptr;
    ExitSequence leaving_;
    std::vector<EntryBox *> boxes_;

private:
    QString tableName_;
    void showGraph();
    void toPrinter();
};

} // namespace tallimar::ui
