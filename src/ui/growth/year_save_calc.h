// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// YearSaveCalc: the amount reached at the end of a year by investments made
// monthly, quarterly or half-yearly, for the savings screen's annual amount.

#include "core/growth/year_amount.h"
#include "core/state/app_state.h"

#include "ui/common/entry_box.h"

#include <QDialog>
#include <QFont>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallimar::ui {

class UserInteraction;

class YearSaveCalc : public QDialog
{
    Q_OBJECT
public:
    // insertAmount puts the year amount into the savings screen's annual box.
    YearSaveCalc(AppState &state, UserInteraction &user, std::function<void(Money)> insertAmount,
        QWidget *parent);

    EntryBox *depositBox() const { return deposit_; }
    EntryBox *rateBox() const { return rate_; }
    QLabel *resultLabel() const { return resultAnt_; }
    QRadioButton *option(InvestmentFrequency frequency) const;
    QPushButton *exitButton() const { return exit_; }
    QPushButton *insertButton() const { return insert_; }
    QPushButton *calculateButton() const { return calc_; }
    Money yearAmount() const { return yearAmount_; }

    void calculate();
    void insert();
    void exitForm();

protected:
    void reject() override; // Escape is "E&xit"; the close request is ignored
    void closeEvent(QCloseEvent *event) override;

private:
    void place(QWidget *widget, int x, int y, int width, int height, const QFont &font);
    QLabel *addLabel(
        const QString &text, int x, int y, int width, int height, const QColor &colour);
    EntryBox *addBox(const char *name, int y, EntryRules rules);
    void addBoxes();
    void addOptions();
    void addButtons();
    void setKeyboardOrder();
    InvestmentFrequency frequency() const;
    void clearResult();

    AppState &state_;
    UserInteraction &user_;
    std::function<void(Money)> insertAmount_;
    double scale_;
    QFont smallFont_;
    QFont largeFont_;
    EntryBox *deposit_ = nullptr;
    EntryBox *rate_ = nullptr;
    QLabel *resultAnt_ = nullptr;
    QRadioButton *options_[3] = {};
    QPushButton *exit_ = nullptr;
    QPushButton *insert_ = nullptr;
    QPushButton *calc_ = nullptr;
    Money yearAmount_;
    bool exiting_ = false;
};

} // namespace tallimar::ui
