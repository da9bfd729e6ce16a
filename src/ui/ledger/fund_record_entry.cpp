// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/fund_record_entry.h"

#include "core/common/dates.h"
#include "core/common/number_format.h"
#include "core/ledger/transaction_rules.h"
#include "ui/common/accessible_names.h"
#include "ui/common/entry_box.h"
#include "ui/common/text_box_rules.h"
#include "ui/common/user_interaction.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace tallimar::ui {

namespace {

// Shown across the screen while the code box has the focus: codeFocusIn() shows the line and
// codeFocusOut() hides it again.
constexpr const char *LegendText
    = " B= Bought             S=Sold          D=Dividend Shares   C=Cash "
      "Dividend   F=Fee Cash    U=Unit/Share Fee";
constexpr const char *CodeCaption = " Transaction Type.";
// Stands in for CodeCaption while the code box has the focus.
constexpr const char *CodeFocusCaption = " Transaction Type Code.";
constexpr const char *InstructionCompleted = " Instruction completed";
// A typed amount holds at most this many characters; a shown one is never cut.
constexpr int AmountBoxLength = 13;
constexpr int DateBoxLength = 12;
constexpr int FlashMilliseconds = 300;

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// " 5": a count with one leading blank.
QString countText(int count)
{
    return QStringLiteral(" %1").arg(count);
}

// The resting text of the top line. The constructor, ledgerRestored() and the end of a flash all
// put it back through here, so the file name looks the same after each.
QString doneText(const AppState &state)
{
    return QStringLiteral("      ") + qs(state.loadedFileName);
}

} // namespace

// The widgets belong to this class. Which record is shown, whether an entry or a correction is
// running, and whether a typed record is accepted are all asked of entry_, which is given the
// ledger and the mode code of the shared AppState.
FundRecordEntry::FundRecordEntry(ScreenContext context, QWidget *parent)
    : FullScreen(parent)
    , context_(context)
    , state_(context.state)
    , user_(context.user)
    , entry_(context.state.ledger, context.state.modeCode)
{
    // Loading the screen.
    setObjectName(QStringLiteral("FundRecordEntry"));
    context.host.setCaption(QStringLiteral(" Add and Edit Records"));
    // One empty amount per slot. storeRecord() reads the amounts from here and not from the boxes,
    // so values left by an earlier screen must not survive into this one.
    state_.inputValues.assign(RecordSlotCount, Money());
    entry_.clearMode();
    state_.entryEdited = false;
    // Creates every widget used below; the fund list, the top line and the help box are null until
    // it has run.
    build();
    for (const std::string &name : state_.ledger.ledger.fundNames())
        funds_->addItem(qs(name));
    // Row -1 means that no fund is chosen, which lets the placeholder text show. listText() then
    // gives an empty string and listShowsSelectedFund() gives false.
    funds_->setCurrentIndex(-1);
    done_->setText(doneText(state_));
    showCounts();
    help_->setPlainText(qs(recordEntryHelpText(shortDate(today())))
                            .replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Records are only browsed at first. The boxes open through enableEntryBoxes() when an entry
    // starts, and storeRecord() and refuseEntry() lock them again.
    lockEntryBoxes();

    leaving_.release([this] { entry_.leave(); });
    flash_.setInterval(FlashMilliseconds);
    connect(&flash_, &QTimer::timeout, this, [this] { flashStep(); });
}

QWidget *FundRecordEntry::firstFocus() const
{
    return funds_;
}

// Turns the box that the transaction rules name as the next stop into a widget. Save has no box of
// its own and falls through to addRec_, the button that reads "&Save Record" during an entry, so
// Enter in the last box lands there.
QWidget *FundRecordEntry::widgetOf(RecordBox box) const
{
    switch (box) {
    case RecordBox::Code:
        return inTrans_;
    case RecordBox::Date:
        return inDate_;
    case RecordBox::Price:
        return amounts_[amountIndex(RecordSlot::Price)];
    case RecordBox::Shares:
        return amounts_[amountIndex(RecordSlot::Shares)];
    case RecordBox::Commission:
        return amounts_[amountIndex(RecordSlot::Commission)];
    case RecordBox::CashDividend:
        return amounts_[amountIndex(RecordSlot::CashDividend)];
    case RecordBox::Save:
        break;
    }
    return addRec_;
}

// Positions are in design units, not pixels. Qt's Tab order follows the order in which widgets are
// created unless it is set otherwise, so moving a block here can also change the way Tab walks
// through the screen.
void FundRecordEntry::build()
{
    setBackground(colour::Grey);
    // The frame across the top holds the counts and the file name.
    auto *frame = place(new QLabel(this), 0, 0, 9480, 330);
    frame->setObjectName(QStringLiteral("Label15"));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *fundsCaption = place(new QLabel(QStringLiteral("  Funds   ="), this), 30, 45, 1020, 240);
    numFunds_ = place(new QLabel(this), 1080, 45, 600, 240);
    tieToCaption(numFunds_, fundsCaption);
    numFunds_->setObjectName(QStringLiteral("NumFunds"));
    done_ = place(new QLabel(this), 1800, 45, 5700, 240);
    done_->setObjectName(QStringLiteral("Done"));
    done_->setAlignment(Qt::AlignCenter);
    auto *recordsCaption
        = place(new QLabel(QStringLiteral("Records   =  "), this), 7560, 45, 1110, 240);
    numRec_ = place(new QLabel(this), 8700, 45, 700, 240);
    tieToCaption(numRec_, recordsCaption);
    numRec_->setObjectName(QStringLiteral("NumRec"));

    auto *fundCaption
        = place(new QLabel(QStringLiteral(" Name of Fund"), this), 60, 480, 1500, 285);
    fundCaption->setObjectName(QStringLiteral("Label7"));
    funds_ = place(new PickList(this), 1560, 450, 3000, 330);
    funds_->setObjectName(QStringLiteral("Funds"));
    nameByCaption(funds_, fundCaption);
    funds_->setEditable(false);
    funds_->setPlaceholderText(QStringLiteral("Click Dn/Arrow for Funds List"));
    funds_->installEventFilter(this);
    // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex().
    // That is why chooseFund(), addNewFund() and ledgerRestored() can move the list without
    // starting chooseFund() again.
    connect(funds_, &QComboBox::activated, this,
        guarded(context_, this, [this](int index) { chooseFund(index); }));

    legend_ = place(new QLabel(qs(LegendText), this), 0, 870, 9480, 285, 8.25);
    legend_->setObjectName(QStringLiteral("Label9"));
    setBackgroundColour(legend_, colour::Cyan);
    legend_->hide();

    buildBoxes();

    place(
        new QLabel(QStringLiteral("    Entry Help                             PgDn to End"), this),
        4800, 1230, 4620, 285)
        ->setObjectName(QStringLiteral("Label10"));
    help_ = place(new QPlainTextEdit(this), 4800, 1530, 4620, 4320, 8.25, false);
    help_->setObjectName(QStringLiteral("TxtBox"));
    help_->setReadOnly(true);
    // The text can be selected and scrolled from the keyboard although nothing can be typed;
    // refuseTyping() answers a typed character with a beep.
    help_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    help_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    help_->installEventFilter(this);

    buildButtons();
}

namespace {

// The code and date boxes: yellow, right-aligned, their focus seen by the
// screen; what is typed, pasted or dropped into them passes their rules.
void prepareTextBox(QLineEdit *box, int maxLength, QObject *keys)
{
    box->setMaxLength(maxLength);
    makeYellow(box);
    box->setAlignment(Qt::AlignRight);
    box->installEventFilter(keys);
}

// The code box takes the six code letters in either case, and Backspace.
KeyVerdict codeBoxVerdict(char32_t c)
{
    if (c == 8)
        return KeyVerdict::Type;
    // Anything above 127 becomes 0 and is refused before the cast to char. Without that test the
    // cast would keep only the low byte, and U+0142 would pass as 0x42, the letter B.
    const char32_t upper = c < 128 ? QChar::toUpper(c) : 0;
    return upper != 0 && transactionCodeOf(static_cast<char>(upper)) ? KeyVerdict::Type
                                                                     : KeyVerdict::Refuse;
}

// The date box takes digits, the separators of the short date form, the
// blank and Backspace; characters beyond the basic plane are refused like
// any letter.
KeyVerdict dateBoxVerdict(char32_t c)
{
    // Characters are judged one at a time, so "99/99" gets through here. Whether the whole text is
    // a date is tested by parseDate() when the box is left.
    const bool digit = c < 0x10000 && QChar::isDigit(c);
    return digit || c == 8 || c == U'/' || c == U'.' || c == U'-' || c == U' ' ? KeyVerdict::Type
                                                                               : KeyVerdict::Refuse;
}

} // namespace

// Lays the rows out from top to bottom, y growing by Step for each: the code at 1230, the date at
// 1650, the first amount at 2070 and then the other amounts, the book value and the record number.
void FundRecordEntry::buildBoxes()
{
    constexpr int LabelX = 60, LabelW = 2400, BoxX = 2520, BoxW = 2040, H = 315, Step = 420;
    int y = 1230;
    label11_ = place(new QLabel(qs(CodeCaption), this), LabelX, y, LabelW, H);
    label11_->setObjectName(QStringLiteral("Label11"));
    inTrans_ = place(new QLineEdit(this), BoxX, y, BoxW, H);
    inTrans_->setObjectName(QStringLiteral("InTrans"));
    // Room for 12 characters although a code is one letter, because showRecord() puts the name of
    // the transaction into the same box.
    prepareTextBox(inTrans_, 12, this);
    nameByCaption(inTrans_, label11_);

    y += Step;
    auto *dateCaption
        = place(new QLabel(QStringLiteral(" Transaction Date."), this), LabelX, y, LabelW, H);
    dateCaption->setObjectName(QStringLiteral("Label2"));
    inDate_ = place(new QLineEdit(this), BoxX, y, BoxW, H);
    inDate_->setObjectName(QStringLiteral("InDate"));
    nameByCaption(inDate_, dateCaption);
    prepareTextBox(inDate_, DateBoxLength, this);
    // Must follow both prepareTextBox() calls. The boxes have to exist, and Qt runs the event
    // filter installed last first, so the rules see a key before codeKey() does.
    applyBoxRules();

    struct AmountBox
    {
        const char *caption, *label, *box;
    };
    // Read by amountIndex(), so the rows must stay in that order. A swapped row would put a
    // caption beside the wrong amount without any error.
    static const AmountBox boxes[] = {
        { " Price of each Share.", "Label4", "InPrice" },
        { " Number of Shares.", "Label3", "InNumber" },
        { " Total Commission or Fees.", "Label5", "InComm" },
        { " Total of Cash Dividends.", "Label6", "InCashDiv" },
    };
    for (const RecordSlot slot : RecordAmountSlots) {
        const size_t i = amountIndex(slot);
        y += Step;
        amountLabels_[i] = place(new QLabel(qs(boxes[i].caption), this), LabelX, y, LabelW, H);
        amountLabels_[i]->setObjectName(QString::fromLatin1(boxes[i].label));
        amounts_[i] = place(new QLineEdit(this), BoxX, y, BoxW, H);
        amounts_[i]->setObjectName(QString::fromLatin1(boxes[i].box));
        nameByCaption(amounts_[i], amountLabels_[i]);
        EntryRules rules;
        rules.index = indexOf(slot);
        rules.form = slot == RecordSlot::Shares ? DisplayForm::count(0, "####,,##0.0000")
                                                : DisplayForm::money(0, "####,,##0.0000");
        // The callback sets entryEdited, the mark amountKey() tests before it holds the box to its
        // typing length.
        entryBoxes_[i] = new EntryBox(
            amounts_[i], rules, state_, user_, [this] { state_.entryEdited = true; });
        // Installed after the entry box's filter, so this one sees the keys first.
        amounts_[i]->installEventFilter(this);
    }

    y += Step;
    auto *bookCaption
        = place(new QLabel(QStringLiteral(" Book Value."), this), LabelX, y, LabelW, H);
    bookCaption->setObjectName(QStringLiteral("Label12"));
    bookValue_ = place(new QLabel(this), BoxX, y, BoxW, H);
    tieToCaption(bookValue_, bookCaption);
    bookValue_->setObjectName(QStringLiteral("Label13"));
    bookValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bookValue_->setAutoFillBackground(true);
    setBackgroundColour(bookValue_, QColor(0, 255, 0));

    y += Step;
    auto *ordinalCaption
        = place(new QLabel(QStringLiteral(" Record  Number"), this), LabelX, y, LabelW, H);
    ordinalCaption->setObjectName(QStringLiteral("Label16"));
    ordinal_ = place(new QLabel(this), BoxX, y, 800, H);
    tieToCaption(ordinal_, ordinalCaption);
    ordinal_->setObjectName(QStringLiteral("Label8"));
    ordinal_->setAlignment(Qt::AlignCenter);
    ordinal_->setAutoFillBackground(true);
    setBackgroundColour(ordinal_, colour::White);
    prevRec_ = place(makeButton(QStringLiteral("&<<"), this), 3420, y, 540, H);
    prevRec_->setObjectName(QStringLiteral("PrevRec"));
    nextRec_ = place(makeButton(QStringLiteral("&>>"), this), 4020, y, 540, H);
    nextRec_->setObjectName(QStringLiteral("NextRec"));
    connect(prevRec_, &QPushButton::clicked, this, guarded(context_, this, [this] { stepBack(); }));
    connect(
        nextRec_, &QPushButton::clicked, this, guarded(context_, this, [this] { stepForward(); }));
}

void FundRecordEntry::buildButtons()
{
    constexpr int W = 1770, Gap = 90;
    // Each button starts 1860 units after the one before: 90, 1950, 3810, 5670 and 7530. The last
    // one ends at 9300.
    const auto at = [](int i) { return QRect(Gap + i * (W + Gap), 6000, W, 325); };
    ButtonRow bar(this, ButtonRow::StandardFrame, { { BarButton::Exit, at(0) } });
    exit_ = bar.button(BarButton::Exit);
    exit_->setObjectName(QStringLiteral("ExBut"));
    createFund_ = bar.add(QStringLiteral("Add New &Fund"), at(1));
    createFund_->setObjectName(QStringLiteral("createfund"));
    // One button for two actions. showEntryMode() changes its caption between add and save, and
    // the click goes to startOrSaveEntry() either way, where entry_ decides which of the two is
    // meant.
    addRec_ = bar.add(QStringLiteral("&Add Record"), at(2));
    addRec_->setObjectName(QStringLiteral("AddaRec"));
    delRec_ = bar.add(QStringLiteral("&Delete Record"), at(3));
    delRec_->setObjectName(QStringLiteral("DelRec"));
    correct_ = bar.add(QStringLiteral("&Correct Record"), at(4));
    correct_->setObjectName(QStringLiteral("Correctrec"));
    connect(exit_, &QPushButton::clicked, this, guarded(context_, this, [this] { exitToMenu(); }));
    connect(createFund_, &QPushButton::clicked, this,
        guarded(context_, this, [this] { addNewFund(); }));
    connect(addRec_, &QPushButton::clicked, this, guarded(context_, this, [this] { addRecord(); }));
    connect(
        delRec_, &QPushButton::clicked, this, guarded(context_, this, [this] { deleteRecord(); }));
    connect(correct_, &QPushButton::clicked, this,
        guarded(context_, this, [this] { correctRecord(); }));
}

void FundRecordEntry::showCounts()
{
    numFunds_->setText(countText(state_.ledger.ledger.fundCount()));
    numRec_->setText(countText(state_.ledger.ledger.recordCount()));
}

std::string FundRecordEntry::listText() const
{
    return funds_->currentIndex() < 0 ? std::string() : funds_->currentText().toStdString();
}

// True when the list and the ledger agree on the fund. Funds count from 1, so 0 means none; the
// range is tested first so that fundName() is not asked for a fund that does not exist. The
// comparison goes by name, not by row.
bool FundRecordEntry::listShowsSelectedFund() const
{
    const Ledger &ledger = state_.ledger.ledger;
    const int fund = state_.ledger.selectedFund;
    return fund >= 1 && fund <= ledger.fundCount() && funds_->currentIndex() >= 0
        && ledger.fundName(fund) == listText();
}

// The first letter of the box in upper case, so "sold" gives 'S' and a box that is empty or blank
// gives '\0'. It works both on a typed letter and on the name showRecord() puts there.
char FundRecordEntry::codeLetter() const
{
    const QString text = inTrans_->text().trimmed();
    return text.isEmpty() ? '\0' : static_cast<char>(text.at(0).toUpper().toLatin1());
}

std::optional<TransactionCode> FundRecordEntry::typedCode() const
{
    return transactionCodeOf(codeLetter());
}

// Choosing a fund in the list.
void FundRecordEntry::chooseFund(int index)
{
    // A list without a choice is ignored while records are browsed. In entry mode the call goes
    // on, so that entry_.chooseFund() can answer it.
    if (index < 0 && !entry_.entryMode())
        return;
    if (const std::optional<Message> refusal = entry_.chooseFund(listText())) {
        user_.showMessage(state_, *refusal, this);
        // The list already shows the refused choice and has to go back to the fund still selected.
        // Fund 3 is row 2, and no fund (0) gives row -1, an empty list.
        funds_->setCurrentIndex(state_.ledger.selectedFund - 1);
        return;
    }
    if (state_.ledger.selectedFund >= 1)
        funds_->setCurrentIndex(state_.ledger.selectedFund - 1);
    // The fund browsed before may have left one of the two disabled at its first or last record.
    nextRec_->setEnabled(true);
    prevRec_->setEnabled(true);
    clearEntryBoxes();
    // A fund without records goes straight into adding its first one.
    if (!browseFromFirstRecord())
        startOrSaveEntry();
}

// Gives false when the fund has no record. showRecord() then leaves the boxes as they are, so both
// callers clear them before they come here.
bool FundRecordEntry::browseFromFirstRecord()
{
    const std::optional<int> row = entry_.showFirstRecord();
    showRecord(row);
    showRecordOrdinal();
    return row.has_value();
}

void FundRecordEntry::stepForward()
{
    const bool moved = entry_.stepForward();
    if (moved)
        showRecord(entry_.shownRecord());
    showRecordOrdinal();
    prevRec_->setEnabled(true);
    if (!moved) {
        // Disabled only after a step that found no further record, not on reaching the last one.
        // stepBack() enables it again.
        nextRec_->setEnabled(false);
        user_.beep();
    }
}

void FundRecordEntry::stepBack()
{
    const bool moved = entry_.stepBack();
    if (moved)
        showRecord(entry_.shownRecord());
    showRecordOrdinal();
    nextRec_->setEnabled(true);
    if (!moved) {
        prevRec_->setEnabled(false);
        // A disabled button cannot hold the focus, so it goes to the button that still leads
        // somewhere.
        nextRec_->setFocus(Qt::OtherFocusReason);
        user_.beep();
    }
}

// Shows a record and makes it the current row; without a row nothing changes. The amounts go to
// two places, as text into the boxes and as values into the shared state.
void FundRecordEntry::showRecord(std::optional<int> row)
{
    if (!row)
        return;
    const LedgerRecord &record = state_.ledger.ledger.record(*row);
    state_.currentRow = *row;
    const std::string &currency = state_.currency();
    const TypedAmounts amounts = typedAmountsOf(record);
    inTrans_->setText(qs(transactionNameOf(record)));
    inDate_->setText(qs(shortDate(record.date)));
    for (const RecordSlot slot : RecordAmountSlots) {
        const Money value = amounts.in(slot);
        const QString text = qs(entryAmountText(value, slot == RecordSlot::Shares ? "" : currency));
        QLineEdit *box = amounts_[amountIndex(slot)];
        // A shown amount is never cut to the box's typing length.
        box->setMaxLength(std::max(AmountBoxLength, static_cast<int>(text.size())));
        box->setText(text);
        // storeRecord() takes its amounts from these values. A correction therefore starts from
        // the record's own amounts, whatever the formatted text in the boxes looks like.
        state_.setInputValue(slot, value);
    }
    bookValue_->setText(qs(entryAmountText(record.bookValue, currency, true)));
}

void FundRecordEntry::showRecordOrdinal()
{
    // Record 0 means that none is shown; the number box then keeps what it holds.
    if (entry_.shownRecord() != 0)
        ordinal_->setText(QString::number(entry_.ordinal()));
}

// Empties what is seen, not the amounts in state_.inputValues. Those are reset by forgetAmounts(),
// which runs when a code is typed, deleted or refused.
void FundRecordEntry::clearEntryBoxes()
{
    inTrans_->clear();
    inDate_->clear();
    for (QLineEdit *box : amounts_)
        box->clear();
    ordinal_->clear();
    bookValue_->clear();
}

void FundRecordEntry::lockEntryBoxes()
{
    inTrans_->setEnabled(false);
    inDate_->setEnabled(false);
    for (QLineEdit *box : amounts_)
        box->setEnabled(false);
}

void FundRecordEntry::enableEntryBoxes()
{
    if (!entry_.correcting()) {
        inTrans_->setEnabled(true);
        inDate_->setEnabled(true);
        for (QLineEdit *box : amounts_)
            box->setEnabled(true);
        return;
    }
    // A correction keeps the record's code: only the boxes the code takes open.
    inTrans_->setEnabled(false);
    inDate_->setEnabled(true);
    // The code is read from the box, so the box must hold the record's code by now. Without a
    // recognised code only the date opens.
    const std::optional<TransactionCode> code = typedCode();
    if (!code)
        return;
    const TransactionRule &rule = transactionRuleOf(*code);
    for (const RecordSlot slot : RecordAmountSlots)
        amounts_[amountIndex(slot)]->setEnabled(rule.takes(slot));
}

// Hands a finished change to the undo stack of the menu, if the menu has set recordStep. The
// snapshot must be taken before the ledger is touched and this call made after the change, because
// the menu takes the second snapshot during the call.
void FundRecordEntry::stepDone(const char *name, const LedgerSnapshot &before)
{
    if (recordStep)
        recordStep(QString::fromLatin1(name), before);
}

// Called by the menu after Undo or Redo while this screen is open. The step may have added or
// removed a fund, so the list is built anew and the boxes are filled from what entry_ finds to
// show.
void FundRecordEntry::ledgerRestored()
{
    const Ledger &ledger = state_.ledger.ledger;
    funds_->clear();
    for (const std::string &name : ledger.fundNames())
        funds_->addItem(qs(name));
    clearEntryBoxes();
    // Comes before browseFund() is read below, since the fund browsed earlier may no longer be in
    // the restored ledger.
    const std::optional<int> row = entry_.restore();
    if (entry_.browseFund() != 0) {
        funds_->setCurrentIndex(entry_.browseFund() - 1);
        nextRec_->setEnabled(true);
        prevRec_->setEnabled(true);
        showRecord(row);
        showRecordOrdinal();
    } else {
        funds_->setCurrentIndex(-1);
    }
    showCounts();
    // A flash still running would go on announcing a completed instruction that may just have been
    // taken back.
    flash_.stop();
    done_->setText(doneText(state_));
}

void FundRecordEntry::showEntryMode()
{
    const bool on = entry_.entryMode();
    // The menu blocks Undo and Redo while this is on, so the ledger is not exchanged under a half
    // typed record.
    if (entryModeChanged)
        entryModeChanged(on);
    addRec_->setText(on ? QStringLiteral("&Save Record") : QStringLiteral("&Add Record"));
    // During an entry the other buttons disappear, which leaves saving as the button to press.
    // startOrSaveEntry() comes here both when an entry starts and when it is saved, so caption and
    // buttons follow entry_ each time.
    for (QPushButton *button : { createFund_, delRec_, correct_, exit_, prevRec_, nextRec_ })
        button->setVisible(!on);
}

void FundRecordEntry::showAmountBoxes()
{
    for (size_t i = 0; i < amounts_.size(); ++i) {
        amounts_[i]->show();
        amountLabels_[i]->show();
    }
}

void FundRecordEntry::addNewFund()
{
    entry_.clearMode();
    const std::optional<std::string> name = user_.askHeaderLine(state_, this,
        { QStringLiteral(" Type in the name of the fund or company."),
            QStringLiteral("&Add Fund Name") });
    // An empty name counts as a cancel.
    if (!name || name->empty())
        return;
    if (!entry_.canAddFund()) {
        user_.showMessage(state_, Message::FundLimit30, this);
        return;
    }
    enableEntryBoxes();
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    entry_.addFund(*name);
    funds_->addItem(qs(*name));
    // The new fund is the last one: when it makes five funds, it is row 4 of the list.
    funds_->setCurrentIndex(state_.ledger.ledger.fundCount() - 1);
    clearEntryBoxes();
    showCounts();
    // Recorded before the entry of the first record starts. The fund and that record are two
    // steps, and Undo can take back the record and keep the fund.
    stepDone("Add Fund", before);
    startOrSaveEntry();
}

void FundRecordEntry::addRecord()
{
    startOrSaveEntry();
}

void FundRecordEntry::correctRecord()
{
    // Must come first: startOrSaveEntry() asks entry_.correcting() to tell a correction from a new
    // record.
    entry_.beginCorrection();
    startOrSaveEntry();
}

// The one way into an entry and out of it, used for adding, correcting and saving.
// entry_.startOrSave() weighs the chosen fund and whether the code box holds text, and answers
// with a refusal, a save or a start.
void FundRecordEntry::startOrSaveEntry()
{
    const bool correcting = entry_.correcting();
    const EntryStart start
        = entry_.startOrSave(listShowsSelectedFund(), !inTrans_->text().isEmpty());
    if (start.kind == EntryStart::Refused) {
        user_.showMessage(state_, start.refusal, this);
        return;
    }
    // The box of a browsed record holds the name of the transaction. Its first letter is the code,
    // so a text such as "Sold" is cut to "S".
    if (correcting)
        inTrans_->setText(inTrans_->text().left(1));
    enableEntryBoxes();
    if (start.kind == EntryStart::Saving) {
        showEntryMode();
        showAmountBoxes();
        storeRecord();
        return;
    }
    startEntry();
}

void FundRecordEntry::startEntry()
{
    const bool correcting = entry_.correcting();
    // A new record starts with empty boxes; a correction keeps the text of the record to be
    // changed.
    if (!correcting)
        clearEntryBoxes();
    showEntryMode();
    showAmountBoxes();
    // The targets depend on the code in the box, so they are set after the boxes have been cleared
    // or kept.
    setEnterTargets();
    (correcting ? inDate_ : inTrans_)->setFocus(Qt::OtherFocusReason);
}

// Ends an entry that checkEntry() turned down. Nothing is stored and the typed text is not kept:
// the screen returns to a record, if there is one to show, with its boxes locked.
void FundRecordEntry::refuseEntry(Message message)
{
    user_.showMessage(state_, message, this);
    if (!entry_.correcting())
        clearEntryBoxes();
    showRecord(entry_.showNextRecord());
    showRecordOrdinal();
    entry_.endEntry();
    lockEntryBoxes();
}

void FundRecordEntry::storeRecord()
{
    // A box left by the click on "&Save Record" has already stored its amount.
    TypedRecord typed;
    // A letter that is no code leaves codeText empty, and checkEntry() judges the record with
    // that.
    if (const std::optional<TransactionCode> code = typedCode())
        typed.codeText = std::string(1, letterOf(*code));
    typed.dateText = inDate_->text().toStdString();
    typed.amounts = { state_.inputValue(RecordSlot::Price), state_.inputValue(RecordSlot::Shares),
        state_.inputValue(RecordSlot::Commission), state_.inputValue(RecordSlot::CashDividend) };
    // Kept for the name of the undo step, because endEntry() has run by the time the step is
    // recorded.
    const bool correcting = entry_.correcting();
    const RecordEntryResult result = entry_.checkEntry(typed);
    if (!result.stored()) {
        refuseEntry(result.refusal);
        return;
    }
    // Taken after the check and before store(), so that Undo returns to the ledger without this
    // change. A refused entry takes no snapshot.
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    entry_.store(*result.record);
    showRecord(entry_.showNextRecord());
    showRecordOrdinal();
    showCounts();
    signalInstructionCompleted();
    lockEntryBoxes();
    entry_.endEntry();
    stepDone(correcting ? "Correct Record" : "Add Record", before);
}

// More than a display: this is where a stored or deleted record marks the ledger as changed. The
// first flash is drawn at once, and start() restarts a timer already running, so two quick saves
// give one full flash from the beginning.
void FundRecordEntry::signalInstructionCompleted()
{
    state_.ledger.changed = true;
    flashStep_ = 0;
    flashStep();
    flash_.start();
}

// With a step each 300 ms, the text shows at 0 and 600 ms, blanks at 300 and 900 ms, and at 1200
// ms the timer stops and the file name returns.
void FundRecordEntry::flashStep()
{
    static const QString blanks(21, QLatin1Char(' '));
    switch (flashStep_++) {
    case 0:
    case 2:
        done_->setText(qs(InstructionCompleted));
        break;
    case 1:
    case 3:
        done_->setText(blanks);
        break;
    default:
        flash_.stop();
        done_->setText(doneText(state_));
        break;
    }
}

void FundRecordEntry::deleteRecord()
{
    if (!listShowsSelectedFund()) {
        user_.showMessage(state_, Message::NoRecordSelected, this);
        return;
    }
    if (!user_.askYesNo(state_, Question::DeleteRecord, this))
        return;
    // The button has two meanings: a fund with records loses the one on the screen, a fund without
    // any is removed itself. The question before it is the same for both.
    if (entry_.selectedFundHasRecords())
        deleteShownRecord();
    else
        deleteEmptyFund();
}

void FundRecordEntry::deleteShownRecord()
{
    // Only a record of the chosen fund that is on the screen is deleted.
    if (!entry_.shownRecordDeletable()) {
        user_.showMessage(state_, Message::NoRecordSelected, this);
        return;
    }
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    if (entry_.deleteShownRecord() == RecordDeletion::CannotSort) {
        // A date the sort cannot place: the record stays, nothing is lost.
        user_.showMessage(state_, Message::CannotSort, this);
        return;
    }
    showCounts();
    // Cleared before browsing starts again. If that was the fund's last record, nothing is shown
    // afterwards and the boxes stay empty.
    clearEntryBoxes();
    signalInstructionCompleted();
    browseFromFirstRecord();
    stepDone("Delete Record", before);
}

void FundRecordEntry::deleteEmptyFund()
{
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    entry_.deleteSelectedFund();
    // The screen is about to leave, so the timer must not go on writing to its top line.
    flash_.stop();
    stepDone("Delete Fund", before);
    exitToMenu();
}

void FundRecordEntry::exitToMenu()
{
    entry_.clearMode();
    leaving_.run(context_, this);
}

// Keys and focus of the boxes.

void FundRecordEntry::resetTransactionCode()
{
    showAmountBoxes();
    inTrans_->clear();
}

void FundRecordEntry::showBoxesOfCode(std::optional<TransactionCode> code)
{
    // Boxes are hidden only during an entry. While records are browsed, all the amounts stay in
    // view whatever the code.
    if (!code || !entry_.entryMode())
        return;
    const TransactionRule &rule = transactionRuleOf(*code);
    for (const RecordSlot slot : RecordAmountSlots) {
        const size_t i = amountIndex(slot);
        amounts_[i]->setVisible(rule.takes(slot));
        amountLabels_[i]->setVisible(rule.takes(slot));
    }
}

// Tells each amount box where Enter leads, skipping boxes the code does not take. It has to run
// again when the code changes, which startEntry() and codeTyped() see to.
void FundRecordEntry::setEnterTargets()
{
    const std::optional<TransactionCode> code = typedCode();
    for (const RecordSlot slot : RecordAmountSlots)
        entryBoxes_[amountIndex(slot)]->setNext(widgetOf(boxAfter(boxOfSlot(slot), code)));
}

void FundRecordEntry::applyBoxRules()
{
    auto *code = new TextBoxRules(inTrans_, user_, codeBoxVerdict);
    // A key that changes the code forgets the amounts typed for the record
    // (the boxes keep their text); keys that type nothing leave them.
    code->beforeTyping([this] {
        forgetAmounts();
        // The box is emptied before the key goes in, so a second letter replaces the first and
        // does not stand behind it.
        resetTransactionCode();
    });
    code->onRefused([this] { refuseCode(); });
    code->onEnter([this] {
        if (inTrans_->text().isEmpty())
            refuseCode();
        else
            widgetOf(boxAfter(RecordBox::Code, typedCode()))->setFocus(Qt::TabFocusReason);
    });
    // textEdited comes from the user's edits and not from setText(), so codeTyped() can write the
    // upper-case letter back without calling itself.
    connect(inTrans_, &QLineEdit::textEdited, this, [this] { codeTyped(); });

    auto *date = new TextBoxRules(inDate_, user_, dateBoxVerdict);
    date->onEnter(
        [this] { widgetOf(boxAfter(RecordBox::Date, typedCode()))->setFocus(Qt::TabFocusReason); });
}

void FundRecordEntry::forgetAmounts()
{
    for (Money &value : state_.inputValues)
        value = Money();
}

void FundRecordEntry::refuseCode()
{
    forgetAmounts();
    user_.showMessage(state_, Message::TransactionCodes, this);
    resetTransactionCode();
}

// A code letter went in: it shows in upper case with the boxes it takes.
void FundRecordEntry::codeTyped()
{
    const std::optional<TransactionCode> code = typedCode();
    if (!code)
        return;
    inTrans_->setText(QString(QLatin1Char(letterOf(*code))));
    showBoxesOfCode(code);
    setEnterTargets();
}

// Delete erases the whole code and its amounts, as typing a new code does. Returning true keeps
// the key from the box, which has nothing left to delete.
bool FundRecordEntry::codeKey(QKeyEvent *event)
{
    // The box's rules have seen the key first; Delete is left to the screen.
    if (event->key() != Qt::Key_Delete)
        return false;
    forgetAmounts();
    resetTransactionCode();
    return true;
}

bool FundRecordEntry::listKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter goes to ">>" only if it can be used: the button is disabled past the last record
        // and hidden during an entry. The key is swallowed either way.
        if (nextRec_->isEnabled() && nextRec_->isVisible())
            nextRec_->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (event->key() == Qt::Key_Delete)
        return true;
    // A combo box that is not editable jumps to the entry matching a typed letter, which would
    // change the fund by accident.
    return refuseTyping(event);
}

// The list and the help box take no typing: a character is refused.
bool FundRecordEntry::refuseTyping(QKeyEvent *event)
{
    // A key that types no character, such as an arrow, is let through, so the list and the help
    // text can still be moved through.
    if (typedCharacter(*event, Qt::ControlModifier) == 0)
        return false;
    user_.beep();
    return true;
}

// An amount box takes no more than its length of typed characters.
bool FundRecordEntry::amountKey(QLineEdit *box, QKeyEvent *event)
{
    if (typedCharacter(*event, Qt::ControlModifier) == 0)
        return false;
    // The first key of an edit. showRecord() may have widened the box for a long amount, say to 16
    // characters, and here the limit returns to 13. The key itself goes on to the box.
    if (!state_.entryEdited) {
        box->setMaxLength(AmountBoxLength);
        return false;
    }
    // Selected text is replaced by the key, so a full box still accepts one then.
    if (box->hasSelectedText() || box->text().size() < AmountBoxLength)
        return false;
    user_.beep();
    return true;
}

void FundRecordEntry::codeFocusIn()
{
    legend_->show();
    label11_->setText(qs(CodeFocusCaption));
    // Called again since the caption has just changed, so the name given to the box stays in step
    // with it.
    nameByCaption(inTrans_, label11_);
}

void FundRecordEntry::codeFocusOut()
{
    const char letter = codeLetter();
    // Leaving the box cuts its text to the code letter. A locked box shows the name of a browsed
    // record and a correction keeps its code, so both are left alone.
    if (inTrans_->isEnabled() && !entry_.correcting())
        inTrans_->setText(letter ? QString(QLatin1Char(letter)) : QString());
    legend_->hide();
    label11_->setText(qs(CodeCaption));
    nameByCaption(inTrans_, label11_);
}

void FundRecordEntry::dateFocusOut()
{
    // Without a code no record has been begun, so the date may be left unfinished.
    if (inTrans_->text().isEmpty())
        return;
    if (parseDate(inDate_->text().toStdString()))
        return;
    user_.showMessage(state_, Message::DateFormat, this);
    // A text that is no date is replaced by today's date and the focus comes back, so the user can
    // accept it or type another.
    inDate_->setText(qs(shortDate(today())));
    inDate_->setFocus(Qt::OtherFocusReason);
}

namespace {

// Only a move of the focus inside the window enters or leaves a box.
bool focusMoved(QEvent *event)
{
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // A message box or a switch to another program takes the focus for one of these reasons.
    // Without the test, the date check would run on a half typed date and could open its message
    // again.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

bool FundRecordEntry::codeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return codeKey(static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        codeFocusIn();
        break;
    case QEvent::FocusOut:
        if (focusMoved(event))
            codeFocusOut();
        break;
    default:
        break;
    }
    // Focus events are only watched. The line edit needs them itself to draw its cursor and
    // selection.
    return false;
}

bool FundRecordEntry::dateEvent(QEvent *event)
{
    // The date in a locked box comes from a record and was not typed, so it is not checked.
    if (event->type() == QEvent::FocusOut && focusMoved(event) && inDate_->isEnabled())
        dateFocusOut();
    return false;
}

// Sends each event to the handler of its box; true stops it there. The code and date boxes come
// first because they need focus events too, while the others are concerned with keys alone.
bool FundRecordEntry::filterEvent(QObject *watched, QEvent *event)
{
    if (watched == inTrans_)
        return codeEvent(event);
    if (watched == inDate_)
        return dateEvent(event);
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == funds_)
        return listKey(key);
    if (watched == help_)
        return refuseTyping(key);
    for (QLineEdit *box : amounts_)
        if (watched == box)
            return amountKey(box, key);
    return false;
}

bool FundRecordEntry::eventFilter(QObject *watched, QEvent *event)
{
    bool handled = false;
    // An exception must not travel through Qt's event loop. If a handler throws, handled is still
    // false and the event goes on to the base class.
    runGuarded(state_, user_, this, [&] { handled = filterEvent(watched, event); });
    return handled || FullScreen::eventFilter(watched, event);
}

} // namespace tallimar::ui
