// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FundTable: the investment manager's table screen, a grid over the whole
// screen above a bar of three buttons. It shows one of two layouts:
//
//   Records       "&Display Data": the records of the chosen fund (or all
//                 records) with their totals and the average cost per
//                 share; for one fund "&Current Value" asks for a price and
//                 shows the fund's value, gain and gain % under the table
//   CurrentValue  the current value of all funds, opened by the current-
//                 value screen; its graph button reads "&Show Graph".
//                 "&Returns" asks for a valuation date and shows what each
//                 fund earned a year in the same grid, with its own Quick
//                 Help, chart and printout; "&Values" shows the current
//                 values again
//
// The layout is chosen once, when the screen opens (ModeCode 2 is the
// record layout), in FundTable::fillTable.

#include "core/ledger/fund_returns.h"
#include "core/ledger/record_table.h"
#include "ui/common/full_screen.h"
#include "ui/common/screen_parts.h"

class QPushButton;

namespace tallimar::ui {

class GridControl;

enum class FundTableLayout { Records, CurrentValue };

class FundTable : public FullScreen
{
    Q_OBJECT
public:
    FundTable(ScreenContext context, QWidget *parent);

    FundTableLayout layout() const { return layout_; }
    GridControl *grid() const { return grid_; }
    QPushButton *exitButton() const { return exitBut_; }
    // "&Current Value" in the record layout, "&Show Graph" in the other.
    QPushButton *graphButton() const { return drwGraph_; }
    QPushButton *printerButton() const { return printr_; }
    // "&Returns" / "&Values" and "Quick &Help" of the current-value layout;
    // nullptr in the record layout.
    QPushButton *returnsButton() const { return returnsBut_; }
    QPushButton *helpButton() const { return helpBut_; }
    // The returns table is shown in place of the current values.
    bool returnsShown() const { return returns_.has_value(); }
    // The record layout as last filled.
    const RecordTable &recordTable() const { return records_; }

    QWidget *firstFocus() const override;

    // The single-fund current value at a price asked for in the value form.
    void showFundCurrentValue();
    void printTable();
    void exitToMenu();
    // "&Returns": the returns at a valuation date asked for in the line
    // form (today's date offered); "&Values": the current values again.
    void toggleReturns();

private:
    void fillTable();
    void fillRecordTable();
    // Saving the record table (csv, xlsx) writes the records and, once a price
    // was typed, the fund's current value.
    void setRecordTable(const std::optional<FundCurrentValue> &value);
    void graphButtonClicked();
    void showMessage(Message message);
    void addReturnsButtons(ButtonRow &bar, const ScreenContext &context);
    void showCurrentValues();
    std::optional<Date> askValuationDate();

    AppState &state_;
    UserInteraction &user_;
    ScreenHost &host_;
    FundTableLayout layout_;
    RecordTable records_;
    ExitSequence exit_;

    GridControl *grid_ = nullptr;
    QPushButton *exitBut_ = nullptr;
    QPushButton *drwGraph_ = nullptr;
    QPushButton *printr_ = nullptr;
    QPushButton *returnsBut_ = nullptr;
    QPushButton *helpBut_ = nullptr;
    QuickHelp *help_ = nullptr;
    std::optional<FundReturns> returns_;
};

} // namespace tallimar::ui
