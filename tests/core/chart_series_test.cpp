// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/charts/chart_series.h"
#include "core/common/csv.h"
#include "core/ledger/current_value.h"
#include "core/retirement/capital_required.h"
#include "core/state/chart_state.h"
#include "core/state/retirement_state.h"

#include "fresh_state.h"
#include "fund_examples.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tallimar;
using tallimar::testing::freshState;

namespace {

using Strings = std::vector<std::string>;

// Checks which figures a chart draws. A test fills the tables of an AppState as a calculation
// would leave them, calls prepareChart() and compares the returned series with the expected style,
// titles, labels and values. Preparing also changes the state: it writes the columns to be drawn
// and can replace tableRowCount, after which chartSeries() reads the same chart again without
// preparing. Data rows count from 1. The fund charts at the end get their tables from computed
// current values through handToChart() instead.
Money m(double value)
{
    return Money::fromDouble(value);
}

// Writes values into one column from firstRow down.
void fill(MoneyTable &table, int column, const std::vector<double> &values, int firstRow = 1)
{
    for (size_t i = 0; i < values.size(); ++i)
        table.at(column, firstRow + static_cast<int>(i)) = m(values[i]);
}

// Column 1 holds the year numbers that become the labels of the year charts; row 0 is left alone.
void fillYears(MoneyTable &table, int years)
{
    for (int y = 1; y <= years; ++y)
        table.at(1, y) = Money::fromInt(y);
}

// Compares money as text, so that a failed check prints the figures, and a difference in the
// fourth decimal still shows.
Strings plain(const std::vector<Money> &values)
{
    Strings out;
    for (Money v : values)
        out.push_back(plainNumber(v));
    return out;
}

struct ChartCase
{
    const char *name;
    // Runs on a fresh state for each case, so it has to set everything the chart reads; nothing
    // carries over from the case before.
    std::function<void(AppState &)> fillTables;
    ChartStyle style;
    std::string title;
    std::string axisTitle;
    Strings labels;
    Strings values;
    int rowCountAfter; // TableRowCount once the chart is prepared
};

// The table is built on the first call and kept, so the reference stays valid for the whole run.
const std::vector<ChartCase> &chartCases()
{
    static const std::vector<ChartCase> cases = {
        { "savings by year: column 4 under the heading",
            [](AppState &s) {
                s.chartKind = ChartKind::Savings;
                s.modeCode.setSavingsMode(SavingsMode::Calculation);
                fillYears(s.workTable, 3);
                fill(s.workTable, 4, { 1200, 2640, 4368 });
                // The totals row sits directly below the last year and repeats its figures.
                // tableRowCount is 3, so row 4 must not become a fourth bar.
                s.workTable.at(1, 4) = Money::fromInt(3); // totals row
                fill(s.workTable, 4, { 4368 }, 4);
                s.tableRowCount = 3;
                s.chartHeading = "Investment value at end of each Year";
            },
            ChartStyle::TableBars, "Investment value at end of each Year", "", { "1", "2", "3" },
            { "1200", "2640", "4368" }, 3 },
        { "savings comparisons: final values by row name, no title",
            [](AppState &s) {
                s.chartKind = ChartKind::Savings;
                s.modeCode.setSavingsMode(SavingsMode::Comparisons);
                s.settings.currencySymbol = "£";
                s.nameTable.at(0, 1) = "Row  1";
                s.nameTable.at(0, 2) = "Row  2";
                fill(s.summaryTable, 5, { 52000.5, 61000 });
                s.tableRowCount = 2;
                // Set although the expected title is empty: this chart must ignore the heading.
                // Its axis title takes the currency symbol from the settings.
                s.chartHeading = "Savings Comparisons";
            },
            ChartStyle::ItemBars, "", "Value £", { "Row  1", "Row  2" }, { "52000.5", "61000" },
            2 },
        { "retirement percentage of one year: two points, rows 1 and 2",
            [](AppState &s) {
                s.chartKind = ChartKind::RetirementPercentage;
                // The calculation leaves the only year in row 2 as well. The chart has two points
                // from these rows, yet tableRowCount must remain 1.
                fill(s.workTable, 1, { 1, 1 });
                fill(s.workTable, 4, { 105000.0005, 105000.0005 });
                s.tableRowCount = 1;
                s.chartHeading = "Retirement value at end of each Year";
            },
            ChartStyle::TableBars, "Retirement value at end of each Year", "", { "1", "1" },
            { "105000.0005", "105000.0005" }, 1 },
        { "retirement fixed amount of 17 years: capital first, start of year 17 last",
            [](AppState &s) {
                s.chartKind = ChartKind::RetirementFixedAmount;
                s.modeCode.setWithdrawalChoice(WithdrawalChoice::FixedAmount);
                s.inputValues[1] = Money::fromInt(100000);
                fillYears(s.workTable, 17);
                // Column 4 holds balances at the end of a year, but the chart shows the start, so
                // the figures move down by one. Year 1 shows the capital of 100000, year 2 shows
                // row 1 with 94000, and year 17 shows row 16: 100000 - 6000 * 16 = 4000.
                for (int y = 1; y <= 16; ++y)
                    s.workTable.at(4, y) = Money::fromInt(100000 - 6000 * y);
                // The closing balance of the last year would open year 18, so it is not among the
                // expected values.
                s.workTable.at(4, 17) = Money(); // the capital is gone
                s.tableRowCount = 17;
                s.chartHeading = "Retirement value at start of each Year";
            },
            ChartStyle::TableBars, "Retirement value at start of each Year", "",
            { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16",
                "17" },
            { "100000", "94000", "88000", "82000", "76000", "70000", "64000", "58000", "52000",
                "46000", "40000", "34000", "28000", "22000", "16000", "10000", "4000" },
            17 },
        { "loan by year: principal, then the balance at the end of each year",
            [](AppState &s) {
                s.chartKind = ChartKind::LoanBalance;
                s.modeCode.setScheduleView(ScheduleView::Annual);
                s.inputValues[1] = Money::fromInt(30000);
                s.loan.paymentsPerYear = 12;
                s.loan.yearsToFinalPayment = 3.0f;
                fillYears(s.workTable, 3);
                // These are balances at the end of each year. Behind the principal of 30000 only
                // the first two are drawn, since the closing 0 belongs to the start of a fourth
                // year.
                fill(s.workTable, 4, { 20500.25, 10400.5, 0 });
                s.tableRowCount = 3;
                s.chartHeading = "Mortgage balance at start of each Year";
            },
            ChartStyle::TableBars, "Mortgage balance at start of each Year", "", { "1", "2", "3" },
            { "30000", "20500.25", "10400.5" }, 3 },
        { "loan of every payment, 2.5 years: year ends, row count becomes the years",
            [](AppState &s) {
                s.chartKind = ChartKind::LoanBalance;
                s.modeCode.setScheduleView(ScheduleView::AllPayments);
                s.inputValues[1] = Money::fromInt(5000);
                s.loan.paymentsPerYear = 2;
                s.loan.yearsToFinalPayment = 2.5f;
                // Payments 1..5, then a row left over from a longer schedule.
                fill(s.workTable, 4, { 4100, 3150, 2150, 1100, 0, 777 });
                // Here the count covers payments, and preparing the chart must replace it with the
                // number of years: 6 becomes 3.
                s.tableRowCount = 6; // CurrentRow + 1
                s.chartHeading = "Personal Loan balance at start of each Year";
            },
            ChartStyle::TableBars, "Personal Loan balance at start of each Year", "",
            { "1", "2", "3" }, { "5000", "3150", "1100" }, 3 },
        { "loan of every payment paid off inside its first year",
            [](AppState &s) {
                s.chartKind = ChartKind::LoanBalance;
                s.modeCode.setScheduleView(ScheduleView::AllPayments);
                s.inputValues[1] = Money::fromInt(7000);
                s.loan.paymentsPerYear = 12;
                s.loan.yearsToFinalPayment = 7.0f / 12.0f;
                fill(s.workTable, 4, { 6000, 5000, 4000, 3000, 2000, 1000, 0 });
                // A full first year would end at payment 12, and row 12 holds a stale 1500. The
                // loan was paid off at payment 7, so the second point must be that 0.
                fill(s.workTable, 4, { 5500, 4500, 3500, 2500, 1500 }, 8); // stale rows
                s.tableRowCount = 8;
                s.chartHeading = "Personal Loan balance at start of each Year";
            },
            ChartStyle::TableBars, "Personal Loan balance at start of each Year", "", { "1", "2" },
            { "7000", "0" }, 1 },
        { "capital required: column 4 by year",
            [](AppState &s) {
                s.chartKind = ChartKind::CapitalRequired;
                fillYears(s.workTable, 2);
                fill(s.workTable, 4, { 55000, 121000 });
                // Only the year number is filled in past the term. With tableRowCount at 2 this
                // row must not add a label.
                fill(s.workTable, 1, { 3 }, 3);
                s.tableRowCount = 2;
                s.chartHeading = "Investment value at end of each Year";
            },
            ChartStyle::TableBars, "Investment value at end of each Year", "", { "1", "2" },
            { "55000", "121000" }, 2 },
        { "compound growth: rates by investment name",
            [](AppState &s) {
                s.chartKind = ChartKind::CompoundGrowth;
                s.nameTable.at(0, 1) = "House";
                // A row without a name keeps its place with an empty label. Dropping it would set
                // "Bonds" beside the rate of -2.5 instead of 3.
                s.nameTable.at(0, 2) = "";
                s.nameTable.at(0, 3) = "Bonds";
                fill(s.summaryTable, 5, { 7.18, -2.5, 3 });
                s.tableRowCount = 3;
                s.chartHeading = "Annual compound growth comparisons";
            },
            ChartStyle::ItemBars, "", "Gain %", { "House", "", "Bonds" }, { "7.18", "-2.5", "3" },
            3 },
        { "401(k): the starting balance in row 0 is not drawn",
            [](AppState &s) {
                s.chartKind = ChartKind::Plan401K;
                // A figure in row 0 must not shift the others: the first bar is 15500 with the
                // label 1.
                s.workTable.at(4, 0) = Money::fromInt(10000);
                fillYears(s.workTable, 2);
                fill(s.workTable, 4, { 15500, 21950 });
                s.tableRowCount = 2;
                s.chartHeading = "Investment value at end of each Year";
            },
            ChartStyle::TableBars, "Investment value at end of each Year", "", { "1", "2" },
            { "15500", "21950" }, 2 },
        { "fund returns: the annual return by fund name",
            [](AppState &s) {
                s.chartKind = ChartKind::FundReturns;
                s.nameTable.at(0, 1) = "Growth";
                s.nameTable.at(0, 2) = "Bonds";
                // No chartHeading is set here, as the title of this chart is fixed and does not
                // come from the state.
                fill(s.summaryTable, 5, { 9.61, -2.21 });
                s.tableRowCount = 2;
            },
            ChartStyle::ItemBars, "Annual Return", "Return %", { "Growth", "Bonds" },
            { "9.61", "-2.21" }, 2 },
        { "loan comparison: the first plan's balances by year",
            [](AppState &s) {
                s.chartKind = ChartKind::LoanComparison;
                fill(s.summaryTable, 1, { 1, 2 });
                fill(s.summaryTable, 2, { 900, 800 });
                // The second plan's balances stand in the next column and must not be drawn; the
                // values come from column 2 and the labels from column 1.
                fill(s.summaryTable, 3, { 700, 0 });
                s.tableRowCount = 2;
            },
            ChartStyle::TableBars, "Balance at the end of each Year", "Balance $", { "1", "2" },
            { "900", "800" }, 2 },
        { "a kind above 9 draws nothing",
            [](AppState &s) {
                // No named kind is meant. The tables are filled all the same, to show that the
                // kind alone decides, and that tableRowCount is left as it was.
                s.chartKind = static_cast<ChartKind>(10);
                fillYears(s.workTable, 2);
                fill(s.workTable, 4, { 1, 2 });
                s.tableRowCount = 2;
            },
            ChartStyle::None, "", "", {}, {}, 2 },
    };
    return cases;
}

TEST(ChartSeries, EachKindDrawsItsTable)
{
    for (const ChartCase &c : chartCases()) {
        SCOPED_TRACE(c.name);
        AppState state = freshState();
        c.fillTables(state);
        // Has to run before tableRowCount is checked, since for loans of every payment this call
        // is what changes it.
        const ChartSeries series = prepareChart(state);
        EXPECT_EQ(series.style, c.style);
        EXPECT_EQ(series.title, c.title);
        EXPECT_EQ(series.valueAxisTitle, c.axisTitle);
        EXPECT_EQ(series.labels, c.labels);
        EXPECT_EQ(plain(series.values), c.values);
        EXPECT_EQ(state.tableRowCount, c.rowCountAfter);
        // Redrawing flat reads the same chart back from the prepared tables.
        const ChartSeries again = chartSeries(state);
        EXPECT_EQ(again.labels, series.labels);
        EXPECT_EQ(plain(again.values), plain(series.values));
    }
}

TEST(ChartSeries, TableChartsDrawColumnFive)
{
    AppState state = freshState();
    state.chartKind = ChartKind::RetirementFixedAmount;
    state.inputValues[1] = Money::fromInt(50000);
    fillYears(state.workTable, 2);
    fill(state.workTable, 4, { 30000, 0 });
    state.tableRowCount = 2;
    prepareChart(state);
    // The opening amount goes into row 1 and column 4 follows one row lower, so two years fill
    // three rows; the last is the closing balance that the chart itself leaves out.
    EXPECT_EQ(
        plain({ state.workTable.at(5, 1), state.workTable.at(5, 2), state.workTable.at(5, 3) }),
        (Strings { "50000", "30000", "0" }));
    // Column 4 is the caller's and stays as it was.
    EXPECT_EQ(state.workTable.at(4, 1), Money::fromInt(30000));
}

TEST(ChartSeries, LoanBalancesStopAtThePayOff)
{
    // The balance after the year of the final payment is the first balance
    // of 1 or less, not a figure left behind by an earlier, longer schedule.
    AppState state = freshState();
    state.chartKind = ChartKind::LoanBalance;
    state.modeCode.setScheduleView(ScheduleView::AllPayments);
    state.inputValues[1] = Money::fromInt(5000);
    state.loan.paymentsPerYear = 2;
    state.loan.yearsToFinalPayment = 2.5f;
    fill(state.workTable, 4, { 4100, 3150, 2150, 1100, 0.75, 777 });
    // Called directly, because the row looked at below lies past the last one that is drawn.
    prepareLoanBalances(state);
    // Row 4 is the balance after year 3. Three years of two payments would point to payment 6 and
    // its leftover 777, but the search stops at payment 5 with 0.75, the first balance of 1 or
    // less.
    EXPECT_EQ(plain({ state.summaryTable.at(5, 4) }), Strings { "0.75" });
    EXPECT_EQ(plain({ state.summaryTable.at(1, 4) }), Strings { "4" });
}

TEST(ChartSeries, CapitalRequiredResultAsStored)
{
    AppState state = freshState();
    // storeCapitalRequired() writes into the table without being given a size, so the size comes
    // first.
    state.workTable.size(5, 101);
    const CapitalRequiredResult result = calculateCapitalRequired(CapitalRequiredInput {});
    storeCapitalRequired(state, result);
    state.chartKind = ChartKind::CapitalRequired;
    const ChartSeries series = prepareChart(state);
    // Stops the test here if the count is wrong, as front() and back() need a series that is not
    // empty. The extra row stored past the term would make it 26.
    ASSERT_EQ(series.points(), 25);
    EXPECT_EQ(series.title, "Investment value at end of each Year");
    EXPECT_EQ(series.labels.front(), "1");
    EXPECT_EQ(series.labels.back(), "25");
    EXPECT_EQ(series.values.back(), result.finalValue);
    EXPECT_EQ(series.values.front(), result.rows.front().value);
}

TEST(ChartSeries, ResultLongerThanItsTableIsReported)
{
    // A result longer than the caller's tables is a breach of the tables'
    // sizes, reported as every other read outside a table is.
    AppState state = freshState();
    state.chartKind = ChartKind::CapitalRequired;
    // The table ends at row 3 while the count below claims 5, so preparing the chart has to ask
    // for a row that is not there.
    state.workTable.size(5, 3);
    fillYears(state.workTable, 3);
    state.tableRowCount = 5;
    EXPECT_THROW(prepareChart(state), InternalError);
}

} // namespace

TEST(ChartSeries, FundChartsOfTheCurrentValue)
{
    using namespace tallimar::examples;
    using tallimar::testing::record;
    Ledger ledger = boughtAndSoldLedger();
    ledger.addFund("Bonds");
    // Three units at 3.3333 for a total of 10. At the same price they are now worth 9.9999, so the
    // gain is -0.0001 on 10, or -0.001%.
    ledger.addRecord(record(2, TransactionCode::Bought, "3.3333", "3", "0", "0", "10"));
    FundPrices prices {};
    // Prices are indexed by fund number, which starts at 1.
    prices[1] = m("20");
    prices[2] = m("3.3333");
    AppState state = freshState();
    handToChart(state, computeCurrentValues(ledger, prices));

    const ChartSeries bars = prepareChart(state);
    EXPECT_EQ(bars.style, ChartStyle::FundGainBars);
    EXPECT_EQ(bars.title, "Current Value ");
    EXPECT_EQ(bars.valueAxisTitle, "Gain %");
    EXPECT_EQ(bars.labels, (std::vector<std::string> { "Growth Fund", "Bonds" }));
    EXPECT_EQ(plain(bars.values), (std::vector<std::string> { "101.6807", "-0.001" }));

    // The current totals 1200 and 9.9999, rounded down to whole units.
    const ChartSeries pie = fundDistributionSeries(state);
    EXPECT_EQ(pie.style, ChartStyle::FundPie);
    EXPECT_EQ(pie.title, "Distribution");
    EXPECT_EQ(pie.valueAxisTitle, "Value");
    EXPECT_EQ(pie.labels, bars.labels);
    EXPECT_EQ(plain(pie.values), (std::vector<std::string> { "1200", "9" }));

    // One fund is drawn with two points, as every chart of one row.
    AppState single = freshState();
    // This ledger lacks the added "Bonds" fund, so the price still held for fund 2 has nothing to
    // apply to. The series is asked for without prepareChart(), so the doubled point does not
    // depend on that call.
    handToChart(single, computeCurrentValues(boughtAndSoldLedger(), prices));
    EXPECT_EQ(fundGainSeries(single).points(), 2);
}
