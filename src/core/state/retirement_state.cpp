// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/retirement_state.h"

#include "core/common/mode_code.h"
#include "core/common/year_table.h"
#include "core/retirement/retirement_layout.h"

namespace tallimar {

namespace {
// Used for the two plans whose charts show end values, capital required and the 401(k) plan.
constexpr const char *ValueAtEndOfYear = "Investment value at end of each Year";
constexpr int ReportNoteCount = 3;

// The values in slot order from the screen's first slot.
template <class Slot>
void storeInputs(AppState &state, Slot first, std::initializer_list<Money> values)
{
    // The list must follow the order of the slot enumeration without gaps, because only the first
    // slot is named. Capital, rate and years go to the first index and the two after it.
    // InputValues grows as needed.
    int index = indexOf(first);
    for (Money value : values)
        state.setInputValue(index++, value);
}
} // namespace

CapitalRequiredInput capitalRequiredInput(const AppState &state)
{
    return { state.inputValue(CapitalSlot::Capital), state.inputValue(CapitalSlot::Rate),
        state.inputValue(CapitalSlot::Years) };
}

void storeCapitalRequiredInput(AppState &state, const CapitalRequiredInput &input)
{
    storeInputs(state, CapitalSlot::Capital, { input.capital, input.ratePercent, input.years });
}

void storeCapitalRequired(AppState &state, const CapitalRequiredResult &result)
{
    storeYearTable(state.workTable, YearTableLastRow, capitalRequiredTable(result));
    // ChartKind is not set here, so it has to name this chart before prepareChart is called.
    state.tableRowCount = static_cast<int>(result.rows.size());
    state.chartHeading = ValueAtEndOfYear;
}

RetirementIncomeInput retirementIncomeInput(const AppState &state)
{
    // The withdrawal choice is kept in ModeCode and not in InputValues, so both must be current
    // when the input is read.
    return { state.modeCode.withdrawalChoice(), state.inputValue(RetirementSlot::Capital),
        state.inputValue(RetirementSlot::Rate), state.inputValue(RetirementSlot::Drawn),
        state.inputValue(RetirementSlot::Years) };
}

void storeRetirementIncomeInput(AppState &state, const RetirementIncomeInput &input)
{
    // Storing the choice along with the amounts lets retirementIncomeInput return the same plan.
    state.modeCode.setWithdrawalChoice(input.choice);
    storeInputs(state, RetirementSlot::Capital,
        { input.capital, input.ratePercent, input.drawn, input.years });
}

void storeRetirementIncome(AppState &state, const RetirementIncomeResult &result)
{
    // This table is sized by the monthly limit, unlike the other plans, and the count comes from
    // yearCount instead of the number of rows.
    storeYearTable(state.workTable, MonthlyTableLastRow, retirementIncomeTable(result));
    state.tableRowCount = result.yearCount();
    const bool percentage = result.choice == WithdrawalChoice::Percentage;
    // The kind decides how prepareWorkColumn fills the chart: a percentage plan keeps each end
    // value in its own row, a fixed amount moves them one row down behind the capital. The heading
    // has to change with it, from end of year to start of year.
    state.chartKind
        = percentage ? ChartKind::RetirementPercentage : ChartKind::RetirementFixedAmount;
    state.chartHeading = percentage ? "Retirement value at end of each Year"
                                    : "Retirement value at start of each Year";
    state.reportNotes.assign(ReportNoteCount, std::string());
}

Plan401KInput plan401KInput(const AppState &state)
{
    return { state.inputValue(Plan401KSlot::Balance), state.inputValue(Plan401KSlot::Salary),
        state.inputValue(Plan401KSlot::EmployeePercent),
        state.inputValue(Plan401KSlot::CompanyPercent),
        state.inputValue(Plan401KSlot::RaisePercent), state.inputValue(Plan401KSlot::ReturnPercent),
        state.inputValue(Plan401KSlot::InflationPercent), state.inputValue(Plan401KSlot::Years) };
}

void storePlan401KInput(AppState &state, const Plan401KInput &input)
{
    storeInputs(state, Plan401KSlot::Balance,
        { input.balance, input.salary, input.employeePercent, input.companyPercent,
            input.raisePercent, input.returnPercent, input.inflationPercent, input.years });
}

void storePlan401K(AppState &state, const Plan401KResult &result)
{
    MoneyTable &table = state.workTable;
    storeYearTable(table, YearTableLastRow, plan401KTable(result));
    // These cells are written after storeYearTable so that they stand whatever it put there. Row 0
    // holds the balance before the first year.
    table.at(RetirementColumn::Value, 0) = result.balance;
    // The year of each entry is its row number, which puts the salary beside that year's other
    // figures.
    for (const Plan401KRow &row : result.rows)
        table.at(RetirementColumn::Salary, row.year) = row.salary;
    // The row below the last year gets no salary: after 25 years that is row 26.
    table.at(RetirementColumn::Salary, static_cast<int>(result.rows.size()) + 1) = Money();
    state.tableRowCount = result.years;
    state.chartHeading = ValueAtEndOfYear;
    // Notes from an earlier result are dropped, leaving three empty entries.
    state.reportNotes.assign(ReportNoteCount, std::string());
}

} // namespace tallimar
