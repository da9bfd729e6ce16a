// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/networth/net_worth_snapshot.h"

namespace tallimar {

// Compares the counts and totals as well as the rows, so equal rows with totals from different
// totallings do not match.
bool sameSheets(const NetWorthSheets &a, const NetWorthSheets &b)
{
    return a.assets == b.assets && a.liabilities == b.liabilities && a.assetCount == b.assetCount
        && a.liabilityCount == b.liabilityCount && a.totalAssets == b.totalAssets
        && a.totalLiabilities == b.totalLiabilities && a.netWorth == b.netWorth;
}

} // namespace tallimar
