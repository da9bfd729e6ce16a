// SPDX-License-Identifier: GPL-3.0-or-later
// OFX statements: fuzzed files go through libofx and the mapping of what
// it gives back; never a crash or a hang, and what is planned keeps the
// ledger's limits and is not added twice.

#include "core/import/ofx_statement.h"
#include "core/import/statement_import.h"
#include "fuzz_support.h"

#include <algorithm>

// libofx leaves some of what it allocates for a broken file unfreed; those
// leaks are its own, not the mapping's.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libofx.so\nleak:libosp.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const StatementRead read = parseOfxStatement(bytes, "fuzz.ofx");
    if (!read.ok())
        return 0;
    // Every line stands on a line of the file.
    const int lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'))
        + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\r'));
    for (const StatementLine &line : read.statement->lines)
        FUZZ_CHECK(line.line >= 0 && line.line <= lines);
    const ImportPlan plan = planImport(Ledger(), *read.statement);
    FUZZ_CHECK(plan.result.recordCount() == plan.added && plan.result.fundCount() <= FundLimit);
    FUZZ_CHECK(planImport(plan.result, plan.memory, *read.statement).added == 0);
    (void)importPreviewGrid(plan, "$");
    return 0;
}
