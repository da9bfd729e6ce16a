// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The retirement calculators and the shared values: the inputs as the
// screens' boxes keep them in InputValues, and the results written into
// WorkTable and the values the chart screen and the reports read.

#include "core/retirement/capital_required.h"
#include "core/retirement/plan_401k.h"
#include "core/retirement/retirement_income.h"
#include "core/state/app_state.h"

namespace tallimar {

// Capital required: InputValues 1..3 are the capital, the rate and the years.
CapitalRequiredInput capitalRequiredInput(const AppState &state);
void storeCapitalRequiredInput(AppState &state, const CapitalRequiredInput &input);
// Writes WorkTable rows 1..n+1, TableRowCount and ChartHeading.
void storeCapitalRequired(AppState &state, const CapitalRequiredResult &result);

// Retirement income: the choice in ModeCode; InputValues 1..4 are the
// capital, the rate, the amount drawn and the years.
RetirementIncomeInput retirementIncomeInput(const AppState &state);
void storeRetirementIncomeInput(AppState &state, const RetirementIncomeInput &input);
// Writes WorkTable rows 1..N+1, TableRowCount, ChartKind, ChartHeading and
// empties ReportNotes.
void storeRetirementIncome(AppState &state, const RetirementIncomeResult &result);

// 401(k): InputValues 1..8 in the order of the screen's boxes.
Plan401KInput plan401KInput(const AppState &state);
void storePlan401KInput(AppState &state, const Plan401KInput &input);
// Writes WorkTable rows 0..T+1, TableRowCount, ChartHeading and empties ReportNotes.
void storePlan401K(AppState &state, const Plan401KResult &result);

} // namespace tallimar
