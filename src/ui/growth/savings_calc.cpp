// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/growth/savings_calc.h"

#include "core/common/mode_code.h"
#include "core/growth/growth_layout.h"
#include "core/growth/savings_report.h"
#include "core/state/growth_state.h"
#include "ui/common/accessible_names.h"
#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"
#include "ui/growth/year_save_calc.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace tallimar::ui {

// Shows how invested money grows, either as one plan or as one row for each plan compared,
// depending on the mode in state_.modeCode. The constructor builds the boxes, buttons and grid and
// then loads the default values. calculate() has the grid filled from state_ and works out the
// same input once more for comparisons_ or calculated_, from which the csv table and the report
// are made. A modal form can put a yearly amount into the annual box; when it closes, the old
// results are cleared.
SavingsCalc::SavingsCalc(ScreenContext context, QWidget *parent)
    : CalculatorScreen(context, parent)
{
    setObjectName(QStringLiteral("SavingsCalc"));
    // This one reading picks the caption, table name and grid layout. The other methods read the
    // mode from state_ again, so they agree with this layout only while the mode stays the same.
    const SavingsMode mode = state_.modeCode.savingsMode();
    prepareSavingsState(state_);
    comparisonCount_ = 0;
    state_.helpShown = false;
    state_.entryEdited = false;
    host_.setCaption(mode == SavingsMode::Comparisons
            ? QStringLiteral(" Investment Growth Comparisons")
            : QStringLiteral(" Investment Growth Calculations"));
    state_.currentRow = 25;

    // Has to run before setEnterOrder() and the setValue() calls below, which reach the boxes
    // through boxes_ by position.
    addInputBoxes();

    yearSavings_ = place(makeButton(QStringLiteral("&Year"), this), 630, 5520, 1005, 330, 9.75);
    yearSavings_->setObjectName(QStringLiteral("YearSavings"));
    connect(yearSavings_, &QPushButton::clicked, this, guard([this] { openYearForm(); }));

    addGridAndHelp(2295, 60, 7170, 5835, true);
    grid_->setObjectName(QStringLiteral("SGrid"));
    grid_->setTableName(mode == SavingsMode::Comparisons
            ? QStringLiteral("Investment Growth Comparisons")
            : QStringLiteral("Investment Growth Calculations"));
    help_->setObjectName(QStringLiteral("STextBox"));
    addButtonBar({});
    exit_->setObjectName(QStringLiteral("SExit"));
    printer_->setObjectName(QStringLiteral("SPrinter"));
    graphs_->setObjectName(QStringLiteral("SGraphs"));
    helpButton_->setObjectName(QStringLiteral("SHelp"));
    calc_->setObjectName(QStringLiteral("SCalc"));
    setEnterOrder(
        { lumpSumBox(), annualBox(), increaseBox(), rateBox(), inflationBox(), termBox() });
    // The Year button was created before the button bar, so its place after Calculate in the tab
    // order is set explicitly.
    setTabOrder(calc_, yearSavings_);

    grid_->setCells(savingsGridLayout(mode));
    const SavingsInput defaults;
    // The lump sum is wider at load than after editing.
    lumpSumBox()->setValue(defaults.lumpSum, 15);
    annualBox()->setValue(defaults.annual);
    increaseBox()->setValue(defaults.increasePercent);
    rateBox()->setValue(defaults.ratePercent);
    inflationBox()->setValue(defaults.inflationPercent);
    termBox()->setValue(defaults.years);
}

// The six boxes under their captions, in the order the box accessors name
// them, and the caption of the Year button.
void SavingsCalc::addInputBoxes()
{
    QLabel *lumpSumCaption = addCaption(
        QStringLiteral(" Amount of  Lump Sum      Invested at Start."), 0, 60, 2265, 825);
    QLabel *annualCaption
        = addCaption(QStringLiteral(" Annual Amount Invested   each Year."), 0, 900, 2265, 825);
    QLabel *increaseCaption = addCaption(
        QStringLiteral(" Increase the annual         Investment rate(%) by"), 0, 1740, 2265, 825);
    QLabel *rateCaption
        = addCaption(QStringLiteral(" Annual Interest/Growth     Rate (%)."), 0, 2580, 2265, 825);
    QLabel *inflationCaption
        = addCaption(QStringLiteral(" Adjust for Annual             Inflation Rate (%).     "), 0,
            3420, 2265, 855);
    QLabel *termCaption = addCaption(QStringLiteral(" Time in Years."), 0, 4290, 2265, 780);
    addCaption(QStringLiteral(" Calculate for Amounts      Invested throughout         each:"), 0,
        5070, 2265, 825);

    // Suggestions shared by the increase and the inflation box, the two boxes whose rules also
    // allow a minus sign.
    const QStringList rates = { "3", "4", "5", "6", "7" };
    auto lumpSum = addEntryBox(addComboBox(270, 510),
        { .index = indexOf(SavingsSlot::LumpSum), .form = DisplayForm::money(13, "###,,###.00") },
        { "10000", "15000", "20000", "25000", "30000", "35000" });
    auto annual = addEntryBox(addComboBox(270, 1350),
        { .index = indexOf(SavingsSlot::Annual), .form = DisplayForm::money() },
        { "1000", "1500", "2000", "2500", "3000", "3500" });
    auto increase = addEntryBox(addComboBox(270, 2190),
        { .index = indexOf(SavingsSlot::Increase),
            .minusAllowed = true,
            .form = DisplayForm::rate() },
        rates);
    auto rate = addEntryBox(addComboBox(270, 3030),
        { .index = indexOf(SavingsSlot::Rate), .form = DisplayForm::rate() },
        { "10", "12.5", "15", "17.5", "20" });
    auto inflation = addEntryBox(addComboBox(270, 3915),
        { .index = indexOf(SavingsSlot::Inflation),
            .minusAllowed = true,
            .form = DisplayForm::rate() },
        rates);
    // The term is a whole number of years, hence the integer filter. The suggestions end at 30,
    // below the limit of 50.
    auto term = addEntryBox(addComboBox(270, 4710),
        { .index = indexOf(SavingsSlot::Years),
            .filter = KeyFilter::Integer,
            .form = DisplayForm::count(),
            .limit = 50 },
        { "5", "10", "15", "20", "25", "30" });
    lumpSum->widget()->setObjectName(QStringLiteral("InLumpInv"));
    annual->widget()->setObjectName(QStringLiteral("InInvest"));
    increase->widget()->setObjectName(QStringLiteral("InIncrRate"));
    rate->widget()->setObjectName(QStringLiteral("InRate"));
    inflation->widget()->setObjectName(QStringLiteral("inInflatRate"));
    term->widget()->setObjectName(QStringLiteral("InTerm"));
    nameByCaption(lumpSum->widget(), lumpSumCaption);
    nameByCaption(annual->widget(), annualCaption);
    nameByCaption(increase->widget(), increaseCaption);
    nameByCaption(rate->widget(), rateCaption);
    nameByCaption(inflation->widget(), inflationCaption);
    nameByCaption(term->widget(), termCaption);
}

// If the calculation returns a message, the stored plans and the export stay as they were. The
// grid is refreshed in both cases, and before the message is shown, so that it is up to date
// behind it.
void SavingsCalc::calculate()
{
    beginCalculation();

    const auto message = runSavingsCalculation(state_, grid_->cells(), comparisonCount_);
    if (!message) {
        // The csv table is written from the stored values, as the command line writes it.
        const SavingsInput input = savingsInput(state_);
        if (state_.modeCode.savingsMode() == SavingsMode::Comparisons) {
            // comparisonCount_ is taken as the number of the row just calculated: at 3, the first
            // two plans are kept and the new one becomes the third. The max() matters at 0, where
            // -1 converted to size_t would ask for an enormous vector.
            comparisons_.resize(static_cast<size_t>(std::max(0, comparisonCount_ - 1)));
            comparisons_.push_back({ input, calculateSavings(input) });
            // The export keeps a copy of the rows, so it is set anew after each added row.
            grid_->exportTable = [rows = comparisons_] { return savingsComparisonExport(rows); };
        } else {
            // Input and result are replaced together, because the report prints both and they have
            // to belong to the same plan.
            calculated_ = { input, calculateSavings(input) };
            grid_->exportTable = [result = calculated_.result] { return savingsExport(result); };
        }
    }
    grid_->refresh();
    if (message)
        showMessage(*message);
}

std::string SavingsCalc::quickHelpText() const
{
    return savingsHelpText(state_.modeCode.savingsMode(), state_.currency());
}

// A single plan is printed in full each time, while comparisons continue after the rows already
// printed. The start is capped at the number of rows held, since subspan() must not begin past the
// end if the list has become shorter.
void SavingsCalc::printReport()
{
    if (state_.modeCode.savingsMode() != SavingsMode::Comparisons) {
        printWith([this](AppState &state, Printout &printout) {
            printSavingsReport(
                calculated_.input, calculated_.result, state.reportContext(), printout);
        });
        return;
    }
    // The rows are printed once; rows calculated later make the next report.
    const size_t first = std::min(printedComparisons_, comparisons_.size());
    printWith(
        [this, first](AppState &state, Printout &printout) {
            // With five rows held and three printed, first is 3: the span covers the fourth and
            // fifth row, and the numbering starts at 4.
            printSavingsComparisonReport(std::span(comparisons_).subspan(first),
                static_cast<int>(first) + 1, state.reportContext(), printout);
        },
        [this](AppState &state) {
            clearPrintedComparisons(state);
            // Moves the mark past the rows now held, so the next report begins with the first row
            // added later.
            printedComparisons_ = comparisons_.size();
        });
}

void SavingsCalc::openYearForm()
{
    // The form works on the same state_ as this screen. Its amount comes back through the
    // callback, which captures this, so the screen has to outlive the form's use of it.
    auto form = new YearSaveCalc(
        state_, user_, [this](Money amount) { annualBox()->setValue(amount); }, this);
    // With this as context, the connection ends if the screen is destroyed first.
    connect(form, &QDialog::finished, this, guard([this] { yearFormClosed(); }));
    // The form belongs to the outer window, not to this screen.
    connect(form, &QDialog::finished, form, &QObject::deleteLater);
    // open() returns at once, so whatever has to follow the form belongs in yearFormClosed().
    form->open();
}

// Runs however the form ended, whether or not an amount was inserted.
void SavingsCalc::yearFormClosed()
{
    // The amount the form may have inserted counts at the next Calculate.
    clearResults();
    // The form shares this flag and sets it when one of its boxes is edited. Left set, it would
    // make the next number box here store its formatted text as if it had been typed.
    state_.entryEdited = false;
    // Back to where the form was opened from, also where no window manager
    // hands the focus back.
    window()->activateWindow();
    yearSavings_->setFocus(Qt::OtherFocusReason);
}

} // namespace tallimar::ui
