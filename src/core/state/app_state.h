// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values and tables that the screens, the chart screen and the reports
// share. One AppState is owned by the outer window and passed by reference;
// the CLI makes its own. It stands above the subsystems: it holds the
// ledger and the loan values, and nothing in core/common includes it.

#include "core/common/chart_kind.h"
#include "core/common/messages.h"
#include "core/common/mode_code.h"
#include "core/common/money.h"
#include "core/common/printout.h"
#include "core/common/settings.h"
#include "core/common/tables.h"
#include "core/ledger/ledger.h"
#include "core/loans/additional_payment.h"
#include "core/loans/loan_choices.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tallimar {

// The values of the mortgage and loan screen that its option dialogs, the
// chart screen and the loan report share with it.
struct LoanValues
{
    // Year rows of the annual view, columns 0..7 by rows 0..45.
    MoneyTable annualTable;
    // Row k is year k: column 1 the year number, column 2 the additional
    // payment made at the start of that year; columns 0..2 by rows 0..45.
    MoneyTable additionalPaymentTable;
    int additionalPaymentCount = 0; // years of the offered rows with an amount
    // The additional payments the last calculation applied, in year order.
    std::vector<YearAmount> additionalPaymentsApplied;
    int additionalPaymentsListed = 0;
    int paymentsPerYear = 0;
    float yearsToFinalPayment = 0; // payments over payments per year, single precision
    bool showPaymentDates = false; // the schedule shows dates instead of payment numbers
    int daysInYearChoice = 1; // 0..3: 365.25, 365, 364, 363
    double daysInYear = 365;
    double twoWeekPeriodsPerYear = 26.07142857;
    double oneWeekPeriodsPerYear = 52.14285714;

    void release()
    {
        annualTable.release();
        additionalPaymentTable.release();
        additionalPaymentCount = 0;
        additionalPaymentsApplied.clear();
        additionalPaymentsListed = 0;
    }
};

enum class DialogAnswer { None, Yes, No };

struct AppState
{
    // Personal settings, read at start-up.
    Settings settings;
    int linesPerPage = 53;

    // Tables of the open screen, sized by it when it loads.
    MoneyTable workTable;
    MoneyTable summaryTable;
    TextTable nameTable;
    std::vector<Money> inputValues;
    std::vector<std::string> reportLines;
    std::vector<std::string> reportNotes;

    int tableRowCount = 0; // rows of the current result; 0 = no result
    ChartKind chartKind = ChartKind::FundValues;
    std::string chartHeading;
    int currentRow = 0;
    ModeCode modeCode;
    LoanMode loanMode = LoanMode::Mortgage;

    // Entry-box convention: a box is being edited; Quick Help is shown.
    bool entryEdited = false;
    bool helpShown = false;

    // The message the message box shows (the last one shown).
    std::optional<Message> messageCode;
    // The answer of the last yes/no question; None while it is asked.
    DialogAnswer dialogAnswer = DialogAnswer::None;
    std::string printHeaderLine;
    int insertRowNumber = 0;
    std::string valueInputText;

    std::chrono::year_month_day firstPaymentDate {};
    LoanValues loan;
    // The investment manager's ledger, while its menu is open.
    LedgerSession ledger;

    std::string chosenFolder;
    std::string chosenFileName;
    std::string loadedFileName;

    const std::string &currency() const { return settings.currencySymbol; }
    // What every report needs besides its figures.
    ReportContext reportContext() const
    {
        return { settings.currencySymbol, printHeaderLine, settings.printerFontChoice };
    }

    // InputValues element index as a screen's box stored it; 0 where the
    // screen has not sized InputValues that far.
    Money inputValue(int index) const
    {
        return index >= 0 && index < static_cast<int>(inputValues.size())
            ? inputValues[static_cast<size_t>(index)]
            : Money();
    }
    // ReportLines element index; an empty text where there is none.
    const std::string &reportLine(int index) const
    {
        static const std::string none;
        return index >= 0 && index < static_cast<int>(reportLines.size())
            ? reportLines[static_cast<size_t>(index)]
            : none;
    }
    // The element of a screen's named slot.
    template <class Slot>
    requires std::is_enum_v<Slot> Money inputValue(Slot slot)
    const { return inputValue(indexOf(slot)); }
    template <class Slot>
    requires std::is_enum_v<Slot>
    void setInputValue(Slot slot, Money value) { setInputValue(indexOf(slot), value); }
    // Stores element index, making room for it first.
    void setInputValue(int index, Money value)
    {
        if (index < 0)
            return;
        if (static_cast<int>(inputValues.size()) <= index)
            inputValues.resize(static_cast<size_t>(index) + 1);
        inputValues[static_cast<size_t>(index)] = value;
    }

    // The standard return to the menu: drop the screen's tables and reset the
    // values that would otherwise leak into the next screen.
    void releaseScreenData()
    {
        reportLines.clear();
        reportNotes.clear();
        inputValues.clear();
        workTable.release();
        modeCode.reset();
        tableRowCount = 0;
        chartKind = ChartKind::FundValues;
    }
};

} // namespace tallimar
