// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/common/program_files.h"
#include "core/common/sequential_file.h"
#include "core/import/import_mapping.h"
#include "core/import/statement_import.h"
#include "core/ledger/ledger_file.h"

namespace tallimar::cli {

namespace {

// The ledger the import adds to: the one of --into, or an empty one.
Ledger ledgerInto(const Args &args)
{
    if (!args.has("--into"))
        return Ledger();
    const std::string path = args.text("--into");
    const BoundedBytes read = readBoundedFile(path, LedgerFileLimit);
    if (read.error == SequentialError::CannotOpen)
        throw UsageError("cannot read " + path);
    std::optional<Ledger> ledger
        = read.error == SequentialError::None ? parseLedgerFile(read.bytes) : std::nullopt;
    if (!ledger)
        throw Refusal { Message::FileNotFound };
    return *ledger;
}

// --map, --profile, or the saved profile of a CSV file's header line.
std::optional<ImportMapping> mappingFor(const Args &args, std::string_view bytes)
{
    if (args.has("--map") && args.has("--profile"))
        throw UsageError("--map and --profile cannot both be given");
    if (args.has("--map")) {
        std::string error;
        std::optional<ImportMapping> mapping = parseMappingSpec(args.text("--map"), error);
        if (!mapping)
            throw UsageError(error);
        return mapping;
    }
    const ProgramFiles files = findProgramFiles();
    const std::vector<ImportMapping> profiles
        = loadProfiles(files.settingsFolder, files.sampleFolder);
    if (args.has("--profile")) {
        std::optional<ImportMapping> named = profileNamed(profiles, args.text("--profile"));
        if (!named)
            throw UsageError("no import profile named " + args.text("--profile"));
        return named;
    }
    if (!needsMapping(bytes))
        return std::nullopt;
    return profileForText(profiles, decodeStatementText(bytes).text);
}

} // namespace

std::string runImport(const Args &args)
{
    const std::string &path = args.positionals().at(0);
    const StatementBytes bytes = readStatementBytes(path);
    if (!bytes.bytes) {
        if (bytes.error.what == "cannot be read")
            throw UsageError("cannot read " + path);
        throw Refusal { Message::FileNotFound, bytes.error.text() };
    }
    // The file saved to is locked, and looked at, before the ledger is read.
    const std::unique_ptr<GuardedSave> target
        = args.has("--save") ? std::make_unique<GuardedSave>(args, args.text("--save")) : nullptr;
    const Ledger ledger = ledgerInto(args);
    const std::optional<ImportMapping> mapping = mappingFor(args, *bytes.bytes);
    const StatementRead read = parseStatement(*bytes.bytes, path, mapping);
    if (!read.ok())
        throw Refusal { Message::FileNotFound, read.error.text() };
    if (!holdsInvestmentTransaction(*read.statement))
        throw Refusal { Message::FileNotFound,
            StatementError { path, 0, "holds no investment transaction" }.text() };

    const ImportPlan plan = planImport(ledger, *read.statement);
    if (target) {
        target->checkBeforeWriting();
        const WriteResult written = writeLedgerFile(target->path(), plan.result);
        if (!written)
            throw UsageError(savingFailure(target->path(), written));
    }
    const std::string &currency = args.settings.currencySymbol;
    return commandOutput(args,
        { .csv = [&] { return importPreviewCsv(plan); },
            .report = {},
            .grid = [&] { return gridAsText(importPreviewGrid(plan, currency)); } });
}

} // namespace tallimar::cli
