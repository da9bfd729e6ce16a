// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/mode_code.h"

namespace tallimar {

namespace {
// A screen's two variants and the codes that stand for them; a code other
// than the second's reads as the first.
template <class Choice> struct TwoWay
{
    // The fallback choice, also returned for code 0 after a reset.
    Choice first;
    int firstCode;
    Choice second;
    int secondCode;

    // With Savings, codes 0, 1 and 10 read as Calculation and 2 as Comparisons.
    Choice read(int code) const { return code == secondCode ? second : first; }
    int code(Choice choice) const { return choice == second ? secondCode : firstCode; }
};

// The three tables share 2 as their second code, so a stored code has meaning only for the screen
// that set it.
constexpr TwoWay<SavingsMode> Savings { SavingsMode::Calculation, 1, SavingsMode::Comparisons, 2 };
// Percentage is stored as 0, the reset value, so choosing it makes isReset() true; the first
// choices of the other two tables store 1.
constexpr TwoWay<WithdrawalChoice> Withdrawal { WithdrawalChoice::Percentage, 0,
    WithdrawalChoice::FixedAmount, 2 };
constexpr TwoWay<ScheduleView> Schedule { ScheduleView::Annual, 1, ScheduleView::AllPayments, 2 };
constexpr int FundValuesCode = 2;
constexpr int ValuesInMoneyCode = 2;
constexpr int CorrectingRecordCode = 1;
constexpr int CurrentValueStoppedCode = 10;
constexpr int LedgerFileCode = 1;
constexpr int NetWorthFileCode = 2;
constexpr int ChooserCancelledCode = 6;
constexpr int AssetsSheetCode = 1;
constexpr int LiabilitiesSheetCode = 2;
} // namespace

SavingsMode ModeCode::savingsMode() const
{
    return Savings.read(code_);
}

void ModeCode::setSavingsMode(SavingsMode mode)
{
    code_ = Savings.code(mode);
}

WithdrawalChoice ModeCode::withdrawalChoice() const
{
    return Withdrawal.read(code_);
}

void ModeCode::setWithdrawalChoice(WithdrawalChoice choice)
{
    code_ = Withdrawal.code(choice);
}

ScheduleView ModeCode::scheduleView() const
{
    return Schedule.read(code_);
}

void ModeCode::setScheduleView(ScheduleView view)
{
    code_ = Schedule.code(view);
}

bool ModeCode::fundValuesShown() const
{
    // Also true after another setter has stored 2, such as setSavingsMode with Comparisons, so ask
    // this only while the fund screen owns the code.
    return code_ == FundValuesCode;
}

void ModeCode::setFundValuesShown()
{
    code_ = FundValuesCode;
}

bool ModeCode::chartItemsShowMoney() const
{
    return code_ == ValuesInMoneyCode;
}

bool ModeCode::correctingRecord() const
{
    // Code 1 is shared too, for example with setChoosingLedgerFile.
    return code_ == CorrectingRecordCode;
}

void ModeCode::setCorrectingRecord()
{
    code_ = CorrectingRecordCode;
}

void ModeCode::setCurrentValueStopped()
{
    // 10 matches none of the second codes, so the two-way readers fall back to their first choice.
    code_ = CurrentValueStoppedCode;
}

void ModeCode::setChoosingLedgerFile()
{
    code_ = LedgerFileCode;
}

void ModeCode::setChoosingNetWorthFile()
{
    code_ = NetWorthFileCode;
}

void ModeCode::setFileChooserCancelled()
{
    // Overwrites the ledger or net-worth code, so the kind of file being chosen is no longer held
    // after a cancel.
    code_ = ChooserCancelledCode;
}

void ModeCode::setInsertingIntoAssets()
{
    code_ = AssetsSheetCode;
}

void ModeCode::setInsertingIntoLiabilities()
{
    code_ = LiabilitiesSheetCode;
}

} // namespace tallimar
