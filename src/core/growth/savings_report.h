#pragma once
// The printed report of the savings screen: with ModeCode 1 the six inputs,
// the year table with its page breaks and the totals; with ModeCode 2 the
// comparison lines collected in ReportLines, which the printout empties.

#include "core/common/app_state.h"
#include "core/common/printout.h"

namespace tallimar {

// Everything after the header form, from the page start to the end of the
// document. Sets LinesPerPage; with ModeCode 2 empties ReportLines and
// ReportNotes.
void printSavingsReport(AppState &state, Printout &printout);

} // namespace tallimar
