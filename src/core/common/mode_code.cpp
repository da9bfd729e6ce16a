#include "core/common/mode_code.h"

#include "core/common/app_state.h"

namespace tallimar {

namespace {
// A screen's two variants and the codes that stand for them; a code other
// than the second's reads as the first.
template <class Choice> struct TwoWay
{
    Choice first;
    int firstCode;
    Choice second;
    int secondCode;

    Choice read(const AppState &state) const
    {
        return state.modeCode == secondCode ? second : first;
    }
    int code(Choice choice) const { return choice == second ? secondCode : firstCode; }
};

constexpr TwoWay<SavingsMode> Savings { SavingsMode::Calculation, 1, SavingsMode::Comparisons, 2 };
constexpr TwoWay<WithdrawalChoice> Withdrawal { WithdrawalChoice::Percentage, 0,
    WithdrawalChoice::FixedAmount, 2 };
constexpr int ValuesInMoneyCode = 2;
} // namespace

SavingsMode savingsMode(const AppState &state)
{
    return Savings.read(state);
}

int modeCodeFor(SavingsMode mode)
{
    return Savings.code(mode);
}

void setSavingsMode(AppState &state, SavingsMode mode)
{
    state.modeCode = modeCodeFor(mode);
}

WithdrawalChoice withdrawalChoice(const AppState &state)
{
    return Withdrawal.read(state);
}

int modeCodeFor(WithdrawalChoice choice)
{
    return Withdrawal.code(choice);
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
