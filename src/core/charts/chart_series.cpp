#include "core/charts/chart_series.h"

#include "core/common/csv.h"
#include "core/common/mode_code.h"
#include "core/loans/loan_choices.h"
#include "core/loans/loan_rules.h"

#include <algorithm>
#include <cmath>

namespace tallimar {

namespace {

// The chart reads and writes the tables as the calling screen sized them; a
// cell outside them is a breach that Table::at reports.
Money cell(const MoneyTable &table, int column, int row)
{
    return table.at(column, row);
}

void put(MoneyTable &table, int column, int row, Money value)
{
    table.at(column, row) = value;
}

std::string name(const TextTable &table, int row)
{
    return table.at(0, row);
}

enum class Source { None, WorkTable, LoanBalances, Items, Funds, LoanComparison };

Source sourceOf(const AppState &state)
{
    switch (state.chartKind) {
    case ChartKind::FundValues:
        return Source::Funds;
    case ChartKind::Savings:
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

Money startingCapital(const AppState &state)
{
    return state.inputValues.size() > 1 ? state.inputValues[1] : Money();
}

// Column 5 of WorkTable: the values the table charts draw.
void prepareWorkColumn(AppState &state)
{
    MoneyTable &table = state.workTable;
    const int n = state.tableRowCount;
    if (state.chartKind == ChartKind::RetirementFixedAmount) {
        // The value at the start of each year: the capital, then each
        // year's end value moved one row down.
        put(table, 5, 1, startingCapital(state));
        for (int i = 1; i <= std::max(n, 1); ++i)
            put(table, 5, i + 1, cell(table, 4, i));
        return;
    }
    for (int i = 1; i <= chartPoints(n); ++i)
        put(table, 5, i, cell(table, 4, i));
}

} // namespace

ChartType chartTypeOf(ChartStyle style)
{
    switch (style) {
    case ChartStyle::FundPie:
        return ChartType::Pie;
    case ChartStyle::Fund3D:
    case ChartStyle::TableBars3D:
    case ChartStyle::ItemBars3D:
        return ChartType::Bars3D;
    default:
        return ChartType::FlatBars;
    }
}

bool isThreeDimensional(ChartStyle style)
{
    return chartTypeOf(style) == ChartType::Bars3D;
}

ChartStyle threeDimensionalStyle(ChartStyle flat)
{
    switch (flat) {
    case ChartStyle::FundGainBars:
    case ChartStyle::FundPie:
        return ChartStyle::Fund3D;
    case ChartStyle::TableBars:
        return ChartStyle::TableBars3D;
    case ChartStyle::ItemBars:
        return ChartStyle::ItemBars3D;
    default:
        return flat;
    }
}

ChartStyle flatStyle(ChartStyle threeDimensional)
{
    switch (threeDimensional) {
    case ChartStyle::Fund3D:
        return ChartStyle::FundGainBars;
    case ChartStyle::TableBars3D:
        return ChartStyle::TableBars;
    case ChartStyle::ItemBars3D:
        return ChartStyle::ItemBars;
    default:
        return threeDimensional;
    }
}

int chartPoints(int rowCount)
{
    return rowCount == 1 ? 2 : std::max(rowCount, 0);
}

void prepareLoanBalances(AppState &state)
{
    const int years = listedScheduleYears(state.loan.yearsToFinalPayment);
    MoneyTable &summary = state.summaryTable;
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
                const Money balance = cell(work, 4, j);
                put(summary, 5, i + 1, balance);
                if (balance <= Money::fromInt(1))
                    break;
            }
        } else {
            put(summary, 5, i + 1, cell(work, 4, i));
        }
        put(summary, 1, i + 1, Money::fromInt(i + 1));
    }
    put(summary, 5, 1, startingCapital(state));
    put(summary, 1, 1, Money::fromInt(1));
    state.tableRowCount = years;
}

namespace {

ChartSeries fundSeries(const AppState &state, ChartStyle style, const char *title,
    const char *axisTitle, Money (*value)(Money))
{
    ChartSeries series;
    series.style = style;
    series.title = title;
    series.valueAxisTitle = axisTitle;
    series.labelsAreNames = true;
    const int column = style == ChartStyle::FundPie ? 3 : 5;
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

    if (source == Source::Funds)
        return fundGainSeries(state);
    const int points = chartPoints(state.tableRowCount);
    if (source == Source::Items) {
        series.style = ChartStyle::ItemBars;
        series.labelsAreNames = true;
        if (state.chartKind == ChartKind::FundReturns) {
            series.title = "Annual Return";
            series.valueAxisTitle = "Return %";
        } else {
            series.valueAxisTitle
                = state.modeCode.chartItemsShowMoney() ? "Value " + state.currency() : "Gain %";
        }
        for (int i = 1; i <= points; ++i) {
            series.labels.push_back(name(state.nameTable, i));
            series.values.push_back(cell(state.summaryTable, 5, i));
        }
        return series;
    }

    if (source == Source::LoanComparison) {
        series.style = ChartStyle::TableBars;
        series.title = "Balance at the end of each Year";
        series.valueAxisTitle = "Balance " + state.currency();
        series.firstName = "Plan A";
        series.secondName = "Plan B";
        for (int i = 1; i <= state.tableRowCount; ++i) {
            series.labels.push_back(plainNumber(cell(state.summaryTable, 1, i)));
            series.values.push_back(cell(state.summaryTable, 2, i));
            series.secondValues.push_back(cell(state.summaryTable, 3, i));
        }
        return series;
    }
    series.style = ChartStyle::TableBars;
    series.title = state.chartHeading;
    const MoneyTable &table = source == Source::LoanBalances ? state.summaryTable : state.workTable;
    for (int i = 1; i <= points; ++i) {
        series.labels.push_back(plainNumber(cell(table, 1, i)));
        series.values.push_back(cell(table, 5, i));
    }
    return series;
}

ChartSeries prepareChart(AppState &state)
{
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

} // namespace tallimar
