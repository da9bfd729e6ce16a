// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one undoable step of the investment manager puts back: the ledger,
// its changed flag, the fund chosen and the prices typed for its funds, as
// they stood before or after the step. A step holds two of these; undoing it restores the
// first, redoing it the second, so every step, whatever it did (a record
// stored, corrected or deleted, a fund added or deleted, a sort, an import),
// is taken back whole. No Qt here.

#include "core/ledger/ledger.h"

#include <array>

namespace tallimar {

struct LedgerSnapshot
{
    Ledger ledger;
    bool changed = false;
    int selectedFund = 0;
    std::array<Money, FundLimit + 1> prices {};

    friend bool operator==(const LedgerSnapshot &, const LedgerSnapshot &) = default;
};

LedgerSnapshot snapshotOf(const LedgerSession &session);

// Puts the snapshot back. The figures worked out from the old ledger (the
// average cost, the single-fund summary) are forgotten.
void restoreSnapshot(LedgerSession &session, const LedgerSnapshot &snapshot);

} // namespace tallimar
