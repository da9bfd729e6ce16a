#include "core/retirement/retirement_reports.h"

#include "core/common/number_format.h"
#include "core/common/report_table.h"
#include "core/retirement/retirement_income.h"

#include <string>

namespace tallimar {

namespace {

constexpr const char *MoneyPattern = "####,,###.00";

Money input(const AppState &state, size_t index)
{
    return index < state.inputValues.size() ? state.inputValues[index] : Money();
}

// The column heading and the rule of a year table.
auto headings(std::string heading, std::string rule)
{
    return [heading = std::move(heading), rule = std::move(rule)](Printout &p) {
        printTableHeadings(p, { heading, rule });
    };
}

} // namespace

void printRetirementIncomeReport(AppState &state, Printout &printout)
{
    Printout &p = printout;
    const std::string &currency = state.currency();
    const bool percentage = withdrawalChoiceFor(state.modeCode) == WithdrawalChoice::Percentage;
    openCalculatorReport(p, state);
    printTitle(p, 27, "Retirement Income Calculation");

    const auto money
        = [&](size_t index) { return currency + formatNumber(input(state, index), MoneyPattern); };
    const auto rate = [&](size_t index) {
        return formatNumber(input(state, index).toDouble() / 100, "###.00%");
    };
    // The amounts end at column 64; a rate's digits end there too, its "%" after them.
    printInput(p, "Current Value of your Investments on Retirement", 51, money(1));
    printInput(p, "Annual Interest/Growth Rate (%)", 52, rate(2));
    if (percentage) {
        printInput(p, "Annual Income Withdrawn as a (%) of Current Value", 52, rate(3));
        printInput(p, "Time in Years", 51, formatNumber(input(state, 4), "###"));
    } else {
        printInput(p, "Monthly Amount of Cash Withdrawn", 51, money(3));
    }
    p.endLine();

    const auto printHeadings
        = headings("Year         Interest/Growth         Annual Income         Current Value",
            std::string(72, '_'));
    printHeadings(p);
    // Under Fixed Amount the page holds one input line less.
    PageCounter counter(
        p, state, { .start = percentage ? 20 : 18, .restart = 6, .headings = printHeadings });
    constexpr AmountField fields[] = { { 2, 17, 13 }, { 3, 39, 14 }, { 4, 61, 13 } };
    const int n = state.tableRowCount;
    printYearRows(p, state.workTable, n, fields, counter);
    printTotals(p, std::string(72, '_'), state.workTable, n + 1, fields, currency);
    p.endDocument();
}

void printPlan401KReport(AppState &state, Printout &printout)
{
    Printout &p = printout;
    const std::string &currency = state.currency();
    openCalculatorReport(p, state);
    printTitle(p, 25, "Investment Growth - 401K Plan");

    const auto money
        = [&](size_t index) { return currency + formatNumber(input(state, index), "##,,###.00"); };
    const auto rate
        = [&](size_t index) { return formatNumber(input(state, index), "###.00") + "%"; };
    // The amounts end at column 65; a rate's digits end there too, its "%" after them.
    printInput(p, "Current balance in your 401K account", 52, money(1));
    printInput(p, "Your current annual salary", 52, money(2));
    printInput(p, "Your annual 401K rate of contribution", 53, rate(3));
    printInput(p, "The company contribution rate", 53, rate(4));
    printInput(p, "Estimated rate of annual salary raises", 53, rate(5));
    printInput(p, "Annual rate of return on your 401K", 53, rate(6));
    printInput(p, "Estimated rate of annual inflation", 53, rate(7));
    printInput(p, "The number of years to retirement", 52, formatNumber(input(state, 8), "###"));
    p.endLine();

    const auto printHeadings
        = headings(" Year   Annual Salary   Contributions   Interest/Growth    Current Value",
            " " + std::string(71, '_'));
    printHeadings(p);
    const MoneyTable &table = state.workTable;
    // The balance at the start stands above year 1, as on the screen.
    const Money balance = table.at(4, 0);
    const bool balanceLine = balance > Money::fromInt(1);
    if (balanceLine) {
        p.printRight(61, 13, formatNumber(balance, MoneyPattern));
        p.endLine();
    }
    PageCounter counter(
        p, state, { .start = balanceLine ? 29 : 28, .restart = 6, .headings = printHeadings });
    constexpr AmountField fields[] = { { 0, 11, 12 }, { 2, 24, 14 }, { 3, 44, 13 }, { 4, 61, 13 } };
    const int years = state.tableRowCount;
    printYearRows(p, table, years, fields, counter);
    // No salary total: a sum of salaries is not money the account holds.
    printTotals(
        p, " " + std::string(71, '_'), table, years + 1, std::span(fields).subspan(1), currency);
    p.endDocument();
}

} // namespace tallimar
