// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the mortgage and loan screen shows of a calculation: the schedule
// grid (both views, payment numbers or dates, the total row and the
// additional payments applied), the seven result labels, the Quick Help
// texts of both modes, and the CLI's csv table.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/loans/amortization.h"

#include <array>
#include <string>

namespace tallimar {

// The grid as the screen sets it up at load: 6 columns, 26 rows, headings.
GridModel loanGridLayout(LoanMode mode);
// Rows for a result: CurrentRow + 4, and room for the additional payments
// listed under it; at least 23.
int loanGridRows(const LoanResult &result);
// Sizes the grid for the result, empties it, and fills the heading of
// column 0, the schedule rows, the total row and the additional payments.
void showLoanSchedule(GridModel &grid, const LoanResult &result, const std::string &currency);

// The seven white result labels in screen order: days in year, interest rate
// factor, payments each year, years (months) to the final payment, payment,
// total paid, total interest savings.
std::array<std::string, 7> loanResultLabels(const LoanResult &result, const std::string &currency);

// The additional payments applied as the report prints them (ReportLines
// element 1); empty when none was applied.
std::string additionalPaymentsReportText(const LoanResult &result);

ExportTable loanScheduleExport(const LoanResult &result);
std::string loanHelpText(LoanMode mode);

} // namespace tallimar
