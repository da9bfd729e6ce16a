// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The largest ledger: 30 funds and 1000 records.

#include "core/ledger/ledger.h"

#include <random>
#include <string>

// Funds named out of order and records stored in no date order.
inline tallimar::Ledger fullLedger()
{
    using namespace tallimar;
    std::mt19937 random(1000);
    Ledger ledger;
    for (int f = FundLimit; f >= 1; --f)
        ledger.addFund("Fund " + std::to_string(f * 7919 % 1000));
    for (int r = 0; r < RecordLimit; ++r) {
        LedgerRecord record;
        record.fund = 1 + static_cast<int>(random() % FundLimit);
        record.price = Money::fromUnits(100000 + static_cast<std::int64_t>(random() % 900000));
        record.shares = Money::fromUnits(static_cast<std::int64_t>(random() % 10000000));
        record.commission = Money::fromUnits(199500);
        record.bookValue = record.price * record.shares + record.commission;
        record.date = std::chrono::sys_days(std::chrono::year(1990) / 1 / 1)
            + std::chrono::days(random() % 10000);
        ledger.addRecord(record);
    }
    return ledger;
}
