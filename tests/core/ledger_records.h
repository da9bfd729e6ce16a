// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ledger records for the tests, typed as the entry screen stores them.

#include "core/ledger/ledger.h"

namespace tallimar::testing {

inline Money m(double value)
{
    return Money::fromDouble(value);
}

inline LedgerRecord record(int fund, TransactionCode code, double price, double shares,
    double commission, double cash, double book,
    Date date = std::chrono::year(1998) / std::chrono::December / 31)
{
    LedgerRecord r;
    r.fund = fund;
    r.code = code;
    r.price = m(price);
    r.shares = m(shares);
    r.commission = m(commission);
    r.cashDividend = m(cash);
    r.bookValue = m(book);
    r.date = date;
    return r;
}

} // namespace tallimar::testing
