// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/common/messages.h"
#include "core/common/xlsx_file.h"

namespace tallimar::cli {

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        { "capital", { "--capital", "--rate", "--years" }, {}, runCapital },
        { "retirement", { "--withdrawal", "--capital", "--rate", "--drawn", "--years" }, {},
            runRetirement },
        { "401k",
            { "--balance", "--salary", "--employee", "--company", "--raise", "--return",
                "--inflation", "--years" },
            {}, runPlan401K },
        { "compound", {}, { "--plan" }, runCompound },
        { "savings", { "--lump", "--annual", "--increase", "--rate", "--inflation", "--years" }, {},
            runSavings },
        { "savings-compare", {}, { "--plan" }, runSavingsCompare },
        { "year-amount", { "--each", "--rate", "--per" }, {}, runYearAmount },
        { "loan",
            { "--mode", "--principal", "--rate", "--term", "--compounding", "--frequency", "--view",
                "--days", "--first-date" },
            { "--extra" }, runLoan },
        { "loan-compare", { "--a", "--b" }, {}, runLoanCompare },
        { "networth", {}, {}, runNetWorth, {}, { "FILE.KVW" } },
        { "ledger", { "--fund", "--price", "--prices", "--save", "--as-of" }, {}, runLedger,
            { "--sort", "--returns", "--force" }, { "FILE.KVS" } },
        { "import", { "--into", "--profile", "--map", "--save", "--save-profile" }, {}, runImport,
            { "--skip-refused", "--force" }, { "STATEMENT" } },
    };
    return list;
}

GuardedSave::GuardedSave(const Args &args, std::string path)
    : path_(std::move(path))
    , force_(args.has("--force"))
{
    LockAttempt attempt = takeLock(path_);
    if (attempt.other && !force_)
        throw UsageError(lockedText(path_, *attempt.other));
    // A lock that cannot be made (a folder that cannot be written) does not
    // stop the command: the save says what is wrong there.
    lock_ = std::move(attempt.held);
    std::string reason;
    seen_ = fingerprintOf(path_, reason);
}

GuardedSave::~GuardedSave() = default;

void GuardedSave::checkBeforeWriting() const
{
    if (force_)
        return;
    // A file that could not be looked at first counts as changed.
    const SaveConcern concern = seen_ ? saveConcern(path_, seen_) : SaveConcern::ChangedOnDisk;
    if (concern == SaveConcern::ChangedOnDisk)
        throw UsageError(path_ + " was changed on disk since it was read; --force saves over it");
    if (concern == SaveConcern::ReadOnly)
        throw UsageError(readOnlyText(path_) + "; --force saves over it");
}

std::string savingFailure(const std::string &out, const WriteResult &written)
{
    return written.replaced ? written.reason : "cannot write " + out + ": " + written.reason;
}

std::string commandOutput(const Args &args, const CommandOutput &output)
{
    switch (args.format()) {
    case Format::Csv:
        return tableCsv(output.table());
    case Format::Xlsx: {
        const XlsxWorkbook book = xlsxWorkbook(output.table(), args.settings.currencySymbol);
        if (!book.ok)
            throw UsageError(book.reason);
        return book.bytes;
    }
    case Format::Report:
        if (output.report) {
            Printout printout;
            output.report(printout);
            return printoutText(printout);
        }
        break;
    case Format::Grid:
        break;
    }
    return output.grid();
}

void requirePrintableResult(bool hasResult)
{
    if (!hasResult)
        throw Refusal { Message::NoDataToPrint };
}

void refuseOn(const std::optional<Message> &message)
{
    if (message)
        throw Refusal { *message };
}

std::function<void(Printout &)> printableReport(
    bool hasResult, std::function<void(Printout &)> print)
{
    return [hasResult, print = std::move(print)](Printout &printout) {
        requirePrintableResult(hasResult);
        print(printout);
    };
}

} // namespace tallimar::cli
