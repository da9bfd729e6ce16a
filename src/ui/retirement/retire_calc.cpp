// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/retirement/retire_calc.h"

#include "core/common/year_table.h"
#include "core/retirement/retirement_layout.h"
#include "core/retirement/retirement_reports.h"
#include "core/state/retirement_state.h"
#include "ui/common/accessible_names.h"
#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tallimar::ui {

namespace {
// Runs a screen with two ways of withdrawing a capital sum, which share the same boxes and grid.
// The constructor builds the widgets once; chooseWithdrawal() then clears the results and refits
// captions, lists and boxes to the choice, at the start and whenever a radio button is switched
// on. The choice itself lives in state_.modeCode, where the help text and the chart kind look it
// up. calculate() reads its input from state_ and keeps input and result for printReport() if
// there is no message.
const QStringList RateList = { "10", "12.5", "15", "17.5", "20" };
} // namespace

// Captions, boxes, grid and buttons come first, because chooseWithdrawal() at the end needs the
// lists, the labels and calc_. The boxes are added as capital, rate, drawn, years, the positions
// the header's accessors use.
RetireCalc::RetireCalc(ScreenContext context, QWidget *parent)
    : CalculatorScreen(context, parent)
{
    setUpScreen(QStringLiteral("RetireCalc"), QStringLiteral(" Retirement Calculations"),
        YearTableLastColumn, MonthlyTableLastRow, 6);
    state_.reportNotes.assign(3, std::string());
    state_.reportLines.assign(4, std::string());
    state_.currentRow = 25;

    QLabel *capitalCaption
        = addCaption(QStringLiteral(" Current Value of your         Investment on Retirement"), 0,
            60, 2355, 915);
    QLabel *rateCaption
        = addCaption(QStringLiteral(" Annual Interest/Growth      Rate (%)."), 0, 990, 2355, 915);
    drawnLabel_
        = addCaption(QString::fromStdString(withdrawalCaption(WithdrawalChoice::Percentage)), 0,
            1920, 2355, 915);
    // An empty panel fills the column down to the choices; the years label
    // lies over its top and leaves it whole when it is hidden.
    addCaption(QString(), 0, 2850, 2355, 1710);
    termLabel_ = addCaption(QStringLiteral(" Time in Years."), 0, 2850, 2355, 915);
    QLabel *choicesCaption
        = addCaption(QStringLiteral(" Withdrawal choices:"), 0, 4560, 2355, 1335);

    auto capital = addEntryBox(addComboBox(300, 600),
        { .index = indexOf(RetirementSlot::Capital), .form = DisplayForm::money() },
        { "500000", "600000", "700000", "800000", "900000", "1000000" });
    // Two items of the suggested rates end in a blank.
    auto rate = addEntryBox(addComboBox(300, 1530),
        { .index = indexOf(RetirementSlot::Rate), .form = DisplayForm::rate() },
        { "10", "12.5 ", "15", "17.5 ", "20" });
    // This list and the years list start without items; applyWithdrawalChoice() fills them to suit
    // the choice.
    drawnList_ = addComboBox(300, 2460);
    auto drawn = addEntryBox(
        drawnList_, { .index = indexOf(RetirementSlot::Drawn), .form = DisplayForm::rate() }, {});
    termList_ = addComboBox(300, 3360);
    auto term = addEntryBox(termList_,
        { .index = indexOf(RetirementSlot::Years),
            .filter = KeyFilter::Integer,
            .form = DisplayForm::count(),
            .limit = 50 },
        {});
    capital->widget()->setObjectName(QStringLiteral("InInvest"));
    rate->widget()->setObjectName(QStringLiteral("InRate"));
    drawn->widget()->setObjectName(QStringLiteral("InRateDrawn"));
    term->widget()->setObjectName(QStringLiteral("InTerm"));
    nameByCaption(capital->widget(), capitalCaption);
    nameByCaption(rate->widget(), rateCaption);
    nameByCaption(drawn->widget(), drawnLabel_);
    nameByCaption(term->widget(), termLabel_);

    // Both radio buttons get this group as their parent, and Qt lets only one of the buttons
    // sharing a parent be checked.
    auto *choices = place(new OptionGroup(choicesCaption, this), 0, 4560, 2355, 1335);
    percentage_
        = place(new QRadioButton(QStringLiteral("Percentage"), choices), 150, 4980, 1900, 315);
    fixedAmount_
        = place(new QRadioButton(QStringLiteral("Fixed Amount"), choices), 150, 5370, 1900, 315);
    percentage_->setObjectName(QStringLiteral("Option1"));
    fixedAmount_->setObjectName(QStringLiteral("Option2"));

    addGridAndHelp(2385, 60, 7080, 5835, false);
    grid_->setObjectName(QStringLiteral("RGrid"));
    help_->setObjectName(QStringLiteral("RTextBox"));
    addButtonBar({ .exitX = 225, .printerX = 2205, .graphsX = 4095, .helpX = 5985, .calcX = 7740 });
    setEnterOrder({ capital, rate, drawn, term });
    setTabOrder(calc_, percentage_);

    grid_->setCells(retirementIncomeGridLayout());
    const RetirementIncomeInput defaults;
    capital->setValue(defaults.capital);
    rate->setValue(defaults.ratePercent);

    // Checked before the signals are connected, so this does not call chooseWithdrawal(); the next
    // line does so once, and also sets the drawn and years values not set above.
    percentage_->setChecked(true);
    chooseWithdrawal(WithdrawalChoice::Percentage);
    // A switch makes both buttons emit toggled, one with false and one with true. Testing for true
    // makes the choice run once, for the button switched on.
    connect(percentage_, &QRadioButton::toggled, this, guard([this](bool on) {
        if (on)
            chooseWithdrawal(WithdrawalChoice::Percentage);
    }));
    connect(fixedAmount_, &QRadioButton::toggled, this, guard([this](bool on) {
        if (on)
            chooseWithdrawal(WithdrawalChoice::FixedAmount);
    }));
}

// Whether help is open is noted before anything is cleared. Its text is shown last, because
// quickHelpText() asks choice(), which gives the new answer only after applyWithdrawalChoice().
void RetireCalc::chooseWithdrawal(WithdrawalChoice choice)
{
    // An open help panel stays open and shows the help of the new choice.
    const bool helpOpen = quickHelpOpen();
    clearResults();
    applyWithdrawalChoice(choice);
    if (helpOpen)
        showQuickHelpText();
}

// Refits the drawn and years boxes to the choice. The rate is left as it stands; the capital
// returns to its default only for the fixed amount.
void RetireCalc::applyWithdrawalChoice(WithdrawalChoice choice)
{
    // The mode stays at Percentage while the boxes are refilled; the fixed amount is recorded only
    // at the end of its own branch.
    state_.modeCode.setWithdrawalChoice(WithdrawalChoice::Percentage);
    const RetirementIncomeInput defaults = RetirementIncomeInput::defaults(choice);
    drawnLabel_->setText(QString::fromStdString(withdrawalCaption(choice)));
    // Named again because the caption's text has just changed; the name given in the constructor
    // came from the percentage wording.
    nameByCaption(drawnList_, drawnLabel_);
    drawnList_->clear();
    termList_->clear();
    // The lists are filled before the values: a list that gets its first item
    // would otherwise put that item into the box.
    if (choice == WithdrawalChoice::Percentage) {
        termLabel_->show();
        termList_->show();
        drawnList_->addItems(RateList);
        // The form is set before the value, so that the default goes in as a rate here and as
        // money in the other branch.
        drawnBox()->setForm(DisplayForm::rate());
        drawnBox()->setValue(defaults.drawn);
        termList_->addItems({ "10", "15", "20", "25", "30" });
        termBox()->setValue(defaults.years);
        drawnBox()->setNext(termList_);
    } else {
        termLabel_->hide();
        termList_->hide();
        capitalBox()->setValue(defaults.capital);
        drawnList_->addItems({ "1000", "2000", "3000", "4000" });
        drawnBox()->setForm(DisplayForm::money());
        drawnBox()->setValue(defaults.drawn);
        // The years box is hidden for a fixed amount, so it is emptied rather than left with the
        // years of the other choice.
        termBox()->edit()->clear();
        state_.modeCode.setWithdrawalChoice(choice);
        // With the years box hidden, the step after the drawn amount is the calculate button.
        drawnBox()->setNext(calc_);
    }
    // Lowered last, so that filling the boxes from code does not leave them marked as edited by
    // the user.
    state_.entryEdited = false;
}

void RetireCalc::calculate()
{
    beginCalculation();

    const RetirementIncomeInput input = retirementIncomeInput(state_);
    const RetirementIncomeResult result = calculateRetirementIncome(input);
    // A result with a message ends here, before the grid, the export, state_ or the report's
    // copies take anything from it.
    if (result.message) {
        help_->clear();
        showMessage(*result.message);
        return;
    }
    showRetirementIncome(grid_->cells(), result, state_.currency());
    grid_->exportTable = [result] { return retirementIncomeExport(result); };
    grid_->refresh();
    storeRetirementIncome(state_, result);
    calculatedInput_ = input;
    calculated_ = result;
}

std::string RetireCalc::quickHelpText() const
{
    return retirementIncomeHelpText(choice(), state_.currency());
}

ChartKind RetireCalc::chartKind() const
{
    // Worked out from the mode at each call, so the chart kind follows the radio buttons without a
    // member of its own.
    return choice() == WithdrawalChoice::Percentage ? ChartKind::RetirementPercentage
                                                    : ChartKind::RetirementFixedAmount;
}

void RetireCalc::printReport()
{
    // Prints the kept pair of input and result, which belong to the same calculation even if the
    // boxes have been edited since.
    printWith([this](AppState &state, Printout &printout) {
        printRetirementIncomeReport(calculatedInput_, calculated_, state.reportContext(), printout);
    });
}

} // namespace tallimar::ui
