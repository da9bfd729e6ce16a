// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/import_memory.h"

#include "core/ledger/ledger_file.h"

namespace tallimar {

const KnownTransaction *ImportMemory::transaction(std::string_view) const
{
    return nullptr;
}

const SecurityLink *ImportMemory::link(std::string_view, std::string_view) const
{
    return nullptr;
}

void ImportMemory::remember(KnownTransaction) { }

void ImportMemory::remember(SecurityLink) { }

std::string importMemoryPathOf(const std::string &ledgerPath)
{
    return ledgerPath + ".KVI";
}

std::string importMemoryText(const ImportMemory &)
{
    return {};
}

std::optional<ImportMemory> parseImportMemory(std::string_view)
{
    return std::nullopt;
}

ImportMemoryRead readImportMemory(const std::string &)
{
    return {};
}

WriteResult writeLedgerWithMemory(
    const std::string &path, const Ledger &ledger, const ImportMemory &, FileOperations &operations)
{
    return writeLedgerFile(path, ledger, operations);
}

WriteResult writeLedgerWithMemory(
    const std::string &path, const Ledger &ledger, const ImportMemory &memory)
{
    return writeLedgerWithMemory(path, ledger, memory, posixFileOperations());
}

} // namespace tallimar
