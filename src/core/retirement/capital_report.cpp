#include "core/retirement/capital_report.h"

#include "core/common/number_format.h"

#include <string>

namespace tallimar {

namespace {
constexpr const char *Heading
    = "Year        Annual Investment      Interest/Growth         Current Value";
const std::string Rule(72, '_');
constexpr const char *MoneyPattern = "####,,###.00";

void printHeadings(Printout &p)
{
    p.printAt(2, Heading);
    p.endLine();
    p.printAt(2, Rule);
    p.endLine();
    p.endLine();
}

void printInput(Printout &p, const std::string &label, int column, const std::string &value)
{
    p.printAt(2, label);
    p.printRight(column, 14, value);
    p.endLine();
    p.endLine();
}
} // namespace

void printCapitalRequiredReport(AppState &state, Printout &printout)
{
    Printout &p = printout;
    const std::string &currency = state.currency();
    openCalculatorReport(p, state);

    p.printAt(22, "Amount of Annual Investment Required");
    p.endLine();
    p.emptyLines(2);

    const Money capital = state.inputValues.at(1);
    const Money rate = state.inputValues.at(2);
    const Money years = state.inputValues.at(3);
    printInput(p, "Amount of Capital I want on Retirement.", 52,
        currency + formatNumber(capital, "##,,###.00"));
    printInput(
        p, "Annual Interest/Growth Rate(%).", 53, formatNumber(rate.toDouble() / 100, "###.00%"));
    printInput(p, "At the end of how many Years.", 52, formatNumber(years, "###"));
    p.endLine();

    printHeadings(p);
    PageCounter counter(p, state, { .start = 18, .restart = 6, .headings = printHeadings });
    // The year rows of the result: the years typed, rounded to a whole number.
    const int n = state.tableRowCount;
    const MoneyTable &table = state.workTable;
    for (int i = 1; i <= n; ++i) {
        p.printRight(2, 3, formatNumber(table.at(1, i), "###"));
        p.printRight(17, 14, formatNumber(table.at(2, i), MoneyPattern));
        p.printRight(39, 13, formatNumber(table.at(3, i), MoneyPattern));
        p.printRight(61, 13, formatNumber(table.at(4, i), MoneyPattern));
        p.endLine();
        counter.countLine();
    }

    p.printAt(2, Rule);
    p.endLine();
    p.endLine();
    const int totals = n + 1;
    p.printAt(2, "Total:");
    p.printRight(17, 14, currency + formatNumber(table.at(2, totals), MoneyPattern));
    p.printRight(39, 13, currency + formatNumber(table.at(3, totals), MoneyPattern));
    p.printRight(61, 13, currency + formatNumber(table.at(4, totals), MoneyPattern));
    p.endLine();
    p.endDocument();
}

} // namespace tallimar
