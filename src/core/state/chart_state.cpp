// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/chart_state.h"

#include "core/common/csv.h"
#include "core/common/mode_code.h"
#include "core/growth/growth_layout.h"
#include "core/loans/loan_choices.h"
#include "core/loans/loan_layout.h"
#include "core/loans/loan_rules.h"

#include <algorithm>
#include <cmath>

namespace tallimar {

namespace {

// The comparisons leave their results where the item charts read them.
static_assert(int(ItemChartColumn::Value) == int(ComparisonColumn::Result));

// The chart reads and writes the tables as the calling screen sized them; a
// cell outside them is a breach that Table::at reports.
template <class Column> Money cell(const MoneyTable &table, Column column, int row)
{
    return table.at(column, row);
}

template <class Column> void put(MoneyTable &table, Column column, int row, Money value)
{
    table.at(column, row) = value;
}

// Names stand in column 0 under the same row number as their figures, so a label and its value are
// always fetched with one index.
std::string name(const TextTable &table, int row)
{
    return table.at(0, row);
}

// Where the figures of a chart lie. WorkTable and LoanBalances need their drawn column filled
// first; the other kinds are drawn from SummaryTable as it was left.
enum class Source { None, WorkTable, LoanBalances, Items, Funds, LoanComparison };

Source sourceOf(const AppState &state)
{
    switch (state.chartKind) {
    case ChartKind::FundValues:
        return Source::Funds;
    case ChartKind::Savings:
        // One savings plan is a year table in WorkTable, while savings comparisons are named rows
        // in SummaryTable, so the kind alone does not settle the source.
        return state.modeCode.savingsMode() == SavingsMode::Calculation ? Source::WorkTable
                                                                        : Source::Items;
    case ChartKind::RetirementPercentage:
    case ChartKind::RetirementFixedAmount:
    case ChartKind::CapitalRequired:
    case ChartKind::Plan401K:
        return Source::WorkTable;
    case ChartKind::LoanBalance:
        return Source::LoanBalances;
    case ChartKind::LoanComparison:
        return Source::LoanComparison;
    case ChartKind::CompoundGrowth:
    case ChartKind::FundReturns:
        return Source::Items;
    default:
        return Source::None;
    }
}

// Element 1 of InputValues serves both the fixed-amount retirement chart and the loan chart as the
// opening value. It counts as zero when fewer than two elements are stored.
Money startingCapital(const AppState &state)
{
    return state.inputValues.size() > 1 ? state.inputValues[1] : Money();
}

// The drawn column of WorkTable: the values the table charts draw.
void prepareWorkColumn(AppState &state)
{
    // Only the Drawn column is written and EndValue is only read, so preparing the same chart
    // twice gives the same column.
    MoneyTable &table = state.workTable;
    const int n = state.tableRowCount;
    if (state.chartKind == ChartKind::RetirementFixedAmount) {
        // The value at the start of each year: the capital, then each
        // year's end value moved one row down.
        put(table, ChartWorkColumn::Drawn, 1, startingCapital(state));
        // With 3 years, rows 2 to 4 take the end values of years 1 to 3 below the capital in row
        // 1, so WorkTable needs a row past the last year. The lower bound of 1 makes the loop copy
        // one row even when there is no result.
        for (int i = 1; i <= std::max(n, 1); ++i)
            put(table, ChartWorkColumn::Drawn, i + 1, cell(table, ChartWorkColumn::EndValue, i));
        return;
    }
    for (int i = 1; i <= chartPoints(n); ++i)
        put(table, ChartWorkColumn::Drawn, i, cell(table, ChartWorkColumn::EndValue, i));
}

} // namespace

void prepareLoanBalances(AppState &state)
{
    const int years = listedScheduleYears(state.loan.yearsToFinalPayment);
    MoneyTable &summary = state.summaryTable;
    // Column 5 and row years + 1 are the furthest cells written below, hence 6 columns and years +
    // 2 rows counted from 0. size takes last indexes, not counts: 30 years ask for last row 45, 50
    // years for 51. A table that is wide and long enough is left alone.
    if (summary.columns() < 6 || summary.rows() < years + 2)
        summary.size(std::max(summary.columns() - 1, 6), std::max(years + 1, 45));

    const MoneyTable &work = state.workTable;
    const int perYear = state.loan.paymentsPerYear;
    for (int i = 1; i <= years; ++i) {
        if (state.modeCode.scheduleView() == ScheduleView::AllPayments) {
            // Every payment is listed: the balance after the last payment of
            // year i, or the first balance of 1 or less when the loan is paid
            // off sooner (rows after the final payment may hold an earlier
            // schedule's figures). Year 1 starts with the first payment.
            for (int j = std::max(1, (i - 1) * perYear); j <= i * perYear && j < work.rows(); ++j) {
                const Money balance = cell(work, ScheduleColumn::Balance, j);
                put(summary, BalanceChartColumn::Balance, i + 1, balance);
                if (balance <= Money::fromInt(1))
                    break;
            }
        } else {
            // Here WorkTable has a row a year, so the balance at the end of year i goes straight
            // to row i + 1, where it is the opening balance of the next year.
            put(summary, BalanceChartColumn::Balance, i + 1,
                cell(work, ScheduleColumn::Balance, i));
        }
        put(summary, BalanceChartColumn::Year, i + 1, Money::fromInt(i + 1));
    }
    // Row 1 has no earlier year to take its balance from, so it gets the principal. It is written
    // outside the loop and is therefore filled even when there are no years.
    put(summary, BalanceChartColumn::Balance, 1, startingCapital(state));
    put(summary, BalanceChartColumn::Year, 1, Money::fromInt(1));
    // For 30 years rows 1 to 31 are filled, the last with the balance at the end of year 30, yet
    // the count is 30. The years come from the loan values and not from the old count, so
    // preparing again does not shift anything.
    state.tableRowCount = years;
}

namespace {

// Shared by both fund charts: the style picks the column, and value turns each cell into the
// figure drawn. As value is a plain function pointer, the lambdas passed in cannot capture
// anything.
ChartSeries fundSeries(const AppState &state, ChartStyle style, const char *title,
    const char *axisTitle, Money (*value)(Money))
{
    ChartSeries series;
    series.style = style;
    series.title = title;
    series.valueAxisTitle = axisTitle;
    series.labelsAreNames = true;
    const FundChartColumn column = style == ChartStyle::FundPie ? FundChartColumn::CurrentTotal
                                                                : FundChartColumn::GainPercent;
    for (int i = 1; i <= chartPoints(state.tableRowCount); ++i) {
        series.labels.push_back(name(state.nameTable, i));
        series.values.push_back(value(cell(state.summaryTable, column, i)));
    }
    return series;
}

} // namespace

ChartSeries fundGainSeries(const AppState &state)
{
    return fundSeries(
        state, ChartStyle::FundGainBars, "Current Value ", "Gain %", [](Money m) { return m; });
}

ChartSeries fundDistributionSeries(const AppState &state)
{
    // The whole-unit part, rounded down.
    return fundSeries(state, ChartStyle::FundPie, "Distribution", "Value", [](Money m) {
        // Integer division cuts towards zero, so negative amounts need their own formula to round
        // down. For -2.5 the sum is 3.5 times Scale less 1, which divides to 3 and gives -3, where
        // plain division would give -2. An amount of 2.5 gives 2.
        const std::int64_t units = m.units();
        const std::int64_t whole
            = units >= 0 ? units / Money::Scale : -((-units + Money::Scale - 1) / Money::Scale);
        return Money::fromInt(whole);
    });
}

ChartSeries chartSeries(const AppState &state)
{
    ChartSeries series;
    const Source source = sourceOf(state);
    if (source == Source::None)
        return series;

    // The kind for fund values leads to the gain bars only; the pie has to be asked for through
    // fundDistributionSeries.
    if (source == Source::Funds)
        return fundGainSeries(state);
    const int points = chartPoints(state.tableRowCount);
    if (source == Source::Items) {
        series.style = ChartStyle::ItemBars;
        series.labelsAreNames = true;
        // Returns are always a percentage, so this kind is settled before ModeCode is asked. The
        // other item charts let ModeCode choose between money and percent, and keep an empty
        // title.
        if (state.chartKind == ChartKind::FundReturns) {
            series.title = "Annual Return";
            series.valueAxisTitle = "Return %";
        } else {
            series.valueAxisTitle
                = state.modeCode.chartItemsShowMoney() ? "Value " + state.currency() : "Gain %";
        }
        for (int i = 1; i <= points; ++i) {
            series.labels.push_back(name(state.nameTable, i));
            series.values.push_back(cell(state.summaryTable, ItemChartColumn::Value, i));
        }
        return series;
    }

    if (source == Source::LoanComparison) {
        series.style = ChartStyle::TableBars;
        series.title = "Balance at the end of each Year";
        series.valueAxisTitle = "Balance " + state.currency();
        series.firstName = "Plan A";
        series.secondName = "Plan B";
        // This loop runs to TableRowCount itself, without chartPoints, so a count of zero gives no
        // bars. Each pass adds one label and one value per plan, which keeps the three lists
        // equally long.
        for (int i = 1; i <= state.tableRowCount; ++i) {
            series.labels.push_back(
                plainNumber(cell(state.summaryTable, ComparisonChartColumn::Year, i)));
            series.values.push_back(cell(state.summaryTable, ComparisonChartColumn::BalanceA, i));
            series.secondValues.push_back(
                cell(state.summaryTable, ComparisonChartColumn::BalanceB, i));
        }
        return series;
    }
    series.style = ChartStyle::TableBars;
    series.title = state.chartHeading;
    // The loan chart's balances stand in the same columns of SummaryTable
    // as the other table charts' values in WorkTable.
    static_assert(int(BalanceChartColumn::Year) == int(ChartWorkColumn::Label)
        && int(BalanceChartColumn::Balance) == int(ChartWorkColumn::Drawn));
    // A reference avoids copying the table. The ChartWorkColumn names below also index
    // SummaryTable for the loan chart, which holds only while the assertion above does.
    const MoneyTable &table = source == Source::LoanBalances ? state.summaryTable : state.workTable;
    for (int i = 1; i <= points; ++i) {
        series.labels.push_back(plainNumber(cell(table, ChartWorkColumn::Label, i)));
        series.values.push_back(cell(table, ChartWorkColumn::Drawn, i));
    }
    return series;
}

ChartSeries prepareChart(AppState &state)
{
    // The preparation has to come before chartSeries, which takes the state as const and reads the
    // Drawn column and, for loans, the new TableRowCount. Sources under default were filled by the
    // screen that handed them over.
    switch (sourceOf(state)) {
    case Source::WorkTable:
        prepareWorkColumn(state);
        break;
    case Source::LoanBalances:
        prepareLoanBalances(state);
        break;
    default:
        break;
    }
    return chartSeries(state);
}

void handToChart(AppState &state, const CurrentValues &values)
{
    // The totals keep one fixed row beyond the largest possible number of funds. With 4 funds,
    // rows 1 to 4 and row 31 are filled and the rows between are not written.
    constexpr int TotalsRow = FundLimit + 1;
    state.summaryTable.size(6, TotalsRow);
    state.nameTable.size(0, TotalsRow);
    // Inside this function the lambda hides the file's put template. It writes figures and name
    // under one row number, so the two tables stay in step.
    auto put = [&state](int row, const FundValue &fund) {
        MoneyTable &t = state.summaryTable;
        t.at(FundChartColumn::Shares, row) = fund.shares;
        t.at(FundChartColumn::BookCost, row) = fund.bookCost;
        t.at(FundChartColumn::Price, row) = fund.price;
        t.at(FundChartColumn::CurrentTotal, row) = fund.currentTotal;
        t.at(FundChartColumn::Gain, row) = fund.gain;
        t.at(FundChartColumn::GainPercent, row) = fund.gainPercent;
        t.at(FundChartColumn::MoneyPutIn, row) = fund.moneyPutIn;
        state.nameTable.at(0, row) = fund.name;
    };
    // Funds beyond FundLimit are left out, which keeps a long list from running into the totals
    // row.
    const int funds = std::min(static_cast<int>(values.funds.size()), FundLimit);
    for (int i = 1; i <= funds; ++i)
        put(i, values.funds[static_cast<size_t>(i - 1)]);
    FundValue total = values.total;
    // Prices of different funds do not add up to anything, so the copy that goes into the totals
    // row carries a zero price.
    total.price = Money();
    put(TotalsRow, total);
    // The count leaves out the totals row, which would otherwise be counted as one more fund.
    state.tableRowCount = funds;
    state.chartKind = ChartKind::FundValues;
    state.modeCode.reset();
}

void handReturnsToChart(AppState &state, const FundReturns &returns)
{
    constexpr int TotalsRow = FundLimit + 1;
    state.summaryTable.size(6, TotalsRow);
    state.nameTable.size(0, TotalsRow);
    const int funds = std::min(static_cast<int>(returns.funds.size()), FundLimit);
    for (int i = 1; i <= funds; ++i) {
        const FundReturn &r = returns.funds[static_cast<size_t>(i - 1)];
        state.nameTable.at(0, i) = r.name;
        // A fund without a rate still takes its row with zero, so names and values keep matching.
        // ModeCode is not touched, because the returns chart never consults it.
        state.summaryTable.at(ItemChartColumn::Value, i)
            = r.annualRate ? ratePercent(*r.annualRate) : Money();
    }
    state.tableRowCount = funds;
    state.chartKind = ChartKind::FundReturns;
}

void handComparisonToChart(AppState &state, const LoanComparison &c)
{
    // Plan A sets the number of years, and plan B is read with the same index, so its list must be
    // at least as long.
    const int years = static_cast<int>(c.yearEndBalancesA.size());
    MoneyTable &summary = state.summaryTable;
    // Taking the present last column as a lower bound means the table is never made narrower. The
    // last row is 45 for 30 years and 61 for 60 years.
    summary.size(std::max(summary.columns() - 1, 6), std::max(years + 1, 45));
    for (int i = 1; i <= years; ++i) {
        summary.at(ComparisonChartColumn::Year, i) = Money::fromInt(i);
        summary.at(ComparisonChartColumn::BalanceA, i)
            = c.yearEndBalancesA[static_cast<size_t>(i - 1)];
        summary.at(ComparisonChartColumn::BalanceB, i)
            = c.yearEndBalancesB[static_cast<size_t>(i - 1)];
    }
    state.tableRowCount = years;
    state.chartKind = ChartKind::LoanComparison;
}

} // namespace tallimar
