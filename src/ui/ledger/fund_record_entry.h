// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FundRecordEntry: adding funds and adding, correcting and deleting their
// records. The fund list chooses a fund, "&<<" and "&>>" step through its
// records; "Add New &Fund", "&Add Record" and "&Correct Record" open the
// six boxes for entry, and "&Save Record" (the only button while entering)
// stores the record under the transaction rules or refuses it. Deleting
// the last record of a fund leaves it empty; deleting an empty fund
// removes it and returns to the manager menu.

#include "core/ledger/ledger_snapshot.h"
#include "ui/common/full_screen.h"
#include "ui/common/screen_parts.h"

#include <QTimer>

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tallimar::ui {

class EntryBox;

// The Entry Help text, with today's date (short form) in its examples.
// Lines end with "\r\n"; the text itself ends without a line end.
std::string entryHelpText(const std::string &todayShortDate);

class FundRecordEntry : public FullScreen
{
    Q_OBJECT
public:
    FundRecordEntry(ScreenContext context, QWidget *parent);

    enum Amount { Price, Shares, Commission, CashDividend };

    QComboBox *fundList() const { return funds_; }
    QLineEdit *codeBox() const { return inTrans_; }
    QLineEdit *dateBox() const { return inDate_; }
    QLineEdit *amountBox(Amount which) const { return amounts_[which]; }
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

    bool entryMode() const { return entryMode_; }
    int shownRecord() const { return shownRecord_; }
    int recordCursor() const { return recordCursor_; }
    int browseFund() const { return browseFund_; }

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
    void build();
    void buildBoxes();
    void buildButtons();
    void showCounts();
    const std::string &listText() const;
    bool listShowsSelectedFund() const;

    void startOrSaveEntry();
    void setEntryMode(bool on);
    void enableEntryBoxes();
    void lockEntryBoxes();
    void clearEntryBoxes();
    void showNextRecordOfFund();
    void showPreviousRecordOfFund();
    void showRecord(int row);
    void showRecordOrdinal();
    void storeRecord();
    void refuseEntry(Message message);
    void signalInstructionCompleted();
    void flashStep();
    void deleteShownRecord();
    void deleteEmptyFund();
    void stepDone(const char *name, const LedgerSnapshot &before);

    // The code box, the date box and the help box take their keys here.
    bool codeKey(QKeyEvent *event);
    bool dateKey(QKeyEvent *event);
    void codeFocusIn();
    void codeFocusOut();
    void dateFocusOut();
    void resetTransactionCode();
    void showBoxesOfCode(char letter);
    void setEnterTargets();
    char codeLetter() const;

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

    bool entryMode_ = false;
    int browseFund_ = 0;
    int recordCursor_ = 0; // ledger row the next search starts from
    int shownRecord_ = 0; // ledger row shown, 0 none
    QTimer flash_;
    int flashStep_ = 0;
};

} // namespace tallimar::ui
