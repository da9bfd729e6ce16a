/*
 * Carries loan figures between AppState and the schedule calculation. On the way in,
 * loanInputFromState gathers one LoanInput from the state, including the day factors that
 * chooseDaysInYear stored and the additional payments table. On the way back, storeLoanSchedule
 * spreads a finished LoanResult over the work table, the annual table and the state's summary
 * fields. The tables hold Money in their cells, so dates pass through them as whole day counts,
 * written by dateCell and read by cellDate.
 */
#include "core/loans/amortization_state.h"

#include "core/loans/loan_display.h"
#include "core/loans/loan_layout.h"

#include <algorithm>

namespace tallimar {

namespace {

// Fills the columns that payment rows and year rows share. Year and Date are left alone, so
// storeLoanSchedule sets them itself where they apply.
void storeRow(MoneyTable &table, int row, const LoanRow &figures)
{
    table.at(ScheduleColumn::Number, row) = Money::fromInt(figures.number);
    table.at(ScheduleColumn::Interest, row) = figures.interest;
    table.at(ScheduleColumn::Principal, row) = figures.principal;
    table.at(ScheduleColumn::Balance, row) = figures.balance;
    table.at(ScheduleColumn::CumulativeInterest, row) = figures.cumulativeInterest;
    table.at(ScheduleColumn::CumulativePrincipal, row) = figures.cumulativePrincipal;
}

} // namespace

void sizeLoanTables(AppState &state)
{
    state.workTable.size(ScheduleTableLastColumn, ScheduleTableLastRow);
    state.loan.annualTable.size(AnnualTableLastColumn, LoanYearTableLastRow);
    state.summaryTable.size(LoanSummaryLastColumn, LoanYearTableLastRow);
    discardAdditionalPayments(state.loan);
}

// The table and its count are reset together because loanInputFromState passes both on.
void discardAdditionalPayments(LoanValues &loan)
{
    loan.additionalPaymentTable.size(AdditionalPaymentTableLastColumn, AdditionalPaymentLastYear);
    loan.additionalPaymentCount = 0;
}

void chooseDaysInYear(LoanValues &loan, int choice)
{
    loan.daysInYearChoice = choice;
    // The factors are copied beside the choice, so the input is built from stored numbers with no
    // second lookup. Choice 2 stores 364, 26 and 52.
    const DaysInYearFactor factor = daysInYearFactor(choice);
    loan.daysInYear = factor.daysInYear;
    loan.twoWeekPeriodsPerYear = factor.twoWeekPeriodsPerYear;
    loan.oneWeekPeriodsPerYear = factor.oneWeekPeriodsPerYear;
}

std::vector<Money> additionalPaymentsByYear(const LoanValues &loan)
{
    const MoneyTable &table = loan.additionalPaymentTable;
    std::vector<Money> amounts;
    // A table that has not been sized yet has no Amount column to read; the result is then an
    // empty vector.
    if (table.columns() > AdditionalPaymentTableLastColumn) {
        amounts.resize(static_cast<size_t>(table.rows()));
        // Index k holds the amount of table row k. Counting starts at 1, so element 0 keeps its
        // default amount and the index needs no shift.
        for (int k = 1; k < table.rows(); ++k)
            amounts[static_cast<size_t>(k)] = table.at(AdditionalPaymentColumn::Amount, k);
    }
    return amounts;
}

Money dateCell(Date date)
{
    // The count runs from 1 January 1970, which is 0; 2 January 1970 is stored as 1 and earlier
    // days are negative.
    return Money::fromInt(std::chrono::sys_days(date).time_since_epoch().count());
}

Date cellDate(Money cell)
{
    return Date(std::chrono::sys_days(std::chrono::days(cell.roundToWhole())));
}

LoanInput loanInputFromState(
    const AppState &state, Compounding compounding, PaymentFrequency frequency)
{
    LoanInput input;
    input.mode = state.loanMode;
    input.principal = state.inputValue(LoanSlot::Principal);
    input.ratePercent = state.inputValue(LoanSlot::Rate);
    input.termYears = state.inputValue(LoanSlot::Term);
    input.compounding = compounding;
    input.frequency = frequency;
    input.view = state.modeCode.scheduleView();
    input.showPaymentDates = state.loan.showPaymentDates;
    input.firstPaymentDate = state.firstPaymentDate;
    // The braces fill by position: days, two-week periods, one-week periods. Swapping the last two
    // would still compile but give wrong periods.
    input.days = { state.loan.daysInYear, state.loan.twoWeekPeriodsPerYear,
        state.loan.oneWeekPeriodsPerYear };
    input.additionalPayments = additionalPaymentsByYear(state.loan);
    input.additionalPaymentCount = state.loan.additionalPaymentCount;
    return input;
}

void storeLoanSchedule(AppState &state, const LoanResult &result)
{
    // The table holds the row bound, which passes 2,100 rows for a weekly
    // schedule of 40 years.
    MoneyTable &table = state.workTable;
    // Sized before any row is written, since row.number is used directly as the table row. A
    // weekly plan of 40 years is bounded at 52 × 40 + 50 = 2,130 rows.
    table.size(ScheduleTableLastColumn, std::max(ScheduleTableLastRow, result.rowBound));
    const bool allPayments = result.view == ScheduleView::AllPayments;
    for (const LoanRow &row : result.payments) {
        storeRow(table, row.number, row);
        if (allPayments && !result.showPaymentDates)
            table.at(ScheduleColumn::Year, row.number) = Money::fromInt(row.year);
    }
    MoneyTable &annual = state.loan.annualTable;
    annual.size(AnnualTableLastColumn,
        std::max<int>(LoanYearTableLastRow, static_cast<int>(result.years.size())));
    for (const LoanRow &year : result.years) {
        storeRow(annual, year.number, year);
        // Year rows are written after the payments, so in the work table a year row replaces the
        // figures of a payment with the same number.
        storeRow(table, year.number, year);
    }
    if (result.showPaymentDates)
        for (const LoanRow &row : result.rows())
            table.at(ScheduleColumn::Date, row.number) = dateCell(row.date);

    state.loan.paymentsPerYear = result.paymentsPerYear;
    state.loan.yearsToFinalPayment = result.yearsToFinalPayment;
    state.loan.additionalPaymentsApplied = result.additionalPaymentsApplied;
    state.loan.additionalPaymentsListed = static_cast<int>(result.additionalPaymentsApplied.size());
    // Grows the list only when it is short, which makes index 1 valid and keeps the lines already
    // there.
    if (state.reportLines.size() < 4)
        state.reportLines.resize(4);
    state.reportLines[1] = additionalPaymentsReportText(result);
    state.currentRow = result.currentRow();
    state.tableRowCount = result.tableRowCount;
    state.chartHeading = result.chartHeading;
}

} // namespace tallimar
