// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/growth_state.h"

#include "core/common/messages.h"
#include "core/common/mode_code.h"
#include "core/common/year_table.h"
#include "core/growth/growth_layout.h"
#include "core/growth/savings_report.h"

namespace tallimar {

namespace {

// The column constants are last indexes, as MoneyTable and TextTable are sized by them, whereas
// the two report constants are numbers of entries.
constexpr int NameTableLastColumn = 1;
constexpr int SavingsSummaryLastColumn = 5;
constexpr int CompoundSummaryLastColumn = 6;
constexpr int ReportNoteCount = 3;
constexpr size_t ReportLineCount = 4;
} // namespace

void prepareSavingsState(AppState &state)
{
    state.workTable.size(YearTableLastColumn, YearTableLastRow);
    state.nameTable.size(NameTableLastColumn, SavingsComparisonTableLastRow);
    state.summaryTable.size(SavingsSummaryLastColumn, SavingsComparisonTableLastRow);
    // assign replaces whatever an earlier screen left, so each box starts at zero and each report
    // text starts empty.
    state.inputValues.assign(SavingsSlotCount, Money());
    state.reportNotes.assign(ReportNoteCount, std::string());
    state.reportLines.assign(ReportLineCount, std::string());
}

SavingsInput savingsInput(const AppState &state)
{
    // A slot that InputValues does not reach reads as zero, so this also works before the screen
    // has stored anything.
    SavingsInput input;
    input.lumpSum = state.inputValue(SavingsSlot::LumpSum);
    input.annual = state.inputValue(SavingsSlot::Annual);
    input.ratePercent = state.inputValue(SavingsSlot::Rate);
    input.years = state.inputValue(SavingsSlot::Years);
    input.inflationPercent = state.inputValue(SavingsSlot::Inflation);
    input.increasePercent = state.inputValue(SavingsSlot::Increase);
    return input;
}

void storeSavingsInput(AppState &state, const SavingsInput &input)
{
    // The list is only ever lengthened, so values already held in other elements survive. This
    // lets a caller store a plan without prepareSavingsState.
    if (static_cast<int>(state.inputValues.size()) < SavingsSlotCount)
        state.inputValues.resize(SavingsSlotCount);
    state.setInputValue(SavingsSlot::LumpSum, input.lumpSum);
    state.setInputValue(SavingsSlot::Annual, input.annual);
    state.setInputValue(SavingsSlot::Rate, input.ratePercent);
    state.setInputValue(SavingsSlot::Years, input.years);
    state.setInputValue(SavingsSlot::Inflation, input.inflationPercent);
    state.setInputValue(SavingsSlot::Increase, input.increasePercent);
}

void storeSavingsTable(AppState &state, const SavingsResult &result)
{
    storeYearTable(state.workTable, YearTableLastRow, savingsTable(result));
}

void storeSavingsComparison(
    AppState &state, int row, const SavingsInput &input, const SavingsResult &result)
{
    // The tables are sized here only when the row does not fit, so comparisons stored earlier stay
    // in place during a normal run, and a state that was never prepared still works.
    if (state.nameTable.rows() <= row)
        state.nameTable.size(NameTableLastColumn, SavingsComparisonTableLastRow);
    if (state.summaryTable.rows() <= row
        || state.summaryTable.columns() <= SavingsSummaryLastColumn)
        state.summaryTable.size(SavingsSummaryLastColumn, SavingsComparisonTableLastRow);
    if (state.reportLines.size() < ReportLineCount)
        state.reportLines.resize(ReportLineCount);
    state.nameTable.at(0, row) = savingsRowLabel(row);
    // The item charts read this same column as their value, so a comparison can be charted without
    // any preparation.
    state.summaryTable.at(ComparisonColumn::Result, row) = result.finalValue;
    // The first 15 rows fill the first printed page, the rest the second.
    state.reportLines[row <= SavingsRowsOnFirstPage ? 1 : 2]
        += savingsComparisonLine(input, result);
}

namespace {
// A calculated plan: the year table, or one more comparison row.
void showAndStoreSavings(AppState &state, GridModel &grid, SavingsMode mode,
    const SavingsInput &input, const SavingsResult &result, int &comparisonCount)
{
    // WorkTable receives the year table in both modes, so after a comparison it holds the latest
    // plan only.
    storeSavingsTable(state, result);
    if (mode == SavingsMode::Calculation) {
        showSavingsYears(grid, result, state.currency());
        state.tableRowCount = result.years;
        state.chartHeading = "Investment value at end of each Year";
    } else {
        // The count belongs to the caller and is raised before use, so the first comparison lands
        // in row 1 and the count always names the last row filled.
        ++comparisonCount;
        showSavingsComparisonRow(grid, comparisonCount, input, result);
        storeSavingsComparison(state, comparisonCount, input, result);
        state.tableRowCount = comparisonCount;
        state.chartHeading = "Savings Comparisons";
    }
}
} // namespace

std::optional<Message> runSavingsCalculation(AppState &state, GridModel &grid, int &comparisonCount)
{
    const SavingsMode mode = state.modeCode.savingsMode();
    // The count is cleared before anything can fail, so an early return with a message leaves no
    // result to chart.
    state.tableRowCount = 0;
    if (comparisonCount >= SavingsComparisonLimit) {
        // The rows stored so far are still valid when the limit is reached, so their count is put
        // back.
        state.tableRowCount = comparisonCount;
        return Message::Limit22;
    }
    const SavingsInput input = savingsInput(state);
    // The grid is emptied only while no comparison exists. With two rows already shown, the third
    // is added below them. Calculation mode does not raise the count, so there each run starts
    // with a fresh grid as long as the caller passes 0.
    if (comparisonCount == 0) {
        if (mode == SavingsMode::Calculation)
            grid.setRows(savingsGridRows(input.years));
        grid.clearData();
    }
    const SavingsResult result = calculateSavings(input);
    grid.setCurrent(1, 0);
    // A refused plan leaves comparisonCount unchanged, so the next attempt uses the same row. The
    // grid may already have been emptied and its current cell moved by then.
    if (result.message)
        return result.message;

    showAndStoreSavings(state, grid, mode, input, result, comparisonCount);
    return std::nullopt;
}

void clearPrintedComparisons(AppState &state)
{
    if (state.modeCode.savingsMode() != SavingsMode::Comparisons)
        return;
    // The lines are printed once; rows calculated later start them again.
    for (std::string &line : state.reportNotes)
        line.clear();
    for (std::string &line : state.reportLines)
        line.clear();
}

void prepareCompoundGrowthState(AppState &state)
{
    // InputValues is not reset here; compoundGrowthInput reads zero for a slot that was never
    // stored.
    state.summaryTable.size(CompoundSummaryLastColumn, CompoundTableLastRow);
    state.nameTable.size(NameTableLastColumn, CompoundTableLastRow);
    state.reportNotes.assign(ReportLineCount, std::string());
    state.reportLines.assign(ReportLineCount, std::string());
}

CompoundGrowthInput compoundGrowthInput(const AppState &state, const std::string &name)
{
    // InputValues holds money values only, so the name has to come in separately.
    return { state.inputValue(CompoundSlot::Cost), state.inputValue(CompoundSlot::Value),
        state.inputValue(CompoundSlot::Years), name };
}

void storeCompoundGrowthRow(AppState &state, int k, const CompoundGrowthRow &row)
{
    if (state.nameTable.rows() <= k)
        state.nameTable.size(NameTableLastColumn, CompoundTableLastRow);
    if (state.summaryTable.rows() <= k || state.summaryTable.columns() <= CompoundSummaryLastColumn)
        state.summaryTable.size(CompoundSummaryLastColumn, CompoundTableLastRow);
    if (state.reportLines.size() < ReportLineCount)
        state.reportLines.resize(ReportLineCount);
    state.nameTable.at(0, k) = row.name;
    state.summaryTable.at(ComparisonColumn::Result, k) = row.ratePercent;
    // Appending means that each row is to be stored once. Row 12 ends entry 1 and row 13 begins
    // entry 2.
    state.reportLines[k <= CompoundRowsOnFirstPage ? 1 : 2]
        += compoundGrowthReportLines(row, state.currency());
    // The row number itself becomes the count, so rows have to be stored in rising order; storing
    // row 2 after row 5 would hide rows 3 to 5 from the chart.
    state.tableRowCount = k;
    state.chartHeading = "Annual compound growth comparisons";
}

} // namespace tallimar
