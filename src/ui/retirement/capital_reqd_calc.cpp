// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/retirement/capital_reqd_calc.h"

#include "core/common/year_table.h"
#include "core/retirement/capital_report.h"
#include "core/retirement/retirement_layout.h"
#include "core/state/retirement_state.h"
#include "ui/common/accessible_names.h"
#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"

#include <QComboBox>
#include <QLabel>

namespace tallimar::ui {

// Builds a screen with three entry boxes beside a result grid, and runs and prints its
// calculation. The constructor ties each box to a slot by index and gives it a default value;
// calculate() then takes its input from state_, not from the boxes. A result without a message
// goes into state_ and, together with its input, into the two members that printReport() reads.
// The boxes must be added in the order capital, rate, years, because the accessors in the header
// pick them by position.
CapitalReqdCalc::CapitalReqdCalc(ScreenContext context, QWidget *parent)
    : CalculatorScreen(context, parent)
{
    setUpScreen(QStringLiteral("CapitalReqdCalc"), QStringLiteral(" Capital Required"),
        YearTableLastColumn, YearTableLastRow, 4);
    state_.currentRow = 25;

    QLabel *capitalCaption
        = addCaption(QStringLiteral(" Amount of Capital I want  on Retirement."), 0, 60, 2265, 855);
    QLabel *rateCaption
        = addCaption(QStringLiteral(" Annual Interest/Growth    Rate (%)."), 0, 930, 2265, 855);
    QLabel *termCaption
        = addCaption(QStringLiteral(" At the end of how many    Years."), 0, 1800, 2265, 855);
    // An empty panel closes the column below the last caption: 2670 + 3225 = 5895, the same bottom
    // edge as the grid's 60 + 5835.
    addCaption(QString(), 0, 2670, 2265, 3225);

    auto capital = addEntryBox(addComboBox(270, 540),
        { .index = indexOf(CapitalSlot::Capital), .form = DisplayForm::money() },
        { "100000", "200000", "300000", "400000", "500000", "600000" });
    auto rate = addEntryBox(addComboBox(270, 1410),
        { .index = indexOf(CapitalSlot::Rate), .form = DisplayForm::rate() },
        { "10", "12.5", "15", "17.5", "20" });
    auto term = addEntryBox(addComboBox(270, 2280),
        { .index = indexOf(CapitalSlot::Years),
            .filter = KeyFilter::Integer,
            .form = DisplayForm::count(),
            .limit = 50 },
        { "5", "10", "15", "20", "25", "30" });
    capital->widget()->setObjectName(QStringLiteral("InLumpInv"));
    rate->widget()->setObjectName(QStringLiteral("InRate"));
    term->widget()->setObjectName(QStringLiteral("InTerm"));
    nameByCaption(capital->widget(), capitalCaption);
    nameByCaption(rate->widget(), rateCaption);
    nameByCaption(term->widget(), termCaption);

    addGridAndHelp(2295, 60, 7170, 5835, false);
    grid_->setObjectName(QStringLiteral("CGrid"));
    help_->setObjectName(QStringLiteral("CTextBox"));
    addButtonBar({ .exitX = 270, .printerX = 2250, .graphsX = 4050, .helpX = 5985, .calcX = 7830 });
    setEnterOrder({ capital, rate, term });

    grid_->setCells(capitalRequiredGridLayout());
    const CapitalRequiredInput defaults;
    capital->setValue(defaults.capital);
    rate->setValue(defaults.ratePercent);
    term->setValue(defaults.years);
}

void CapitalReqdCalc::calculate()
{
    beginCalculation();

    const CapitalRequiredInput input = capitalRequiredInput(state_);
    const CapitalRequiredResult result = calculateCapitalRequired(input);
    showCapitalRequired(grid_->cells(), result, state_.currency());
    grid_->refresh();
    // The grid is already drawn here, so it shows whatever the result holds even with a message.
    // The export, the stored result and the report's copies are set only without one.
    if (result.message) {
        showMessage(*result.message);
        return;
    }
    // The lambda holds its own copy of the result, since the local one is gone when an export is
    // asked for later.
    grid_->exportTable = [result] { return capitalRequiredExport(result); };
    storeCapitalRequired(state_, result);
    calculatedInput_ = input;
    calculated_ = result;
}

std::string CapitalReqdCalc::quickHelpText() const
{
    return capitalRequiredHelpText(state_.currency());
}

void CapitalReqdCalc::printReport()
{
    printWith([this](AppState &state, Printout &printout) {
        printCapitalRequiredReport(calculatedInput_, calculated_, state.reportContext(), printout);
    });
}

} // namespace tallimar::ui
