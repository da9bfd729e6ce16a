// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ModeCode, the shared value that says which variant of a screen is open or
// which operation is in progress. Its numbers are read and written here
// only, one typed accessor per screen, so that no two places read the same
// number differently:
//
//   0       no special mode (every screen's exit resets it)
//   1 / 2   savings screen: one plan year by year / comparisons
//   1 / 2   loan screen: annual totals / every payment
//   0 / 2   retirement income: percentage withdrawal / fixed amount
//   2       investment manager "Display Data": fund values are shown (the
//           fund table's layout, the chart's "Value" axis)
//   1       record entry: correcting an existing record
//   10      the current-value check stopped at a fund without records
//   1 / 2   file chooser: a ledger / a net-worth file; 6 after a cancel
//   1 / 2   net worth: a blank line goes into the assets / liabilities
//
// The choices themselves are plain enums that the engines take; only this
// class knows the numbers.

namespace tallimar {

enum class SavingsMode { Calculation, Comparisons };
enum class WithdrawalChoice { Percentage, FixedAmount };
// The loan schedule: annual totals, or every payment.
enum class ScheduleView { Annual, AllPayments };

class ModeCode
{
public:
    ModeCode() = default;

    // No special mode.
    void reset() { code_ = 0; }
    bool isReset() const { return code_ == 0; }

    // The savings screen is opened with 1 or 2; any other value is the
    // single plan, as the screen's caption reads it.
    SavingsMode savingsMode() const;
    void setSavingsMode(SavingsMode mode);

    // Only 2 is the fixed amount; the screen sets 0 for the percentage.
    WithdrawalChoice withdrawalChoice() const;
    void setWithdrawalChoice(WithdrawalChoice choice);

    // Anything but 2 is the annual view.
    ScheduleView scheduleView() const;
    void setScheduleView(ScheduleView view);

    // The investment manager's "Display Data": the fund table shows the
    // records with their values.
    bool fundValuesShown() const;
    void setFundValuesShown();
    // The value axis of an item-bar chart shows money (savings comparisons,
    // a fund's values) rather than a gain in percent.
    bool chartItemsShowMoney() const;

    // Record entry corrects the shown record instead of adding one.
    bool correctingRecord() const;
    void setCorrectingRecord();

    // The current-value check found a fund without records.
    void setCurrentValueStopped();

    // Which kind of data file the file chooser handles, and its cancel.
    void setChoosingLedgerFile();
    void setChoosingNetWorthFile();
    void setFileChooserCancelled();

    // The net-worth sheet that receives a blank line.
    void setInsertingIntoAssets();
    void setInsertingIntoLiabilities();

    friend bool operator==(const ModeCode &, const ModeCode &) = default;

private:
    int code_ = 0;
};

} // namespace tallimar
