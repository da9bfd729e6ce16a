#include "core/common/mode_code.h"

#include "core/common/app_state.h"

namespace tallimar {

namespace {
constexpr int SavingsCalculationCode = 1;
constexpr int SavingsComparisonsCode = 2;
constexpr int PercentageCode = 0;
constexpr int FixedAmountCode = 2;
constexpr int ValuesInMoneyCode = 2;
} // namespace

SavingsMode savingsMode(const AppState &state)
{
    return state.modeCode == SavingsComparisonsCode ? SavingsMode::Comparisons
                                                    : SavingsMode::Calculation;
}

int modeCodeFor(SavingsMode mode)
{
    return mode == SavingsMode::Comparisons ? SavingsComparisonsCode : SavingsCalculationCode;
}

void setSavingsMode(AppState &state, SavingsMode mode)
{
    state.modeCode = modeCodeFor(mode);
}

WithdrawalChoice withdrawalChoice(const AppState &state)
{
    return state.modeCode == FixedAmountCode ? WithdrawalChoice::FixedAmount
                                             : WithdrawalChoice::Percentage;
}

int modeCodeFor(WithdrawalChoice choice)
{
    return choice == WithdrawalChoice::FixedAmount ? FixedAmountCode : PercentageCode;
}

void setWithdrawalChoice(AppState &state, WithdrawalChoice choice)
{
    state.modeCode = modeCodeFor(choice);
}

bool chartItemsShowMoney(const AppState &state)
{
    return state.modeCode == ValuesInMoneyCode;
}

} // namespace tallimar
