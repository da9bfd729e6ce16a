// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FundChoose: the modal chooser of "&Display Data". It lists the funds in
// fund order with the first highlighted; a double click or Enter on a name
// chooses that fund, "&All Records" every record, "&Cancel" (or Escape)
// nothing.

#include "core/ledger/ledger.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace tallimar::ui {

class FundChoose : public QDialog
{
    Q_OBJECT
public:
    FundChoose(const Ledger &ledger, QWidget *parent);

    // Shows the chooser modally: the fund chosen (1 for the first),
    // AllRecordsFund, or 0 when cancelled.
    static int choose(const Ledger &ledger, QWidget *parent);

    // What the chooser left: as choose() returns.
    int selectedFund() const { return selected_; }
    QListWidget *fundList() const { return fund_; }
    QLabel *label() const { return label2_; }
    QPushButton *allRecordsButton() const { return allRec_; }
    QPushButton *cancelButton() const { return command2_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void chooseHighlighted();
    void finish(int fund);

    QListWidget *fund_;
    QLabel *label2_;
    QPushButton *allRec_;
    QPushButton *command2_;
    int selected_ = 0;
};

} // namespace tallimar::ui
