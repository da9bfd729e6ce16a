// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the growth screens keep their inputs and results in the shared
// values: the InputValues element of each box and the table columns. The
// screens' boxes, the state adapters and the reports name them from here.

namespace tallimar {

// InputValues of the savings screen; 7 and 8 belong to its per-year form.
enum class SavingsSlot {
    LumpSum = 1,
    Annual = 2,
    Rate = 3,
    Years = 4,
    Inflation = 5,
    Increase = 6,
    YearFormRate = 7,
    YearFormEach = 8,
};
constexpr int SavingsSlotCount = 9; // InputValues 0..8

// InputValues of the compound growth finder.
enum class CompoundSlot { Cost = 1, Value = 2, Years = 3 };

// WorkTable columns of a savings year row (and of its totals row).
enum class SavingsColumn { Year = 1, Invested = 2, Growth = 3, Value = 4 };
// SummaryTable column of a comparison row: the savings plan's final value,
// the compound growth's yearly rate.
enum class ComparisonColumn { Result = 5 };

} // namespace tallimar
