// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report of the savings screen: with ModeCode 1 the six inputs,
// the year table with its page breaks and the totals; with ModeCode 2 the
// comparison lines collected in ReportLines, which are emptied once printed.

#include "core/common/printout.h"
#include "core/state/app_state.h"

namespace tallimar {

// Everything after the header form, from the page start to the end of the
// document.
void printSavingsReport(const AppState &state, Printout &printout);
// With ModeCode 2, after the printer took the report: empties ReportLines and
// ReportNotes. A printout that failed keeps them for the next try.
void clearPrintedComparisons(AppState &state);

} // namespace tallimar
