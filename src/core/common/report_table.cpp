#include "core/common/report_table.h"

#include "core/common/number_format.h"

namespace tallimar {

namespace {
constexpr const char *AmountPattern = "####,,###.00";
}

void printAmounts(Printout &printout, const MoneyTable &table, int row,
    std::span<const AmountField> fields, std::string_view prefix)
{
    for (const AmountField &field : fields)
        printout.printRight(field.column, field.width,
            std::string(prefix) + formatNumber(table.at(field.tableColumn, row), AmountPattern));
}

void printYearRows(Printout &printout, const MoneyTable &table, int rows,
    std::span<const AmountField> fields, PageCounter &counter)
{
    for (int row = 1; row <= rows; ++row) {
        printout.printRight(2, 3, formatNumber(table.at(1, row), "###"));
        printAmounts(printout, table, row, fields);
        printout.endLine();
        counter.countLine();
    }
}

void printTotals(Printout &printout, const std::string &rule, const MoneyTable &table, int row,
    std::span<const AmountField> fields, const std::string &currency)
{
    printout.printAt(2, rule);
    printout.endLine();
    printout.endLine();
    printout.printAt(2, "Total:");
    printAmounts(printout, table, row, fields, currency);
    printout.endLine();
}

} // namespace tallimar
