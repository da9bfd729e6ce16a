// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message catalogue: every short message of the program, by name. The
// values are the catalogue numbers that MessageCode holds.

#include <string>

namespace tallimar {

enum class Message {
    NoDataToPrint = 1, // "No data to print. Calculate."
    NoDataToGraph = 2, // "No data to graph. Calculate."
    WrongEntry = 3, // "Wrong or missing entry, try again."
    YearLimit50 = 4, // "Wrong entry, 50 Years limit."
    YearLimit40 = 5, // "Wrong entry, 40 Years limit."
    Limit22 = 6, // "Limit is 22 entries."
    WithdrawTooMuch = 7, // "Cannot withdraw Annually more than you have in Savings."
    InvalidDate = 10, // "Not a valid date, try again."
    FileNotFound = 13, // file not found or wrong format
    BadNetWorthFileName = 14, // "... MYFILE.KVW"
    NoRecords = 15, // "No Records."
    NoFundSelected = 16, // "No Fund selected. See Entry Help."
    NoRecordSelected = 17, // "No Record selected. See Entry Help."
    NoRecordToCorrect = 18, // "No Record to Correct."
    RecordNotSaved = 20, // entries not as shown in Entry Help
    SaveRecordBeforeChangingFund = 21, // "Save Record before changing Fund."
    RowLimit30 = 22, // "30 Row limit."
    CannotSort = 23, // "Cannot sort file."
    MissingEntry = 24, // "Check, missing entry."
    BadLedgerFileName = 25, // "... MYFILE.KVS"
    CannotCalculate = 26, // "Cannot calculate."
    NoFileInMemory = 27, // the ledger commands need a file in memory
    EmptyFund = 28, // a fund name without a record
    RecordNotCorrected = 29, // entries not as shown in Entry Help
    DateFormat = 30, // "Correct date format is " and today's date
    RecordNeedsDate = 31, // "Record not saved. Must have a date."
    TransactionCodes = 32, // the one-letter transaction codes
    RecordLimit1000 = 35, // "Files are limited to 1000 records. ..."
    FundLimit30 = 36, // "Funds are limited to 30. ..."
    SavedNotDurable = 40, // the file was written, but the disk reported an error after
    ValuationBeforeLastRecord = 41, // the returns' valuation date before the last record's
};

// The catalogue number of a message, as MessageCode holds it.
constexpr int messageNumber(Message message)
{
    return static_cast<int>(message);
}

// The catalogue text of a message. dateText is the date, in the short date
// form, that the message names: today's in Message::DateFormat ("Correct
// date format is ..."), the last record's in
// Message::ValuationBeforeLastRecord.
std::string messageText(Message message, const std::string &dateText = {});
// The text for a catalogue number; a number outside the catalogue gives an
// empty text.
std::string messageText(int number, const std::string &dateText = {});

// The yes/no questions; the values are the numbers DialogAnswer holds while
// the question form opens.
enum class Question {
    ContinuePrintout = 1, // " Continue with Printout."
    PrintInColour = 2, // " Print in Color."
    FileWillBeErased = 3, // begins with the name of the file in memory
    DeleteRecord = 4, // "Are you sure you wish to delete the current record."
};

constexpr int questionNumber(Question question)
{
    return static_cast<int>(question);
}

std::string questionText(Question question, const std::string &loadedFileName = {});

} // namespace tallimar
