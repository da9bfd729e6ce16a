// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MortgageCalc: the mortgage and loan tables. "&Mortgages" opens it with the
// term in years (at most 40), "&Payment on a Loan" with the term in months
// (at most 480); the calculation is the same.
//
// Under the grid "&Keep for Comparison" keeps the plan just calculated as
// plan A; once another plan is calculated "C&ompare" shows both side by side
// in the grid, and while it is shown "&Show Graph" draws the balance of both
// at each year end and "To &Printer" prints the comparison. Plan A is
// forgotten when the screen is left.

#include "core/loans/loan_choices.h"
#include "core/loans/loan_comparison.h"
#include "core/loans/loan_report.h"
#include "ui/common/calculator_screen.h"

#include <array>
#include <optional>

class QRadioButton;

namespace tallimar::ui {

class MortgageCalc : public CalculatorScreen
{
    Q_OBJECT
public:
    MortgageCalc(ScreenContext context, QWidget *parent = nullptr);

    EntryBox *principalBox() const { return boxes_[0]; }
    EntryBox *rateBox() const { return boxes_[1]; }
    EntryBox *termBox() const { return boxes_[2]; }
    QComboBox *compoundingBox() const { return compounding_; }
    QComboBox *frequencyBox() const { return frequency_; }
    QRadioButton *allOption() const { return all_; }
    QRadioButton *annualOption() const { return annual_; }
    QPushButton *dateButton() const { return dateButton_; }
    QPushButton *additionalButton() const { return additionalButton_; }
    QPushButton *daysButton() const { return daysButton_; }
    QPushButton *keepButton() const { return keepButton_; }
    QPushButton *compareButton() const { return compareButton_; }
    QLabel *keptLabel() const { return keptLabel_; }
    bool comparisonShown() const { return comparison_.has_value(); }
    // The seven white result labels, in screen order.
    QLabel *resultLabel(int index) const { return results_.at(static_cast<size_t>(index)); }

    // ClearLoanResults: the result labels too.
    void clearResults() override;
    void exitToMenu() override;

protected:
    void calculate() override;
    std::string quickHelpText() const override;
    ChartKind chartKind() const override
    {
        return comparison_ ? ChartKind::LoanComparison : ChartKind::LoanBalance;
    }
    void printReport() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The constructor's parts, in the order the controls are made.
    void openLoanScreen();
    void addResultLabels();
    void addInputBoxes();
    void addOptionPanel();
    void setKeyboardOrder();
    void loadDefaults();
    // A control at its twips rectangle.
    template <typename W> W *placeAt(W *widget, const QRect &twips)
    {
        return place(widget, twips.x(), twips.y(), twips.width(), twips.height());
    }
    QLabel *placeCaption(const QString &text, const QRect &twips);
    void showTableName();
    QComboBox *comboBoxAt(const QRect &twips);
    // One of the two lists with its caption; they take no typing, and a pick
    // clears the results.
    QComboBox *addChoiceBox(int row);
    // The text of the screen's mode (loanText nullptr: the same in both).
    QString modeText(const char *mortgageText, const char *loanText) const;

    void chooseView(ScheduleView view);
    void discardAdditionalPayments();
    void toggleDates();
    void showAdditionalPayments();
    void showDaysInYear();
    void addComparisonButtons();
    void keepForComparison();
    void compare();
    void updateComparisonButtons();

    LoanMode mode_;
    QComboBox *compounding_ = nullptr;
    QComboBox *frequency_ = nullptr;
    QRadioButton *all_ = nullptr;
    QRadioButton *annual_ = nullptr;
    QPushButton *dateButton_ = nullptr;
    QPushButton *additionalButton_ = nullptr;
    QPushButton *daysButton_ = nullptr;
    std::array<QLabel *, 7> results_ {};
    // The last calculation, which the report prints.
    LoanInput calculatedInput_;
    LoanResult calculated_;
    // The plan shown (calculated and not cleared since), the plan kept, and
    // their comparison while the grid shows it.
    std::optional<LoanPlan> shownPlan_;
    std::optional<LoanPlan> keptPlan_;
    std::optional<LoanComparison> comparison_;
    bool shownPlanIsKept_ = false; // nothing calculated since "Keep"
    QPushButton *keepButton_ = nullptr;
    QPushButton *compareButton_ = nullptr;
    QLabel *keptLabel_ = nullptr;
};

} // namespace tallimar::ui
