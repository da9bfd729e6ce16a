// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RetireCalc: the income a capital sum yields on retirement, withdrawn as a
// yearly percentage or as a fixed monthly amount.

#include "core/common/mode_code.h"
#include "core/retirement/retirement_income.h"
#include "ui/common/calculator_screen.h"

class QRadioButton;

namespace tallimar::ui {

class RetireCalc : public CalculatorScreen
{
    Q_OBJECT
public:
    RetireCalc(ScreenContext context, QWidget *parent = nullptr);

    EntryBox *capitalBox() const { return boxes_[0]; }
    EntryBox *rateBox() const { return boxes_[1]; }
    EntryBox *drawnBox() const { return boxes_[2]; }
    EntryBox *termBox() const { return boxes_[3]; }
    QLabel *drawnLabel() const { return drawnLabel_; }
    QRadioButton *percentageOption() const { return percentage_; }
    QRadioButton *fixedAmountOption() const { return fixedAmount_; }

protected:
    void calculate() override;
    std::string quickHelpText() const override;
    ChartKind chartKind() const override;
    void printReport() override;

private:
    WithdrawalChoice choice() const { return state_.modeCode.withdrawalChoice(); }
    void chooseWithdrawal(WithdrawalChoice choice);
    void applyWithdrawalChoice(WithdrawalChoice choice);

    QLabel *drawnLabel_ = nullptr;
    QLabel *termLabel_ = nullptr;
    QComboBox *drawnList_ = nullptr;
    QComboBox *termList_ = nullptr;
    QRadioButton *percentage_ = nullptr;
    QRadioButton *fixedAmount_ = nullptr;
    // The last calculation, for the report.
    RetirementIncomeInput calculatedInput_;
    RetirementIncomeResult calculated_;
};

} // namespace tallimar::ui
