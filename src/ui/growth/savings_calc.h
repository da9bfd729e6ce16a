// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SavingsCalc: investment growth, one plan year by year (ModeCode 1) or one
// comparison row per plan, up to 22 (ModeCode 2).

#include "core/growth/savings_growth.h"
#include "ui/common/calculator_screen.h"

#include <vector>

namespace tallimar::ui {

class SavingsCalc : public CalculatorScreen
{
    Q_OBJECT
public:
    SavingsCalc(ScreenContext context, QWidget *parent = nullptr);

    EntryBox *lumpSumBox() const { return boxes_[0]; }
    EntryBox *annualBox() const { return boxes_[1]; }
    EntryBox *increaseBox() const { return boxes_[2]; }
    EntryBox *rateBox() const { return boxes_[3]; }
    EntryBox *inflationBox() const { return boxes_[4]; }
    EntryBox *termBox() const { return boxes_[5]; }
    QPushButton *yearButton() const { return yearSavings_; }
    int comparisonCount() const { return comparisonCount_; }

    // "&Year": the per-year investment form, modal over this screen.
    void openYearForm();

protected:
    void calculate() override;
    std::string quickHelpText() const override;
    ChartKind chartKind() const override { return ChartKind::Savings; }
    void printReport() override;
    // Comparison rows survive editing.
    bool clearingEmptiesGrid() const override { return comparisonCount_ == 0; }

private:
    void addInputBoxes();
    void yearFormClosed();

    QPushButton *yearSavings_ = nullptr;
    int comparisonCount_ = 0;
    // The comparison rows shown, for the csv table and the report; the first
    // printedComparisons_ of them have been printed.
    std::vector<SavingsComparison> comparisons_;
    size_t printedComparisons_ = 0;
    // The plan of the calculation mode as last calculated, for the report.
    SavingsComparison calculated_;
};

} // namespace tallimar::ui
