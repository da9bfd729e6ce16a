// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plan401KCalc: the value of a 401(k) account year by year until retirement.

#include "core/retirement/plan_401k.h"
#include "ui/common/calculator_screen.h"

namespace tallimar::ui {

class Plan401KCalc : public CalculatorScreen
{
    Q_OBJECT
public:
    Plan401KCalc(ScreenContext context, QWidget *parent = nullptr);

    // The eight boxes, in InputValues order 1..8.
    EntryBox *box(int index) const { return boxes_.at(static_cast<size_t>(index) - 1); }

protected:
    void calculate() override;
    std::string quickHelpText() const override;
    ChartKind chartKind() const override { return ChartKind::Plan401K; }
    void printReport() override;

private:
    // The last calculation, for the report.
    Plan401KInput calculatedInput_;
    Plan401KResult calculated_;
};

} // namespace tallimar::ui
