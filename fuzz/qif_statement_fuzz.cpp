// SPDX-License-Identifier: GPL-3.0-or-later
// The QIF reader: any bytes give a statement or an error naming a line,
// never a crash or a hang; every line it gives is planned into a ledger
// that keeps its limits, and planning the result again adds nothing.

#include "core/import/qif_statement.h"
#include "core/import/statement_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    fuzz::Bytes bytes(data, size);
    const auto choice = bytes.take<std::uint8_t>();
    ImportMapping mapping;
    mapping.decimalMark = (choice & 1) ? ',' : '.';
    mapping.decimalMarkGiven = (choice & 16) != 0;
    if (choice & 2)
        mapping.dateOrder = (choice & 4) ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
    if (choice & 8)
        mapping.actions
            = { { "ShrsIn", TransactionCode::Bought }, { "ShrsOut", TransactionCode::UnitFee },
                  { "Stk*", ActionChoice::of(ActionKind::Split) } };
    const StatementRead read = parseQifStatement(bytes.rest(), "fuzz.qif", mapping);
    if (!read.ok()) {
        FUZZ_CHECK(!read.error.what.empty());
        return 0;
    }
    const ImportPlan plan = planImport(Ledger(), *read.statement);
    FUZZ_CHECK(plan.lines.size() == read.statement->lines.size());
    FUZZ_CHECK(plan.result.recordCount() == plan.added);
    FUZZ_CHECK(plan.result.fundCount() <= FundLimit);
    for (const LedgerRecord &record : plan.result.records())
        FUZZ_CHECK(record.fund >= 1 && record.fund <= plan.result.fundCount() && record.date.ok());
    const ImportPlan again = planImport(plan.result, plan.memory, *read.statement);
    FUZZ_CHECK(again.added == 0);
    (void)importPreviewGrid(plan, "$");
    (void)tableCsv(importPreviewExport(plan));
    return 0;
}
