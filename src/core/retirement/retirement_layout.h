// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the retirement screens keep their inputs and results in the shared
// values: the InputValues element of each box and the WorkTable columns. The
// screens' boxes, the state adapters and the reports name them from here.

namespace tallimar {

// InputValues of the capital-required screen.
enum class CapitalSlot { Capital = 1, Rate = 2, Years = 3 };
// InputValues of the retirement income screen.
enum class RetirementSlot { Capital = 1, Rate = 2, Drawn = 3, Years = 4 };
// InputValues of the 401(k) screen, in the order of its boxes.
enum class Plan401KSlot {
    Balance = 1,
    Salary = 2,
    EmployeePercent = 3,
    CompanyPercent = 4,
    RaisePercent = 5,
    ReturnPercent = 6,
    InflationPercent = 7,
    Years = 8,
};

// WorkTable columns of the year rows: column 1 the year, 2..4 the amounts
// in the order of the screen's grid; the 401(k) keeps the salary of each
// year in column 0 and the starting balance in row 0 of column 4.
enum class RetirementColumn { Salary = 0, Year = 1, First = 2, Second = 3, Value = 4 };

} // namespace tallimar
