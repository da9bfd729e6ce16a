// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CapitalReqdCalc: the annual investment needed to reach a capital sum.

#include "core/retirement/capital_required.h"
#include "ui/common/calculator_screen.h"

namespace tallimar::ui {

class CapitalReqdCalc : public CalculatorScreen
{
    Q_OBJECT
public:
    CapitalReqdCalc(ScreenContext context, QWidget *parent = nullptr);

    EntryBox *capitalBox() const { return boxes_[0]; }
    EntryBox *rateBox() const { return boxes_[1]; }
    EntryBox *termBox() const { return boxes_[2]; }

protected:
    void calculate() override;
    std::string quickHelpText() const override;
    ChartKind chartKind() const override { return ChartKind::CapitalRequired; }
    void printReport() override;

private:
    // The last calculation, for the report.
    CapitalRequiredInput calculatedInput_;
    CapitalRequiredResult calculated_;
};

} // namespace tallimar::ui
