// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ledger records for the tests, benchmarks and fuzz seeds, typed as the entry
// screen stores them: every record a test needs is made by record() below.

#include "core/common/number_format.h"
#include "core/ledger/ledger.h"

#include <chrono>

namespace tallimar::testing {

inline Money m(double value)
{
    return Money::fromDouble(value);
}

inline Date ymd(int y, unsigned mo, unsigned d)
{
    return Date { std::chrono::year(y), std::chrono::month(mo), std::chrono::day(d) };
}

// An amount of a record as a test writes it: a number, the text typed into a
// box (read as the box reads it), or a ready amount.
struct Amount
{
    Amount(int value)
        : money(Money::fromDouble(value))
    {
    }
    Amount(double value)
        : money(Money::fromDouble(value))
    {
    }
    Amount(const char *boxText)
        : money(parseBoxText(boxText))
    {
    }
    Amount(Money value)
        : money(value)
    {
    }
    Money money;
};

// The date a record has where a test does not name one.
inline constexpr Date RecordDate = std::chrono::year(1998) / std::chrono::December / 31;

inline LedgerRecord record(int fund, TransactionCode code, Amount price, Amount shares,
    Amount commission, Amount cash, Amount book, Date date = RecordDate)
{
    LedgerRecord r;
    r.fund = fund;
    r.code = code;
    r.price = price.money;
    r.shares = shares.money;
    r.commission = commission.money;
    r.cashDividend = cash.money;
    r.bookValue = book.money;
    r.date = date;
    return r;
}

// Bought without commission: the book value is what the shares cost.
inline LedgerRecord bought(int fund, double price, double shares, Date date)
{
    return record(fund, TransactionCode::Bought, price, shares, 0, 0, price * shares, date);
}

} // namespace tallimar::testing
