// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV mapping: the first line is a --map mapping, the rest a broker's
// file. Any bytes give a statement or an error naming a line; a mapping read
// writes back to the same mapping; what is planned keeps the ledger's
// limits and is not added twice.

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
    if (!mapping) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const auto again = parseMappingSpec(mappingSpec(*mapping), error);
    FUZZ_CHECK(again && *again == *mapping);
    (void)profileForText({ *mapping }, bytes.rest());
    const StatementRead read = parseCsvStatement(bytes.rest(), "fuzz.csv", *mapping);
    if (!read.ok()) {
        FUZZ_CHECK(!read.error.what.empty());
        return 0;
    }
    const ImportPlan plan = planImport(Ledger(), *read.statement);
    FUZZ_CHECK(plan.result.recordCount() == plan.added && plan.result.fundCount() <= FundLimit);
    FUZZ_CHECK(planImport(plan.result, *read.statement).added == 0);
    (void)tableCsv(importPreviewExport(plan));
    return 0;
}
