// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/growth/find_compound_calc.h"

#include "core/common/year_table.h"
#include "core/growth/compound_report.h"
#include "core/growth/growth_layout.h"
#include "core/state/growth_state.h"
#include "ui/common/accessible_names.h"
#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"
#include "ui/common/text_box_rules.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tallimar::ui {

// Computes a yearly growth rate from a cost, a value and a term, and keeps each successful answer
// as a further row, so that investments can be compared. Numbers reach calculate() through state_,
// while the name is read straight from its text box. A new row goes to three places under one row
// number: the grid cells, rows_ (for the csv table and the report) and state_. They have to stay
// in step, because state_.tableRowCount decides where the next row goes and whether clearing
// empties the grid.
FindCompoundCalc::FindCompoundCalc(ScreenContext context, QWidget *parent)
    : CalculatorScreen(context, parent)
{
    setUpScreen(QStringLiteral("FindCompoundCalc"), QStringLiteral(" Find Annual Compound Growth"),
        YearTableLastColumn, YearTableLastRow, 4);
    prepareCompoundGrowthState(state_);
    // With no rows counted, clearingEmptiesGrid() answers true and the first calculation writes
    // row 1.
    state_.tableRowCount = 0;
    state_.helpShown = false;
    state_.entryEdited = false;
    state_.currentRow = 24;

    QLabel *costCaption
        = addCaption(QStringLiteral(" Purchase Cost of       your Investment."), 0, 60, 1905, 900);
    QLabel *valueCaption
        = addCaption(QStringLiteral(" Present or Future       Value.    "), 0, 960, 1905, 900);
    QLabel *termCaption = addCaption(QStringLiteral(" Term in Years."), 0, 1860, 1905, 900);
    QLabel *nameCaption = addCaption(
        QStringLiteral(" Optional: Name of      your Investment."), 0, 2760, 1905, 900);
    addCaption(QString(), 0, 3660, 1905, 2235);

    // The accessors in the header read boxes_[0] to boxes_[2] as cost, value and term, so these
    // three boxes have to be added in that order.
    auto cost = addEntryBox(addTextBox(90, 570),
        { .index = indexOf(CompoundSlot::Cost), .form = DisplayForm::money(16) });
    auto value = addEntryBox(addTextBox(90, 1470),
        { .index = indexOf(CompoundSlot::Value), .form = DisplayForm::money(16) });
    auto term = addEntryBox(addTextBox(120, 2370),
        { .index = indexOf(CompoundSlot::Years),
            .filter = KeyFilter::Integer,
            .form = DisplayForm::count(19, "#,,###"),
            .limit = 50 });
    cost->widget()->setObjectName(QStringLiteral("InCost"));
    value->widget()->setObjectName(QStringLiteral("InValNow"));
    term->widget()->setObjectName(QStringLiteral("InTerm"));
    nameByCaption(cost->widget(), costCaption);
    nameByCaption(value->widget(), valueCaption);
    nameByCaption(term->widget(), termCaption);

    name_ = addTextBox(90, 3270);
    name_->setObjectName(QStringLiteral("NamInv"));
    name_->setMaxLength(25);
    nameByCaption(name_, nameCaption);
    makeYellow(name_);
    // The name is a plain line edit without an EntryBox, so its Enter key, clearing and selection
    // are handled in eventFilter().
    name_->installEventFilter(this);

    addGridAndHelp(1935, 60, 7530, 5835, false);
    grid_->setObjectName(QStringLiteral("FGrid"));
    help_->setObjectName(QStringLiteral("FTextBox"));
    addButtonBar({ .exitX = 270,
        .printerX = 2160,
        .graphsX = 4095,
        .helpX = 5940,
        .calcX = 7650,
        .exitWidth = 1545,
        .printerWidth = 1635,
        .otherWidth = 1500 });
    printer_->setText(QStringLiteral("To &Printer "));
    setEnterOrder({ cost, value, term });
    // The enter order takes entry boxes only. The name is therefore linked in by hand here, and
    // eventFilter() carries Enter on from there to the Calculate button.
    term->setNext(name_);
    setTabOrder(term->widget(), name_);
    setTabOrder(name_, calc_);

    grid_->setCells(compoundGrowthGridLayout());
    const CompoundGrowthInput defaults;
    cost->setValue(defaults.cost);
    value->setValue(defaults.value);
    term->setValue(defaults.years, 16);
    name_->setText(QString::fromStdString(defaults.name));
}

// Gives the name box the keyboard behaviour of the number boxes. Enter alone is swallowed; other
// events go on to the base class, so a typed character clears the results and still reaches the
// box.
bool FindCompoundCalc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == name_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            calc_->setFocus(Qt::TabFocusReason);
            return true;
        }
        // A typed character (backspace too) is a change of the inputs.
        if (key->key() == Qt::Key_Backspace || typedCharacter(*key) != 0)
            clearResults();
    } else if (watched == name_ && event->type() == QEvent::FocusIn) {
        // Like the number boxes, a box that gets the focus has its text
        // selected, so that typing replaces it.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Closing a popup or coming back to the window keeps the selection as it was. The zero
        // timer delays selectAll() until the current event is done, since a mouse click that gives
        // the focus would otherwise set the cursor and drop the selection. With name_ as context,
        // nothing runs once the box is destroyed.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, name_, [name = name_] { name->selectAll(); });
    } else if (watched == name_ && event->type() == QEvent::FocusOut) {
        // No box is being edited once the name is left for another box;
        // otherwise the next number box would store its formatted text,
        // which reads as 0. A message box taking the focus (the term box's
        // 50-year message, shown while the focus moves here) leaves the
        // flag alone, so that the term box still stores what it shows.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            state_.entryEdited = false;
    }
    return CalculatorScreen::eventFilter(watched, event);
}

void FindCompoundCalc::calculate()
{
    state_.helpShown = false;
    clearResults();
    // Comes after clearResults(), so the flag ends up false whatever that call does to it.
    state_.entryEdited = false;

    const CompoundGrowthResult result = calculateCompoundGrowth(
        compoundGrowthInput(state_, name_->text().toStdString()), state_.tableRowCount);
    // A refused input returns here before rows_, the export or the stored rows are touched, so the
    // earlier rows stay usable.
    if (result.message) {
        showMessage(*result.message);
        return;
    }
    // k counts from 1. With two rows stored it is 3: rows_ is cut to two entries and the new row
    // becomes the third, at index 2.
    const int k = state_.tableRowCount + 1;
    showCompoundGrowthRow(grid_->cells(), k, result.row, state_.currency());
    rows_.resize(static_cast<size_t>(k - 1));
    rows_.push_back(result.row);
    // The lambda holds its own copy of the rows, so it has to be set again after each push_back to
    // include the newest one.
    grid_->exportTable = [rows = rows_] { return compoundGrowthExport(rows); };
    grid_->refresh();
    storeCompoundGrowthRow(state_, k, result.row);
}

std::string FindCompoundCalc::quickHelpText() const
{
    return compoundGrowthHelpText(state_.currency());
}

void FindCompoundCalc::printReport()
{
    // Each report prints the complete list, with no record of what was printed before.
    printWith([this](AppState &state, Printout &printout) {
        printCompoundGrowthReport(rows_, state.reportContext(), printout);
    });
}

} // namespace tallimar::ui
