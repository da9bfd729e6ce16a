// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed reports of the savings screen: in the calculation mode the six
// inputs, the year table with its page breaks and the totals; in the
// comparisons mode the comparison rows not printed yet, rows 1 to 15 on the
// first page and rows 16 to 22 on a second one.

#include "core/common/printout.h"
#include "core/growth/savings_growth.h"

#include <span>

namespace tallimar {

// The first 15 comparison rows fill the first printed page, the rest the second.
constexpr int SavingsRowsOnFirstPage = 15;

// Everything after the header form, from the page start to the end of the
// document: the plan as calculated and its year table.
void printSavingsReport(const SavingsInput &input, const SavingsResult &result,
    const ReportContext &context, Printout &printout);
// The same for comparison rows: rows[0] is comparison row firstRow (1 for
// the first), so that rows calculated after a printout keep their page.
void printSavingsComparisonReport(std::span<const SavingsComparison> rows, int firstRow,
    const ReportContext &context, Printout &printout);

} // namespace tallimar
