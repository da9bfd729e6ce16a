// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/record_entry.h"

#include "core/common/help_text.h"
#include "core/common/internal_error.h"
#include "core/ledger/ledger_sort.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tallimar {

RecordBox boxOfSlot(RecordSlot slot)
{
    switch (slot) {
    case RecordSlot::Price:
        return RecordBox::Price;
    case RecordSlot::Shares:
        return RecordBox::Shares;
    case RecordSlot::Commission:
        return RecordBox::Commission;
    case RecordSlot::CashDividend:
        return RecordBox::CashDividend;
    }
    // The switch has no default, so reaching this line means a value outside the four slots; it is
    // reported instead of being mapped to some box.
    throw InternalError("unknown record slot");
}

RecordBox boxAfter(RecordBox box, std::optional<TransactionCode> code)
{
    // Every code needs a date, which is no amount slot, so this step does not ask the transaction
    // rule.
    if (box == RecordBox::Code)
        return RecordBox::Date;
    // With no code chosen yet the first rule of the table stands in, so Enter still has a path
    // through the boxes.
    const TransactionRule &rule = transactionRuleOf(code.value_or(transactionRules().front().code));
    // The comparison relies on RecordBox being declared in the order Enter walks, and the first
    // match wins. For a code that takes only the cash dividend, Date skips Price, Shares and
    // Commission and leads to CashDividend; from CashDividend no later slot is left, so Save
    // follows.
    for (const RecordSlot slot : RecordAmountSlots)
        if (boxOfSlot(slot) > box && rule.takes(slot))
            return boxOfSlot(slot);
    return RecordBox::Save;
}

RecordEntry::RecordEntry(LedgerSession &session, ModeCode &mode)
    : session_(session)
    , mode_(mode)
{
}

EntryStage RecordEntry::stage() const
{
    // The mode code alone opens nothing: a correction that was begun but not yet accepted by
    // startOrSave still counts as browsing.
    if (!entryMode_)
        return EntryStage::Browsing;
    return correcting() ? EntryStage::Correcting : EntryStage::Adding;
}

std::optional<Message> RecordEntry::chooseFund(std::string_view name)
{
    if (entryMode_)
        return Message::SaveRecordBeforeChangingFund;
    const Ledger &ledger = session_.ledger;
    for (int fund = 1; fund <= ledger.fundCount(); ++fund)
        if (ledger.fundName(fund) == name) {
            session_.selectedFund = fund;
            browseFund_ = fund;
        }
    // The old row belongs to the fund left behind, so the search restarts at the top. This happens
    // even when no fund has the name, while both fund numbers then keep their values.
    recordCursor_ = 1;
    shownRecord_ = 0;
    return std::nullopt;
}

// The one place where cursor and shown row are set together. stepForward and stepBack recognise a
// successful search by the two being equal.
std::optional<int> RecordEntry::show(int row)
{
    recordCursor_ = row;
    shownRecord_ = row;
    return row;
}

std::optional<int> RecordEntry::showFirstRecord()
{
    recordCursor_ = 1;
    shownRecord_ = 0;
    const std::optional<int> row = showNextRecord();
    // The failed search left the cursor at 1, a row that may belong to another fund or not exist;
    // 0 says that it stands on no record.
    if (!row)
        recordCursor_ = 0;
    return row;
}

std::optional<int> RecordEntry::showNextRecord()
{
    const Ledger &ledger = session_.ledger;
    // The search includes the cursor's own row, so a caller that wants a later record must move
    // the cursor first. A cursor of 0, before the first row, starts at row 1.
    for (int row = std::max(recordCursor_, 1); row <= ledger.recordCount(); ++row)
        if (ledger.record(row).fund == browseFund_)
            return show(row);
    return std::nullopt;
}

std::optional<int> RecordEntry::showPreviousRecord()
{
    const Ledger &ledger = session_.ledger;
    // A cursor beyond the last row, as after records were removed, is brought back to the last one
    // before the ledger is read.
    for (int row = std::min(recordCursor_, ledger.recordCount()); row >= 1; --row)
        if (ledger.record(row).fund == browseFund_)
            return show(row);
    return std::nullopt;
}

bool RecordEntry::stepForward()
{
    // Moves off the shown row, then searches. With the fund's records in rows 2 and 5 of six,
    // stepping from 2 searches from 3 and shows 5. Stepping from 5 puts the cursor on 6, finds
    // nothing, and the difference between 6 and 5 reveals the failure, so the cursor goes back to
    // 5.
    recordCursor_ += 1;
    showNextRecord();
    if (recordCursor_ == shownRecord_)
        return true;
    recordCursor_ = shownRecord_;
    return false;
}

bool RecordEntry::stepBack()
{
    // The mirror of stepForward: from row 5 the search runs down from 4 and shows 2. From 2 it
    // ends without a match, and the cursor returns to 2.
    recordCursor_ -= 1;
    showPreviousRecord();
    if (recordCursor_ == shownRecord_)
        return true;
    recordCursor_ = shownRecord_;
    return false;
}

int RecordEntry::ordinal() const
{
    const Ledger &ledger = session_.ledger;
    int count = 0;
    // Counts the fund's rows up to and including the shown one: with records in rows 2 and 5, row
    // 5 gives 2. The second bound keeps a shown row beyond the ledger's end from being read.
    for (int row = 1; row <= shownRecord_ && row <= ledger.recordCount(); ++row)
        if (ledger.record(row).fund == browseFund_)
            ++count;
    return count;
}

std::optional<int> RecordEntry::restore()
{
    // The row number was taken from the ledger before it was replaced and may now mean another
    // record or none.
    shownRecord_ = 0;
    const int fund = session_.selectedFund;
    // A selection outside the real funds, such as 0 for none, leaves nothing to browse, and the
    // cursor goes before the first row.
    if (fund >= 1 && fund <= session_.ledger.fundCount()) {
        browseFund_ = fund;
        return showFirstRecord();
    }
    browseFund_ = 0;
    recordCursor_ = 0;
    return std::nullopt;
}

void RecordEntry::leave()
{
    mode_.reset();
    recordCursor_ = 0;
    shownRecord_ = 0;
}

void RecordEntry::addFund(std::string name)
{
    Ledger &ledger = session_.ledger;
    ledger.addFund(std::move(name));
    // A new fund is appended, so the count after adding is its number. The fund limit is not
    // tested here; canAddFund answers that.
    session_.selectedFund = ledger.fundCount();
    browseFund_ = ledger.fundCount();
    recordCursor_ = 0;
    shownRecord_ = 0;
}

bool RecordEntry::selectedFundHasRecords() const
{
    const std::vector<LedgerRecord> &records = session_.ledger.records();
    return std::any_of(records.begin(), records.end(),
        [fund = session_.selectedFund](const LedgerRecord &record) { return record.fund == fund; });
}

// For a selected fund that has no records left, which selectedFundHasRecords tells. The ledger
// gives up its last fund, so the fund must be renamed and sorted to the end before the removal; in
// another order a different fund would go.
void RecordEntry::deleteSelectedFund()
{
    Ledger &ledger = session_.ledger;
    ledger.setFundName(session_.selectedFund, std::string(DeletedFundName));
    sortFunds(ledger);
    ledger.removeLastFund();
    // The funds are numbered anew: prices typed for them no longer apply.
    session_.forgetPrices();
    // After the sort the old number may belong to another fund, so the selection cannot be kept.
    session_.selectedFund = 0;
    session_.changed = true;
}

EntryStart RecordEntry::startOrSave(bool listShowsFund, bool recordShown)
{
    EntryStart start;
    if (!listShowsFund) {
        // The message depends on the mode code, so it is chosen before the reset clears that code.
        // The reset ends a correction that was begun but cannot go ahead.
        start.refusal = correcting() ? Message::NoRecordSelected : Message::NoFundSelected;
        mode_.reset();
        return start;
    }
    if (correcting() && !recordShown) {
        start.refusal = Message::NoRecordToCorrect;
        mode_.reset();
        return start;
    }
    // One call opens the entry and the next closes it, so the same button path serves both ends.
    // The mode code is left alone: checkEntry and store still have to know whether this is a
    // correction, and endEntry clears it afterwards.
    entryMode_ = !entryMode_;
    start.kind = entryMode_ ? EntryStart::Started : EntryStart::Saving;
    return start;
}

RecordEntryResult RecordEntry::checkEntry(const TypedRecord &typed) const
{
    RecordEntryResult result = recordFromEntry(
        typed, session_.selectedFund, correcting() ? EntryKind::Correction : EntryKind::NewRecord);
    // The limit is tested only on an entry the rules accepted, so a mistake in the typed boxes is
    // reported first. Clearing the record turns the result into a refusal, which keeps it from
    // being stored.
    if (result.stored() && session_.ledger.recordCount() >= RecordLimit) {
        result.record.reset();
        result.refusal = Message::RecordLimit1000;
    }
    return result;
}

int RecordEntry::store(const LedgerRecord &record)
{
    Ledger &ledger = session_.ledger;
    int row = recordCursor_;
    // Must run before endEntry, which would make a correction look like a new record. A cursor
    // outside the ledger makes even a correction append instead of replacing a row that does not
    // exist.
    if (correcting() && row >= 1 && row <= ledger.recordCount()) {
        ledger.replaceRecord(row, record);
    } else {
        ledger.addRecord(record);
        row = ledger.recordCount();
    }
    recordCursor_ = row;
    return row;
}

bool RecordEntry::shownRecordDeletable() const
{
    const Ledger &ledger = session_.ledger;
    const int row = recordCursor_;
    // The range is tested first because the last condition reads that row. Cursor and shown row
    // must agree, so that what is deleted is what the user sees.
    return row >= 1 && row <= ledger.recordCount() && row == shownRecord_
        && ledger.record(row).fund == session_.selectedFund;
}

RecordDeletion RecordEntry::deleteShownRecord()
{
    if (!shownRecordDeletable())
        return RecordDeletion::NotShown;
    Ledger &ledger = session_.ledger;
    // The record cannot be cut out where it stands: it is marked, the sort carries it to the end
    // and the last record is removed. All other records end up in date order as a side effect.
    ledger.markRecordForDeletion(recordCursor_);
    // The sort gives up at an unmarked record without a valid date, perhaps before the marked one
    // has reached the end. Removing the last record without this second test could take the wrong
    // one.
    if (!sortRecords(ledger) || !ledger.records().back().markedForDeletion) {
        // The exchanges may have moved the marked record, so it is looked for in every row rather
        // than at the cursor, and its mark is taken off again.
        for (int i = 1; i <= ledger.recordCount(); ++i)
            if (ledger.record(i).markedForDeletion) {
                LedgerRecord kept = ledger.record(i);
                kept.markedForDeletion = false;
                ledger.replaceRecord(i, kept);
            }
        // Nothing was deleted, but the rows may already stand in a different order.
        session_.changed = true;
        return RecordDeletion::CannotSort;
    }
    ledger.removeLastRecord();
    recordCursor_ = 1;
    shownRecord_ = 0;
    return RecordDeletion::Deleted;
}

namespace {

// The lines of an example block of the Entry Help that are not empty, by
// their number within the block's 23 lines; "today" stands for the date.
using HelpExample = std::map<int, std::string>;
constexpr int HelpExampleLines = 23;

// One block per transaction code, six in all, the number the help text announces. Each key is a
// line number within the block, and the numbers left out become empty lines.
std::vector<HelpExample> helpExamples()
{
    const std::string today = "today";
    return {
        { { 1, " Shows data entry for shares Bought." }, { 4, " B" }, { 6, today }, { 8, " 10.00" },
            { 10, " 100" }, { 12, " 50.00 or 0" } },
        { { 1, " Shows data entry for shares Sold. " }, { 4, " S" }, { 6, today }, { 8, " 10.00" },
            { 10, " 100" }, { 12, " 50.00 or 0" } },
        { { 1, " Shows data entry for total Cash Dividends." }, { 4, " C" }, { 6, today },
            { 15, " 100.00" } },
        { { 1, " Shows data entry for shares received as" },
            { 2, " Dividends. (Mainly used by Mutual Funds)." }, { 4, " D" }, { 6, today },
            { 8, " 10.00" }, { 10, " 10" },
            { 19, " Also use for stock splits, enter the Price of" },
            { 20, " each Share as: 0.0001 and the total Number" }, { 21, " of Shares received." } },
        { { 1, " Shows data entry for a cash Fee charged" },
            { 2, " that was not part of a trade." }, { 4, " F" }, { 6, today },
            { 13, " 100.00 " } },
        { { 1, " Shows data entry for Units/Shares sold to" },
            { 2, " pay Management Fee. (Mutual Funds)." }, { 4, " U" }, { 6, today },
            { 8, " 10.00" }, { 10, " 5" }, { 18, " Also use for reverse stock splits (where" },
            { 19, " the number of shares decrease), enter the" },
            { 20, " Price of each Share as: 0.0001 and the total" },
            { 21, " Number of Shares reduction." } },
    };
}

void addExample(HelpText &help, const HelpExample &example, const std::string &todayShortDate)
{
    // Walks every line number, so each block has the same height; an entry numbered above
    // HelpExampleLines would not be printed.
    for (int line = 1; line <= HelpExampleLines; ++line) {
        const auto found = example.find(line);
        if (found == example.end())
            help.empty();
        else if (found->second == "today")
            help.line(" " + todayShortDate);
        else
            help.line(found->second);
    }
}

} // namespace

std::string recordEntryHelpText(const std::string &todayShortDate)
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
    HelpText help;
    for (const char *paragraph : paragraphs)
        help.line(paragraph).empty();
    for (const HelpExample &example : helpExamples())
        addExample(help, example, todayShortDate);
    return help
        .line("Record: Clicking << or >> buttons will scroll through the selected Fund and show "
              "its records and number.")
        .empty()
        .line("Correct Record: With the record displayed.")
        .line("click Correct Record button. Only cells used by that transaction type code will be "
              "active. ")
        .line("Make your changes then click Save Record.")
        .empty()
        .line("Name or Type Code cannot be changed.")
        .empty()
        .line("Click Delete Record to delete record shown.")
        .empty()
        .line("To Delete a Fund Name all records in Fund must be deleted first. With no records "
              "left, Delete Record will then delete the Fund Name.")
        .empty()
        .line("Book Value: A positive figure represents cash paid out by you, a negative figure "
              "cash received and .00 a none cash transaction")
        .empty()
        .line("Load the file DtaSampl.KVS and try out all the features.")
        .text();
}

} // namespace tallimar
