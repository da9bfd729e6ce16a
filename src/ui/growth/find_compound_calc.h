#pragma once
// FindCompoundCalc: the annual compound growth rate of an investment from its
// cost, its present or future value and its term, collected as up to 22
// comparison rows that stay while the screen is open.

#include "core/growth/compound_growth.h"
#include "ui/common/calculator_screen.h"

#include <vector>

namespace tallimar::ui {

class FindCompoundCalc : public CalculatorScreen
{
    Q_OBJECT
public:
    FindCompoundCalc(ScreenContext context, QWidget *parent = nullptr);

    EntryBox *costBox() const { return boxes_[0]; }
    EntryBox *valueBox() const { return boxes_[1]; }
    EntryBox *termBox() const { return boxes_[2]; }
    QLineEdit *nameBox() const { return name_; }

protected:
    void calculate() override;
    std::string quickHelpText() const override;
    ChartKind chartKind() const override { return ChartKind::CompoundGrowth; }
    void printReport() override;
    // The comparison rows survive editing: the grid is emptied only while
    // there are none, and their count stays.
    bool clearingEmptiesGrid() const override { return state_.tableRowCount == 0; }
    bool clearingResetsRowCount() const override { return false; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The name of the investment is free text, not a number: it has no key
    // filter and stores nothing in InputValues.
    QLineEdit *name_ = nullptr;
    // The rows shown, for the csv table.
    std::vector<CompoundGrowthRow> rows_;
};

} // namespace tallimar::ui
