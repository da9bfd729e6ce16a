#pragma once
// ModeCode, the shared value that says which variant of a screen is open,
// read and written here only, one typed accessor per screen, so that no two
// places read the same number differently.
//
//   savings screen     1 = one plan year by year, 2 = comparisons
//   retirement income  0 = percentage withdrawal, 2 = fixed amount
//   chart item bars    2 = values in money ("Value $"), else gains in percent
//
// The choices themselves are plain enums that the engines take; only the
// accessors know the numbers.

namespace tallimar {

struct AppState;

enum class SavingsMode { Calculation, Comparisons };
enum class WithdrawalChoice { Percentage, FixedAmount };

// The savings screen is opened with 1 or 2; any other value is the single
// plan, as the screen's caption reads it.
SavingsMode savingsMode(const AppState &state);
void setSavingsMode(AppState &state, SavingsMode mode);
int modeCodeFor(SavingsMode mode);

// Only 2 is the fixed amount; the screen sets 0 for the percentage.
WithdrawalChoice withdrawalChoice(const AppState &state);
void setWithdrawalChoice(AppState &state, WithdrawalChoice choice);
int modeCodeFor(WithdrawalChoice choice);

// The value axis of an item-bar chart shows money (savings comparisons, a
// fund's values) rather than a gain in percent.
bool chartItemsShowMoney(const AppState &state);

} // namespace tallimar
