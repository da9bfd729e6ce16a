// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/loans/loan_dialogs.h"
#include "ui/common/accessible_names.h"
#include "ui/common/modal_forms.h"
#include "ui/common/screen_parts.h"

#include "core/common/dates.h"
#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/loans/loan_choices.h"
#include "core/loans/loan_layout.h"
#include "core/state/amortization_state.h"
#include "ui/common/editable_grid.h"
#include "ui/common/entry_box.h"
#include "ui/common/fonts.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/user_interaction.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

namespace tallimar::ui {

// Places a child of a dialog in twips at the dialog's scale.
class DialogLayout
{
public:
    // The scale comes from the widget passed in, which in the three dialogs is the screen behind
    // them, not the dialog itself.
    explicit DialogLayout(QWidget *parent)
        : scale_(scaleOf(parent))
    {
    }
    // The scale is in pixels per twip, rounded to the nearest pixel: at 1/15, 375 twips give 25
    // pixels and 1000 give 67.
    int px(int twips) const { return int(std::lround(twips * scale_)); }
    // Returns the widget so that it can be created, placed and stored in one expression. The
    // position counts from the widget's own parent, so a child of a frame is placed within that
    // frame.
    template <typename W>
    W *place(W *widget, int x, int y, int w, int h, double points = 8.25) const
    {
        widget->setGeometry(px(x), px(y), px(w), px(h));
        widget->setFont(scaledFont(QStringLiteral("MS Sans Serif"), points, true, scale_));
        return widget;
    }
    double scale() const { return scale_; }

private:
    double scale_;
};

namespace {

// The additional payments dialog in twips: its place over the outer window
// (left, top, width, height), the grid of at least 20 rows above its two buttons.
constexpr QRect PrePayPlace { 4000, 600, 2150, 5620 };
constexpr int PrePayGridHeight = 4700;
// The heading row is counted in, so at least 19 rows lie below it.
constexpr int PrePayGridRows = 20;
constexpr int PrePayButtonTop = 4800;
constexpr int PrePayButtonHeight = 360;
constexpr int PrePayButtonGap = 60;
constexpr int PrePayOkWidth = 960;
constexpr int PrePayEraseWidth = 1000;

QLabel *cyanLabel(const QString &text, QWidget *parent)
{
    auto label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Box);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    setBackgroundColour(label, colour::Cyan);
    return label;
}

} // namespace

// ---- MortIRFTable ---------------------------------------------------------

MortIRFTable::MortIRFTable(AppState &state, QWidget *parent)
    : QDialog(formOwner(parent))
    , state_(state)
{
    fitLabelsWhenShown(this);
    setObjectName(QStringLiteral("MortIRFTable"));
    setWindowTitle(QStringLiteral("Accelerated payments"));
    setModal(true);
    // The four numbers are top, left, height and width in twips, the order in which MortPrePay
    // hands over its PrePayPlace.
    placeDialog(this, parent, 1680, 3090, 3675, 3555);
    const DialogLayout layout(parent);

    auto frame
        = layout.place(new QGroupBox(QStringLiteral(" Change interest rate factor - days "), this),
            120, 90, 3315, 2000);
    const auto &texts = daysInYearTexts();
    for (int i = 0; i < DaysInYearChoices; ++i) {
        auto option
            = layout.place(new QRadioButton(QString::fromStdString(texts[size_t(i)]), frame), 900,
                400 + i * 390, 1600, 330);
        option->setObjectName(QStringLiteral("IRFactor%1").arg(i));
        // clicked, unlike toggled, is not emitted by setChecked(), so marking the stored choice
        // below writes nothing back to the state.
        connect(option, &QRadioButton::clicked, this, [this, i] { choose(i); });
        // Kept in the order of the choices, because option() and the stored choice both index this
        // list.
        options_.push_back(option);
    }
    layout.place(cyanLabel(QStringLiteral("Most Financial Institutions use 365"), this), 120, 2190,
        3315, 480);
    exit_ = layout.place(new QPushButton(QStringLiteral("E&xit"), this), 1230, 2790, 1095, 375);
    exit_->setObjectName(QStringLiteral("Exit"));
    // There is nothing left to store here: each click on an option has already changed the loan.
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);

    // A stored choice out of range still marks a button: -1 marks the first. The state itself
    // keeps its value until an option is clicked.
    const int choice = std::clamp(state_.loan.daysInYearChoice, 0, DaysInYearChoices - 1);
    options_[size_t(choice)]->setChecked(true);
    options_[size_t(choice)]->setFocus();
}

void MortIRFTable::choose(int index)
{
    chooseDaysInYear(state_.loan, index);
}

// ---- MortPrePay -----------------------------------------------------------

MortPrePay::MortPrePay(AppState &state, UserInteraction &user, QWidget *parent)
    : QDialog(formOwner(parent))
    , state_(state)
{
    fitLabelsWhenShown(this);
    setObjectName(QStringLiteral("MortPrePay"));
    setWindowTitle(QStringLiteral("Additional Payments"));
    setModal(true);
    placeDialog(
        this, parent, PrePayPlace.y(), PrePayPlace.x(), PrePayPlace.height(), PrePayPlace.width());
    const DialogLayout layout(parent);

    MoneyTable &table = state_.loan.additionalPaymentTable;
    // The last column and last year are indexes, so each size must be greater than them. This
    // check comes before offeredRows(), which reads the amounts up to AdditionalPaymentLastYear.
    if (table.columns() <= AdditionalPaymentTableLastColumn
        || table.rows() <= AdditionalPaymentLastYear)
        discardAdditionalPayments(state_.loan);
    // Set once, before the grid is filled: offeredRows(), eraseAll() and offeredYears() all rely
    // on it.
    years_ = offeredAdditionalPaymentYears(term());

    grid_ = new EditableGrid(user, this);
    grid_->setObjectName(QStringLiteral("PGrid"));
    grid_->setTableName(QStringLiteral("Additional Payments"));
    layout.place(grid_, 0, 0, PrePayPlace.width(), PrePayGridHeight);
    grid_->horizontalHeader()->setFont(grid_->font());
    grid_->setScale(layout.scale());
    grid_->setCells(offeredRows());
    // Row 1 is the first year and column 1 its amount; row 0 holds the headings. The row exists
    // even when no year is offered, as the grid has a minimum number of rows.
    grid_->chooseCell(1, 1);
    takeGridKeys();

    ok_ = layout.place(new QPushButton(QStringLiteral("&OK"), this), PrePayButtonGap,
        PrePayButtonTop, PrePayOkWidth, PrePayButtonHeight);
    ok_->setObjectName(QStringLiteral("UsePrePay"));
    erase_ = layout.place(new QPushButton(QStringLiteral("&Erase all"), this),
        2 * PrePayButtonGap + PrePayOkWidth, PrePayButtonTop, PrePayEraseWidth, PrePayButtonHeight);
    erase_->setObjectName(QStringLiteral("DoNotUse"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // The grid is not redrawn after erasing, since the dialog closes at once; accept() leads to
    // done(), which counts the payments again.
    connect(erase_, &QPushButton::clicked, this, [this] {
        eraseAll();
        accept();
    });
    // Runs after both buttons are placed and the title is set, because it measures all three.
    fitWidth(layout);
    grid_->setFocus();
}

// Builds the cells from the loan's table, and also writes to that table: while it holds no amount
// at all, the offered years get their numbers in its year column.
GridModel MortPrePay::offeredRows()
{
    MoneyTable &table = state_.loan.additionalPaymentTable;
    GridModel cells;
    cells.setCols(2);
    // One row more than the years, for the headings: a term of 30 offers 31 rows, while a term of
    // 10 gives 20 rows, of which 11 to 19 stay blank.
    cells.setRows(std::max(years_ + 1, PrePayGridRows));
    cells.setRowHeight0(460);
    cells.setWidthIncrements({ 200, 460 });
    cells.setColAlignment(0, CellAlignment::Centre);
    cells.setColAlignment(1, CellAlignment::Right);
    cells.setHeadings({ "Year Number", "Amount of Payment" });
    bool anyAmount = false;
    // Looks through the whole table, not just the offered years: with 10 years offered, an amount
    // in year 12 still counts and leaves the year column as it is.
    for (int k = 1; k <= AdditionalPaymentLastYear; ++k)
        anyAmount = anyAmount || !table.at(AdditionalPaymentColumn::Amount, k).isZero();
    for (int k = 1; k <= years_; ++k) {
        if (!anyAmount)
            table.at(AdditionalPaymentColumn::Year, k) = Money::fromInt(k);
        cells.setText(k, 0, std::to_string(k));
        cells.setText(
            k, 1, formatNumber(table.at(AdditionalPaymentColumn::Amount, k), "###,###.00"));
    }
    return cells;
}

// Each handler changes the loan's table first and the cell with it, so the state is up to date
// after every key and "&OK" has nothing to collect.
void MortPrePay::takeGridKeys()
{
    grid_->onDelete = [this](int row, int col) {
        if (col != 1)
            return;
        // The typed text is emptied along with the amount, otherwise the next digit would continue
        // the deleted number.
        grid_->typedText().clear();
        amount(row) = Money();
        grid_->setCellText(row, 1, ".00");
    };
    // Backspace drops the whole amount, not just its last digit. In the year column it only
    // empties the typed text.
    grid_->onBackspace = [this](int row, int col) {
        grid_->typedText().clear();
        if (col == 1) {
            amount(row) = Money();
            showAmount(row, "###,,###.00");
        }
    };
    grid_->onCharacter = [this](int row, int col, char32_t key) {
        if (key == U'"' || col != 1)
            return;
        if (grid_->typeAmount(key) != CellKey::Accepted)
            return;
        // The whole text typed so far is parsed again, not the single key, so the stored amount is
        // replaced and never added to.
        amount(row) = parseBoxText(grid_->typedText());
        // The year number is stored beside the amount, because offeredRows() fills that column
        // only while the table has no amounts.
        state_.loan.additionalPaymentTable.at(AdditionalPaymentColumn::Year, row)
            = Money::fromInt(row);
        showAmount(row, "###,,###.00");
    };
}

void MortPrePay::fitWidth(const DialogLayout &layout)
{
    // The dialog is drawn narrow: at a small scale the frame would cut its
    // caption and the buttons their texts. It grows to hold both, and the
    // grid fills its width, so that its scroll bar shows whole.
    const int gap = layout.px(PrePayButtonGap);
    // The size hint depends on the font, which place() has already set at the dialog's scale.
    const int okWidth = std::max(ok_->width(), ok_->sizeHint().width());
    const int eraseWidth = std::max(erase_->width(), erase_->sizeHint().width());
    const int captionWidth = captionRoom(windowTitle());
    // Three gaps: left of "&OK", between the buttons and right of "&Erase all". For widths of 64
    // and 67 and a gap of 4, the buttons need 143 pixels.
    const int width = std::max({ this->width(), okWidth + eraseWidth + 3 * gap, captionWidth });
    setFixedSize(width, height());
    grid_->setGeometry(0, 0, width, grid_->height());
    // The two buttons side by side in the middle.
    const int left = (width - okWidth - gap - eraseWidth) / 2;
    // In a width of 143 pixels, with buttons of 64 and 67 and a gap of 4, "&OK" starts at 4 and
    // "&Erase all" at 72, which leaves 4 on the right.
    ok_->setGeometry(left, ok_->y(), okWidth, ok_->height());
    erase_->setGeometry(left + okWidth + gap, erase_->y(), eraseWidth, erase_->height());
}

Money MortPrePay::term() const
{
    return state_.inputValue(LoanSlot::Term);
}

// Gives a reference into the loan's table, so assigning to it changes the state directly. The row
// is held between 0 and AdditionalPaymentLastYear.
Money &MortPrePay::amount(int row)
{
    return state_.loan.additionalPaymentTable.at(
        AdditionalPaymentColumn::Amount, std::clamp(row, 0, AdditionalPaymentLastYear));
}

// Shows the stored amount rather than the typed text, so the amount must be assigned first.
void MortPrePay::showAmount(int row, const char *pattern)
{
    grid_->setCellText(row, 1, formatNumber(amount(row), pattern));
}

// Clears the offered years only; amounts of later years stay in the table.
void MortPrePay::eraseAll()
{
    for (int k = 1; k <= years_; ++k)
        amount(k) = Money();
}

void MortPrePay::done(int result)
{
    // Only the offered years count; an amount below them stays in the table
    // and is applied if the schedule reaches its year.
    state_.loan.additionalPaymentCount
        = countAdditionalPayments(additionalPaymentsByYear(state_.loan), term());
    // Closing comes last, so whoever is told that the dialog has finished already finds the new
    // count.
    QDialog::done(result);
}

// ---- MortDateInput --------------------------------------------------------

MortDateInput::MortDateInput(AppState &state, UserInteraction &user, QWidget *parent)
    : QDialog(formOwner(parent))
    , state_(state)
    , user_(user)
    , over_(parent)
{
    fitLabelsWhenShown(this);
    setObjectName(QStringLiteral("MortDateInput"));
    setWindowTitle(QStringLiteral("Date Input"));
    setModal(true);
    placeDialog(this, parent, 2250, 3180, 2130, 3105);
    const DialogLayout layout(parent);

    QLabel *caption
        = layout.place(cyanLabel(QStringLiteral(" Type in the date of   the first payment"), this),
            120, 90, 2835, 600);
    inDate_ = layout.place(new QLineEdit(this), 570, 810, 1935, 360, 9.75);
    nameByCaption(inDate_, caption);
    inDate_->setObjectName(QStringLiteral("InDate"));
    inDate_->setAlignment(Qt::AlignCenter);
    inDate_->setContextMenuPolicy(Qt::NoContextMenu);
    makeYellow(inDate_);
    ok_ = layout.place(new QPushButton(QStringLiteral("&OK"), this), 1020, 1380, 1035, 360);
    ok_->setObjectName(QStringLiteral("OkExit"));
    connect(
        ok_, &QPushButton::clicked, this, guarded(state_, user_, this, [this] { okClicked(); }));

    // This flag is shared through AppState. It must start as false, so that the first key typed
    // replaces the date shown instead of adding to it.
    state_.entryEdited = false;
    inDate_->setText(QString::fromStdString(shortDate(state_.firstPaymentDate)));
    inDate_->installEventFilter(this);
    inDate_->setFocus();
}

bool MortDateInput::takeDate()
{
    const std::optional<Date> date = parseDate(inDate_->text().trimmed().toStdString());
    // Cleared whether or not the date is readable: in both cases the box ends up showing a stored
    // date, which the next typed key should replace.
    state_.entryEdited = false;
    if (date) {
        state_.firstPaymentDate = *date;
        inDate_->setText(QString::fromStdString(shortDate(*date)));
        refused_ = false;
        return true;
    }
    // Set before the message is shown, so that it already holds for a click on "&OK" handled while
    // the message is open.
    refused_ = true;
    // The message box is placed over the screen, as every message is.
    user_.showMessage(state_, Message::InvalidDate, over_ ? over_.data() : this);
    inDate_->setText(QString::fromStdString(shortDate(state_.firstPaymentDate)));
    inDate_->setFocus(Qt::OtherFocusReason);
    // A click on "&OK" that moved the focus is ignored once; when the message
    // box took that click, nothing is left to ignore.
    QTimer::singleShot(0, this, [this] { refused_ = false; });
    return false;
}

// With the mouse, the click first takes the focus from the date box, so takeDate() has usually run
// before this is called.
void MortDateInput::okClicked()
{
    if (refused_) {
        refused_ = false;
        return;
    }
    // A date typed but not yet taken (the access key, or a window that never
    // saw the box lose the focus) is taken first.
    if (state_.entryEdited && !takeDate())
        return;
    accept();
}

// Watches the date box for two things: keys, to start a new entry or leave the box, and the loss
// of focus, to take the date.
bool MortDateInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == inDate_) {
        if (event->type() == QEvent::KeyPress) {
            auto key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Moving the focus makes the box lose it, which takes the date below. The key is
                // consumed here, so the dialog stays open and "&OK" needs a press of its own.
                ok_->setFocus(Qt::TabFocusReason);
                return true;
            }
            // Keys without text, such as the arrows or Shift, leave the old date in place. The
            // first key with text empties the box and then goes on to it, so typing 5 leaves just
            // 5.
            if (!key->text().isEmpty() && !state_.entryEdited) {
                inDate_->clear();
                state_.entryEdited = true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // A popup or a switch to another window does not count as leaving the box, so a
            // half-typed date is not refused for that.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                takeDate();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tallimar::ui
