// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/common/program_files.h"
#include "core/common/sequential_file.h"
#include "core/import/csv_statement.h"
#include "core/import/import_mapping.h"
#include "core/import/import_memory.h"
#include "core/import/statement_import.h"
#include "core/ledger/ledger_file.h"

namespace tallimar::cli {

namespace {

// The ledger the import adds to, with its import memory: the one of
// --into, or an empty one. A damaged memory is noted in problem and left
// alone.
struct LedgerInto
{
    Ledger ledger;
    ImportMemory memory;
    // Empty when there is nothing to report; otherwise the grid and the report print it as their
    // first line.
    std::string problem;
};

// A file that cannot be opened is a usage error; one that opens but is not read whole within the
// limit, or does not parse, is a refusal.
LedgerInto ledgerInto(const Args &args)
{
    // The empty braces give a default ledger and memory and no problem, so later steps need no
    // separate case for a missing --into.
    if (!args.has("--into"))
        return {};
    const std::string path = args.text("--into");
    const BoundedBytes read = readBoundedFile(path, LedgerFileLimit);
    if (read.error == SequentialError::CannotOpen)
        throw UsageError("cannot read " + path);
    // Any read error other than CannotOpen becomes an empty optional, and so meets the same
    // refusal as bytes that are no ledger.
    std::optional<Ledger> ledger
        = read.error == SequentialError::None ? parseLedgerFile(read.bytes) : std::nullopt;
    if (!ledger)
        throw Refusal { Message::FileNotFound };
    ImportMemoryRead memory = readImportMemory(path);
    return { std::move(*ledger), std::move(memory.memory), std::move(memory.problem) };
}

// A save with refused lines writes nothing unless --skip-refused.
void refuseSavingRefusedLines(const Args &args, const ImportPlan &plan, const std::string &path)
{
    if (plan.refused == 0 || args.has("--skip-refused"))
        return;
    // Two notices A and B are joined as "A; B", after the statement's path and before the hint on
    // --skip-refused.
    std::string why;
    for (const std::string &notice : importNotices(plan))
        why += (why.empty() ? "" : "; ") + notice;
    throw Refusal { Message::RecordNotSaved,
        path + ": " + why + "; nothing was saved (--skip-refused saves the other lines)" };
}

// The preview's grid, the notices above it.
std::string gridWithNotices(
    const ImportPlan &plan, const std::string &problem, const std::string &currency)
{
    std::string text;
    if (!problem.empty())
        text += problem + "\n";
    for (const std::string &notice : importNotices(plan))
        text += notice + "\n";
    return text + gridAsText(importPreviewGrid(plan, currency));
}

// --profile extended by --map (its items win), either alone, or the saved
// profile of a CSV file's header line.
std::optional<ImportMapping> mappingFor(const Args &args, std::string_view bytes)
{
    std::optional<ImportMapping> mapping;
    // True only when neither option is given. With --map alone no profiles are loaded, and the
    // mapping starts from an empty one.
    const bool byHeader = !args.has("--map") && !args.has("--profile");
    if (args.has("--profile") || byHeader) {
        const ProgramFiles files = findProgramFiles();
        const std::vector<ImportMapping> profiles
            = loadProfiles(files.settingsFolder, files.sampleFolder);
        // A statement that needs no mapping returns none here, even when saved profiles exist.
        if (byHeader)
            return needsMapping(bytes) ? profileForText(profiles, decodeStatementText(bytes).text)
                                       : std::nullopt;
        mapping = profileNamed(profiles, args.text("--profile"));
        if (!mapping)
            throw UsageError("no import profile named " + args.text("--profile"));
    }
    if (args.has("--map")) {
        std::string error;
        // Items are laid over the named profile, or over an empty mapping without one; a failure
        // comes back as an empty optional with its reason in error.
        mapping = extendMapping(mapping.value_or(ImportMapping()), args.text("--map"), error);
        if (!mapping)
            throw UsageError(error);
    }
    return mapping;
}

// --save-profile NAME: the mapping kept under that name, for files with
// this one's header line.
void saveMappingProfile(const Args &args, ImportMapping mapping, std::string_view bytes)
{
    mapping.name = args.text("--save-profile");
    // Cleared first, so that a key inherited from --profile is not kept when this file yields no
    // header line.
    mapping.headerKey.clear();
    if (needsMapping(bytes))
        if (const auto header = headerRowOf(decodeStatementText(bytes).text, mapping))
            mapping.headerKey = headerKeyOf(*header);
    const std::filesystem::path file = profilesWritePath(findProgramFiles().settingsFolder);
    if (file.empty())
        throw UsageError("no folder to keep import profiles in");
    const WriteResult written = saveProfile(file, mapping);
    if (!written)
        throw UsageError(savingFailure(file.string(), written));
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
    // Read before the statement is parsed, so a bad --into file is reported first.
    const LedgerInto into = ledgerInto(args);
    const std::optional<ImportMapping> mapping = mappingFor(args, *bytes.bytes);
    const StatementRead read = parseStatement(*bytes.bytes, path, mapping);
    if (!read.ok())
        throw Refusal { Message::FileNotFound, read.error.text() };
    if (!holdsInvestmentTransaction(*read.statement))
        throw Refusal { Message::FileNotFound,
            StatementError { path, 0, "holds no investment transaction" }.text() };
    // Comes after the parse, so a mapping that could not read this statement is not kept. It also
    // comes before the ledger is saved, so the profile stays even when --save is then refused.
    if (args.has("--save-profile")) {
        // A profile found through the header line alone does not count; the mapping must come from
        // one of the two options.
        if (!mapping || (!args.has("--map") && !args.has("--profile")))
            throw UsageError("--save-profile keeps the mapping of --map or --profile");
        saveMappingProfile(args, *mapping, *bytes.bytes);
    }

    // Planned with or without --save; the preview and the saved ledger both come from this one
    // plan.
    const ImportPlan plan = planImport(into.ledger, into.memory, *read.statement);
    if (args.has("--save")) {
        // Has to come before the write, since it stops the save by throwing.
        refuseSavingRefusedLines(args, plan, path);
        const std::string out = args.text("--save");
        const WriteResult written = writeLedgerWithMemory(out, plan.result, plan.memory);
        if (!written)
            throw UsageError(savingFailure(out, written));
    }
    const std::string &currency = args.settings.currencySymbol;
    return commandOutput(args,
        { .csv = [&] { return importPreviewCsv(plan); },
            .report =
                [&](Printout &printout) {
                    std::string text;
                    if (!into.problem.empty())
                        text += into.problem + "\n";
                    printout.printLines(text + importReport(plan, path, currency));
                },
            .grid = [&] { return gridWithNotices(plan, into.problem, currency); } });
}

} // namespace tallimar::cli
