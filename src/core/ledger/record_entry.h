// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record entry's state between events: the fund being browsed, the
// ledger row shown and the row the next search starts from, whether a
// record is being added or corrected. The entry screen asks it what each
// button leads to and shows the outcome; the transaction rules decide which
// boxes a code takes. No Qt here.

#include "core/common/messages.h"
#include "core/common/mode_code.h"
#include "core/ledger/ledger.h"
#include "core/ledger/transaction_rules.h"

#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

// The boxes of the entry form, in the order Enter walks them.
enum class RecordBox { Code, Date, Price, Shares, Commission, CashDividend, Save };

RecordBox boxOfSlot(RecordSlot slot);

// Where Enter in a box moves on to: the next box the code takes, or
// "&Save Record" after the last. Without a code the boxes of a purchase
// follow one another.
RecordBox boxAfter(RecordBox box, std::optional<TransactionCode> code);

enum class EntryStage {
    Browsing, // the boxes are locked, the buttons step and start an entry
    Adding,
    Correcting,
};

// What "&Add Record", "&Correct Record" or "&Save Record" leads to.
struct EntryStart
{
    enum Kind {
        Refused, // refusal says why; no entry is open
        Started, // entry mode is on
        Saving, // entry mode is off again: the typed record is to be stored
    };
    Kind kind = Refused;
    Message refusal = Message::NoFundSelected;
};

enum class RecordDeletion {
    NotShown, // no record of the chosen fund is on the screen
    CannotSort, // a date the sort cannot place: the record stays
    Deleted,
};

class RecordEntry
{
public:
    // The program-wide mode code says whether a record is being corrected.
    RecordEntry(LedgerSession &session, ModeCode &mode);

    EntryStage stage() const;
    bool entryMode() const { return entryMode_; }
    bool correcting() const { return mode_.correctingRecord(); }
    int browseFund() const { return browseFund_; }
    int recordCursor() const { return recordCursor_; }
    int shownRecord() const { return shownRecord_; }

    // Browsing.

    // The list picked the fund named name; of two equal names the later
    // one. Refused during entry (SaveRecordBeforeChangingFund). Nothing is
    // shown yet: showFirstRecord follows.
    std::optional<Message> chooseFund(std::string_view name);
    // Shows the browsed fund's first record; with none the cursor goes back
    // before the first row. The row shown, if any.
    std::optional<int> showFirstRecord();
    // The browsed fund's next record from the cursor on (previous: from the
    // cursor down); nothing changes when there is none.
    std::optional<int> showNextRecord();
    std::optional<int> showPreviousRecord();
    // "&>>" and "&<<": false when there is no later (earlier) record, the
    // shown one stays.
    bool stepForward();
    bool stepBack();
    // The shown record's number within its fund, 1 for the first; 0 with
    // no record shown.
    int ordinal() const;
    // The ledger was put back by Undo or Redo: the selected fund is browsed
    // from its first record, if it is still there.
    std::optional<int> restore();
    // The screen is left.
    void leave();

    // Adding and deleting funds.
    bool canAddFund() const { return session_.ledger.fundCount() < FundLimit; }
    // The new fund is selected and browsed, with nothing shown.
    void addFund(std::string name);
    bool selectedFundHasRecords() const;
    // The fund is renamed to sort last, the funds sorted and the last one
    // removed; the prices typed for the funds no longer apply.
    void deleteSelectedFund();

    // Entry.

    // No correction is under way (adding a fund, leaving the screen).
    void clearMode() { mode_.reset(); }
    void beginCorrection() { mode_.setCorrectingRecord(); }
    // listShowsFund: the list's text is the selected fund's name;
    // recordShown: the code box holds a record.
    EntryStart startOrSave(bool listShowsFund, bool recordShown);
    // The record typed, or the message that refuses it (the record limit
    // too).
    RecordEntryResult checkEntry(const TypedRecord &typed) const;
    // Stores a checked record over the shown row when correcting, else after
    // the last; the cursor moves to it. Its row.
    int store(const LedgerRecord &record);
    // The entry is over, stored or refused.
    void endEntry() { mode_.reset(); }
    // The record the cursor is on goes, if it is the one shown and belongs
    // to the selected fund; the fund's first record is shown next.
    RecordDeletion deleteShownRecord();
    bool shownRecordDeletable() const;

private:
    std::optional<int> show(int row);

    LedgerSession &session_;
    ModeCode &mode_;
    bool entryMode_ = false;
    int browseFund_ = 0;
    int recordCursor_ = 0; // ledger row the next search starts from, 0 before the first
    int shownRecord_ = 0; // ledger row shown, 0 none
};

// The Entry Help text, with today's date (short form) in its examples.
std::string recordEntryHelpText(const std::string &todayShortDate);

} // namespace tallimar
