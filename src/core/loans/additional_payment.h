// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An additional loan payment, as the additional payments dialog takes it and
// the schedule applies it.

#include "core/common/money.h"

namespace tallimar {

// The year it is paid at the start of, and the amount.
struct YearAmount
{
    int year = 0;
    Money amount;
};

} // namespace tallimar
