// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/fund_table.h"

#include "core/common/dates.h"
#include "core/common/number_format.h"
#include "core/ledger/current_value.h"
#include "core/ledger/ledger_report.h"
#include "core/state/chart_state.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/grid_control.h"
#include "ui/common/printing.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"
#include "ui/common/user_interaction.h"

#include <QPushButton>

#include <algorithm>

namespace tallimar::ui {

// Shows either the records of the selected fund or the current value of all funds in one grid,
// with buttons to leave, chart and print. The mode code picks the layout at construction and it
// stays fixed; within the current-value layout an engaged returns_ means the annualized returns
// fill the same grid, and the chart and the printout follow it. Figures are computed from the
// shared state_.ledger, turned into cells, and paired with an export function that owns copies.
// Cancelling a prompt for a price or a date leaves the table as it was. The widgets must be built
// before fillTable runs.
FundTable::FundTable(ScreenContext context, QWidget *parent)
    : FullScreen(parent)
    , state_(context.state)
    , user_(context.user)
    , host_(context.host)
    , layout_(context.state.modeCode.fundValuesShown() ? FundTableLayout::Records
                                                       : FundTableLayout::CurrentValue)
{
    setObjectName(QStringLiteral("FundTable"));
    setBackground(colour::Grey);
    host_.setCaption(QStringLiteral(" Tallimar Menu"));
    state_.reportNotes.assign(4, std::string());
    state_.reportLines.assign(4, std::string());
    state_.currentRow = 2;

    grid_ = placeGrid(this, { 0, 0, 9480, 5940 });
    grid_->currencySymbol = [this] { return state_.currency(); };
    grid_->setObjectName(QStringLiteral("TGrid"));
    ButtonRow bar(this, ButtonRow::StandardFrame,
        { { BarButton::Exit, { 210, 6000, 1455, 325 } },
            { BarButton::Graph, { 3960, 6000, 1560, 325 } },
            { BarButton::Printer, { 7800, 6000, 1455, 325 } } });
    exitBut_ = bar.button(BarButton::Exit);
    exitBut_->setObjectName(QStringLiteral("ExitBut"));
    drwGraph_ = bar.button(BarButton::Graph);
    drwGraph_->setObjectName(QStringLiteral("DrwGraph"));
    printr_ = bar.button(BarButton::Printer);
    printr_->setObjectName(QStringLiteral("Printr"));
    connect(
        exitBut_, &QPushButton::clicked, this, guarded(context, this, [this] { exitToMenu(); }));
    connect(drwGraph_, &QPushButton::clicked, this,
        guarded(context, this, [this] { graphButtonClicked(); }));
    connect(printr_, &QPushButton::clicked, this, guarded(context, this, [this] { printTable(); }));
    addPrintWithDialog(this, printr_, context.user);
    // In the current-value layout addReturnsButtons, called below, rechains this order to exit,
    // returns, graph, help and printer, so it has to run after these calls.
    setTabOrder(grid_, exitBut_);
    setTabOrder(exitBut_, drwGraph_);
    setTabOrder(drwGraph_, printr_);
    if (layout_ == FundTableLayout::CurrentValue)
        addReturnsButtons(bar, context);

    // The release step clears what the ledger session holds for this table. A currentValueShown
    // left true would make printTable choose the current-value report for a record table opened
    // later. The graph button is shown again because fillRecordTable may have hidden it.
    exit_.release([this] {
        state_.ledger.currentValueShown = false;
        state_.ledger.selectedFund = 0;
        state_.ledger.fundSummaryText.clear();
        drwGraph_->show();
    });

    fillTable();
}

// Runs for the current-value layout alone, so code shared by both layouts must not touch
// returnsBut_, helpBut_ or help_. The help button starts hidden: its text explains the returns, so
// toggleReturns shows it and showCurrentValues hides it again.
void FundTable::addReturnsButtons(ButtonRow &bar, const ScreenContext &context)
{
    returnsBut_ = bar.add(QStringLiteral("&Returns"), { 1890, 6000, 1455, 325 });
    returnsBut_->setObjectName(QStringLiteral("Returns"));
    helpBut_ = bar.add(barButtonCaption(BarButton::Help), { 5760, 6000, 1365, 325 });
    helpBut_->setObjectName(QStringLiteral("ReturnsHelp"));
    helpBut_->hide();
    help_ = new QuickHelp(this, context, { 0, 0, 9480, 5940 }, true, helpBut_);
    help_->panel()->setObjectName(QStringLiteral("ReturnsHelpText"));
    help_->covers(grid_);
    help_->disables(drwGraph_);
    help_->disables(printr_);
    help_->disables(returnsBut_);
    connect(returnsBut_, &QPushButton::clicked, this,
        guarded(context, this, [this] { toggleReturns(); }));
    connect(helpBut_, &QPushButton::clicked, this, guarded(context, this, [this] {
        if (help_->isOpen())
            help_->close();
        else
            help_->open(fundReturnsHelpText());
    }));
    setTabOrder(exitBut_, returnsBut_);
    setTabOrder(returnsBut_, drwGraph_);
    setTabOrder(drwGraph_, helpBut_);
    setTabOrder(helpBut_, printr_);
}

// Gives an empty optional when the prompt is cancelled, when the text is no date and when the date
// lies before the last record; the two refusals have shown their message by then, so the caller
// just returns. An empty line means today. With a last record on 15 March, 14 March is refused and
// 15 March is accepted.
std::optional<Date> FundTable::askValuationDate()
{
    const std::optional<std::string> typed = user_.askLine(
        LinePrompt { QStringLiteral(" Type in the date to value the funds on."),
            QStringLiteral("&Returns"), QString::fromStdString(shortDate(today())) },
        this);
    if (!typed)
        return std::nullopt;
    const std::optional<Date> date = typed->empty() ? std::optional(today()) : parseDate(*typed);
    if (!date) {
        showMessage(Message::InvalidDate);
        return std::nullopt;
    }
    // The value counts from that day, so it may not come before a record.
    const std::optional<Date> last = lastRecordDate(state_.ledger.ledger);
    if (last && *date < *last) {
        user_.showMessage(state_, Message::ValuationBeforeLastRecord, this, shortDate(*last));
        return std::nullopt;
    }
    return date;
}

// returns_ is the switch between the two tables. The date is asked for before anything changes, so
// a cancelled or refused date leaves caption, grid and buttons showing the current values.
void FundTable::toggleReturns()
{
    if (returns_) {
        showCurrentValues();
        return;
    }
    const std::optional<Date> asOf = askValuationDate();
    if (!asOf)
        return;
    const BusyCursor busy;
    const LedgerSession &session = state_.ledger;
    returns_ = computeFundReturns(session.ledger, session.prices, *asOf);
    host_.setCaption(QStringLiteral(" Annualized Return of all Funds"));
    grid_->setTableName(QStringLiteral("Annualized Return of all Funds"));
    grid_->setCells(fundReturnsGrid(*returns_, state_.currency()));
    // The closure takes copies because it can be called long after this method returns, when
    // showCurrentValues may have emptied returns_.
    grid_->exportTable = [returns = *returns_, currency = state_.currency()] {
        return fundReturnsExport(returns, currency);
    };
    returnsBut_->setText(QStringLiteral("&Values"));
    helpBut_->show();
}

// An open help panel covers the grid and disables the other buttons, so it is closed before the
// values return. Emptying returns_ sends the graph and print buttons back to the current values.
void FundTable::showCurrentValues()
{
    if (help_->isOpen())
        help_->close();
    helpBut_->hide();
    returns_.reset();
    returnsBut_->setText(QStringLiteral("&Returns"));
    fillTable();
}

// The one place where the two layouts part.
void FundTable::fillTable()
{
    switch (layout_) {
    case FundTableLayout::Records:
        drwGraph_->setText(QStringLiteral("&Current Value"));
        fillRecordTable();
        break;
    case FundTableLayout::CurrentValue: {
        // The current value of all funds at the prices of the price screen.
        const BusyCursor busy;
        const LedgerSession &session = state_.ledger;
        host_.setCaption(QStringLiteral(" Current Value of all Funds"));
        grid_->setTableName(QStringLiteral("Current Value of all Funds"));
        CurrentValues values = computeCurrentValues(session.ledger, session.prices);
        grid_->setCells(currentValueGrid(values, state_.currency()));
        // The values are moved into the closure, so the grid has to be made from them first.
        grid_->exportTable = [values = std::move(values), currency = state_.currency()] {
            return currentValueExport(values, currency);
        };
        break;
    }
    }
}

void FundTable::graphButtonClicked()
{
    switch (layout_) {
    case FundTableLayout::Records:
        showFundCurrentValue();
        break;
    case FundTableLayout::CurrentValue:
        if (returns_)
            handReturnsToChart(state_, *returns_);
        else
            handToChart(state_, computeCurrentValues(state_.ledger.ledger, state_.ledger.prices));
        host_.showChart(this);
        break;
    }
}

QWidget *FundTable::firstFocus() const
{
    return drwGraph_->isVisible() ? static_cast<QWidget *>(drwGraph_) : exitBut_;
}

// Keeps the computed table in records_, because showFundCurrentValue later needs its totals and
// its last row. The graph button is hidden first and comes back for a single fund; the table of
// all records has no one price to ask for.
void FundTable::fillRecordTable()
{
    const BusyCursor busy;
    drwGraph_->hide();
    const int fund = state_.ledger.selectedFund;
    const Ledger &ledger = state_.ledger.ledger;
    records_ = tallimar::recordTable(ledger, fund, state_.currency());
    state_.ledger.averageShareCost = records_.averageShareCost;
    state_.ledger.fundSummaryText.clear();
    host_.setCaption(QString::fromStdString(ledger.fundName(fund)));
    // "All Records", or the records of one fund.
    const QString name = QString::fromStdString(ledger.fundName(fund)).trimmed();
    grid_->setTableName(fund == AllRecordsFund ? name : name + QStringLiteral(" records"));
    grid_->setCells(records_.grid);
    setRecordTable(std::nullopt);
    if (fund != AllRecordsFund) {
        drwGraph_->show();
        drwGraph_->setFocus();
    }
    state_.currentRow = records_.lastRow;
}

void FundTable::showFundCurrentValue()
{
    state_.modeCode.reset();
    const std::optional<std::string> typed = user_.askValue(state_, ValuePrompt {}, this);
    if (!typed || typed->empty())
        return;
    // Cleared before the calculation, so that a price that cannot be used leaves no summary of an
    // earlier price for the record report.
    state_.ledger.fundSummaryText.clear();
    const Money price = parseBoxText(*typed);
    const std::optional<FundCurrentValue> value = fundCurrentValue(records_.totals, price);
    if (!value) {
        showMessage(Message::CannotCalculate);
        return;
    }
    GridModel &cells = grid_->cells();
    tallimar::showFundCurrentValue(cells, records_.lastRow, *value, state_.currency());
    setRecordTable(*value);
    // The value block lies two to five rows below the last record: with lastRow 20, rows 22 to 25
    // are redrawn. The scroll target is held within the grid, so with 24 rows last becomes 23
    // instead of 25.
    for (int row = records_.lastRow + 2; row <= records_.lastRow + 5; ++row)
        for (int col = 2; col <= 5; ++col)
            grid_->refreshCell(row, col);
    const int last = std::min(records_.lastRow + 5, cells.rows() - 1);
    grid_->scrollTo(grid_->model()->index(last - 1, 2));
    state_.ledger.fundSummaryText = fundSummaryText(*value, state_.currency());
}

void FundTable::setRecordTable(const std::optional<FundCurrentValue> &value)
{
    grid_->exportTable = [ledger = state_.ledger.ledger, fund = state_.ledger.selectedFund, value] {
        return recordTableExport(ledger, fund, value);
    };
}

void FundTable::printTable()
{
    // The report of the layout shown: the records, or the current values.
    if (!user_.askHeaderLine(state_, this))
        return;
    Printout printout = newPrintout();
    const ReportContext context = state_.reportContext();
    LedgerSession &session = state_.ledger;
    // The returns are tested first because they are shown inside the current-value layout, where
    // currentValueShown may be set as well; in the other order the current values would be printed
    // under the returns table.
    if (returns_) {
        printFundReturnsReport(*returns_, context, printout);
    } else if (session.currentValueShown) {
        printCurrentValueReport(
            computeCurrentValues(session.ledger, session.prices), context, printout);
        state_.modeCode.reset();
    } else {
        session.averageShareCost = printRecordReport(
            session.ledger, session.selectedFund, session.fundSummaryText, context, printout);
        state_.modeCode.reset();
    }
    user_.printPrintout(printout, this);
}

void FundTable::exitToMenu()
{
    exit_.run(ScreenContext { state_, user_, host_ }, this);
}

void FundTable::showMessage(Message message)
{
    user_.showMessage(state_, message, this);
}

} // namespace tallimar::ui
