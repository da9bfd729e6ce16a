// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement/retirement_reports.h"

#include "core/common/number_format.h"
#include "core/common/report_table.h"

#include <string>

namespace tallimar {

namespace {

constexpr const char *MoneyPattern = "####,,###.00";
// Lines on the first page before the year table: the opening, the title,
// the input lines (two each) and the headings.
constexpr int LinesPerInput = 2;
constexpr int LinesBeforeIncomeTable = 20;
constexpr int LinesBefore401KTable = 28; // and one more for the balance line

// A rate as a percentage of its fraction, and as the box shows the percentage.
std::string rateOfFraction(Money percent)
{
    return formatNumber(percent.toDouble() / 100, "###.00%");
}

std::string ratePercent(Money percent)
{
    return formatNumber(percent, "###.00") + "%";
}

// The column heading and the rule of a year table.
auto headings(std::string heading, std::string rule)
{
    return [heading = std::move(heading), rule = std::move(rule)](Printout &p) {
        printTableHeadings(p, { heading, rule });
    };
}

} // namespace

void printRetirementIncomeReport(const RetirementIncomeInput &input,
    const RetirementIncomeResult &result, const ReportContext &context, Printout &printout)
{
    Printout &p = printout;
    const std::string &currency = context.currency;
    const bool percentage = input.choice == WithdrawalChoice::Percentage;
    openCalculatorReport(p, context);
    printTitle(p, 27, "Retirement Income Calculation");

    const auto money = [&](Money amount) { return currency + formatNumber(amount, MoneyPattern); };
    // The amounts end at column 64; a rate's digits end there too, its "%" after them.
    printInput(p, "Current Value of your Investments on Retirement", 51, money(input.capital));
    printInput(p, "Annual Interest/Growth Rate (%)", 52, rateOfFraction(input.ratePercent));
    if (percentage) {
        printInput(p, "Annual Income Withdrawn as a (%) of Current Value", 52,
            rateOfFraction(input.drawn));
        printInput(p, "Time in Years", 51, formatNumber(input.years, "###"));
    } else {
        printInput(p, "Monthly Amount of Cash Withdrawn", 51, money(input.drawn));
    }
    p.endLine();

    const auto printHeadings
        = headings("Year         Interest/Growth         Annual Income         Current Value",
            std::string(72, '_'));
    printHeadings(p);
    // Under Fixed Amount the page holds one input line less.
    PageCounter counter(p, context,
        { .start = percentage ? LinesBeforeIncomeTable : LinesBeforeIncomeTable - LinesPerInput,
            .headings = printHeadings });
    // The interest/growth, the income and the value.
    constexpr AmountPlace places[] = { { 17, 13 }, { 39, 14 }, { 61, 13 } };
    const YearTable<Money> table = retirementIncomeTable(result);
    printYearRows(p, table, result.yearCount(), places, counter);
    printTotals(p, std::string(72, '_'), table.totals, places, currency);
    p.endDocument();
}

void printPlan401KReport(const Plan401KInput &input, const Plan401KResult &result,
    const ReportContext &context, Printout &printout)
{
    Printout &p = printout;
    const std::string &currency = context.currency;
    openCalculatorReport(p, context);
    printTitle(p, 25, "Investment Growth - 401K Plan");

    const auto money = [&](Money amount) { return currency + formatNumber(amount, "##,,###.00"); };
    // The amounts end at column 65; a rate's digits end there too, its "%" after them.
    printInput(p, "Current balance in your 401K account", 52, money(input.balance));
    printInput(p, "Your current annual salary", 52, money(input.salary));
    printInput(p, "Your annual 401K rate of contribution", 53, ratePercent(input.employeePercent));
    printInput(p, "The company contribution rate", 53, ratePercent(input.companyPercent));
    printInput(p, "Estimated rate of annual salary raises", 53, ratePercent(input.raisePercent));
    printInput(p, "Annual rate of return on your 401K", 53, ratePercent(input.returnPercent));
    printInput(p, "Estimated rate of annual inflation", 53, ratePercent(input.inflationPercent));
    printInput(p, "The number of years to retirement", 52, formatNumber(input.years, "###"));
    p.endLine();

    const auto printHeadings
        = headings(" Year   Annual Salary   Contributions   Interest/Growth    Current Value",
            " " + std::string(71, '_'));
    printHeadings(p);
    // The balance at the start stands above year 1, as on the screen.
    const bool balanceLine = result.balance > Money::fromInt(1);
    if (balanceLine) {
        p.printRight(61, 13, formatNumber(result.balance, MoneyPattern));
        p.endLine();
    }
    PageCounter counter(p, context,
        { .start = LinesBefore401KTable + (balanceLine ? 1 : 0), .headings = printHeadings });
    // The salary, the contributions, the interest/growth and the value.
    constexpr AmountPlace places[] = { { 11, 12 }, { 24, 14 }, { 44, 13 }, { 61, 13 } };
    YearTable<Money> table = plan401KTable(result);
    for (size_t i = 0; i < table.rows.size(); ++i)
        table.rows[i].amounts.insert(table.rows[i].amounts.begin(), result.rows[i].salary);
    printYearRows(p, table, result.years, places, counter);
    // No salary total: a sum of salaries is not money the account holds.
    printTotals(
        p, " " + std::string(71, '_'), table.totals, std::span(places).subspan(1), currency);
    p.endDocument();
}

} // namespace tallimar
