#pragma once
// The net-worth file (*.KVW): 32 lines of comma-separated items ended by
// CR LF, in Windows-1252. Line 1 holds the two row counts; lines 2..32 hold
// row 1..31 of both sheets: asset name, asset value, liability name,
// liability value. Names are quoted texts, values plain numbers, an empty
// cell is written as nothing, and row 31 is always empty. No Qt here.

#include "core/networth/net_worth.h"

#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

// The file's bytes for the sheets as they are held, gaps included, with the
// counts of the last totalling.
std::string netWorthFileText(const NetWorthSheets &sheets);

// The statement in a file's bytes, totalled again (nameless rows dropped,
// sub-totals, counts and totals recomputed). Nothing when the text is not a
// statement: no two numbers first, fewer items than 32 lines hold, a value
// that is no number or lies beyond the money range, totals beyond it.
std::optional<NetWorthSheets> parseNetWorthFile(std::string_view bytes);

} // namespace tallimar
