// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed reports of the retirement income and 401(k) screens: the
// inputs, the year table with its page breaks and the totals line of a
// calculation.

#include "core/common/printout.h"
#include "core/retirement/plan_401k.h"
#include "core/retirement/retirement_income.h"

namespace tallimar {

// Everything after the header form: the page start, the header line, the
// report's own lines and the end of the document.
void printRetirementIncomeReport(const RetirementIncomeInput &input,
    const RetirementIncomeResult &result, const ReportContext &context, Printout &printout);
void printPlan401KReport(const Plan401KInput &input, const Plan401KResult &result,
    const ReportContext &context, Printout &printout);

} // namespace tallimar
