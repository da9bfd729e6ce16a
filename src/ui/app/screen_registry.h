// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full-window screens that the main menu opens, and how each is made.

#include "ui/common/calculator_screen.h"

#include <functional>

namespace tallimar::ui {

// The menu buttons that open a full-window screen.
enum class ScreenId {
    Savings,
    Plan401K,
    Retirement,
    SavingComp,
    HowMuch,
    LoanPmt,
    Canadian,
    Manager,
    NetWorth,
    Compound,
};

using ScreenFactory = std::function<QWidget *(ScreenContext, QWidget *parent)>;

// The factory of a screen, or an empty function while the program lacks it.
ScreenFactory screenFactory(ScreenId id);
// Mode values a menu button sets before its screen opens.
void setModeForScreen(ScreenId id, AppState &state);

} // namespace tallimar::ui
