#pragma once
// Which result the chart screen draws; the values are the numbers the
// screens have always set.

namespace tallimar {

enum class ChartKind {
    FundValues = 0, // investment manager: gain or loss per fund
    Savings = 1, // savings screen: values by year, or comparisons when ModeCode is not 1
    RetirementPercentage = 2, // retirement income, drawn as a percentage
    RetirementFixedAmount = 3, // retirement income, a fixed monthly amount
    LoanBalance = 4, // mortgage and loan balance at the start of each year
    CapitalRequired = 5,
    CompoundGrowth = 6, // annual compound growth comparisons
    Plan401K = 7,
    FundReturns = 8, // investment manager: the annualized return per fund
    LoanComparison = 9, // two loan plans: the balance of each at every year end
};

} // namespace tallimar
