// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Failures print amounts as numbers rather than as bytes.

#include "core/common/csv.h"
#include "core/common/money.h"

#include <ostream>

namespace tallimar {
inline void PrintTo(Money value, std::ostream *out)
{
    *out << plainNumber(value);
}
} // namespace tallimar
