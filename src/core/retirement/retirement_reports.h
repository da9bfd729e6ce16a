// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed reports of the retirement income and 401(k) screens: the
// inputs, the year table with its page breaks and the totals line, from what
// the screen left in InputValues, WorkTable, TableRowCount and ModeCode.

#include "core/common/printout.h"
#include "core/state/app_state.h"

namespace tallimar {

// Everything after the header form: the page start, the header line, the
// report's own lines and the end of the document.
void printRetirementIncomeReport(const AppState &state, Printout &printout);
void printPlan401KReport(const AppState &state, Printout &printout);

} // namespace tallimar
