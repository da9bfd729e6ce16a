// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/common/number_format.h"
#include "core/ledger/current_value.h"
#include "core/ledger/fund_returns.h"
#include "core/ledger/ledger_file.h"
#include "core/ledger/ledger_report.h"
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

// --save: the ledger in memory written to OUT.KVS, as "Save Current File to Disk" does.
void saveIfAsked(const GuardedSave *target, const Ledger &ledger)
{
    if (!target)
        return;
    target->checkBeforeWriting();
    const WriteResult written = writeLedgerFile(target->path(), ledger);
    if (!written)
        throw UsageError(savingFailure(target->path(), written));
}

// --prices: the current value of all funds, as "Compute Current Value"
// works it out; a fund without records or a held fund without a price is
// refused as the manager refuses it.
CurrentValues currentValuesAt(const Args &args, const Ledger &ledger, FundPrices &prices)
{
    if (args.has("--fund") || args.has("--price"))
        throw UsageError("--prices shows every fund and takes no --fund or --price");
    const std::optional<FundPrices> given = parsePriceList(args.text("--prices"));
    if (!given)
        throw UsageError("--prices takes at most " + std::to_string(FundLimit) + " prices");
    prices = *given;
    if (firstEmptyFund(ledger))
        throw Refusal { Message::EmptyFund };
    if (firstFundMissingPrice(ledger, prices))
        throw Refusal { Message::MissingEntry };
    return computeCurrentValues(ledger, prices);
}

// --as-of: the valuation date of the returns, today without it; never
// before the ledger's last record.
Date valuationDate(const Args &args, const Ledger &ledger)
{
    Date asOf = today();
    if (args.has("--as-of")) {
        const std::string text = args.text("--as-of");
        const std::optional<Date> given = text.size() == 10 ? parseDate(text) : std::nullopt;
        if (!given || text[4] != '-')
            throw UsageError("--as-of takes a date as YYYY-MM-DD");
        asOf = *given;
    }
    if (const std::optional<Date> last = lastRecordDate(ledger); last && asOf < *last) {
        const Message refusal = Message::ValuationBeforeLastRecord;
        throw Refusal { refusal, messageText(refusal, shortDate(*last)) };
    }
    return asOf;
}

} // namespace

std::string runLedger(const Args &args)
{
    const std::string &path = args.positionals().at(0);
    // A file that cannot be read at all (missing, a folder, a FIFO, a device)
    // is a usage error; one that is read
    // but holds no ledger is refused as the manager refuses it.
    // The file saved to is locked, and looked at, before the ledger is read.
    const std::unique_ptr<GuardedSave> target
        = args.has("--save") ? std::make_unique<GuardedSave>(args, args.text("--save")) : nullptr;
    SequentialError readError = SequentialError::None;
    std::optional<Ledger> read = readLedgerFile(path, readError);
    if (cannotRead(readError))
        throw UsageError("cannot read " + path);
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
    const std::string &currency = args.settings.currencySymbol;
    const ReportContext context = reportContext(args);
    FundPrices prices {};
    if (args.has("--returns") || args.has("--as-of")) {
        if (!args.has("--prices") || !args.has("--returns"))
            throw UsageError("--returns needs --prices; --as-of goes with --returns");
        currentValuesAt(args, ledger, prices);
        const FundReturns returns = computeFundReturns(ledger, prices, valuationDate(args, ledger));
        saveIfAsked(target.get(), ledger);
        return commandOutput(args,
            { .table = [&] { return fundReturnsExport(returns, currency); },
                .report
                = [&](Printout &printout) { printFundReturnsReport(returns, context, printout); },
                .grid = [&] { return gridAsText(fundReturnsGrid(returns, currency)); } });
    }
    if (args.has("--prices")) {
        const CurrentValues values = currentValuesAt(args, ledger, prices);
        const GridModel grid = currentValueGrid(values, currency);
        saveIfAsked(target.get(), ledger);
        return commandOutput(args,
            { .table = [&] { return currentValueExport(values, currency); },
                .report
                = [&](Printout &printout) { printCurrentValueReport(values, context, printout); },
                .grid = [&] { return gridAsText(grid); } });
    }

    const int fund = chosenFund(args, ledger);
    if (args.has("--price") && fund == AllRecordsFund)
        throw UsageError("--price needs --fund with a fund number");

    RecordTable table = recordTable(ledger, fund, currency);
    std::optional<FundCurrentValue> currentValue;
    if (args.has("--price")) {
        currentValue = fundCurrentValue(table.totals, parseBoxText(args.text("--price")));
        if (!currentValue)
            throw Refusal { Message::CannotCalculate };
        showFundCurrentValue(table.grid, table.lastRow, *currentValue, currency);
    }

    saveIfAsked(target.get(), ledger);

    const std::string summary = currentValue ? fundSummaryText(*currentValue, currency) : "";
    return commandOutput(args,
        { .table = [&] { return recordTableExport(ledger, fund, currentValue); },
            .report =
                [&](Printout &printout) {
                    printRecordReport(ledger, fund, summary, context, printout);
                },
            .grid = [&] { return gridAsText(table.grid); } });
}

} // namespace tallimar::cli
