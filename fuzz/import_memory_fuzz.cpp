// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of a ledger's import memory: any bytes give a memory or a
// refusal, never a crash or a hang. A memory read keeps its limits, and its
// text reads back to the same memory and the same bytes; what an import
// remembers on top of it still writes and reads back.

#include "core/import/import_memory.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<ImportMemory> read = parseImportMemory(bytes);
    if (!read)
        return 0;
    FUZZ_CHECK(read->transactions.size() <= ImportMemoryIdLimit);
    for (const KnownTransaction &known : read->transactions) {
        FUZZ_CHECK(!known.id.empty() && known.id.size() <= ImportMemoryTextLimit);
        FUZZ_CHECK(known.record.date.ok());
    }
    const std::string text = importMemoryText(*read);
    const std::optional<ImportMemory> again = parseImportMemory(text);
    FUZZ_CHECK(again.has_value() && *again == *read);
    FUZZ_CHECK(importMemoryText(*again) == text);

    ImportMemory grown = *read;
    for (const KnownTransaction &known : read->transactions) {
        (void)grown.transaction(known.id);
        (void)grown.link(known.id, known.fundName);
        grown.remember(SecurityLink { known.id, known.fundName, known.fundName });
    }
    const std::optional<ImportMemory> grownAgain = parseImportMemory(importMemoryText(grown));
    FUZZ_CHECK(grownAgain.has_value() && *grownAgain == grown);
    return 0;
}
