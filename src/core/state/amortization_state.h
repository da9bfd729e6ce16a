// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The amortization engine and the shared values: the loan screen's tables as
// it sizes them, the engine's input read from them, and the result written
// where the chart and the report read it.

#include "core/loans/amortization.h"
#include "core/loans/loan_layout.h"
#include "core/state/app_state.h"

#include <vector>

namespace tallimar {

// AnnualTable and the chart's SummaryTable: a row for each year.
constexpr int AnnualTableLastColumn = 7;
constexpr int LoanYearTableLastRow = 45;
constexpr int LoanSummaryLastColumn = 6;
// AdditionalPaymentTable columns 0..2 (column 1 the year, 2 the amount), a
// row for each year an additional payment can be given for.
constexpr int AdditionalPaymentTableLastColumn = 2;

// The loan screen's tables at load, all empty: WorkTable, AnnualTable,
// SummaryTable and AdditionalPaymentTable.
void sizeLoanTables(AppState &state);
// AdditionalPaymentTable emptied, and no additional payment counted.
void discardAdditionalPayments(LoanValues &loan);

// DaysInYearChoice and the factor of that row of the table.
void chooseDaysInYear(LoanValues &loan, int choice);

// The amounts of AdditionalPaymentTable by year: index k is year k.
std::vector<Money> additionalPaymentsByYear(const LoanValues &loan);

// The engine's input from the shared values: InputValues 1..3, ModeCode,
// LoanMode, the dialogs' values and the two list choices.
LoanInput loanInputFromState(
    const AppState &state, Compounding compounding, PaymentFrequency frequency);

// Writes the result where the chart and the report read it: WorkTable rows
// 1..CurrentRow (and every payment row under an annual view), AnnualTable,
// PaymentsPerYear, YearsToFinalPayment, CurrentRow, TableRowCount,
// ChartHeading, the additional payments applied and ReportLines element 1.
void storeLoanSchedule(AppState &state, const LoanResult &result);

} // namespace tallimar
