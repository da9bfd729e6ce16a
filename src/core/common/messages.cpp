// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/messages.h"

namespace tallimar {

// Picks the text with one switch over the catalogue. Only DateFormat and ValuationBeforeLastRecord
// read dateText; the other cases ignore it. An empty dateText is not caught: DateFormat then ends
// after "is " and ValuationBeforeLastRecord shows "()", so callers of these two must pass a date.
std::string messageText(Message message, const std::string &dateText)
{
    // There is no default label, so a value without a case leaves the switch and gets the empty
    // text below. A new enumerator needs its own case here, or its message comes out blank.
    switch (message) {
    case Message::NoDataToPrint:
        return "No data to print. Calculate.";
    case Message::NoDataToGraph:
        return "No data to graph. Calculate.";
    case Message::WrongEntry:
        return "Wrong or missing entry, try again.";
    // The limits in these texts are written out as literals, here and in the row, record and fund
    // limits below; a changed limit has to be changed in its text as well.
    case Message::YearLimit50:
        return "Wrong entry, 50 Years limit.";
    case Message::YearLimit40:
        return "Wrong entry, 40 Years limit.";
    case Message::Limit22:
        return "Limit is 22 entries.";
    case Message::WithdrawTooMuch:
        return "Cannot withdraw Annually more than you have in Savings.";
    case Message::InvalidDate:
        return "Not a valid date, try again.";
    case Message::FileNotFound:
        return "File not found or wrong format. Check Filename and/or Directory.";
    case Message::BadNetWorthFileName:
        return "Bad Filename. Must be in the form MYFILE.KVW";
    case Message::NoRecords:
        return "No Records.";
    case Message::NoFundSelected:
        return "No Fund selected. See Entry Help.";
    case Message::NoRecordSelected:
        return "No Record selected. See Entry Help.";
    case Message::NoRecordToCorrect:
        return "No Record to Correct.";
    case Message::RecordNotSaved:
        return "Record not Saved. Entries must be exactly as shown in Entry Help. Select it, then "
               "Pg/Dn to your transaction type.";
    case Message::SaveRecordBeforeChangingFund:
        return "Save Record before changing Fund.";
    case Message::RowLimit30:
        return "30 Row limit.";
    case Message::CannotSort:
        return "Cannot sort file.";
    case Message::MissingEntry:
        return "Check, missing entry.";
    case Message::BadLedgerFileName:
        return "Bad filename, must be in the form MYFILE.KVS";
    case Message::CannotCalculate:
        return "Cannot calculate.";
    case Message::NoFileInMemory:
        return "To use all commands you must have a file in memory. Go to 'Add and Edit Records' "
               "to start new file or 'Open a File from Disk'. Open the Dtasampl .Kvs file to use "
               "and learn all the features.";
    case Message::EmptyFund:
        return "You have Added a Fund Name but have not entered a record in it. Either delete the "
               "Fund name or add a record. I cannot work with an empty Fund.";
    case Message::RecordNotCorrected:
        return "Record not Corrected.  Entries must be exactly as shown in Entry Help. Select it, "
               "then Pg/Dn to your transaction type.";
    case Message::DateFormat:
        return "Correct date format is " + dateText;
    case Message::SavedNotDurable:
        return "The file was written, but the disk reported an error while making it durable. "
               "Save it again to be sure it is kept.";
    case Message::RecordNeedsDate:
        return "Record not saved. Must have a date.";
    case Message::TransactionCodes:
        return "Transaction Code, one letter, must be: B=Bought, S=Sold, C=Cash Div, D=Div. "
               "Shares, F=Fee Cash or U=Unit Fee.";
    case Message::RecordLimit1000:
        return "Files are limited to 1000 records. You will have to start a new File.";
    case Message::FundLimit30:
        return "Funds are limited to 30. You will have to start a new File.";
    case Message::ValuationBeforeLastRecord:
        return "The valuation date must not be before the last record's date (" + dateText + ").";
    }
    return {};
}

// The cast selects the overload above; passing the plain int would call this function again
// without end. For example, 20 becomes RecordNotSaved and gives its text, while 8, a gap in the
// numbering, matches no case and gives an empty string.
std::string messageText(int number, const std::string &dateText)
{
    // Every int is a value of the enum; one without a case gives the empty text.
    return messageText(static_cast<Message>(number), dateText);
}

// Works like messageText, but only FileWillBeErased uses loadedFileName.
std::string questionText(Question question, const std::string &loadedFileName)
{
    switch (question) {
    case Question::ContinuePrintout:
        return " Continue with Printout.";
    case Question::PrintInColour:
        return " Print in Color.";
    // The name is put in front unchanged, so "MYFILE.KVS" gives "MYFILE.KVS file in memory will be
    // erased..." and an empty name leaves a text that begins with a blank. Yes here means going
    // back to save, whereas yes to DeleteRecord means going ahead, so callers cannot treat the two
    // answers alike.
    case Question::FileWillBeErased:
        return loadedFileName
            + " file in memory will be erased. Do you wish to go back and save it to Disk?.";
    case Question::DeleteRecord:
        return "Are you sure you wish to delete the current record.";
    }
    // Reached only by a value cast from a number outside 1 to 4, since every named question
    // returns above.
    return {};
}

} // namespace tallimar
