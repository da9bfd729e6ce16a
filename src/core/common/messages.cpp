#include "core/common/messages.h"

namespace tallimar {

std::string messageText(int code, const std::string &todayShortDate)
{
    switch (code) {
    case 1:
        return "No data to print. Calculate.";
    case 2:
        return "No data to graph. Calculate.";
    case 3:
        return "Wrong or missing entry, try again.";
    case 4:
        return "Wrong entry, 50 Years limit.";
    case 5:
        return "Wrong entry, 40 Years limit.";
    case 6:
        return "Limit is 22 entries.";
    case 7:
        return "Cannot withdraw Annually more than you have in Savings.";
    case 10:
        return "Not a valid date, try again.";
    case 13:
        return "File not found or wrong format. Check Filename and/or Directory.";
    case 14:
        return "Bad Filename. Must be in the form MYFILE.KVW";
    case 15:
        return "No Records.";
    case 16:
        return "No Fund selected. See Entry Help.";
    case 17:
        return "No Record selected. See Entry Help.";
    case 18:
        return "No Record to Correct.";
    case 20:
        return "Record not Saved. Entries must be exactly as shown in Entry Help. Select it, then "
               "Pg/Dn to your transaction type.";
    case 21:
        return "Save Record before changing Fund.";
    case 22:
        return "30 Row limit.";
    case 23:
        return "Cannot sort file.";
    case 24:
        return "Check, missing entry.";
    case 25:
        return "Bad filename, must be in the form MYFILE.KVS";
    case 26:
        return "Cannot calculate.";
    case 27:
        return "To use all commands you must have a file in memory. Go to 'Add and Edit Records' "
               "to start new file or 'Open a File from Disk'. Open the Dtasampl .Kvs file to use "
               "and learn all the features.";
    case 28:
        return "You have Added a Fund Name but have not entered a record in it. Either delete the "
               "Fund name or add a record. I cannot work with an empty Fund.";
    case 29:
        return "Record not Corrected.  Entries must be exactly as shown in Entry Help. Select it, "
               "then Pg/Dn to your transaction type.";
    case 30:
        return "Correct date format is " + todayShortDate;
    case 31:
        return "Record not saved. Must have a date.";
    case 32:
        return "Transaction Code, one letter, must be: B=Bought, S=Sold, C=Cash Div, D=Div. "
               "Shares, F=Fee Cash or U=Unit Fee.";
    case 35:
        return "Files are limited to 1000 records. You will have to start a new File.";
    case 36:
        return "Funds are limited to 30. You will have to start a new File.";
    default:
        return {};
    }
}

std::string questionText(int question, const std::string &loadedFileName)
{
    switch (question) {
    case 1:
        return " Continue with Printout.";
    case 2:
        return " Print in Color.";
    case 3:
        return loadedFileName
            + " file in memory will be erased. Do you wish to go back and save it to Disk?.";
    case 4:
        return "Are you sure you wish to delete the current record.";
    default:
        return {};
    }
}

} // namespace tallimar
