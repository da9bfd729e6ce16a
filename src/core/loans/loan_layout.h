// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the loan screen keeps its inputs and its schedule in the shared
// values: the InputValues element of each box and the WorkTable columns. The
// screen's boxes, the state adapter, the chart and the report name them
// from here.

#include "core/common/dates.h"
#include "core/common/money.h"
#include "core/common/tables.h"
#include "core/loans/amortization.h"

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

// WorkTable columns 0..7, rows to 2100 (or the row bound, when longer).
constexpr int ScheduleTableLastColumn = 7;
constexpr int ScheduleTableLastRow = 2100;

// WorkTable column 7 holds a payment date as its day number from 1970-01-01.
Money dateCell(Date date);
Date cellDate(Money cell);

// A schedule row's figures in its columns 1..6.
void storeScheduleRow(MoneyTable &table, int row, const LoanRow &figures);
// WorkTable as a result lists it: every payment row, then the annual view's
// years over rows 1.., and the payment dates when they are shown.
MoneyTable scheduleTable(const LoanResult &result);

// AdditionalPaymentTable columns.
enum class AdditionalPaymentColumn { Year = 1, Amount = 2 };

} // namespace tallimar
