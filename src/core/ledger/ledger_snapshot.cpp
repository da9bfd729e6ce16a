// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_snapshot.h"

namespace tallimar {

LedgerSnapshot snapshotOf(const LedgerSession &session)
{
    return LedgerSnapshot { session.ledger, session.changed, session.selectedFund, session.prices };
}

void restoreSnapshot(LedgerSession &session, const LedgerSnapshot &snapshot)
{
    session.ledger = snapshot.ledger;
    session.changed = snapshot.changed;
    session.prices = snapshot.prices;
    const int fund = snapshot.selectedFund;
    // The marker for all records passes unchanged. Any other number outside 0 to the restored
    // ledger's fund count becomes 0, no fund, so the ledger has to be put back before this test
    // reads its count.
    session.selectedFund
        = fund == AllRecordsFund || (fund >= 0 && fund <= session.ledger.fundCount()) ? fund : 0;
    session.averageShareCost = Money();
    session.fundSummaryText.clear();
}

} // namespace tallimar
