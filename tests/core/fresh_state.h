// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared values for the chart tests.

#include "core/common/money.h"
#include "core/state/app_state.h"

namespace tallimar::testing {

// The tables as the calculators size them, empty; amounts in dollars.
inline AppState freshState()
{
    AppState state;
    state.settings.currencySymbol = "$";
    state.workTable.size(7, 2100);
    state.summaryTable.size(6, 45);
    state.nameTable.size(1, 28);
    state.inputValues.assign(9, Money());
    return state;
}

} // namespace tallimar::testing
