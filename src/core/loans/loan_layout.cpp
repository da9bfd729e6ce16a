// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loans/loan_layout.h"

#include <algorithm>

namespace tallimar {

// Turns a loan result into the column table that the report prints from. Dates travel as whole day
// numbers inside money cells, and cellDate undoes what dateCell did. scheduleTable writes the rows
// through storeScheduleRow, each at the index given by its own number, and adds the year or date
// column afterwards.
Money dateCell(Date date)
{
    return Money::fromInt(std::chrono::sys_days(date).time_since_epoch().count());
}

Date cellDate(Money cell)
{
    return Date(std::chrono::sys_days(std::chrono::days(cell.roundToWhole())));
}

void storeScheduleRow(MoneyTable &table, int row, const LoanRow &figures)
{
    table.at(ScheduleColumn::Number, row) = Money::fromInt(figures.number);
    table.at(ScheduleColumn::Interest, row) = figures.interest;
    table.at(ScheduleColumn::Principal, row) = figures.principal;
    table.at(ScheduleColumn::Balance, row) = figures.balance;
    table.at(ScheduleColumn::CumulativeInterest, row) = figures.cumulativeInterest;
    table.at(ScheduleColumn::CumulativePrincipal, row) = figures.cumulativePrincipal;
}

MoneyTable scheduleTable(const LoanResult &result)
{
    // The table holds the row bound, which passes 2,100 rows for a weekly
    // schedule of 40 years.
    MoneyTable table;
    // The larger of the two bounds is used, so a short schedule still gets the full 2100 rows.
    table.size(ScheduleTableLastColumn, std::max(ScheduleTableLastRow, result.rowBound));
    const bool allPayments = result.view == ScheduleView::AllPayments;
    for (const LoanRow &row : result.payments) {
        storeScheduleRow(table, row.number, row);
        if (allPayments && !result.showPaymentDates)
            table.at(ScheduleColumn::Year, row.number) = Money::fromInt(row.year);
    }
    // Years must come after the payments because they reuse rows 1 on. Payment rows below the last
    // year stay in the table, so a reader of the annual view has to stop at listedScheduleYears.
    for (const LoanRow &year : result.years)
        storeScheduleRow(table, year.number, year);
    if (result.showPaymentDates)
        for (const LoanRow &row : result.rows())
            table.at(ScheduleColumn::Date, row.number) = dateCell(row.date);
    return table;
}

} // namespace tallimar
