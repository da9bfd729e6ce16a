/*
 * Moves the inputs and results of the capital-required, retirement income and 401(k) calculations
 * between their own structs and the shared AppState. Inputs travel through numbered values
 * starting at 1, and the three screens use the same numbers, so storing one screen's inputs
 * overwrites another's. Reading and storing rely on position alone, so the struct members and both
 * lists must keep one order. Results go to the shared work table with a row count and a chart
 * heading, replacing those of the previous calculation.
 */
#include "core/retirement/retirement_state.h"

#include "core/common/mode_code.h"
#include "core/common/year_table.h"

namespace tallimar {

namespace {
constexpr const char *ValueAtEndOfYear = "Investment value at end of each Year";
constexpr int ReportNoteCount = 3;

// Numbering starts at 1 and follows the list. Values beyond its end are left alone, so storing
// three inputs does not clear the fourth and later ones.
void storeInputs(AppState &state, std::initializer_list<Money> values)
{
    int index = 1;
    for (Money value : values)
        state.setInputValue(index++, value);
}
} // namespace

CapitalRequiredInput capitalRequiredInput(const AppState &state)
{
    return { state.inputValue(1), state.inputValue(2), state.inputValue(3) };
}

void storeCapitalRequiredInput(AppState &state, const CapitalRequiredInput &input)
{
    storeInputs(state, { input.capital, input.ratePercent, input.years });
}

void storeCapitalRequired(AppState &state, const CapitalRequiredResult &result)
{
    storeYearTable(state.workTable, YearTableLastRow, capitalRequiredTable(result));
    state.tableRowCount = static_cast<int>(result.rows.size());
    state.chartHeading = ValueAtEndOfYear;
}

RetirementIncomeInput retirementIncomeInput(const AppState &state)
{
    // The choice comes from the mode code, not from a numbered value, and decides whether value 3
    // is a percentage or a monthly amount of cash.
    return { state.modeCode.withdrawalChoice(), state.inputValue(1), state.inputValue(2), state.inputValue(3),
        state.inputValue(4) };
}

void storeRetirementIncomeInput(AppState &state, const RetirementIncomeInput &input)
{
    state.modeCode.setWithdrawalChoice(input.choice);
    storeInputs(state, { input.capital, input.ratePercent, input.drawn, input.years });
}

void storeRetirementIncome(AppState &state, const RetirementIncomeResult &result)
{
    storeYearTable(state.workTable, MonthlyTableLastRow, retirementIncomeTable(result));
    state.tableRowCount = result.yearCount();
    const bool percentage = result.choice == WithdrawalChoice::Percentage;
    state.chartKind
        = percentage ? ChartKind::RetirementPercentage : ChartKind::RetirementFixedAmount;
    state.chartHeading = percentage ? "Retirement value at end of each Year"
                                    : "Retirement value at start of each Year";
    state.reportNotes.assign(ReportNoteCount, std::string());
}

Plan401KInput plan401KInput(const AppState &state)
{
    return { state.inputValue(1), state.inputValue(2), state.inputValue(3), state.inputValue(4),
        state.inputValue(5), state.inputValue(6), state.inputValue(7), state.inputValue(8) };
}

void storePlan401KInput(AppState &state, const Plan401KInput &input)
{
    storeInputs(state,
        { input.balance, input.salary, input.employeePercent, input.companyPercent,
            input.raisePercent, input.returnPercent, input.inflationPercent, input.years });
}

void storePlan401K(AppState &state, const Plan401KResult &result)
{
    MoneyTable &table = state.workTable;
    storeYearTable(table, YearTableLastRow, plan401KTable(result));
    // The table is addressed by column, then row. Row 0 holds the opening balance above year 1.
    table.at(4, 0) = result.balance;
    for (const Plan401KRow &row : result.rows)
        table.at(0, row.year) = row.salary;
    // Zeroes the salary just below the last year: after 25 rows, that is row 26.
    table.at(0, static_cast<int>(result.rows.size()) + 1) = Money();
    // The years asked for, not the rows held: 0 years still has a row for year 1, but must count
    // as nothing to chart.
    state.tableRowCount = result.years;
    state.chartHeading = ValueAtEndOfYear;
    state.reportNotes.assign(ReportNoteCount, std::string());
}

} // namespace tallimar
