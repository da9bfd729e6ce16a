// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/money.h"

#include <cfenv>
#include <cmath>

namespace tallimar {

// Rounding and checked arithmetic on the unit count: a result outside 64 bits throws MoneyOverflow
// instead of wrapping. The two integer roundings take the floor first, then add one above half, or
// at exactly half when the floor is odd.
Money Money::fromDouble(double value)
{
    const double scaled = std::nearbyint(value * static_cast<double>(Scale));
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0
        || scaled < -9223372036854775808.0)
        throw MoneyOverflow();
    return fromUnits(static_cast<std::int64_t>(scaled));
}

std::int64_t Money::roundToWhole() const
{
    std::int64_t whole = units_ / Scale;
    std::int64_t rest = units_ % Scale;
    // C++ division truncates toward zero; this turns it into a floor with rest in 0..Scale-1. For
    // -25000 units, -2 and -5000 become -3 and 5000, and the tie on odd -3 gives -2.
    if (rest < 0) {
        rest += Scale;
        whole -= 1;
    }
    if (rest > Scale / 2 || (rest == Scale / 2 && (whole % 2 != 0)))
        whole += 1;
    return whole;
}

Money Money::operator-() const
{
    if (units_ == INT64_MIN)
        throw MoneyOverflow();
    return fromUnits(-units_);
}

Money operator+(Money a, Money b)
{
    std::int64_t sum;
    if (__builtin_add_overflow(a.units_, b.units_, &sum))
        throw MoneyOverflow();
    return Money::fromUnits(sum);
}

Money operator-(Money a, Money b)
{
    std::int64_t diff;
    if (__builtin_sub_overflow(a.units_, b.units_, &diff))
        throw MoneyOverflow();
    return Money::fromUnits(diff);
}

Money operator*(Money a, Money b)
{
    // The product carries Scale twice, hence the one division below.
    const WideInt product = static_cast<WideInt>(a.units_) * b.units_;
    WideInt quotient = product / Money::Scale;
    WideInt rest = product % Money::Scale;
    if (rest < 0) {
        rest += Money::Scale;
        quotient -= 1;
    }
    if (rest > Money::Scale / 2 || (rest == Money::Scale / 2 && (quotient % 2 != 0)))
        quotient += 1;
    if (quotient > INT64_MAX || quotient < INT64_MIN)
        throw MoneyOverflow();
    return Money::fromUnits(static_cast<std::int64_t>(quotient));
}

} // namespace tallimar
