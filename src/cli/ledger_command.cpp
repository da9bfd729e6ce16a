#include "cli/commands.h"

#include "core/common/number_format.h"
#include "core/ledger/ledger_file.h"
#include "core/ledger/ledger_sort.h"
#include "core/ledger/record_table.h"

#include <fstream>

namespace tallimar::cli {

namespace {

// --fund: a fund number from 1 to the fund count, or "all".
int chosenFund(const Args &args, const Ledger &ledger)
{
    if (!args.has("--fund"))
        return AllRecordsFund;
    const std::string key = choiceKey(args.text("--fund"));
    if (key == "all")
        return AllRecordsFund;
    const std::string range
        = ledger.fundCount() == 1 ? std::string("1") : "1 to " + std::to_string(ledger.fundCount());
    const std::string usage = "--fund takes a fund number from " + range + " or all";
    if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos || key.size() > 2)
        throw UsageError(usage);
    const int fund = std::stoi(key);
    if (fund < 1 || fund > ledger.fundCount())
        throw UsageError(usage);
    return fund;
}

} // namespace

std::string runLedger(const Args &args)
{
    const std::string &path = args.positionals().at(0);
    // A file that cannot be read at all is a usage error; one that is read
    // but holds no ledger is refused as the manager refuses it.
    if (!std::ifstream(path, std::ios::binary).good())
        throw UsageError("cannot read " + path);
    std::optional<Ledger> read = readLedgerFile(path);
    if (!read)
        throw Refusal { Message::FileNotFound };
    Ledger &ledger = *read;
    // Listing, sorting and saving all need records, as on the manager menu.
    if (!ledger.hasRecords())
        throw Refusal { Message::NoRecords };

    if (args.has("--sort")) {
        sortFunds(ledger);
        if (!sortRecords(ledger))
            throw Refusal { Message::CannotSort };
    }
    const int fund = chosenFund(args, ledger);
    if (args.has("--price") && fund == AllRecordsFund)
        throw UsageError("--price needs --fund with a fund number");
    // The current value of all funds (--prices) and the printed report come
    // from the current-value part of the manager; until then the report is
    // the grid.

    const std::string &currency = args.settings.currencySymbol;
    RecordTable table = recordTable(ledger, fund, currency);
    std::optional<FundCurrentValue> currentValue;
    if (args.has("--price")) {
        currentValue = fundCurrentValue(table.totals, parseBoxText(args.text("--price")));
        if (!currentValue)
            throw Refusal { Message::CannotCalculate };
        showFundCurrentValue(table.grid, table.lastRow, *currentValue, currency);
    }

    if (args.has("--save")) {
        const std::string out = args.text("--save");
        const WriteResult written = writeLedgerFile(out, ledger);
        if (!written)
            throw UsageError("cannot write " + out + ": " + written.reason);
    }

    return commandOutput(args,
        { .csv = [&] { return recordTableCsv(ledger, fund, currentValue); },
            .report = {},
            .grid = [&] { return gridAsText(table.grid); } });
}

} // namespace tallimar::cli
