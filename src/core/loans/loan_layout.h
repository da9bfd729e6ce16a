// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the loan screen keeps its inputs and its schedule in the shared
// values: the InputValues element of each box and the WorkTable columns. The
// screen's boxes, the state adapter, the chart and the report name them
// from here.

namespace tallimar {

// InputValues of the loan screen.
enum class LoanSlot { Principal = 1, Rate = 2, Term = 3 };

// WorkTable columns of a schedule row (the AnnualTable has the same).
enum class ScheduleColumn {
    Year = 0,
    Number = 1, // the payment number, or the year under the annual view
    Interest = 2,
    Principal = 3,
    Balance = 4,
    CumulativeInterest = 5,
    CumulativePrincipal = 6,
    Date = 7, // the payment date as a day number
};

// AdditionalPaymentTable columns.
enum class AdditionalPaymentColumn { Year = 1, Amount = 2 };

} // namespace tallimar
