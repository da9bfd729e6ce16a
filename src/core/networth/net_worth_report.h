#pragma once
// The printed net-worth statement: one page, assets on the left and
// liabilities on the right, then the two totals and the net worth. It
// prints the sheets as they are held, within the counts and with the totals
// of the last totalling. No Qt here.

#include "core/common/printout.h"
#include "core/networth/net_worth.h"

namespace tallimar {

// The header line is PrintHeaderLine; the caller has asked for it.
void printNetWorthStatement(AppState &state, const NetWorthSheets &sheets, Printout &printout);

} // namespace tallimar
