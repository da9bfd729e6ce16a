// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three option dialogs of the mortgage and loan screen, each modal over
// it: the days-in-year factor (MortIRFTable), the additional payments by
// year (MortPrePay) and the first payment date (MortDateInput). They keep
// nothing of their own; what they set lives in AppState.

#include "core/common/grid_model.h"
#include "core/state/app_state.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallimar::ui {

class DialogLayout;
class EditableGrid;
class UserInteraction;

class MortIRFTable : public QDialog
{
    Q_OBJECT
public:
    MortIRFTable(AppState &state, QWidget *parent);
    QRadioButton *option(int index) const { return options_.at(static_cast<size_t>(index)); }
    QPushButton *exitButton() const { return exit_; }

private:
    void choose(int index);

    AppState &state_;
    std::vector<QRadioButton *> options_;
    QPushButton *exit_;
};

class MortPrePay : public QDialog
{
    Q_OBJECT
public:
    MortPrePay(AppState &state, UserInteraction &user, QWidget *parent);
    EditableGrid *grid() const { return grid_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *eraseButton() const { return erase_; }
    // Year rows offered: the term in whole years.
    int offeredYears() const { return years_; }

protected:
    // Closing by the title bar keeps what was typed, as "&OK" does.
    void reject() override { accept(); }
    void done(int result) override;

private:
    // The grid's rows: the offered years with their amounts.
    GridModel offeredRows();
    void takeGridKeys();
    void fitWidth(const DialogLayout &layout);
    Money term() const; // InputValues 3, in years
    Money &amount(int row);
    void showAmount(int row, const char *pattern);
    void eraseAll();

    AppState &state_;
    EditableGrid *grid_;
    QPushButton *ok_;
    QPushButton *erase_;
    int years_ = 0;
};

class MortDateInput : public QDialog
{
    Q_OBJECT
public:
    MortDateInput(AppState &state, UserInteraction &user, QWidget *parent);
    QLineEdit *dateBox() const { return inDate_; }
    QPushButton *okButton() const { return ok_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The date box's LostFocus: a readable date becomes the first payment
    // date, anything else shows message 10 and brings the old date back.
    bool takeDate();
    void okClicked();

    AppState &state_;
    UserInteraction &user_;
    QLineEdit *inDate_;
    QPushButton *ok_;
    QPointer<QWidget> over_; // the screen the form is shown over
    bool refused_ = false; // the last LostFocus refused the text
};

} // namespace tallimar::ui
