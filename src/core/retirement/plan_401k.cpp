// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement/plan_401k.h"

#include "core/common/csv.h"
#include "core/common/help_text.h"
#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/common/year_table.h"

#include <algorithm>

namespace tallimar {

namespace {
constexpr const char *MoneyPattern = "####,,###.00";

// A percentage as the fraction that multiplies an amount: four decimals.
Money fraction(Money percent)
{
    // Rounding happens here, before any multiplication: 3.333% becomes 0.0333, not 0.03333.
    return Money::fromDouble(percent.toDouble() / 100.0);
}

// Only a balance above 1 gets a row of its own above the years.
bool showsBalanceRow(const Plan401KResult &result)
{
    // Used by both the grid and the export so that they agree on the extra row. A balance of
    // exactly 1 gets none, though it still counts in the calculation.
    return result.balance > Money::fromInt(1);
}
} // namespace

// Checks the input, fixes the rates as money fractions, then carries salary, contribution and
// value from year to year. Negative input and overflow both end in WrongEntry without rows.
Plan401KResult calculatePlan401K(const Plan401KInput &input)
{
    Plan401KResult result;
    // The headings, the balance row, an empty row and the totals below the years.
    result.gridRows = yearGridRows(input.years, 5);
    const std::int64_t years = input.years.roundToWhole();
    if (years > LongestTerm) {
        result.message = Message::YearLimit50;
        result.gridRows = FewestGridRows;
        return result;
    }
    // The boxes take no minus sign; a negative value has no meaning here.
    const Money zero;
    // The term is compared after rounding, so -0.4 years counts as 0 and passes.
    if (years < 0 || input.balance < zero || input.salary < zero || input.employeePercent < zero
        || input.companyPercent < zero || input.raisePercent < zero || input.returnPercent < zero
        || input.inflationPercent < zero) {
        result.message = Message::WrongEntry;
        return result;
    }
    // Keeps the true term: for 0 years this stays 0 although one row is stored, so the row count
    // can't replace it.
    result.years = static_cast<int>(years);
    result.balance = input.balance;
    try {
        // The percentages are added before the division so that rounding happens once. 5.004% and
        // 4.004% give 0.0901; rounded separately they would give 0.0500 + 0.0400 = 0.0900.
        const Money contributionRate
            = Money::fromDouble((input.employeePercent + input.companyPercent).toDouble() / 100.0);
        const Money raise = fraction(input.raisePercent);
        const Money inflation = fraction(input.inflationPercent);
        // The single-precision step comes before the rounding to four decimals and can decide
        // which way a borderline rate goes.
        const float returnSingle = static_cast<float>(input.returnPercent.toDouble() / 100.0);
        const Money returnRate = Money::fromDouble(returnSingle);

        Money salary = input.salary;
        Money contribution = salary * contributionRate;
        Money value = input.balance;
        // The opening balance counts as paid in, which keeps it out of totalGrowth at the end.
        result.totalPaidIn = input.balance;
        // Year 1 is worked whatever the term; each year's contribution enters
        // once, at the start of its year, and inflation is taken after growth.
        for (int year = 1; year <= std::max<std::int64_t>(years, 1); ++year) {
            if (year > 1) {
                // Salary and contribution are raised side by side. Working the contribution out
                // again from the new salary could round differently in the last decimals.
                salary = salary + salary * raise;
                contribution = contribution + contribution * raise;
            }
            // With the defaults, year 1 is 10,000 + 4,500 = 14,500, growth 1,450, value 15,950. In
            // year 2 the contribution is 4,680, the base 20,630 and the value 22,693.
            const Money base = value + contribution;
            const Money growth = base * returnRate;
            value = base + growth;
            // The reduced value is what the next year starts from, so inflation compounds. The
            // growth stored in the row is the figure before this cut.
            value = value - value * inflation;
            result.rows.push_back({ year, salary, contribution, growth, value });
            result.totalPaidIn += contribution;
        }
        result.finalValue = value;
        // Taken as a difference, so it includes the inflation cuts and can be negative when they
        // outweigh the growth.
        result.totalGrowth = value - result.totalPaidIn;
    } catch (const MoneyOverflow &) {
        // Rows from the years before the overflow are dropped. Other fields, such as totalPaidIn,
        // may hold partial amounts, so check the message before reading them.
        result.rows.clear();
        result.message = Message::WrongEntry;
    }
    return result;
}

// The headings also name the export columns, which plan401KExport reads through headingCells.
GridModel plan401KGridLayout()
{
    GridModel grid;
    grid.setCols(5);
    grid.setRows(25);
    grid.setRowHeight0(550);
    grid.setWidthIncrements({ 150, 750, 750, 1000, 1000 });
    grid.setColAlignment(0, CellAlignment::Centre);
    for (int c = 1; c < 5; ++c)
        grid.setColAlignment(c, CellAlignment::Right);
    grid.setHeadings({ "Year Number", "  Annual    Salary", " Combined Contributions",
        " Interest/Growth Compounded", "      Current        Value" });
    grid.setCurrent(1, 0);
    return grid;
}

void showPlan401K(GridModel &grid, const Plan401KResult &result, const std::string &currency)
{
    grid.setRows(result.gridRows);
    grid.clearData();
    if (!result.message) {
        // The totals start in column 2 because the salary in column 1 has no total.
        YearTablePlace place { .firstGridRow = 1, .totalsColumn = 2 };
        // The increment moves the year rows down to grid row 2 when the balance takes row 1.
        if (showsBalanceRow(result))
            grid.setText(place.firstGridRow++, 4, formatNumber(result.balance, MoneyPattern));
        // plan401KTable leaves the salary out, so it is put back as the first amount of each row.
        // The shared index works because that table has one row for each result row, in the same
        // order.
        YearTable<Money> shown = plan401KTable(result);
        for (size_t i = 0; i < shown.rows.size(); ++i)
            shown.rows[i].amounts.insert(shown.rows[i].amounts.begin(), result.rows[i].salary);
        showYearTable(grid, shown, currency, place);
    }
    grid.setCurrent(1, 0);
}

YearTable<Money> plan401KTable(const Plan401KResult &result)
{
    YearTable<Money> table;
    for (const Plan401KRow &row : result.rows)
        table.rows.push_back({ row.year, { row.contribution, row.growth, row.value } });
    // Here the totals take the number of the last row, without the extra one that
    // capitalRequiredTable adds.
    table.totalsNumber = static_cast<int>(result.rows.size());
    table.totals = { result.totalPaidIn, result.totalGrowth, result.finalValue };
    return table;
}

ExportTable plan401KExport(const Plan401KResult &result)
{
    ExportTable table { headingCells(plan401KGridLayout()), {} };
    auto money = [](Money value) { return exportNumber(value, MoneyPattern); };
    auto total = [](Money value) { return exportNumber(value, "####,,##0.00", true); };
    // The four empty fields put the opening balance under the value column, as in the grid.
    if (showsBalanceRow(result))
        table.rows.push_back({ "", "", "", "", money(result.balance) });
    for (const Plan401KRow &row : result.rows)
        table.rows.push_back({ exportCount(row.year), money(row.salary), money(row.contribution),
            money(row.growth), money(row.value) });
    table.rows.push_back({ "Total:", "", total(result.totalPaidIn), total(result.totalGrowth),
        total(result.finalValue) });
    return table;
}

// The prompts follow the order of the fields in Plan401KInput, so a change to the input order
// needs the same change here.
std::string plan401KHelpText()
{
    return HelpText()
        .line(" For results click Calculate. Click any yellow box and type in your figures.")
        .empty()
        .line(" If you have already have a plan, type the current balance. If none type 0.")
        .empty(2)
        .line(" Type in your current annual salary.")
        .empty(3)
        .line(" Type in your annual contribution rate.")
        .empty(3)
        .line(" Your company contribution rate. If none type 0.")
        .empty(3)
        .line(" Type in the estimated percentage of annual salary increase.")
        .empty(3)
        .line(" Type in the estimated annual income/growth rate of your plan.")
        .empty(2)
        .line(" Leave at 0 unless you want to see the purchasing power in today's dollars.")
        .line(" Type in inflation rate. Current Value each year will be reduced at this rate.")
        .empty(2)
        .line(" Type in the estimated number of years to retirement.")
        .empty(3)
        .end()
        .text();
}

} // namespace tallimar
