// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FundRecordEntry: adding funds and adding, correcting and deleting their
// records. The fund list chooses a fund, "&<<" and "&>>" step through its
// records; "Add New &Fund", "&Add Record" and "&Correct Record" open the
// six boxes for entry, and "&Save Record" (the only button while entering)
// stores the record under the transaction rules or refuses it. Deleting
// the last record of a fund leaves it empty; deleting an empty fund
// removes it and returns to the manager menu. What is browsed, shown and
// being entered is kept by RecordEntry; the screen shows its outcomes.

#include "core/ledger/ledger_snapshot.h"
#include "core/ledger/record_entry.h"
#include "ui/common/full_screen.h"
#include "ui/common/screen_parts.h"

#include <QTimer>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tallimar::ui {

class EntryBox;

class FundRecordEntry : public FullScreen
{
    Q_OBJECT
public:
    FundRecordEntry(ScreenContext context, QWidget *parent);

    QComboBox *fundList() const { return funds_; }
    QLineEdit *codeBox() const { return inTrans_; }
    QLineEdit *dateBox() const { return inDate_; }
    QLineEdit *amountBox(RecordSlot which) const { return amounts_[amountIndex(which)]; }
    QLabel *legend() const { return legend_; }
    QLabel *codeLabel() const { return label11_; }
    QLabel *bookValueLabel() const { return bookValue_; }
    QLabel *ordinalLabel() const { return ordinal_; }
    QLabel *doneLabel() const { return done_; }
    QLabel *fundCountLabel() const { return numFunds_; }
    QLabel *recordCountLabel() const { return numRec_; }
    QPlainTextEdit *helpBox() const { return help_; }
    QPushButton *previousButton() const { return prevRec_; }
    QPushButton *nextButton() const { return nextRec_; }
    QPushButton *exitButton() const { return exit_; }
    QPushButton *newFundButton() const { return createFund_; }
    QPushButton *addButton() const { return addRec_; }
    QPushButton *deleteButton() const { return delRec_; }
    QPushButton *correctButton() const { return correct_; }

    bool entryMode() const { return entry_.entryMode(); }
    int shownRecord() const { return entry_.shownRecord(); }
    int recordCursor() const { return entry_.recordCursor(); }
    int browseFund() const { return entry_.browseFund(); }

    QWidget *firstFocus() const override;

    void chooseFund(int index);
    void stepForward();
    void stepBack();
    void addNewFund();
    void addRecord();
    void correctRecord();
    void deleteRecord();
    void exitToMenu();

    // Each change of the ledger made here (a fund added, a record stored,
    // corrected or deleted, a fund deleted) is told as a step, with the
    // snapshot taken before it; the manager menu keeps the steps.
    std::function<void(const QString &name, const LedgerSnapshot &before)> recordStep;
    // Entry mode begins (true) or ends: no step can be undone meanwhile.
    std::function<void(bool on)> entryModeChanged;
    // The ledger was put back by Undo or Redo: the list, the counts and the
    // shown record follow it.
    void ledgerRestored();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static size_t amountIndex(RecordSlot slot) { return static_cast<size_t>(slot) - 1; }
    QWidget *widgetOf(RecordBox box) const;

    void build();
    void buildBoxes();
    void buildButtons();
    void showCounts();
    std::string listText() const;
    bool listShowsSelectedFund() const;

    void startOrSaveEntry();
    void startEntry();
    void enableEntryBoxes();
    void lockEntryBoxes();
    void clearEntryBoxes();
    void showRecord(std::optional<int> row);
    void showRecordOrdinal();
    void storeRecord();
    void refuseEntry(Message message);
    void signalInstructionCompleted();
    void flashStep();
    void deleteShownRecord();
    void deleteEmptyFund();
    // The chosen fund from its first record: false when it has none.
    bool browseFromFirstRecord();
    void showAmountBoxes();
    void showEntryMode();
    void stepDone(const char *name, const LedgerSnapshot &before);

    // The code box, the date box, the amount boxes, the list and the help
    // box take their keys here.
    bool filterEvent(QObject *watched, QEvent *event);
    bool codeEvent(QEvent *event);
    bool dateEvent(QEvent *event);
    bool codeKey(QKeyEvent *event);
    void applyBoxRules();
    void forgetAmounts();
    void refuseCode();
    void codeTyped();
    bool listKey(QKeyEvent *event);
    bool refuseTyping(QKeyEvent *event);
    bool amountKey(QLineEdit *box, QKeyEvent *event);
    void codeFocusIn();
    void codeFocusOut();
    void dateFocusOut();
    void resetTransactionCode();
    void showBoxesOfCode(std::optional<TransactionCode> code);
    void setEnterTargets();
    char codeLetter() const;
    std::optional<TransactionCode> typedCode() const;

    ScreenContext context_;
    AppState &state_;
    UserInteraction &user_;
    ExitSequence leaving_;

    QLabel *numFunds_ = nullptr;
    QLabel *done_ = nullptr;
    QLabel *numRec_ = nullptr;
    QComboBox *funds_ = nullptr;
    QLabel *legend_ = nullptr;
    QLabel *label11_ = nullptr;
    QLineEdit *inTrans_ = nullptr;
    QLineEdit *inDate_ = nullptr;
    std::array<QLineEdit *, 4> amounts_ {};
    std::array<QLabel *, 4> amountLabels_ {};
    std::array<EntryBox *, 4> entryBoxes_ {};
    QLabel *bookValue_ = nullptr;
    QLabel *ordinal_ = nullptr;
    QPlainTextEdit *help_ = nullptr;
    QPushButton *prevRec_ = nullptr;
    QPushButton *nextRec_ = nullptr;
    QPushButton *exit_ = nullptr;
    QPushButton *createFund_ = nullptr;
    QPushButton *addRec_ = nullptr;
    QPushButton *delRec_ = nullptr;
    QPushButton *correct_ = nullptr;

    RecordEntry entry_;
    QTimer flash_;
    int flashStep_ = 0;
};

} // namespace tallimar::ui
