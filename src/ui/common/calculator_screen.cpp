// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/calculator_screen.h"

#include "core/common/messages.h"
#include "ui/common/accessible_names.h"
#include "ui/common/grid_control.h"
#include "ui/common/printing.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"
#include "ui/common/user_interaction.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tallimar::ui {

// Builds the parts that calculator screens share and runs the cycle of typing, calculating and
// clearing. The helpers depend on order: setUpScreen gives addGridAndHelp its table name,
// addButtonBar ties its buttons to the help panel made there, and setEnterOrder needs both the
// panel and the calculate button. Clicks and edits then reach the handlers through a guard. The
// handlers share state_: tableRowCount decides whether there is anything to graph or print,
// helpShown holds clearing back, and entryEdited tells a box that its text is still to be stored.
CalculatorScreen::CalculatorScreen(ScreenContext context, QWidget *parent)
    : FullScreen(parent)
    , state_(context.state)
    , user_(context.user)
    , host_(context.host)
{
    setBackground(colour::Grey);
    state_.helpShown = false;
}

void CalculatorScreen::setUpScreen(
    const QString &name, const QString &caption, int workLastCol, int workLastRow, int inputCount)
{
    setObjectName(name);
    host_.setCaption(caption);
    tableName_ = caption.trimmed();
    state_.workTable.size(workLastCol, workLastRow);
    state_.inputValues.assign(static_cast<size_t>(inputCount), Money());
}

QLabel *CalculatorScreen::addCaption(const QString &text, int x, int y, int w, int h)
{
    return placeCaption(this, text, QRect(x, y, w, h));
}

QComboBox *CalculatorScreen::addComboBox(int x, int y, int w, int h)
{
    return place(new EntryComboBox(this), x, y, w, h);
}

EntryBox *CalculatorScreen::addEntryBox(QComboBox *box, EntryRules rules, const QStringList &list)
{
    box->addItems(list);
    // The callback calls the virtual clearResults(), so a screen's own override runs when a key or
    // a pick from the list starts a new value. The entry is a child of its box and is deleted with
    // it; boxes_ only refers to it.
    auto entry = new EntryBox(box, std::move(rules), state_, user_,
        [this] { runGuarded(state_, user_, this, [this] { clearResults(); }); });
    boxes_.push_back(entry);
    return entry;
}

QLineEdit *CalculatorScreen::addTextBox(int x, int y, int w, int h)
{
    return place(new QLineEdit(this), x, y, w, h);
}

EntryBox *CalculatorScreen::addEntryBox(QLineEdit *box, EntryRules rules)
{
    auto entry = new EntryBox(box, std::move(rules), state_, user_,
        [this] { runGuarded(state_, user_, this, [this] { clearResults(); }); });
    boxes_.push_back(entry);
    return entry;
}

void CalculatorScreen::addGridAndHelp(int x, int y, int w, int h, bool helpScrollBar)
{
    const QRect area(x, y, w, h);
    grid_ = placeGrid(this, area);
    grid_->currencySymbol = [this] { return state_.currency(); };
    grid_->setTableName(tableName_);
    // The toggle button comes with the bar.
    quickHelp_ = new QuickHelp(this, context(), area, helpScrollBar, nullptr);
    quickHelp_->covers(grid_);
    help_ = quickHelp_->panel();
}

void CalculatorScreen::addButtonBar(const ButtonBar &bar)
{
    // A width of 0 falls back to otherWidth: with the default bar the graph, help and calculate
    // buttons are each 1445 wide.
    auto width = [&bar](int w) { return w > 0 ? w : bar.otherWidth; };
    const ButtonRow row(this, QRect(bar.frameX, 5940, bar.frameWidth, 420),
        { { BarButton::Exit, QRect(bar.exitX, bar.y, bar.exitWidth, bar.height) },
            { BarButton::Printer, QRect(bar.printerX, bar.y, bar.printerWidth, bar.height) },
            { BarButton::Graph, QRect(bar.graphsX, bar.y, width(bar.graphsWidth), bar.height) },
            { BarButton::Help, QRect(bar.helpX, bar.y, width(bar.helpWidth), bar.height) },
            { BarButton::Calculate, QRect(bar.calcX, bar.y, width(bar.calcWidth), bar.height) } });
    exit_ = row.button(BarButton::Exit);
    printer_ = row.button(BarButton::Printer);
    graphs_ = row.button(BarButton::Graph);
    helpButton_ = row.button(BarButton::Help);
    calc_ = row.button(BarButton::Calculate);
    addPrintWithDialog(this, printer_, user_);
    if (quickHelp_) {
        // The bar is made after the grid and its help panel.
        quickHelp_->setButton(helpButton_);
        quickHelp_->disables(printer_);
        quickHelp_->disables(graphs_);
    }
    connect(exit_, &QPushButton::clicked, this, guard([this] { exitToMenu(); }));
    connect(printer_, &QPushButton::clicked, this, guard([this] { toPrinter(); }));
    connect(graphs_, &QPushButton::clicked, this, guard([this] { showGraph(); }));
    connect(helpButton_, &QPushButton::clicked, this, guard([this] { toggleQuickHelp(); }));
    connect(calc_, &QPushButton::clicked, this, guard([this] { calculate(); }));
}

void CalculatorScreen::setEnterOrder(const std::vector<EntryBox *> &boxes)
{
    // Boxes A, B and C give A to B, B to C and C to the calculate button. Comparing i + 1 with the
    // size avoids size() - 1, which would wrap round for an empty list.
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setNext(i + 1 < boxes.size() ? boxes[i + 1]->widget() : calc_);
    if (!boxes.empty()) {
        help_->setFirstBox(boxes.front()->widget());
        for (size_t i = 0; i + 1 < boxes.size(); ++i)
            setTabOrder(boxes[i]->widget(), boxes[i + 1]->widget());
        setTabOrder(boxes.back()->widget(), calc_);
    }
}

void CalculatorScreen::beginCalculation()
{
    // Must come before clearResults(), which returns early while helpShown is set and would leave
    // the old results standing.
    state_.helpShown = false;
    clearResults();
    // Set again after the clearing, because clearResults() keeps the count where
    // clearingResetsRowCount() is false and can leave entryEdited true.
    state_.tableRowCount = 0;
    state_.entryEdited = false;
}

QWidget *CalculatorScreen::firstFocus() const
{
    return boxes_.empty() ? static_cast<QWidget *>(calc_) : boxes_.front()->widget();
}

void CalculatorScreen::clearResults()
{
    state_.entryEdited = true;
    // While helpShown is set, an edit only marks the box as edited; the grid, the panel and the
    // row count stay as they are.
    if (state_.helpShown)
        return;
    help_->clear();
    if (clearingEmptiesGrid()) {
        grid_->cells().clearData();
        grid_->cells().setCurrent(1, 0);
        grid_->exportTable = nullptr;
        grid_->refresh();
    }
    if (quickHelp_->isOpen()) {
        quickHelp_->close();
        // Closing the panel is not typing: with the flag down, leaving a box stores nothing and
        // the next accepted digit starts a new value.
        state_.entryEdited = false;
    }
    state_.helpShown = false;
    // Where the count is kept, showGraph() and toPrinter() still pass their checks after a clear,
    // until beginCalculation() sets it to 0.
    if (clearingResetsRowCount())
        state_.tableRowCount = 0;
}

void CalculatorScreen::toggleQuickHelp()
{
    // Flipped before the panel is looked at: on closing, true becomes false, so clearResults()
    // runs in full and closes the panel itself. On opening, false becomes true, which protects the
    // results while the help is read.
    state_.helpShown = !state_.helpShown;
    // Closing the help clears the results, as a box being typed into does.
    if (quickHelp_->isOpen()) {
        clearResults();
        return;
    }
    quickHelp_->open(quickHelpText());
}

void CalculatorScreen::showQuickHelpText()
{
    quickHelp_->setText(quickHelpText());
}

bool CalculatorScreen::quickHelpOpen() const
{
    return quickHelp_->isOpen();
}

void CalculatorScreen::showGraph()
{
    if (state_.tableRowCount == 0) {
        showMessage(Message::NoDataToGraph);
        return;
    }
    state_.chartKind = chartKind();
    host_.showChart(this);
}

void CalculatorScreen::toPrinter()
{
    if (state_.tableRowCount == 0) {
        showMessage(Message::NoDataToPrint);
        return;
    }
    printReport();
}

void CalculatorScreen::printWith(const std::function<void(AppState &, Printout &)> &build,
    const std::function<void(AppState &)> &afterPrinted)
{
    // A cancelled header form prints nothing.
    if (!user_.askHeaderLine(state_, this))
        return;
    Printout printout = newPrintout();
    build(state_, printout);
    // afterPrinted is empty by default, and calling an empty std::function throws, so it is tested
    // before the call.
    if (user_.printPrintout(printout, this) && afterPrinted)
        afterPrinted(state_);
}

void CalculatorScreen::exitToMenu()
{
    leaving_.run(context(), this);
}

void CalculatorScreen::showMessage(Message message)
{
    user_.showMessage(state_, message, this);
}

} // namespace tallimar::ui
