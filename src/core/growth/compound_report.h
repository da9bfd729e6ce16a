// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report of the compound growth finder: the comparison lines
// collected in ReportLines, rows 1 to 12 on the first page and rows 13 to 22
// on a second one. The lines stay, so a second printout prints the same rows.

#include "core/common/printout.h"
#include "core/state/app_state.h"

namespace tallimar {

// Everything after the header form, from the page start to the end of the
// document.
void printCompoundGrowthReport(const AppState &state, Printout &printout);

} // namespace tallimar
