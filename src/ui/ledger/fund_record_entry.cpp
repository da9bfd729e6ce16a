// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/fund_record_entry.h"

#include "core/common/dates.h"
#include "core/common/number_format.h"
#include "core/ledger/ledger_sort.h"
#include "core/ledger/transaction_rules.h"
#include "ui/common/accessible_names.h"
#include "ui/common/entry_box.h"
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
#include <map>

namespace tallimar::ui {

namespace {

constexpr const char *LegendText
    = " B= Bought             S=Sold          D=Dividend Shares   C=Cash "
      "Dividend   F=Fee Cash    U=Unit/Share Fee";
constexpr const char *CodeCaption = " Transaction Type.";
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

QString doneText(const AppState &state)
{
    return QStringLiteral("      ") + qs(state.loadedFileName);
}

// The example blocks of the Entry Help: the lines that are not empty, by
// their line number within the 23 lines of the block ("today" is the date).
struct HelpExample
{
    std::map<int, std::string> lines;
};

std::vector<HelpExample> helpExamples()
{
    const std::string today = "today";
    return {
        { { { 1, " Shows data entry for shares Bought." }, { 4, " B" }, { 6, today },
            { 8, " 10.00" }, { 10, " 100" }, { 12, " 50.00 or 0" } } },
        { { { 1, " Shows data entry for shares Sold. " }, { 4, " S" }, { 6, today },
            { 8, " 10.00" }, { 10, " 100" }, { 12, " 50.00 or 0" } } },
        { { { 1, " Shows data entry for total Cash Dividends." }, { 4, " C" }, { 6, today },
            { 15, " 100.00" } } },
        { { { 1, " Shows data entry for shares received as" },
            { 2, " Dividends. (Mainly used by Mutual Funds)." }, { 4, " D" }, { 6, today },
            { 8, " 10.00" }, { 10, " 10" },
            { 19, " Also use for stock splits, enter the Price of" },
            { 20, " each Share as: 0.0001 and the total Number" },
            { 21, " of Shares received." } } },
        { { { 1, " Shows data entry for a cash Fee charged" },
            { 2, " that was not part of a trade." }, { 4, " F" }, { 6, today },
            { 13, " 100.00 " } } },
        { { { 1, " Shows data entry for Units/Shares sold to" },
            { 2, " pay Management Fee. (Mutual Funds)." }, { 4, " U" }, { 6, today },
            { 8, " 10.00" }, { 10, " 5" }, { 18, " Also use for reverse stock splits (where" },
            { 19, " the number of shares decrease), enter the" },
            { 20, " Price of each Share as: 0.0001 and the total" },
            { 21, " Number of Shares reduction." } } },
    };
}

} // namespace

std::string entryHelpText(const std::string &todayShortDate)
{
    static const char *const paragraphs[] = {
        "On startup the edit/display form on left will be blank, if you have loaded a file then "
        "click on DnArrow beside Name of Fund to see list of funds in the file, select a company "
        "by clicking on it and its records will be shown.",
        "You must use the Add New Fund, Add Record or Correct Record buttons to activate the "
        "record form for data entry  - all toolbar buttons will disappear and be replaced with "
        "Save Record button.",
        "When a transaction code is chosen only the input boxes required will be shown.",
        "It is important to choose the right code for a transaction as this code is used by the "
        "program to calculate results.",
        "Shown below are 6 examples which cover all possible transactions - most people will use "
        "only 3 of them.",
        "              To Create a New File.",
        "With no file loaded.",
        "Click Add New Fund, type the fund name, Ok.",
        "Type the Transaction Type Code.",
        "Type the date.",
        "Type your data in the input boxes shown, click Save Record.",
        "Add more funds to the file at anytime by clicking Add New Fund.",
        "To add additional records to a company, select it from the fund list so that it shows "
        "in the Name of Fund box. Click Add Record and enter your data then click Save Record.",
        "Save and name your file with Save Current File to Disk from the Fund Management Menu.",
    };
    static const char *const closing[] = {
        "Record: Clicking << or >> buttons will scroll through the selected Fund and show its "
        "records and number.",
        "",
        "Correct Record: With the record displayed.",
        "click Correct Record button. Only cells used by that transaction type code will be "
        "active. ",
        "Make your changes then click Save Record.",
        "",
        "Name or Type Code cannot be changed.",
        "",
        "Click Delete Record to delete record shown.",
        "",
        "To Delete a Fund Name all records in Fund must be deleted first. With no records left, "
        "Delete Record will then delete the Fund Name.",
        "",
        "Book Value: A positive figure represents cash paid out by you, a negative figure cash "
        "received and .00 a none cash transaction",
        "",
        "Load the file DtaSampl.KVS and try out all the features.",
    };
    std::vector<std::string> lines;
    for (const char *paragraph : paragraphs) {
        lines.emplace_back(paragraph);
        lines.emplace_back();
    }
    for (const HelpExample &example : helpExamples())
        for (int line = 1; line <= 23; ++line) {
            const auto found = example.lines.find(line);
            if (found == example.lines.end())
                lines.emplace_back();
            else if (found->second == "today")
                lines.push_back(" " + todayShortDate);
            else
                lines.push_back(found->second);
        }
    for (const char *line : closing)
        lines.emplace_back(line);
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

FundRecordEntry::FundRecordEntry(ScreenContext context, QWidget *parent)
    : FullScreen(parent)
    , context_(context)
    , state_(context.state)
    , user_(context.user)
{
    // Loading the screen.
    context.host.setCaption(QStringLiteral(" Add and Edit Records"));
    state_.inputValues.assign(6, Money());
    state_.modeCode.reset();
    state_.entryEdited = false;
    build();
    for (const std::string &name : state_.ledger.ledger.fundNames())
        funds_->addItem(qs(name));
    funds_->setCurrentIndex(-1);
    done_->setText(doneText(state_));
    showCounts();
    browseFund_ = 0;
    recordCursor_ = 0;
    help_->setPlainText(
        qs(entryHelpText(shortDate(today()))).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    lockEntryBoxes();

    leaving_.release([this] {
        state_.modeCode.reset();
        recordCursor_ = 0;
        shownRecord_ = 0;
    });
    flash_.setInterval(FlashMilliseconds);
    connect(&flash_, &QTimer::timeout, this, [this] { flashStep(); });
}

QWidget *FundRecordEntry::firstFocus() const
{
    return funds_;
}

void FundRecordEntry::build()
{
    setBackground(colour::Grey);
    // The frame across the top holds the counts and the file name.
    auto *frame = place(new QLabel(this), 0, 0, 9480, 330);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    place(new QLabel(QStringLiteral("  Funds   ="), this), 30, 45, 1020, 240);
    numFunds_ = place(new QLabel(this), 1080, 45, 600, 240);
    done_ = place(new QLabel(this), 1800, 45, 5700, 240);
    done_->setAlignment(Qt::AlignCenter);
    place(new QLabel(QStringLiteral("Records   =  "), this), 7560, 45, 1110, 240);
    numRec_ = place(new QLabel(this), 8700, 45, 700, 240);

    auto *fundCaption
        = place(new QLabel(QStringLiteral(" Name of Fund"), this), 60, 480, 1500, 285);
    funds_ = place(new QComboBox(this), 1560, 450, 3000, 330);
    nameByCaption(funds_, fundCaption);
    funds_->setEditable(false);
    funds_->setPlaceholderText(QStringLiteral("Click Dn/Arrow for Funds List"));
    funds_->installEventFilter(this);
    connect(funds_, &QComboBox::activated, this,
        guarded(context_, this, [this](int index) { chooseFund(index); }));

    legend_ = place(new QLabel(qs(LegendText), this), 0, 870, 9480, 285, 8.25);
    setBackgroundColour(legend_, colour::Cyan);
    legend_->hide();

    buildBoxes();

    place(
        new QLabel(QStringLiteral("    Entry Help                             PgDn to End"), this),
        4800, 1230, 4620, 285);
    help_ = place(new QPlainTextEdit(this), 4800, 1530, 4620, 4320, 8.25, false);
    help_->setReadOnly(true);
    help_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    help_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    help_->installEventFilter(this);

    buildButtons();
}

void FundRecordEntry::buildBoxes()
{
    constexpr int LabelX = 60, LabelW = 2400, BoxX = 2520, BoxW = 2040, H = 315, Step = 420;
    int y = 1230;
    label11_ = place(new QLabel(qs(CodeCaption), this), LabelX, y, LabelW, H);
    inTrans_ = place(new QLineEdit(this), BoxX, y, BoxW, H);
    inTrans_->setMaxLength(12);
    makeYellow(inTrans_);
    inTrans_->setAlignment(Qt::AlignRight);
    inTrans_->setContextMenuPolicy(Qt::NoContextMenu);
    inTrans_->setAcceptDrops(false);
    inTrans_->installEventFilter(this);
    nameByCaption(inTrans_, label11_);

    y += Step;
    auto *dateCaption
        = place(new QLabel(QStringLiteral(" Transaction Date."), this), LabelX, y, LabelW, H);
    inDate_ = place(new QLineEdit(this), BoxX, y, BoxW, H);
    nameByCaption(inDate_, dateCaption);
    inDate_->setMaxLength(DateBoxLength);
    makeYellow(inDate_);
    inDate_->setAlignment(Qt::AlignRight);
    inDate_->setContextMenuPolicy(Qt::NoContextMenu);
    inDate_->setAcceptDrops(false);
    inDate_->installEventFilter(this);

    const char *captions[] = { " Price of each Share.", " Number of Shares.",
        " Total Commission or Fees.", " Total of Cash Dividends." };
    for (int i = 0; i < 4; ++i) {
        y += Step;
        amountLabels_[i] = place(new QLabel(qs(captions[i]), this), LabelX, y, LabelW, H);
        amounts_[i] = place(new QLineEdit(this), BoxX, y, BoxW, H);
        nameByCaption(amounts_[i], amountLabels_[i]);
        EntryRules rules;
        rules.index = i + 1;
        rules.form = i == Shares ? DisplayForm::count(0, "####,,##0.0000")
                                 : DisplayForm::money(0, "####,,##0.0000");
        entryBoxes_[i] = new EntryBox(
            amounts_[i], rules, state_, user_, [this] { state_.entryEdited = true; });
        // Installed after the entry box's filter, so this one sees the keys first.
        amounts_[i]->installEventFilter(this);
    }

    y += Step;
    place(new QLabel(QStringLiteral(" Book Value."), this), LabelX, y, LabelW, H);
    bookValue_ = place(new QLabel(this), BoxX, y, BoxW, H);
    bookValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bookValue_->setAutoFillBackground(true);
    setBackgroundColour(bookValue_, QColor(0, 255, 0));

    y += Step;
    place(new QLabel(QStringLiteral(" Record  Number"), this), LabelX, y, LabelW, H);
    ordinal_ = place(new QLabel(this), BoxX, y, 800, H);
    ordinal_->setAlignment(Qt::AlignCenter);
    ordinal_->setAutoFillBackground(true);
    setBackgroundColour(ordinal_, colour::White);
    prevRec_ = place(makeButton(QStringLiteral("&<<"), this), 3420, y, 540, H);
    nextRec_ = place(makeButton(QStringLiteral("&>>"), this), 4020, y, 540, H);
    connect(prevRec_, &QPushButton::clicked, this, guarded(context_, this, [this] { stepBack(); }));
    connect(
        nextRec_, &QPushButton::clicked, this, guarded(context_, this, [this] { stepForward(); }));
}

void FundRecordEntry::buildButtons()
{
    constexpr int W = 1770, Gap = 90;
    const auto at = [](int i) { return QRect(Gap + i * (W + Gap), 6000, W, 325); };
    ButtonRow bar(this, ButtonRow::StandardFrame, { { BarButton::Exit, at(0) } });
    exit_ = bar.button(BarButton::Exit);
    createFund_ = bar.add(QStringLiteral("Add New &Fund"), at(1));
    addRec_ = bar.add(QStringLiteral("&Add Record"), at(2));
    delRec_ = bar.add(QStringLiteral("&Delete Record"), at(3));
    correct_ = bar.add(QStringLiteral("&Correct Record"), at(4));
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

const std::string &FundRecordEntry::listText() const
{
    static std::string text;
    text = funds_->currentIndex() < 0 ? std::string() : funds_->currentText().toStdString();
    return text;
}

bool FundRecordEntry::listShowsSelectedFund() const
{
    const Ledger &ledger = state_.ledger.ledger;
    const int fund = state_.ledger.selectedFund;
    return fund >= 1 && fund <= ledger.fundCount() && funds_->currentIndex() >= 0
        && ledger.fundName(fund) == listText();
}

char FundRecordEntry::codeLetter() const
{
    const QString text = inTrans_->text().trimmed();
    return text.isEmpty() ? '\0' : static_cast<char>(text.at(0).toUpper().toLatin1());
}

// Choosing a fund in the list.
void FundRecordEntry::chooseFund(int index)
{
    if (entryMode_) {
        user_.showMessage(state_, Message::SaveRecordBeforeChangingFund, this);
        funds_->setCurrentIndex(state_.ledger.selectedFund - 1);
        return;
    }
    if (index < 0)
        return;
    const Ledger &ledger = state_.ledger.ledger;
    const std::string text = listText();
    // A name given to two funds chooses the later one.
    for (int fund = 1; fund <= ledger.fundCount(); ++fund)
        if (ledger.fundName(fund) == text) {
            state_.ledger.selectedFund = fund;
            browseFund_ = fund;
        }
    if (state_.ledger.selectedFund >= 1)
        funds_->setCurrentIndex(state_.ledger.selectedFund - 1);
    nextRec_->setEnabled(true);
    prevRec_->setEnabled(true);
    recordCursor_ = 1;
    shownRecord_ = 0;
    clearEntryBoxes();
    showNextRecordOfFund();
    showRecordOrdinal();
    if (inTrans_->text().isEmpty()) {
        recordCursor_ = 0;
        startOrSaveEntry();
    }
}

void FundRecordEntry::stepForward()
{
    recordCursor_ += 1;
    showNextRecordOfFund();
    showRecordOrdinal();
    prevRec_->setEnabled(true);
    if (recordCursor_ != shownRecord_) {
        recordCursor_ = shownRecord_;
        nextRec_->setEnabled(false);
        user_.beep();
    }
}

void FundRecordEntry::stepBack()
{
    recordCursor_ -= 1;
    showPreviousRecordOfFund();
    showRecordOrdinal();
    nextRec_->setEnabled(true);
    if (recordCursor_ != shownRecord_) {
        recordCursor_ = shownRecord_;
        prevRec_->setEnabled(false);
        nextRec_->setFocus(Qt::OtherFocusReason);
        user_.beep();
    }
}

void FundRecordEntry::showNextRecordOfFund()
{
    const Ledger &ledger = state_.ledger.ledger;
    for (int row = std::max(recordCursor_, 1); row <= ledger.recordCount(); ++row)
        if (ledger.record(row).fund == browseFund_) {
            showRecord(row);
            return;
        }
}

void FundRecordEntry::showPreviousRecordOfFund()
{
    const Ledger &ledger = state_.ledger.ledger;
    for (int row = std::min(recordCursor_, ledger.recordCount()); row >= 1; --row)
        if (ledger.record(row).fund == browseFund_) {
            showRecord(row);
            return;
        }
}

void FundRecordEntry::showRecord(int row)
{
    const LedgerRecord &record = state_.ledger.ledger.record(row);
    recordCursor_ = row;
    shownRecord_ = row;
    state_.currentRow = row;
    const std::string &currency = state_.currency();
    const TypedAmounts amounts = typedAmountsOf(record);
    inTrans_->setText(qs(transactionNameOf(record)));
    inDate_->setText(qs(shortDate(record.date)));
    const Money values[]
        = { amounts.price, amounts.shares, amounts.commission, amounts.cashDividend };
    for (int i = 0; i < 4; ++i) {
        const QString text = qs(entryAmountText(values[i], i == Shares ? "" : currency));
        // A shown amount is never cut to the box's typing length.
        amounts_[i]->setMaxLength(std::max(AmountBoxLength, static_cast<int>(text.size())));
        amounts_[i]->setText(text);
        state_.inputValues[static_cast<size_t>(i) + 1] = values[i];
    }
    bookValue_->setText(qs(entryAmountText(record.bookValue, currency, true)));
}

void FundRecordEntry::showRecordOrdinal()
{
    if (shownRecord_ == 0)
        return;
    const Ledger &ledger = state_.ledger.ledger;
    int count = 0;
    for (int row = 1; row <= shownRecord_ && row <= ledger.recordCount(); ++row)
        if (ledger.record(row).fund == browseFund_)
            ++count;
    ordinal_->setText(QString::number(count));
}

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
    if (!state_.modeCode.correctingRecord()) {
        inTrans_->setEnabled(true);
        inDate_->setEnabled(true);
        for (QLineEdit *box : amounts_)
            box->setEnabled(true);
        return;
    }
    // A correction keeps the record's code: only the boxes the code takes open.
    inTrans_->setEnabled(false);
    inDate_->setEnabled(true);
    const std::optional<TransactionCode> code = transactionCodeOf(codeLetter());
    if (!code)
        return;
    const TransactionRule &rule = transactionRuleOf(*code);
    amounts_[Price]->setEnabled(rule.takesPrice());
    amounts_[Shares]->setEnabled(rule.takesShares());
    amounts_[Commission]->setEnabled(rule.takesCommission());
    amounts_[CashDividend]->setEnabled(rule.takesCashDividend());
}

void FundRecordEntry::stepDone(const char *name, const LedgerSnapshot &before)
{
    if (recordStep)
        recordStep(QString::fromLatin1(name), before);
}

void FundRecordEntry::ledgerRestored()
{
    const Ledger &ledger = state_.ledger.ledger;
    funds_->clear();
    for (const std::string &name : ledger.fundNames())
        funds_->addItem(qs(name));
    const int fund = state_.ledger.selectedFund;
    clearEntryBoxes();
    shownRecord_ = 0;
    if (fund >= 1 && fund <= ledger.fundCount()) {
        funds_->setCurrentIndex(fund - 1);
        browseFund_ = fund;
        recordCursor_ = 1;
        nextRec_->setEnabled(true);
        prevRec_->setEnabled(true);
        showNextRecordOfFund();
        showRecordOrdinal();
        if (inTrans_->text().isEmpty())
            recordCursor_ = 0;
    } else {
        funds_->setCurrentIndex(-1);
        browseFund_ = 0;
        recordCursor_ = 0;
    }
    showCounts();
    flash_.stop();
    done_->setText(doneText(state_));
}

void FundRecordEntry::setEntryMode(bool on)
{
    entryMode_ = on;
    if (entryModeChanged)
        entryModeChanged(on);
    addRec_->setText(on ? QStringLiteral("&Save Record") : QStringLiteral("&Add Record"));
    for (QPushButton *button : { createFund_, delRec_, correct_, exit_, prevRec_, nextRec_ })
        button->setVisible(!on);
}

void FundRecordEntry::addNewFund()
{
    state_.modeCode.reset();
    const std::optional<std::string> name = user_.askHeaderLine(state_, this,
        { QStringLiteral(" Type in the name of the fund or company."),
            QStringLiteral("&Add Fund Name") });
    if (!name || name->empty())
        return;
    Ledger &ledger = state_.ledger.ledger;
    if (ledger.fundCount() >= FundLimit) {
        user_.showMessage(state_, Message::FundLimit30, this);
        return;
    }
    enableEntryBoxes();
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    ledger.addFund(*name);
    state_.ledger.selectedFund = ledger.fundCount();
    funds_->addItem(qs(*name));
    funds_->setCurrentIndex(ledger.fundCount() - 1);
    browseFund_ = ledger.fundCount();
    recordCursor_ = 0;
    shownRecord_ = 0;
    clearEntryBoxes();
    showCounts();
    stepDone("Add Fund", before);
    startOrSaveEntry();
}

void FundRecordEntry::addRecord()
{
    startOrSaveEntry();
}

void FundRecordEntry::correctRecord()
{
    state_.modeCode.setCorrectingRecord();
    startOrSaveEntry();
}

void FundRecordEntry::startOrSaveEntry()
{
    if (!listShowsSelectedFund()) {
        user_.showMessage(state_,
            state_.modeCode.correctingRecord() ? Message::NoRecordSelected
                                               : Message::NoFundSelected,
            this);
        state_.modeCode.reset();
        return;
    }
    if (state_.modeCode.correctingRecord() && inTrans_->text().isEmpty()) {
        user_.showMessage(state_, Message::NoRecordToCorrect, this);
        state_.modeCode.reset();
        return;
    }
    if (state_.modeCode.correctingRecord())
        inTrans_->setText(inTrans_->text().left(1));
    enableEntryBoxes();
    if (entryMode_) {
        setEntryMode(false);
        for (int i = 0; i < 4; ++i) {
            amounts_[i]->show();
            amountLabels_[i]->show();
        }
        storeRecord();
        return;
    }
    if (!state_.modeCode.correctingRecord())
        clearEntryBoxes();
    setEntryMode(true);
    for (int i = 0; i < 4; ++i) {
        amounts_[i]->show();
        amountLabels_[i]->show();
    }
    setEnterTargets();
    if (!state_.modeCode.correctingRecord())
        inTrans_->setFocus(Qt::OtherFocusReason);
    else
        inDate_->setFocus(Qt::OtherFocusReason);
}

void FundRecordEntry::refuseEntry(Message message)
{
    user_.showMessage(state_, message, this);
    if (!state_.modeCode.correctingRecord())
        clearEntryBoxes();
    showNextRecordOfFund();
    showRecordOrdinal();
    state_.modeCode.reset();
    lockEntryBoxes();
}

void FundRecordEntry::storeRecord()
{
    // A box left by the click on "&Save Record" has already stored its amount.
    TypedRecord typed;
    typed.codeText = std::string(1, codeLetter());
    if (typed.codeText == std::string(1, '\0'))
        typed.codeText.clear();
    typed.dateText = inDate_->text().toStdString();
    typed.amounts = { state_.inputValue(1), state_.inputValue(2), state_.inputValue(3),
        state_.inputValue(4) };
    const bool correcting = state_.modeCode.correctingRecord();
    const RecordEntryResult result = recordFromEntry(typed, state_.ledger.selectedFund,
        correcting ? EntryKind::Correction : EntryKind::NewRecord);
    if (!result.stored()) {
        refuseEntry(result.refusal);
        return;
    }
    Ledger &ledger = state_.ledger.ledger;
    if (ledger.recordCount() >= RecordLimit) {
        refuseEntry(Message::RecordLimit1000);
        return;
    }
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    int row = recordCursor_;
    if (correcting && row >= 1 && row <= ledger.recordCount()) {
        ledger.replaceRecord(row, *result.record);
    } else {
        ledger.addRecord(*result.record);
        row = ledger.recordCount();
    }
    recordCursor_ = row;
    showNextRecordOfFund();
    showRecordOrdinal();
    showCounts();
    signalInstructionCompleted();
    lockEntryBoxes();
    state_.modeCode.reset();
    stepDone(correcting ? "Correct Record" : "Add Record", before);
}

void FundRecordEntry::signalInstructionCompleted()
{
    state_.ledger.changed = true;
    flashStep_ = 0;
    flashStep();
    flash_.start();
}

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
    const Ledger &ledger = state_.ledger.ledger;
    const int fund = state_.ledger.selectedFund;
    const bool hasRecords = std::any_of(ledger.records().begin(), ledger.records().end(),
        [fund](const LedgerRecord &record) { return record.fund == fund; });
    if (hasRecords)
        deleteShownRecord();
    else
        deleteEmptyFund();
}

void FundRecordEntry::deleteShownRecord()
{
    Ledger &ledger = state_.ledger.ledger;
    const int row = recordCursor_;
    // Only a record of the chosen fund that is on the screen is deleted.
    if (row < 1 || row > ledger.recordCount() || row != shownRecord_
        || ledger.record(row).fund != state_.ledger.selectedFund) {
        user_.showMessage(state_, Message::NoRecordSelected, this);
        return;
    }
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    ledger.markRecordForDeletion(row);
    if (!sortRecords(ledger) || !ledger.records().back().markedForDeletion) {
        // A date the sort cannot place: the record stays, nothing is lost.
        for (int i = 1; i <= ledger.recordCount(); ++i)
            if (ledger.record(i).markedForDeletion) {
                LedgerRecord kept = ledger.record(i);
                kept.markedForDeletion = false;
                ledger.replaceRecord(i, kept);
            }
        state_.ledger.changed = true;
        user_.showMessage(state_, Message::CannotSort, this);
        return;
    }
    ledger.removeLastRecord();
    showCounts();
    clearEntryBoxes();
    recordCursor_ = 1;
    shownRecord_ = 0;
    signalInstructionCompleted();
    showNextRecordOfFund();
    showRecordOrdinal();
    if (inTrans_->text().isEmpty())
        recordCursor_ = 0;
    stepDone("Delete Record", before);
}

void FundRecordEntry::deleteEmptyFund()
{
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    LedgerSession &session = state_.ledger;
    Ledger &ledger = session.ledger;
    ledger.setFundName(session.selectedFund, std::string(DeletedFundName));
    sortFunds(ledger);
    ledger.removeLastFund();
    // The funds are numbered anew: prices typed for them no longer apply.
    session.forgetPrices();
    session.selectedFund = 0;
    session.changed = true;
    flash_.stop();
    stepDone("Delete Fund", before);
    exitToMenu();
}

void FundRecordEntry::exitToMenu()
{
    state_.modeCode.reset();
    leaving_.run(context_, this);
}

// Keys and focus of the boxes.

void FundRecordEntry::resetTransactionCode()
{
    for (int i = 0; i < 4; ++i) {
        amounts_[i]->show();
        amountLabels_[i]->show();
    }
    inTrans_->clear();
}

void FundRecordEntry::showBoxesOfCode(char letter)
{
    const std::optional<TransactionCode> code = transactionCodeOf(letter);
    if (!code || !entryMode_)
        return;
    const TransactionRule &rule = transactionRuleOf(*code);
    const bool shown[] = { rule.takesPrice(), rule.takesShares(), rule.takesCommission(),
        rule.takesCashDividend() };
    for (int i = 0; i < 4; ++i) {
        amounts_[i]->setVisible(shown[i]);
        amountLabels_[i]->setVisible(shown[i]);
    }
}

void FundRecordEntry::setEnterTargets()
{
    const char letter = codeLetter();
    const bool toSave = letter == 'D' || letter == 'U';
    entryBoxes_[Price]->setNext(amounts_[Shares]);
    entryBoxes_[Shares]->setNext(toSave ? static_cast<QWidget *>(addRec_) : amounts_[Commission]);
    entryBoxes_[Commission]->setNext(
        letter == 'C' ? static_cast<QWidget *>(amounts_[CashDividend]) : addRec_);
    entryBoxes_[CashDividend]->setNext(addRec_);
}

bool FundRecordEntry::codeKey(QKeyEvent *event)
{
    const int key = event->key();
    for (Money &value : state_.inputValues)
        value = Money();
    if (key == Qt::Key_Backspace)
        return false;
    if (key == Qt::Key_Delete) {
        resetTransactionCode();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && !inTrans_->text().isEmpty()) {
        inDate_->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).unicode() >= 32
        && !(event->modifiers() & Qt::ControlModifier);
    if (!enter && !typed)
        return false; // arrows, Tab, Home, End
    const QChar upper = typed ? text.at(0).toUpper() : QChar();
    if (typed && QStringLiteral("BSCDFU").contains(upper)) {
        resetTransactionCode();
        inTrans_->setText(QString(upper));
        showBoxesOfCode(static_cast<char>(upper.toLatin1()));
        setEnterTargets();
        return true;
    }
    user_.showMessage(state_, Message::TransactionCodes, this);
    resetTransactionCode();
    return true;
}

bool FundRecordEntry::dateKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const char letter = codeLetter();
        QWidget *next = letter == 'C' ? amounts_[CashDividend]
            : letter == 'F'           ? amounts_[Commission]
                                      : amounts_[Price];
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Backspace)
        return false;
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || (event->modifiers() & Qt::ControlModifier))
        return false;
    const QChar c = text.at(0);
    if (c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-')
        || c == QLatin1Char(' '))
        return false;
    user_.beep();
    return true;
}

void FundRecordEntry::codeFocusIn()
{
    legend_->show();
    label11_->setText(qs(CodeFocusCaption));
    nameByCaption(inTrans_, label11_);
}

void FundRecordEntry::codeFocusOut()
{
    const char letter = codeLetter();
    if (inTrans_->isEnabled() && !state_.modeCode.correctingRecord())
        inTrans_->setText(letter ? QString(QLatin1Char(letter)) : QString());
    legend_->hide();
    label11_->setText(qs(CodeCaption));
    nameByCaption(inTrans_, label11_);
}

void FundRecordEntry::dateFocusOut()
{
    if (inTrans_->text().isEmpty())
        return;
    if (parseDate(inDate_->text().toStdString()))
        return;
    user_.showMessage(state_, Message::DateFormat, this);
    inDate_->setText(qs(shortDate(today())));
    inDate_->setFocus(Qt::OtherFocusReason);
}

bool FundRecordEntry::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    bool handled = false;
    const auto focusMoved = [event] {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    };
    runGuarded(state_, user_, this, [&] {
        if (watched == inTrans_) {
            if (type == QEvent::KeyPress)
                handled = codeKey(static_cast<QKeyEvent *>(event));
            else if (type == QEvent::FocusIn)
                codeFocusIn();
            else if (type == QEvent::FocusOut && focusMoved())
                codeFocusOut();
        } else if (watched == inDate_) {
            if (type == QEvent::KeyPress)
                handled = dateKey(static_cast<QKeyEvent *>(event));
            else if (type == QEvent::FocusOut && focusMoved() && inDate_->isEnabled())
                dateFocusOut();
        } else if (watched == funds_ && type == QEvent::KeyPress) {
            auto key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (nextRec_->isEnabled() && nextRec_->isVisible())
                    nextRec_->setFocus(Qt::TabFocusReason);
                handled = true;
            } else if (key->key() == Qt::Key_Delete) {
                handled = true;
            } else if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32
                && !(key->modifiers() & Qt::ControlModifier)) {
                user_.beep();
                handled = true;
            }
        } else if (watched == help_ && type == QEvent::KeyPress) {
            auto key = static_cast<QKeyEvent *>(event);
            if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32
                && !(key->modifiers() & Qt::ControlModifier)) {
                user_.beep();
                handled = true;
            }
        } else if (type == QEvent::KeyPress) {
            // An amount box takes no more than its length of typed characters.
            for (QLineEdit *box : amounts_)
                if (watched == box) {
                    auto key = static_cast<QKeyEvent *>(event);
                    const bool typed = !key->text().isEmpty() && key->text().at(0).unicode() >= 32
                        && !(key->modifiers() & Qt::ControlModifier);
                    if (typed && state_.entryEdited && !box->hasSelectedText()
                        && box->text().size() >= AmountBoxLength) {
                        user_.beep();
                        handled = true;
                    } else if (typed && !state_.entryEdited) {
                        box->setMaxLength(AmountBoxLength);
                    }
                }
        }
    });
    return handled || FullScreen::eventFilter(watched, event);
}

} // namespace tallimar::ui
