// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What imports remember of a ledger, kept in a small file beside it: the
// statements' transaction ids with the record each one became, and the
// links from a statement's security to one of the ledger's funds. The file
// has the ledger's name with the extension .KVI (MYFILE.KVS -> MYFILE.KVI)
// and is written with the ledger and backed up with it (MYFILE.KVI~). A
// ledger without one works as it always did; a damaged one is reported and
// left alone, never keeping the ledger from opening. The ledger file itself
// is unchanged by it.
//
// The file is read by the program's one bounded reader: lines of
// comma-separated items, CR LF. Line 1: "Tallimar import memory", the form
// number 1, the count of ids and the count of links. Then one line per id:
// "T", the id, the fund's name, the code letter, the date (#yyyy-mm-dd#),
// price, shares, commission, cash dividend and book value of its record.
// Then one line per link: "L", the statement's security id (may be empty),
// the statement's name of the security, the fund's name. In texts a double
// quote, a percent sign and control characters are written as %XX.
//     "Tallimar import memory",1,1,1
//     "T","BUY-20240315-1","Acme Tools Inc","B",#2024-03-15#,9.12,100,25,0,937
//     "L","000886309","ACME TOOLS INC.","Acme Tools Inc"
// No Qt here.

#include "core/common/atomic_file.h"
#include "core/ledger/ledger.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar {

// The largest memory file read, and the most ids kept (the oldest go first).
constexpr std::size_t ImportMemoryFileLimit = std::size_t { 4 } << 20;
constexpr std::size_t ImportMemoryIdLimit = 20000;
// The longest id or name kept; a longer one is not remembered.
constexpr std::size_t ImportMemoryTextLimit = 255;

// A transaction id a statement gave, with the record it became in the
// ledger (the record's fund number is not kept: fundName says the fund).
struct KnownTransaction
{
    std::string id;
    std::string fundName;
    LedgerRecord record;

    friend bool operator==(const KnownTransaction &, const KnownTransaction &) = default;
};

// A statement's security joined to one of the ledger's funds: by the
// security's id where the statement gives one, else by its name.
struct SecurityLink
{
    std::string securityId; // CUSIP, ISIN or ticker; empty when none
    std::string statementName; // the statement's name of the security
    std::string fundName; // the ledger's fund it goes to

    friend bool operator==(const SecurityLink &, const SecurityLink &) = default;
};

struct ImportMemory
{
    std::vector<KnownTransaction> transactions; // oldest first
    std::vector<SecurityLink> links;

    bool empty() const { return transactions.empty() && links.empty(); }
    const KnownTransaction *transaction(std::string_view id) const;
    // The fund linked to a statement's security: by id when the link and
    // the line both have one, else by the name (case, blanks and
    // punctuation ignored). Nothing when no link fits.
    const SecurityLink *link(std::string_view securityId, std::string_view statementName) const;
    // Adds or replaces the id's entry / the security's link.
    void remember(KnownTransaction known);
    void remember(SecurityLink link);
    // Adds or replaces the entries of many ids at once, in their order.
    void remember(std::vector<KnownTransaction> known);
    // Takes in every id and link of another memory (those of an import).
    void merge(const ImportMemory &other);

    friend bool operator==(const ImportMemory &, const ImportMemory &) = default;
};

// A security's name as the links and the fund match compare it: letters
// and digits only, lower case ("Acme Tools Inc" = "ACME TOOLS INC.").
std::string securityNameKey(std::string_view name);

// The memory file of a ledger file: the same name with the extension .KVI
// (an extension .KVS of any case replaced, otherwise added).
std::string importMemoryPathOf(const std::string &ledgerPath);

// The file's bytes for the memory, and the memory in a file's bytes
// (nothing when the bytes are not a memory file).
std::string importMemoryText(const ImportMemory &memory);
std::optional<ImportMemory> parseImportMemory(std::string_view bytes);

// The memory of the ledger at ledgerPath. No file gives an empty memory and
// no problem; a file that cannot be read or is damaged gives an empty
// memory and the problem, one line ("MYFILE.KVI is damaged and was left
// alone"), for a message or standard error.
struct ImportMemoryRead
{
    ImportMemory memory;
    std::string problem;
};
ImportMemoryRead readImportMemory(const std::string &ledgerPath);

// How the reason of a save begins when the ledger was saved and only its
// memory was not.
inline constexpr std::string_view ImportMemoryNotSaved
    = "the ledger was saved, its import ids were not";

// The one save of a ledger: the ledger file, kept as NAME.KVS~, then its
// memory file, kept as NAME.KVI~. The memory file is written when the
// memory holds anything or a memory file is already there. When the
// ledger's save fails nothing else is written; when only the memory's
// fails the result is not ok, with replaced set (the ledger is saved) and
// a reason that says the import ids were not.
WriteResult writeLedgerWithMemory(
    const std::string &path, const Ledger &ledger, const ImportMemory &memory);
WriteResult writeLedgerWithMemory(const std::string &path, const Ledger &ledger,
    const ImportMemory &memory, FileOperations &operations);

} // namespace tallimar
