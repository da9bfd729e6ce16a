// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/screen_registry.h"

#include "ui/growth/find_compound_calc.h"
#include "ui/growth/savings_calc.h"
#include "ui/ledger/fund_menu.h"
#include "ui/loans/mortgage_calc.h"
#include "ui/networth/net_worth_calc.h"
#include "ui/retirement/capital_reqd_calc.h"
#include "ui/retirement/plan_401k_calc.h"
#include "ui/retirement/retire_calc.h"

namespace tallimar::ui {

namespace {
// Maps each menu button to the code that builds its screen and to the mode that screen starts in.
// Two pairs of buttons share a screen class: Savings with SavingComp, and LoanPmt with Canadian.
// What tells such a pair apart is only the mode that setModeForScreen writes into AppState, so it
// has to run before the factory is called.
template <typename Screen> ScreenFactory make()
{
    return [](ScreenContext context, QWidget *parent) { return new Screen(context, parent); };
}
} // namespace

ScreenFactory screenFactory(ScreenId id)
{
    switch (id) {
    case ScreenId::Savings:
    case ScreenId::SavingComp:
        return make<SavingsCalc>();
    case ScreenId::HowMuch:
        return make<CapitalReqdCalc>();
    case ScreenId::Retirement:
        return make<RetireCalc>();
    case ScreenId::Plan401K:
        return make<Plan401KCalc>();
    case ScreenId::Compound:
        return make<FindCompoundCalc>();
    case ScreenId::Canadian:
    case ScreenId::LoanPmt:
        return make<MortgageCalc>();
    case ScreenId::NetWorth:
        return make<NetWorthCalc>();
    case ScreenId::Manager:
        return make<FundMenu>();
    default:
        // An empty function tests false and throws when called, so a caller has to test it first.
        return {};
    }
}

void setModeForScreen(ScreenId id, AppState &state)
{
    switch (id) {
    case ScreenId::Savings:
        state.modeCode.setSavingsMode(SavingsMode::Calculation);
        break;
    case ScreenId::SavingComp:
        state.modeCode.setSavingsMode(SavingsMode::Comparisons);
        break;
    case ScreenId::LoanPmt:
        state.loanMode = LoanMode::PersonalLoan;
        break;
    case ScreenId::Canadian:
        state.loanMode = LoanMode::Mortgage;
        break;
    // The other screens leave both modes as they were.
    default:
        break;
    }
}

} // namespace tallimar::ui
