// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an import does to a ledger, worked out before it is done: every line
// of a statement with its verdict (will be added, already in the ledger,
// refused and why, not an investment transaction, left out by the user)
// and the whole ledger the import would leave. The records are made by the
// transaction rule table, as typed records are; they are added in date
// order after the ledger's own. A record is already in the ledger when one
// of the same fund, date, code, shares and book value is there and not yet
// matched by another line, so that importing a file again adds nothing.
// No Qt here.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/import/import_mapping.h"
#include "core/import/statement.h"
#include "core/ledger/ledger.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

enum class ImportVerdict { Added, AlreadyInLedger, Refused, NotImported, LeftOut };

struct ImportLine
{
    StatementLine source;
    ImportVerdict verdict = ImportVerdict::NotImported;
    std::optional<Message> refusal; // the catalogue message of a refused line
    std::string reason; // what the verdict column says after the verdict
    // The record as it would be stored (its fund numbered in the ledger the
    // import leaves); also for lines already in the ledger or left out.
    std::optional<LedgerRecord> record;
    std::string fundName; // the ledger's name for the line's fund

    // A line the user can tick or untick: one that would be added.
    bool tickable() const
    {
        return verdict == ImportVerdict::Added || verdict == ImportVerdict::LeftOut;
    }
};

struct ImportPlan
{
    std::vector<ImportLine> lines; // in the statement's order
    Ledger result; // the ledger with the added records
    int added = 0;
    int alreadyInLedger = 0;
};

// leftOut[i] true leaves line i out (a shorter vector leaves the rest in).
ImportPlan planImport(
    const Ledger &ledger, const Statement &statement, const std::vector<bool> &leftOut = {});

// Whether the statement holds any investment transaction at all.
bool holdsInvestmentTransaction(const Statement &statement);

// The verdict column's text: "will be added", "already in the ledger",
// "refused: ...", "not imported: ...", "left out".
std::string verdictText(const ImportLine &line);

// The preview grid: Date, Fund, Code, Shares, Price, Commission, Amount,
// Verdict, one row per statement line; the CLI prints the same.
GridModel importPreviewGrid(const ImportPlan &plan, const std::string &currencySymbol);
// The same as a csv table, dates ISO, amounts plain numbers.
ExportTable importPreviewExport(const ImportPlan &plan);

// Reads a statement file of any of the three kinds, told apart by their
// contents: OFX/QFX, QIF, else CSV through the mapping (a CSV without a
// mapping is an error that asks for one).
StatementRead readStatementFile(
    const std::string &path, const std::optional<ImportMapping> &mapping);
// The same for bytes already read.
StatementRead parseStatement(
    std::string_view bytes, const std::string &file, const std::optional<ImportMapping> &mapping);
// Whether the file is a CSV file (neither OFX nor QIF): it needs a mapping.
bool needsMapping(std::string_view bytes);

} // namespace tallimar
