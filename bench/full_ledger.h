// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The largest ledger: 30 funds and 1000 records.

#include "core/ledger/ledger.h"
#include "core/ledger_records.h"

#include <random>
#include <string>

// Funds named out of order and records stored in no date order; fewer
// records leave room for one more (the same first records).
inline tallimar::Ledger fullLedger(int records = tallimar::RecordLimit)
{
    using namespace tallimar;
    std::mt19937 random(1000);
    Ledger ledger;
    for (int f = FundLimit; f >= 1; --f)
        ledger.addFund("Fund " + std::to_string(f * 7919 % 1000));
    for (int r = 0; r < records; ++r) {
        const int fund = 1 + static_cast<int>(random() % FundLimit);
        const Money price = Money::fromUnits(100000 + static_cast<std::int64_t>(random() % 900000));
        const Money shares = Money::fromUnits(static_cast<std::int64_t>(random() % 10000000));
        const Money commission = Money::fromUnits(199500);
        const Date date = std::chrono::sys_days(std::chrono::year(1990) / 1 / 1)
            + std::chrono::days(random() % 10000);
        ledger.addRecord(testing::record(fund, TransactionCode::Bought, price, shares, commission,
            Money(), price * shares + commission, date));
    }
    return ledger;
}
