// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/amortization_state.h"

#include "core/loans/loan_display.h"
#include "core/loans/loan_layout.h"

#include <algorithm>

namespace tallimar {

// The sizes passed are last indexes, not counts, so column 0 and row 0 exist as well. The fourth
// table is sized through discardAdditionalPayments, which also resets its count.
void sizeLoanTables(AppState &state)
{
    state.workTable.size(ScheduleTableLastColumn, ScheduleTableLastRow);
    state.loan.annualTable.size(AnnualTableLastColumn, LoanYearTableLastRow);
    state.summaryTable.size(LoanSummaryLastColumn, LoanYearTableLastRow);
    discardAdditionalPayments(state.loan);
}

void discardAdditionalPayments(LoanValues &loan)
{
    loan.additionalPaymentTable.size(AdditionalPaymentTableLastColumn, AdditionalPaymentLastYear);
    loan.additionalPaymentCount = 0;
}

// The choice and its three factors are stored together because loanInputFromState reads only the
// factors. Changing the choice without them would leave the engine on the old year length.
void chooseDaysInYear(LoanValues &loan, int choice)
{
    loan.daysInYearChoice = choice;
    const DaysInYearFactor factor = daysInYearFactor(choice);
    loan.daysInYear = factor.daysInYear;
    loan.twoWeekPeriodsPerYear = factor.twoWeekPeriodsPerYear;
    loan.oneWeekPeriodsPerYear = factor.oneWeekPeriodsPerYear;
}

std::vector<Money> additionalPaymentsByYear(const LoanValues &loan)
{
    const MoneyTable &table = loan.additionalPaymentTable;
    std::vector<Money> amounts;
    // A table that has not been sized has no amount column to read, so the result is then empty.
    // Otherwise every row from 1 is copied, zeros included, and element 0 stays unused so that the
    // index equals the year.
    if (table.columns() > AdditionalPaymentTableLastColumn) {
        amounts.resize(static_cast<size_t>(table.rows()));
        for (int k = 1; k < table.rows(); ++k)
            amounts[static_cast<size_t>(k)] = table.at(AdditionalPaymentColumn::Amount, k);
    }
    return amounts;
}

LoanInput loanInputFromState(
    const AppState &state, Compounding compounding, PaymentFrequency frequency)
{
    LoanInput input;
    input.mode = state.loanMode;
    input.principal = state.inputValue(LoanSlot::Principal);
    input.ratePercent = state.inputValue(LoanSlot::Rate);
    input.termYears = state.inputValue(LoanSlot::Term);
    input.compounding = compounding;
    input.frequency = frequency;
    input.view = state.modeCode.scheduleView();
    input.showPaymentDates = state.loan.showPaymentDates;
    input.firstPaymentDate = state.firstPaymentDate;
    input.days = { state.loan.daysInYear, state.loan.twoWeekPeriodsPerYear,
        state.loan.oneWeekPeriodsPerYear };
    input.additionalPayments = additionalPaymentsByYear(state.loan);
    input.additionalPaymentCount = state.loan.additionalPaymentCount;
    return input;
}

void storeLoanSchedule(AppState &state, const LoanResult &result)
{
    state.workTable = scheduleTable(result);
    MoneyTable &annual = state.loan.annualTable;
    // There are always at least 45 year rows, and more when the loan needs them: 50 years gives a
    // last row of 50. Sizing has to come before the rows are written by year number.
    annual.size(AnnualTableLastColumn,
        std::max<int>(LoanYearTableLastRow, static_cast<int>(result.years.size())));
    for (const LoanRow &year : result.years)
        storeScheduleRow(annual, year.number, year);

    state.loan.paymentsPerYear = result.paymentsPerYear;
    state.loan.yearsToFinalPayment = result.yearsToFinalPayment;
    state.loan.additionalPaymentsApplied = result.additionalPaymentsApplied;
    // Counts the payments the engine applied; additionalPaymentCount, the number given as input,
    // is not changed here.
    state.loan.additionalPaymentsListed = static_cast<int>(result.additionalPaymentsApplied.size());
    // Only element 1 is written below. The list grows to four when shorter, and the other lines
    // keep their text.
    if (state.reportLines.size() < 4)
        state.reportLines.resize(4);
    state.reportLines[1] = additionalPaymentsReportText(result);
    state.currentRow = result.currentRow();
    state.tableRowCount = result.tableRowCount;
    state.chartHeading = result.chartHeading;
}

} // namespace tallimar
