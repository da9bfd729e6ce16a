// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV mapping: the first line is a --map mapping, the rest a broker's
// file. Any bytes give a statement or an error naming a line; a mapping read
// writes back to the same mapping, and so does a profile; the guess reads
// any header and gives a mapping that reads the file; what is planned keeps
// the ledger's limits and is not added twice (the ledger and what the
// import remembers of it read again).

#include "core/import/csv_statement.h"
#include "core/import/import_mapping.h"
#include "core/import/statement_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    fuzz::Bytes bytes(data, size);
    const std::string mappingText(bytes.line());
    std::string error;
    const std::optional<ImportMapping> mapping = parseMappingSpec(mappingText, error);
    (void)guessDelimiter(bytes.rest());
    const StatementRead guessed
        = parseCsvStatement(bytes.rest(), "fuzz.csv", guessCsvMapping(bytes.rest()));
    FUZZ_CHECK(guessed.ok() || !guessed.error.what.empty());
    if (!mapping) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const auto again = parseMappingSpec(mappingSpec(*mapping), error);
    FUZZ_CHECK(again && *again == *mapping);
    ImportMapping profile = *mapping;
    profile.name = "fuzz";
    // Words the profiles file can hold come back as they were written.
    const std::vector<ImportMapping> profiles = parseProfiles(profilesText({ profile }));
    FUZZ_CHECK(mappingText.find_first_of("\"\r") != std::string::npos || profiles.size() != 1
        || profilesText(profiles) == profilesText({ profile }));
    (void)profileForText({ *mapping }, bytes.rest());
    (void)guessedActionsOf(bytes.rest(), *mapping);
    (void)headerRowOf(bytes.rest(), *mapping);
    const StatementRead read = parseCsvStatement(bytes.rest(), "fuzz.csv", *mapping);
    if (!read.ok()) {
        FUZZ_CHECK(!read.error.what.empty());
        return 0;
    }
    const ImportPlan plan = planImport(Ledger(), *read.statement);
    FUZZ_CHECK(plan.result.recordCount() == plan.added && plan.result.fundCount() <= FundLimit);
    FUZZ_CHECK(planImport(plan.result, plan.memory, *read.statement).added == 0);
    (void)tableCsv(importPreviewExport(plan));
    return 0;
}
