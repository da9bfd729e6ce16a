// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/fund_curr_value.h"

#include "core/common/number_format.h"
#include "core/ledger/current_value.h"
#include "ui/common/editable_grid.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/user_interaction.h"

#include <QLabel>
#include <QPushButton>

namespace tallimar::ui {

namespace {

// Fills a two-column grid with the funds and the prices held in the ledger session, stores each
// accepted keystroke back in that session, and hands over to the table screen once the prices
// suffice. Keystrokes reach typeCharacter() and clearPrice() through the grid's callbacks. Both
// use the grid row as the index into the session's prices, so row 1 is fund 1 and row 0 holds the
// headings. calculate() checks the prices, works out the values and then raises currentValueShown,
// which the exit sequence lowers again.
constexpr int GridRows = 35;
// Prices can be typed into the rows of the 30 funds.
constexpr int PriceRowLimit = FundLimit;
constexpr double ButtonPoints = 9.75;

} // namespace

FundCurrValue::FundCurrValue(ScreenContext context, QWidget *parent)
    : FullScreen(parent)
    , context_(context)
{
    setObjectName(QStringLiteral("FundCurrValue"));
    setBackground(colour::Grey);
    context_.host.setCaption(QStringLiteral(" Current Prices"));

    label_
        = place(new QLabel(QStringLiteral("Enter the current price per share for each Fund"), this),
            2100, 120, 5400, 285);
    label_->setObjectName(QStringLiteral("Label2"));
    label_->setAlignment(Qt::AlignCenter);

    grid_ = place(new EditableGrid(context_.user, this), 3200, 480, 6000, 5340);
    grid_->setObjectName(QStringLiteral("CPGrid"));
    grid_->setTableName(QStringLiteral("Current Prices"));
    connect(this, &FullScreen::scaleChanged, grid_, &GridControl::setScale);
    // The connection above delivers later changes of scale, so the present one has to be handed
    // over once here.
    grid_->setScale(scale());
    grid_->setTabKeyNavigation(false);
    grid_->onCharacter = [this](int row, int col, char32_t key) { typeCharacter(row, col, key); };
    grid_->onBackspace = [this](int row, int col) { clearPrice(row, col); };
    grid_->onDelete = [this](int row, int col) { clearPrice(row, col); };

    ButtonRow bar(this, ButtonRow::StandardFrame,
        { { BarButton::Exit, { 210, 6000, 1455, 325 } },
            { BarButton::Help, { 3990, 6000, 1455, 325 } },
            { BarButton::Calculate, { 7800, 6000, 1455, 325 } } });
    exit_ = bar.button(BarButton::Exit);
    exit_->setObjectName(QStringLiteral("CancelBut"));
    helpButton_ = bar.button(BarButton::Help);
    helpButton_->setObjectName(QStringLiteral("Help9"));
    calculate_ = bar.button(BarButton::Calculate);
    calculate_->setObjectName(QStringLiteral("CurValOK"));
    // The help panel ends at 3120 and the grid begins at 3200, so the opened help does not cover
    // any prices.
    help_ = new QuickHelp(this, context_, { 0, 480, 3120, 5340 }, false, helpButton_);
    help_->panel()->setObjectName(QStringLiteral("CurPriceText"));
    help_->panel()->hide();

    connect(exit_, &QPushButton::clicked, this, guarded(context_, this, [this] { exitToMenu(); }));
    connect(helpButton_, &QPushButton::clicked, this,
        guarded(context_, this, [this] { toggleQuickHelp(); }));
    connect(
        calculate_, &QPushButton::clicked, this, guarded(context_, this, [this] { calculate(); }));
    setTabOrder(grid_, exit_);
    setTabOrder(exit_, helpButton_);
    setTabOrder(helpButton_, calculate_);

    // Leaving through the exit keeps the prices for the next visit.
    exitSequence_.release([this] { context_.state.ledger.currentValueShown = false; });

    fillGrid();
}

QWidget *FundCurrValue::firstFocus() const
{
    return grid_;
}

void FundCurrValue::fillGrid()
{
    LedgerSession &session = context_.state.ledger;
    // Prices typed at an earlier visit are kept while fund 1 has one.
    if (session.prices[1].isZero())
        session.forgetPrices();

    GridModel cells;
    cells.setCols(2);
    cells.setRows(GridRows);
    cells.setRowHeight0(300);
    cells.setWidthIncrements({ 3200, 1000 });
    cells.setColAlignment(1, CellAlignment::Right);
    cells.setHeadings({ "            Name of Fund/Company", "  Current Price" });
    const Ledger &ledger = session.ledger;
    for (int i = 1; i <= ledger.fundCount() && i < GridRows; ++i) {
        cells.setText(i, 0, ledger.fundName(i));
        // A zero price stands for "not entered": its cell stays blank instead of showing .00.
        const Money price = session.prices[static_cast<size_t>(i)];
        if (!price.isZero())
            cells.setText(i, 1, formatNumber(price, "####,,###.00"));
    }
    cells.setCurrent(1, 1);
    grid_->setCells(std::move(cells));
}

void FundCurrValue::typeCharacter(int row, int col, char32_t key)
{
    // This check comes before the column check, so a key typed in the name column of row 31 brings
    // the message too. clearPrice() ignores such rows silently.
    if (row > PriceRowLimit) {
        context_.user.showMessage(context_.state, Message::RowLimit30, this);
        return;
    }
    // Nothing to type into before a price cell was chosen, nor in the names.
    if (row < 1 || col != 1)
        return;
    if (grid_->typeAmount(key, -1) != CellKey::Accepted)
        return;
    // The whole typed text is parsed again after each accepted key: typing 1, 2, 5 stores 1, then
    // 12, then 125. The session is therefore current without a separate confirming step.
    const Money price = parseBoxText(grid_->typedText());
    context_.state.ledger.prices[static_cast<size_t>(row)] = price;
    grid_->setCellText(row, 1, formatNumber(price, "#,,###.00"));
}

// Backspace and Delete both end here and remove the whole price, not one digit. The row check also
// keeps the index into the prices within the funds.
void FundCurrValue::clearPrice(int row, int col)
{
    if (row < 1 || row > PriceRowLimit || col != 1)
        return;
    context_.state.ledger.prices[static_cast<size_t>(row)] = Money();
    // Without this the next key would be added to the digits just erased.
    grid_->typedText().clear();
    grid_->setCellText(row, 1, std::string());
}

void FundCurrValue::calculate()
{
    LedgerSession &session = context_.state.ledger;
    if (firstFundMissingPrice(session.ledger, session.prices)) {
        context_.user.showMessage(context_.state, Message::MissingEntry, this);
        return;
    }
    // Worked out here once, so that a figure beyond the money range stops
    // the user on this screen rather than on an empty table.
    (void)computeCurrentValues(session.ledger, session.prices);
    // Raised after the computation, so that a failure there leaves the flag as it was.
    session.currentValueShown = true;
    context_.state.modeCode.reset();
    if (showTable)
        showTable();
    hide();
    // The click that led here is still being handled by a button of this screen, so deletion waits
    // for the event loop.
    deleteLater();
}

void FundCurrValue::exitToMenu()
{
    exitSequence_.run(context_, this);
}

void FundCurrValue::toggleQuickHelp()
{
    if (help_->isOpen())
        help_->close();
    else
        help_->open(currentPricesHelpText());
}

} // namespace tallimar::ui
