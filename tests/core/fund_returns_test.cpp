// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/fund_returns.h"

#include "core/common/number_format.h"
#include "core/ledger/transaction_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tallimar {
namespace {

using namespace std::chrono;

// Checks the money figures and yearly rates worked out for funds, and how the report prints them.
// Helpers build flows, records and prices from plain numbers, with dates counted in days from
// Start. Ledgers made from them go through computeFundReturns, while bare flows go straight to
// annualizedReturn, so the search for a rate is also tested apart from the ledger's rules.
// Expected rates come from a closed form, from flows worked by hand, or from putting the found
// rate back into presentValue. In a flow, money paid is negative and money received is positive.
constexpr Date Start = year(2020) / January / 1;

// Going through sys_days carries the count over months and leap years: 2020 has 366 days, so day
// 365 is 12/31/2020 and day 1096 is 1/1/2023.
Date daysAfterStart(int days)
{
    return year_month_day { sys_days { Start } + std::chrono::days { days } };
}

CashFlow flow(int days, double amount)
{
    return { daysAfterStart(days), Money::fromDouble(amount) };
}

// A record as the entry screen stores it, through the transaction rules.
LedgerRecord entered(
    char code, int days, double price, double shares, double commission = 0, double cash = 0)
{
    TypedRecord typed;
    typed.codeText = std::string(1, code);
    // The date goes in as text, so it has to survive being written by shortDate and read back by
    // the rules.
    typed.dateText = shortDate(daysAfterStart(days));
    typed.amounts = { Money::fromDouble(price), Money::fromDouble(shares),
        Money::fromDouble(commission), Money::fromDouble(cash) };
    // The record lands in fund 1; a test that needs fund 2 changes the field afterwards.
    const RecordEntryResult result = recordFromEntry(typed, 1, EntryKind::NewRecord);
    EXPECT_TRUE(result.stored()) << code;
    return *result.record;
}

// Prices are indexed by fund number, from 1, while the funds of FundReturns count from 0:
// prices[1] belongs to funds.at(0).
FundPrices pricesOf(double price)
{
    FundPrices prices {};
    prices[1] = Money::fromDouble(price);
    return prices;
}

// 100 shares at 10 with 25 commission cost 1,025; at 13.50 they are worth 1,350, a gain of 325 or
// 31.7073 %. One payment and one final value give the rate directly, without a search.
TEST(FundReturns, SingleBuyMatchesItsClosedForm)
{
    Ledger ledger;
    ledger.addFund("One Fund");
    ledger.addRecord(entered('B', 0, 10, 100, 25));
    const FundReturns returns = computeFundReturns(ledger, pricesOf(13.5), daysAfterStart(1096));
    const FundReturn &fund = returns.funds.at(0);
    EXPECT_EQ(fund.moneyPutIn, Money::fromDouble(1025));
    EXPECT_EQ(fund.currentValue, Money::fromDouble(1350));
    EXPECT_EQ(fund.gain, Money::fromDouble(325));
    EXPECT_EQ(*fund.totalReturnPercent, Money::fromDouble(31.7073));
    ASSERT_TRUE(fund.annualRate);
    // The exponent is 365 over the days held, so a leap day counts like any other: 1,096 days are
    // slightly more than three years.
    EXPECT_NEAR(*fund.annualRate, std::pow(1350.0 / 1025.0, 365.0 / 1096.0) - 1, 1e-10);
    EXPECT_EQ(returnPercentText(fund.annualRate), "9.61%");
    EXPECT_NEAR(*returns.total.annualRate, *fund.annualRate, 1e-12);
}

struct FlowCase
{
    const char *what;
    std::vector<CashFlow> flows;
    // No value means that annualizedReturn must find no rate.
    std::optional<double> rate;
};

TEST(FundReturns, RatesOfFlowsWorkedByHand)
{
    // With x as 1 + rate, the flows -1000, 100 and 1000 give 1000*x*x - 100*x - 1000 = 0. The
    // positive root is about 1.05125, a rate of 5.1 %.
    const double dividendRoot = (100 + std::sqrt(100.0 * 100 + 4e6)) / 2000 - 1;
    // In the second case the first 1,000 grows to 1,210 and the second to 1,100, together the
    // 2,310 received. Flows of one sign, or of a single day, have no rate to solve for.
    const std::vector<FlowCase> cases {
        { "sold a year later for 10 % more", { flow(0, -1000), flow(365, 1100) }, 0.10 },
        { "bought twice a year apart, 10 % a year",
            { flow(0, -1000), flow(365, -1000), flow(730, 2310) }, 0.10 },
        { "a dividend after a year, the cost back after two",
            { flow(0, -1000), flow(365, 100), flow(730, 1000) }, dividendRoot },
        { "half lost in a year", { flow(0, -1000), flow(365, 500) }, -0.50 },
        { "flows of one day added together", { flow(0, -600), flow(0, -400), flow(365, 1100) },
            0.10 },
        { "the flows in any order", { flow(365, 1100), flow(0, -1000) }, 0.10 },
        { "-99.99 % is in range", { flow(0, -10000), flow(365, 1) }, -0.9999 },
        { "+9,900 % is in range", { flow(0, -1000), flow(365, 100000) }, 99.0 },
        { "+19,900 % is not", { flow(0, -1000), flow(365, 200000) }, std::nullopt },
        { "only money paid out", { flow(0, -1000), flow(365, -5) }, std::nullopt },
        { "only money received", { flow(0, 1000), flow(365, 5) }, std::nullopt },
        { "bought and sold on one day", { flow(10, -1000), flow(10, 1100) }, std::nullopt },
        { "no flow", {}, std::nullopt },
        // Two rates make the value 0: 10 % and 20 %, and -20 % and 30 %.
        { "two rates, the one nearest 0", { flow(0, -100), flow(365, 230), flow(730, -132) },
            0.10 },
        { "two rates of both signs", { flow(0, -100), flow(365, 210), flow(730, -104) }, -0.20 },
    };
    for (const FlowCase &c : cases) {
        const std::optional<double> rate = annualizedReturn(c.flows);
        // A mismatch ends the test here, so c.rate holds a value wherever it is read below.
        ASSERT_EQ(rate.has_value(), c.rate.has_value()) << c.what;
        if (rate) {
            EXPECT_NEAR(*rate, *c.rate, 1e-10) << c.what;
        }
    }
}

TEST(FundReturns, FoundRatesMakeThePresentValueZero)
{
    // Ledgers as people keep them: a first purchase, then purchases, sales
    // and dividends over up to 30 years, and the value left at the end.
    std::mt19937 random(20261220);
    // The generator has a constant seed, so a failing run number can be met again with the same
    // standard library.
    std::uniform_int_distribution<int> count(1, 40), day(1, 30 * 365);
    std::uniform_real_distribution<double> amount(1, 50000), share(0, 1);
    int found = 0;
    for (int run = 0; run < 2000; ++run) {
        std::vector<CashFlow> flows { flow(0, -amount(random)) };
        // Kept as a positive sum, to scale the final value by.
        double paid = -flows[0].amount.toDouble();
        int last = 0;
        const int n = count(random);
        for (int i = 0; i < n; ++i) {
            const int when = day(random);
            last = std::max(last, when);
            // About six draws in ten are payments of the whole amount; the others are receipts of
            // 0.3 of it, so that receipts don't swamp the payments.
            const double a = amount(random) * (share(random) < 0.6 ? -1 : 0.3);
            // Only payments count: -500 raises paid by 500, a receipt leaves it alone.
            paid -= std::min(a, 0.0);
            flows.push_back(flow(when, a));
        }
        // The value left lies between nothing and twice the money paid. Its date is a day after
        // the last flow, so flows.back() holds the latest date, which the valuation of a losing
        // rate below relies on.
        flows.push_back(flow(last + 1, paid * 2 * share(random)));
        const std::optional<double> rate = annualizedReturn(flows);
        if (!rate)
            continue;
        ++found;
        // Valued where no amount is multiplied up: a losing rate at the last
        // date, a gaining one at the first.
        const std::optional<Date> at = *rate < 0 ? std::optional(flows.back().date) : std::nullopt;
        EXPECT_NEAR(presentValue(flows, *rate, at), 0.0, 0.01)
            << "run " << run << " rate " << *rate;
    }
    // Runs without a rate are skipped above, so this keeps the test from passing with hardly a
    // rate checked.
    EXPECT_GT(found, 1500);

    // Wild flows, with huge rates either way: a rate in range or none, never NaN.
    std::uniform_real_distribution<double> any(-1e9, 1e9);
    for (int run = 0; run < 2000; ++run) {
        std::vector<CashFlow> flows;
        const int n = count(random) + 1;
        for (int i = 0; i < n; ++i)
            flows.push_back(flow(day(random) - 1, any(random)));
        const std::optional<double> rate = annualizedReturn(flows);
        if (rate) {
            // Asked before the bounds, which NaN would fail too, so that the message names the
            // real trouble.
            ASSERT_FALSE(std::isnan(*rate));
            ASSERT_GE(*rate, LowestAnnualRate);
            ASSERT_LE(*rate, HighestAnnualRate);
        }
    }
}

TEST(FundReturns, FundFiguresFollowTheTransactionRules)
{
    Ledger ledger;
    ledger.addFund("Growth");
    ledger.addFund("Sold Out");
    ledger.addRecord(entered('B', 0, 10, 100, 50)); // 1,050 paid
    ledger.addRecord(entered('C', 365, 0, 0, 0, 30)); // 30 received
    ledger.addRecord(entered('F', 400, 0, 0, 12)); // 12 paid
    ledger.addRecord(entered('D', 500, 11, 5)); // shares only
    ledger.addRecord(entered('S', 730, 12, 40, 25)); // 455 received
    ledger.addRecord(entered('U', 800, 12, 1)); // shares only
    // entered() always fills in fund 1, so the records of the second fund are moved before they
    // are added.
    LedgerRecord buy = entered('B', 100, 20, 10);
    buy.fund = 2;
    ledger.addRecord(buy);
    LedgerRecord sale = entered('S', 100, 21, 10);
    sale.fund = 2;
    ledger.addRecord(sale);

    FundPrices prices = pricesOf(15);
    const FundReturns returns = computeFundReturns(ledger, prices, daysAfterStart(1095));
    const FundReturn &growth = returns.funds.at(0);
    // 1,050 for the purchase and 12 for the fee; the shares of D cost nothing.
    EXPECT_EQ(growth.moneyPutIn, Money::fromDouble(1062));
    // 30 from the dividend and 455 from the sale, 40 at 12 less 25 commission.
    EXPECT_EQ(growth.moneyTakenOut, Money::fromDouble(485));
    // 100 bought, 5 received, 40 sold and 1 taken away leave 64 shares.
    EXPECT_EQ(growth.currentValue, Money::fromDouble(64 * 15));
    EXPECT_EQ(growth.gain, Money::fromDouble(485 + 960 - 1062));
    EXPECT_EQ(growth.firstDate, Start);
    // D and U move shares only and give no flow. The value on the valuation day stands as a last
    // receipt, 64 at 15.
    const std::vector<CashFlow> expected { flow(0, -1050), flow(365, 30), flow(400, -12),
        flow(730, 455), flow(1095, 960) };
    EXPECT_NEAR(*growth.annualRate, *annualizedReturn(expected), 1e-12);

    // Bought and sold out on one day: no rate, and a dash where it would stand.
    const FundReturn &soldOut = returns.funds.at(1);
    EXPECT_EQ(soldOut.gain, Money::fromDouble(10));
    EXPECT_FALSE(soldOut.annualRate);
    const GridModel grid = fundReturnsGrid(returns, "$");
    EXPECT_EQ(grid.text(2, 7), NoRateText);
    // A gain of 10 on 200 paid is 5 %: the total return needs no time between the flows, unlike
    // the yearly rate.
    EXPECT_EQ(grid.text(2, 6), "5.00%");
    EXPECT_EQ(grid.text(5, 0), "Total:");
    // 1,062 for the first fund and 200 for the second.
    EXPECT_EQ(grid.text(5, 2), "$1,262.00");
    EXPECT_EQ(grid.text(6, 0), "Valued on " + shortDate(daysAfterStart(1095)));

    // The whole ledger's flows are every fund's together.
    std::vector<CashFlow> all = expected;
    all.push_back(flow(100, -200));
    all.push_back(flow(100, 210));
    EXPECT_NEAR(*returns.total.annualRate, *annualizedReturn(all), 1e-12);
}

// The column (from 1) where each figure of a printed line ends.
std::vector<int> fieldEnds(const std::string &line)
{
    // A field ends at a character followed by a space or the line's end: "ab  12" gives 2 and 6.
    // Words parted by one space count as separate fields, which the counts of seven below depend
    // on.
    std::vector<int> ends;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' '))
            ends.push_back(static_cast<int>(i) + 1);
    return ends;
}

TEST(FundReturns, PrintedFiguresStayUnderTheirHeadings)
{
    // From the usual sums to amounts of ten million and more, in every column.
    for (const double price : { 15.0, 150.0, 15000.0 }) {
        Ledger ledger;
        ledger.addFund("Big");
        ledger.addFund("Small");
        // The purchase comes to 1.5 million, 15 million or 1.5 billion, and the price below
        // triples its value.
        ledger.addRecord(entered('B', 0, price, 100000, 19.95));
        LedgerRecord small = entered('B', 10, 1, 10);
        small.fund = 2;
        ledger.addRecord(small);
        FundPrices prices = pricesOf(price * 3);
        prices[2] = Money::fromDouble(1);
        const FundReturns returns = computeFundReturns(ledger, prices, daysAfterStart(3650));
        ReportContext context;
        context.currency = "$";
        Printout printout;
        printFundReturnsReport(returns, context, printout);
        std::istringstream text(printoutText(printout));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        const auto heading = std::find_if(lines.begin(), lines.end(),
            [](const std::string &line) { return line.find("Current") != std::string::npos; });
        ASSERT_NE(heading, lines.end());
        // "First", then where the six figure headings end.
        const std::vector<int> columns = fieldEnds(*heading);
        ASSERT_EQ(columns.size(), 7u) << *heading;
        int figureLines = 0;
        for (const std::string &line : lines) {
            // Only lines of figures hold a percent sign; a heading with "Return" in it is passed
            // over.
            if (line.find('%') == std::string::npos || line.find("Return") != std::string::npos)
                continue;
            ++figureLines;
            // The first date, then the six figures, each ending under its heading.
            const std::vector<int> ends = fieldEnds(line);
            ASSERT_EQ(ends.size(), 7u) << line;
            // The first entry is left out, since a date is longer than the word "First" above it.
            EXPECT_EQ(std::vector<int>(ends.begin() + 1, ends.end()),
                std::vector<int>(columns.begin() + 1, columns.end()))
                << price << "\n"
                << *heading << "\n"
                << line;
        }
        // One line for each of the two funds and one for the total; fewer would mean that the
        // filter skipped figures unchecked.
        EXPECT_EQ(figureLines, 3) << price;
    }
}

} // namespace
} // namespace tallimar
