// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth/compound_report.h"

#include "core/common/report_table.h"

#include <string>

namespace tallimar {

void printCompoundGrowthReport(
    std::span<const CompoundGrowthRow> rows, const ReportContext &context, Printout &printout)
{
    // The printed lines of each page, as the rows were calculated.
    std::string firstPage;
    std::string secondPage;
    for (size_t i = 0; i < rows.size(); ++i)
        (static_cast<int>(i) < CompoundRowsOnFirstPage ? firstPage : secondPage)
            += compoundGrowthReportLines(rows[i], context.currency);

    Printout &p = printout;
    openCalculatorReport(p, context);
    printTitle(p, 27, "Annual Compounding Comparisons");
    printLine(
        p, 2, "Term in          Cost of         Current or      Compounded at   Total Rate(%)");
    printLine(
        p, 2, " Years        Investment       Future Value     Annual Rate(%)     over Period");
    printLine(p, 2, std::string(78, '_'));
    printPreparedLines(p, firstPage);
    // Rows 13 to 22 have a page of their own; the pages carry no numbers.
    if (!secondPage.empty()) {
        startUnnumberedPage(p, context, 3);
        printPreparedLines(p, secondPage);
    }
    p.endDocument();
}

} // namespace tallimar
