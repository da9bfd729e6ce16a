// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an import does to a ledger, worked out before it is done: every line
// of a statement with its verdict (will be added, already in the ledger,
// corrected by the statement, refused and why, not an investment
// transaction, left out by the user), the whole ledger the import would
// leave and its memory of ids and links (import_memory.h). The records are
// made by the transaction rule table, as typed records are; they are added
// in date order after the ledger's own.
//
// A line is already in the ledger when its transaction id is known with
// the same figures, or, without a known id, when a record of the same
// fund, date, code, shares and book value is there and not yet matched by
// another line, so that importing a file again adds nothing. A split is
// already in the ledger when the fund has a split on its day.
//
// A line's fund is found by the user's link, then by the security's id,
// then by its name (case, blanks and punctuation ignored), then by a
// remembered link; else the line makes a new fund.
//
// A line is refused, with its reason, when its figures are no record, when
// its total differs from the worked book value by more than a cent (unless
// accepted), when it sells more shares than are held on its date (the
// ledger's records and the lines before it in date order), when the
// ledger's limits are reached, or when its date or name cannot be saved.
// A split (given as a ratio) adds or takes shares of the holding on its
// date. Transfers in are bought at their cost basis, transfers out units
// sold at cost. No Qt here.

#include "core/common/grid_model.h"
#include "core/import/import_mapping.h"
#include "core/import/import_memory.h"
#include "core/import/statement.h"
#include "core/ledger/ledger.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

enum class ImportVerdict {
    Added, // "will be added"
    AlreadyInLedger, // "already in the ledger"
    Corrected, // "corrected by the statement": a known id with other figures
    Refused, // "refused: ..."
    NotImported, // "not imported: ...": no investment transaction
    LeftOut, // "left out" by the user
};

// Why a refused line is refused, where the plan can say more than its text.
enum class RefusalKind {
    None,
    Rules, // the line's figures are no record (a purchase without shares)
    TotalMismatch, // the statement's total is not the worked book value
    Oversold, // sells more shares than are held on its date
    FundLimit, // the ledger holds 30 funds
    RecordLimit, // the ledger holds 1,000 records
    FileLimit, // a date or a name the ledger's file cannot hold
};

struct ImportLine
{
    StatementLine source;
    ImportVerdict verdict = ImportVerdict::NotImported;
    RefusalKind refusalKind = RefusalKind::None;
    std::optional<Message> refusal; // the catalogue message of a refused line
    std::string reason; // what the verdict column says after the verdict
    // The record as it would be stored (its fund numbered in the ledger the
    // import leaves); also for lines already in the ledger or left out.
    std::optional<LedgerRecord> record;
    std::string fundName; // the ledger's name for the line's fund
    bool newFund = false; // the line creates its fund
    // The record an id already made, for a corrected line (its fund
    // numbered in the ledger).
    std::optional<LedgerRecord> previous;
    // The statement's total and the worked book value of a line whose
    // total differs by more than a cent (refused unless accepted, then
    // added with the worked figures).
    std::optional<Money> statedTotal;
    std::optional<Money> workedTotal;
    bool totalAccepted = false;

    // A line the user can tick or untick: one that would be added, or a
    // correction (ticked, as it is unless left out, it replaces the old
    // record).
    bool tickable() const
    {
        return verdict == ImportVerdict::Added || verdict == ImportVerdict::LeftOut
            || verdict == ImportVerdict::Corrected;
    }
    // Whether the tick box of a tickable line is ticked.
    bool ticked() const
    {
        return verdict == ImportVerdict::Added
            || (verdict == ImportVerdict::Corrected && replacesPrevious);
    }
    // A line whose only fault is its total, which the user may accept.
    bool acceptable() const { return statedTotal.has_value(); }

    bool replacesPrevious = false; // a ticked correction
};

// A fund's shares after the import beside the statement's units on the
// statement's date; differs when they are more than 0.0001 share apart.
struct HoldingCheck
{
    std::string fundName; // the ledger's fund, or the statement's name
    std::string securityId;
    std::optional<Date> date;
    Money statementUnits;
    Money ledgerUnits; // after the import, on the date
    bool knownFund = false; // the ledger (after the import) has the fund
    bool differs = false;
};

// What the user chose in the preview. Vectors are by the statement's line
// index; a shorter vector leaves the rest as they are by default.
struct ImportChoices
{
    // true leaves a line out: one that would be added is not, and a
    // correction keeps the old record (unticked). Corrections replace the
    // old record unless left out.
    std::vector<bool> leftOut;
    // true accepts a line whose total differs: it is added as worked.
    std::vector<bool> acceptedTotals;
    // The statement's securities the user joined to existing funds (the
    // "Fund" column); they come before every other match and are
    // remembered.
    std::vector<SecurityLink> links;
    // Every total of the statement accepted.
    bool acceptAllTotals = false;
};

struct ImportPlan
{
    std::vector<ImportLine> lines; // in the statement's order
    Ledger result; // the ledger with the added records
    int added = 0; // added lines, new and replacing ones
    int alreadyInLedger = 0;
    int corrected = 0; // corrections, ticked or not
    int refused = 0;
    int refusedAtLimits = 0; // of refused: the 30 funds or 1,000 records
    int notImported = 0;
    int leftOut = 0;
    int holdingDifferences = 0;
    ImportMemory memory {}; // the memory the import leaves with the ledger
    std::vector<HoldingCheck> holdings {}; // by the statement's positions
};

// The plan of an import of the statement into the ledger and its memory.
ImportPlan planImport(const Ledger &ledger, const ImportMemory &memory, const Statement &statement,
    const ImportChoices &choices = {});
// The same for a ledger without memory; leftOut[i] true leaves line i out.
ImportPlan planImport(
    const Ledger &ledger, const Statement &statement, const std::vector<bool> &leftOut = {});

// What the preview says at its top about refused lines, one text for each
// reason, empty when nothing is refused: "3 lines refused: the ledger
// holds 30 funds, its limit", "1 line refused: they sell more shares than
// are held".
std::vector<std::string> importNotices(const ImportPlan &plan);

// The lines the preview lists: every line that can be imported or is
// refused, and the others while the list stays within ImportShownLimit;
// hiddenLines counts the rest.
constexpr std::size_t ImportShownLimit = 1000;
std::vector<std::size_t> shownLines(const ImportPlan &plan, std::size_t &hiddenLines);

// Whether the statement holds any investment transaction at all.
bool holdsInvestmentTransaction(const Statement &statement);

// The verdict column's text: "will be added", "will be added, new fund
// EVGRX", "already in the ledger", "corrected by the statement: ...",
// "refused: ...", "not imported: ...", "left out".
std::string verdictText(const ImportLine &line);
// The holdings check's text of a fund: "statement 100.0000 on 3/31/2024,
// ledger 90.0000: differs by 10.0000".
std::string holdingText(const HoldingCheck &check);

// The preview grid: Line, Date, Fund, Code, Shares, Price, Commission,
// Amount, Verdict, one row per shown line, a row counting the lines not
// shown, then the holdings check (a "Holdings" row and one row per
// position); the CLI prints the same.
GridModel importPreviewGrid(const ImportPlan &plan, const std::string &currencySymbol);
// The same as a csv table, dates ISO, amounts plain numbers.
std::string importPreviewCsv(const ImportPlan &plan);
// The counts of the plan in one line: "3 will be added, 1 already in the
// ledger, 0 refused, 2 not imported".
std::string importCounts(const ImportPlan &plan);
// The import as a report: a heading with the statement's name, the
// counts, the notices, then each shown line and the holdings check.
std::string importReport(
    const ImportPlan &plan, const std::string &file, const std::string &currencySymbol);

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
