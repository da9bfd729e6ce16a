// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one undoable step of the net-worth screen puts back: both sheets, the
// changed flag, whether "Changes made, Calculate" shows, and the two grids
// as they were shown, typed cells included (a cell shows what was typed
// into it until the next totalling redraws the sheet). A step holds the
// snapshot before and after it: a typed cell, an inserted line, a
// calculation that closed gaps. No Qt here.

#include "core/common/grid_model.h"
#include "core/networth/net_worth.h"

#include <array>

namespace tallimar {

struct NetWorthSnapshot
{
    NetWorthSheets sheets;
    bool changed = false; // NetWorthChanged
    bool changesShown = false; // "Changes made, Calculate"
    std::array<GridModel, 2> grids; // assets, liabilities

    const GridModel &grid(SheetSide side) const { return grids[side == SheetSide::Assets ? 0 : 1]; }
};

// Whether two statements hold the same rows, counts and totals.
bool sameSheets(const NetWorthSheets &a, const NetWorthSheets &b);

} // namespace tallimar
