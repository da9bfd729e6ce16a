// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small ledgers the current-value and report tests share.

#include "core/common/number_format.h"
#include "core/ledger/ledger.h"
#include "ledger_records.h"

namespace tallimar::examples {

// An amount as a box reads it.
inline Money m(const char *text)
{
    return parseBoxText(text);
}

// Bought 100 at 10 with 50 commission, sold 40 at 12 with 25 commission:
// 60 shares, book value 595, money put in 1050.
inline void addBoughtAndSold(Ledger &ledger, int fund)
{
    using testing::record;
    ledger.addRecord(record(fund, TransactionCode::Bought, "10", "100", "50", "0", "1050"));
    ledger.addRecord(record(fund, TransactionCode::Sold, "12", "-40", "25", "0", "-455"));
}

inline Ledger boughtAndSoldLedger()
{
    Ledger ledger;
    ledger.addFund("Growth Fund");
    addBoughtAndSold(ledger, 1);
    return ledger;
}

} // namespace tallimar::examples
