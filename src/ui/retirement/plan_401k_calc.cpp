// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/retirement/plan_401k_calc.h"

#include "core/common/year_table.h"
#include "core/retirement/retirement_layout.h"
#include "core/retirement/retirement_reports.h"
#include "core/state/retirement_state.h"
#include "ui/common/accessible_names.h"
#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"

#include <QLabel>
#include <QLineEdit>

namespace tallimar::ui {

// Builds a screen of eight captioned entry boxes beside a year table, and runs and prints its
// calculation. One table of rows drives the captions, the boxes and their slots, so its order is
// also the Enter order and the order box(1) to box(8) count in. calculate() reads the input from
// state_, draws the grid, and keeps input and result for printReport() only when the result
// carries no message.
Plan401KCalc::Plan401KCalc(ScreenContext context, QWidget *parent)
    : CalculatorScreen(context, parent)
{
    setUpScreen(QStringLiteral("Plan401KCalc"),
        QStringLiteral(" 401(k) Investment Growth Calculations"), YearTableLastColumn,
        YearTableLastRow, 9);
    state_.reportNotes.assign(3, std::string());
    state_.reportLines.assign(4, std::string());
    state_.entryEdited = false;
    state_.currentRow = 25;

    // One box with its caption. The caption's height is not stored, as it follows from where the
    // next row starts.
    struct Row
    {
        const char *caption;
        const char *name;
        int labelY;
        int boxY;
        Plan401KSlot slot;
        DisplayForm form;
    };
    // The order of these rows matters below: the last one must stay the years, which get a limit
    // by position, and the default values are listed in the same order.
    const Row rows[] = {
        { " Current balance in the 401(k)  account.", "InCurrBal", 30, 450, Plan401KSlot::Balance,
            DisplayForm::money() },
        { " Your current annual salary.", "InCurrSal", 780, 1170, Plan401KSlot::Salary,
            DisplayForm::money() },
        { " Your annual 401(k) rate(%) of  contribution.", "InCntrbRate", 1500, 1920,
            Plan401KSlot::EmployeePercent, DisplayForm::rate() },
        { " The Company contribution      rate(%).", "InCompRate", 2250, 2700,
            Plan401KSlot::CompanyPercent, DisplayForm::rate() },
        { " Estimated rate(%) of annual    salary raise.", "InAnnSalRaise", 3030, 3450,
            Plan401KSlot::RaisePercent, DisplayForm::rate() },
        { " Annual rate(%)  of return on    your 401(k).", "InRetnRate", 3780, 4230,
            Plan401KSlot::ReturnPercent, DisplayForm::rate() },
        { " Estimated rate(%) of annual    inflation.", "InInflRate", 4560, 4980,
            Plan401KSlot::InflationPercent, DisplayForm::rate() },
        { " No. of years to retirement.", "InNumYears", 5310, 5580, Plan401KSlot::Years,
            DisplayForm::count(15) },
    };
    std::vector<EntryBox *> boxes;
    QLabel *captions[8] = {};
    for (int i = 0; i < 8; ++i) {
        // Each caption reaches down to the next one, the last to the grid's bottom edge at 5895.
        // The first is 780 - 30 = 750 high and so holds its box, which ends at 450 + 285 = 735.
        const int nextY = i + 1 < 8 ? rows[i + 1].labelY : 5895;
        captions[i] = addCaption(
            QString::fromLatin1(rows[i].caption), 0, rows[i].labelY, 2625, nextY - rows[i].labelY);
    }
    for (int i = 0; i < 8; ++i) {
        // Every box takes the decimal point, the years box too; Delete empties the box.
        EntryRules rules {
            .index = indexOf(rows[i].slot), .form = rows[i].form, .deleteEmptiesBox = true
        };
        // Index 7 is the years row, the only one with a limit.
        if (i == 7)
            rules.limit = 50;
        EntryBox *entry = addEntryBox(addTextBox(550, rows[i].boxY, 1380, 285), rules);
        entry->widget()->setObjectName(QString::fromLatin1(rows[i].name));
        nameByCaption(entry->widget(), captions[i]);
        boxes.push_back(entry);
    }

    addGridAndHelp(2655, 30, 6810, 5865, false);
    grid_->setObjectName(QStringLiteral("KGrid"));
    help_->setObjectName(QStringLiteral("KTextBox"));
    addButtonBar({ .exitX = 150,
        .printerX = 2250,
        .graphsX = 4230,
        .helpX = 6075,
        .calcX = 8100,
        .exitWidth = 1500,
        .printerWidth = 1320,
        .otherWidth = 1300 });
    setEnterOrder(boxes);

    grid_->setCells(plan401KGridLayout());
    const Plan401KInput defaults;
    // One value for each row of the table above, in the same order; a row moved there must be
    // moved here too.
    const Money values[] = { defaults.balance, defaults.salary, defaults.employeePercent,
        defaults.companyPercent, defaults.raisePercent, defaults.returnPercent,
        defaults.inflationPercent, defaults.years };
    for (int i = 0; i < 8; ++i)
        boxes[i]->setValue(values[i]);
}

void Plan401KCalc::calculate()
{
    beginCalculation();

    const Plan401KInput input = plan401KInput(state_);
    const Plan401KResult result = calculatePlan401K(input);
    showPlan401K(grid_->cells(), result, state_.currency());
    // The lambda copies the result, so an export made later does not depend on this call's local
    // variable.
    if (!result.message)
        grid_->exportTable = [result] { return plan401KExport(result); };
    grid_->refresh();
    // The grid has been drawn by now, with or without a message. Returning here keeps a result
    // with a message out of state_ and out of the report's copies.
    if (result.message) {
        showMessage(*result.message);
        return;
    }
    storePlan401K(state_, result);
    calculatedInput_ = input;
    calculated_ = result;
}

std::string Plan401KCalc::quickHelpText() const
{
    return plan401KHelpText();
}

void Plan401KCalc::printReport()
{
    // The report takes the kept input and result rather than the boxes, so a value typed after the
    // calculation does not mix with older figures.
    printWith([this](AppState &state, Printout &printout) {
        printPlan401KReport(calculatedInput_, calculated_, state.reportContext(), printout);
    });
}

} // namespace tallimar::ui
