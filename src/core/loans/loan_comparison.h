// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two loan plans side by side: the plan kept for comparison (A) and the plan
// calculated after it (B), figure by figure, with what B saves against A in
// interest, payments and time; the remaining balance of both at each year
// end for the chart; the grid, the csv table and the printout. No Qt here.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/common/printout.h"
#include "core/loans/amortization.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

struct LoanPlan
{
    LoanInput input;
    LoanResult result; // calculated
};

// What the comparison shows of one plan.
struct LoanPlanFigures
{
    double payment = 0;
    int paymentCount = 0;
    std::string firstPayment; // the date, or the payment number "1"
    std::string lastPayment;
    std::optional<Date> firstDate, lastDate; // when the plan shows dates
    double timeToPayOff = 0; // in the comparison's unit (years, or months for two loans)
    Money totalInterest;
    Money totalPaid;
    Money additionalPayments; // the sum of those applied
};

struct LoanComparison
{
    LoanPlanFigures a, b;
    bool inMonths = false; // both plans are personal loans with terms in months
    Money interestSaved; // a - b
    int paymentsSaved = 0; // a - b
    double timeSaved = 0; // a - b
    Money totalPaidSaved; // a - b
    // Remaining balances at the end of years 1..max of both; 0 once paid off.
    std::vector<Money> yearEndBalancesA, yearEndBalancesB;
};

LoanComparison compareLoans(const LoanPlan &a, const LoanPlan &b);

// The balance left at the end of each year 1..years of a schedule.
std::vector<Money> yearEndBalances(const LoanResult &result, int years);

// The grid: a figure per row, plan A, plan B and what B saves.
GridModel loanComparisonGrid(
    const LoanPlan &a, const LoanPlan &b, const LoanComparison &c, const std::string &currency);
ExportTable loanComparisonExport(const LoanPlan &a, const LoanPlan &b, const LoanComparison &c);

// Both plans' inputs, the figures and the savings, then the balances at each
// year end, with the header line and the page breaks of the loan report.
void printLoanComparison(const LoanPlan &a, const LoanPlan &b, const LoanComparison &c,
    const ReportContext &context, Printout &printout);

} // namespace tallimar
