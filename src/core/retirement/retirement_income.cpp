// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement/retirement_income.h"

#include "core/common/csv.h"
#include "core/common/help_text.h"
#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/common/year_table.h"

#include <cmath>

namespace tallimar {

namespace {

// The annual rate as the calculation holds it: a single-precision fraction.
float singleRate(Money ratePercent)
{
    // Both withdrawal methods start from this single-precision figure. Working in double from the
    // start could shift results that are later cut to cents or rounded.
    return static_cast<float>(ratePercent.toDouble() / 100.0);
}

// Each year takes a share of the value at its start. The withdrawal and the
// end value are cut down to whole cents and then carry 0.0005 more.
void calculatePercentage(
    const RetirementIncomeInput &input, std::int64_t years, RetirementIncomeResult &result)
{
    const double r = singleRate(input.ratePercent);
    // Two forms of one rate: r, unrounded, works out the end value, while this four-decimal form
    // works out the interest column.
    const Money rate4 = Money::fromDouble(r);
    const double w = input.drawn.toDouble() / 100.0;
    Money capital = input.capital;
    for (int year = 1; year <= years; ++year) {
        const double c = capital.toDouble();
        // 15% of 100,000 is stored as 15,000.0005. Rounding down comes first, so a part cent is
        // lost, never gained, before the 0.0005 is added.
        const Money withdrawn = Money::fromDouble(std::floor(100 * c * w) / 100 + 0.0005);
        // The added 0.0005 counts in this test: drawing 100% of 1,000 gives 1,000.0005 and is
        // refused. Rows already stored are cleared by the caller.
        if (withdrawn > capital) {
            result.message = Message::WithdrawTooMuch;
            return;
        }
        // Worked on its own from the start value, not as C + I - W.
        const Money value = Money::fromDouble(std::floor(100 * (c + c * (r - w))) / 100 + 0.0005);
        const Money interest = capital * rate4;
        result.rows.push_back({ year, interest, withdrawn, value });
        result.totalInterest += interest;
        result.totalWithdrawn += withdrawn;
        // The stored value, with its 0.0005, is the start of the next year.
        capital = value;
    }
}

// A fixed amount leaves every month; the capital grows at the monthly rate
// before each withdrawal is taken out.
void calculateFixedAmount(const RetirementIncomeInput &input, RetirementIncomeResult &result)
{
    const Money monthlyRate = monthlyRateFor(input.ratePercent);
    const Money monthly = input.drawn;
    const Money yearly = monthly * Money::fromInt(12);
    Money capital = input.capital;
    // A full year of withdrawals must fit in the starting capital; an exact fit is allowed. As the
    // rate isn't negative, the capital then can't fall below zero within the year.
    if (yearly > capital) {
        result.message = Message::WithdrawTooMuch;
        return;
    }
    // Changes the shared capital and totalInterest as well as the interest passed in, so the
    // yearly loop and the final part-year add up alike.
    auto month = [&](Money &interest) {
        const Money growth = capital * monthlyRate;
        capital = capital + growth - monthly;
        interest += growth;
        result.totalInterest += growth;
    };

    int year = 0;
    do {
        ++year;
        Money interest;
        for (int m = 0; m < 12; ++m)
            month(interest);
        result.rows.push_back({ year, interest, yearly, capital });
        result.totalWithdrawn += yearly;
    } while (year < LongestTerm && capital > yearly);
    // At the longest term the table ends with whatever capital remains, and no part-year row is
    // added.
    if (year == LongestTerm)
        return;

    // The final part-year: as many monthly amounts as the capital still
    // covers, and then everything that is left is withdrawn.
    const Money start = capital;
    // Only a zero capital gets here with nothing drawn, since a positive one runs on to the
    // longest term. The test must come before the division below.
    if (monthly.isZero()) {
        result.message = Message::WrongEntry; // no month can be counted
        return;
    }
    // Whole months only: 4,500 left at 1,000 a month gives 4. The odd 500 isn't lost, as the last
    // row withdraws the whole start amount plus its interest.
    const std::int64_t months = start.units() / monthly.units();
    Money interest;
    for (std::int64_t m = 0; m < months; ++m)
        month(interest);
    result.rows.push_back({ year + 1, interest, start + interest, Money() });
    // Only the withdrawal is added here, because month() has already put this interest into
    // totalInterest.
    result.totalWithdrawn += start + interest;
}

} // namespace

RetirementIncomeInput RetirementIncomeInput::defaults(WithdrawalChoice choice)
{
    RetirementIncomeInput input;
    input.choice = choice;
    // The percentage choice keeps the struct's initial values. For a fixed amount the term is zero
    // because the calculation finds the length itself.
    if (choice == WithdrawalChoice::FixedAmount) {
        input.capital = Money::fromInt(100000);
        input.drawn = Money::fromInt(1000);
        input.years = Money();
    }
    return input;
}

Money monthlyRateFor(Money ratePercent)
{
    // The twelfth root gives the monthly rate that compounds to the annual one. For 10% it is
    // about 0.00797, stored as 0.0080, so 100,000 earns 800 in the first month.
    const float monthly = std::pow(1.0f + singleRate(ratePercent), 1.0f / 12.0f) - 1.0f;
    return Money::fromDouble(monthly);
}

// Checks the input, hands the work to one of the two methods, then settles the final value and any
// failure in one place, so that neither method has to tidy up after itself.
RetirementIncomeResult calculateRetirementIncome(const RetirementIncomeInput &input)
{
    RetirementIncomeResult result;
    result.choice = input.choice;
    const bool percentage = input.choice == WithdrawalChoice::Percentage;
    // A fixed amount ignores the typed years; zero lets it through the term checks below.
    const std::int64_t years = percentage ? input.years.roundToWhole() : 0;
    if (years > LongestTerm) {
        result.message = Message::YearLimit50;
        return result;
    }
    // The boxes take no minus sign; a negative value can only come from
    // elsewhere and has no meaning here.
    if (input.capital < Money() || input.ratePercent < Money() || input.drawn < Money()
        || years < 0) {
        result.message = Message::WrongEntry;
        return result;
    }
    try {
        if (percentage)
            calculatePercentage(input, years, result);
        else
            calculateFixedAmount(input, result);
        // A term of 0 years leaves no rows and no message, and back() must not be called on an
        // empty list.
        if (!result.rows.empty())
            result.finalValue = result.rows.back().value;
    } catch (const MoneyOverflow &) {
        result.message = Message::WrongEntry;
    }
    // Covers messages set by either method as well as an overflow. A result with a message
    // therefore carries no rows and only zero totals.
    if (result.message) {
        result.rows.clear();
        result.totalInterest = result.totalWithdrawn = result.finalValue = Money();
    }
    return result;
}

GridModel retirementIncomeGridLayout()
{
    GridModel grid;
    grid.setCols(4);
    grid.setRows(25);
    grid.setRowHeight0(500);
    grid.setWidthIncrements({ 300, 1350, 1410, 1450 });
    grid.setColAlignment(0, CellAlignment::Centre);
    for (int c = 1; c < 4; ++c)
        grid.setColAlignment(c, CellAlignment::Right);
    grid.setHeadings({ " Year Number", "   Interest/Growth    Compounded",
        "   Annual Income     Withdrawn", "       Current         Value" });
    grid.setCurrent(1, 0);
    return grid;
}

void showRetirementIncome(
    GridModel &grid, const RetirementIncomeResult &result, const std::string &currency)
{
    // A failed calculation leaves the grid untouched, so the previous table stays on show, unlike
    // showCapitalRequired, which clears it.
    if (result.message)
        return;
    grid.setRows(result.gridRows());
    grid.clearData();
    showYearTable(grid, retirementIncomeTable(result), currency);
    grid.setCurrent(1, 0);
}

YearTable<Money> retirementIncomeTable(const RetirementIncomeResult &result)
{
    YearTable<Money> table;
    for (const RetirementIncomeRow &row : result.rows)
        table.rows.push_back({ row.year, { row.interest, row.withdrawn, row.value } });
    table.totalsNumber = result.yearCount();
    table.totals = { result.totalInterest, result.totalWithdrawn, result.finalValue };
    return table;
}

ExportTable retirementIncomeExport(const RetirementIncomeResult &result)
{
    return yearTableExport(retirementIncomeGridLayout(), retirementIncomeTable(result));
}

// The figures in both texts are fixed and only the percentage text uses the currency, so changed
// defaults need a matching edit here.
std::string retirementIncomeHelpText(WithdrawalChoice choice, const std::string &currency)
{
    HelpText help;
    if (choice == WithdrawalChoice::Percentage) {
        help.line("                    With Percentage Option highlighted.")
            .empty(2)
            .line("100,000.00")
            .empty(3)
            .line("         20%")
            .empty(4)
            .line("        15%")
            .empty(4)
            .line("          25")
            .empty()
            .line("Shows " + currency
                + "100,000.00 lump sum invested on retirement at 20% Interest/Growth rate "
                  "compounded annually for 25 years and taking out 15% at the end of each year "
                  "from the Current Value at the start of each Year. Notice that both the "
                  "Annual Income and the Current Value each increase by 5% annually.")
            .empty()
            .line("Annual Income Withdrawn is defined as being made up of Annual Interest/Growth "
                  "and the sale of some investments if neccessary to give the Income you require.")
            .empty()
            .end();
        return help.text();
    }
    help.line("                   With Fixed Amount Option highlighted.")
        .empty(2)
        .line("100,000.00")
        .empty(3)
        .line("        10%")
        .empty(4)
        .line("   1,000.00")
        .empty()
        .line("Shows taking out a fixed amount monthly. If you are taking out more cash annually "
              "than is being generated by the Interest/Growth rate, shows number of years before "
              "Capital is gone.")
        .empty()
        .line("If the Annual Income is less than the Interest/Growth rate then the calculation "
              "ends at 50 years. Table shows annual totals based on monthly calculation of Annual "
              "Income, Interest/Growth and Current Value.")
        .empty()
        .line("Annual Amount of Cash Withdrawn is defined as being made up of Annual "
              "Interest/Growth and the sale of some of your investments if neccessary to give the "
              "Income you require.")
        .empty()
        .line("See 'How to use the Program' for more complex retirement planning.")
        .empty()
        .end();
    return help.text();
}

// The same input, drawn, is a yearly percentage or a monthly amount depending on the choice, so
// the caption has to change with it.
std::string withdrawalCaption(WithdrawalChoice choice)
{
    return choice == WithdrawalChoice::Percentage
        ? " Annual Income Withdrawn  as a (%) of Current Value."
        : " Monthly Amount of Cash     Withdrawn.";
}

} // namespace tallimar
