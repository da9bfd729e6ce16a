// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Money: a signed fixed-point amount with four decimals, held as a 64-bit
// count of ten-thousandths. Every input value, table cell and stored amount
// of the calculators uses it. Conversions from double round to nearest with
// ties to even; anything outside the 64-bit range throws MoneyOverflow, which
// the calculators report as "Wrong or missing entry, try again.".
// No Qt here.

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tallimar {

class MoneyOverflow : public std::overflow_error
{
public:
    MoneyOverflow()
        : std::overflow_error("money amount out of range")
    {
    }
};

class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;

    // Whole amounts (years, counts) are exact; beyond the range it throws
    // MoneyOverflow.
    static constexpr Money fromInt(std::int64_t whole)
    {
        std::int64_t units = 0;
        if (__builtin_mul_overflow(whole, Scale, &units))
            throw MoneyOverflow();
        return fromUnits(units);
    }
    static constexpr Money fromUnits(std::int64_t units)
    {
        Money m;
        m.units_ = units;
        return m;
    }
    // value × 10000 in double arithmetic, rounded half to even.
    static Money fromDouble(double value);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / Scale; }
    bool isZero() const { return units_ == 0; }

    // Round half to even to a whole number, as the calculators do with year counts.
    std::int64_t roundToWhole() const;

    Money operator-() const;
    friend Money operator+(Money a, Money b);
    friend Money operator-(Money a, Money b);
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }

    // Exact product, then rounded half to even to four decimals.
    friend Money operator*(Money a, Money b);
    // Money times a double is a double.
    friend double operator*(Money a, double b) { return a.toDouble() * b; }
    friend double operator*(double a, Money b) { return a * b.toDouble(); }

    // Written out rather than defaulted: Qt's moc cannot read <compare>.
    friend constexpr bool operator==(Money a, Money b) { return a.units_ == b.units_; }
    friend constexpr bool operator!=(Money a, Money b) { return a.units_ != b.units_; }
    friend constexpr bool operator<(Money a, Money b) { return a.units_ < b.units_; }
    friend constexpr bool operator<=(Money a, Money b) { return a.units_ <= b.units_; }
    friend constexpr bool operator>(Money a, Money b) { return a.units_ > b.units_; }
    friend constexpr bool operator>=(Money a, Money b) { return a.units_ >= b.units_; }

private:
    std::int64_t units_ = 0;
};

// Wide integers, for exact arithmetic on unit counts beyond the 64-bit range:
// a product before it is rounded, digits read before their range is checked.
// Other code names them by these names alone.
using WideInt = __int128;
using WideUnsigned = unsigned __int128;

// The magnitude of a wide count, the most negative one included.
constexpr WideUnsigned wideMagnitude(WideInt value)
{
    return value < 0 ? -static_cast<WideUnsigned>(value) : static_cast<WideUnsigned>(value);
}

// The count of units a magnitude read without its sign stands for; nothing
// beyond the 64-bit range (2^63 fits as the most negative count).
constexpr std::optional<std::int64_t> signedUnits(WideUnsigned magnitude, bool negative)
{
    constexpr WideUnsigned limit = static_cast<WideUnsigned>(1) << 63;
    if (negative ? magnitude > limit : magnitude >= limit)
        return std::nullopt;
    return negative ? static_cast<std::int64_t>(-static_cast<WideInt>(magnitude))
                    : static_cast<std::int64_t>(magnitude);
}

} // namespace tallimar
