// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth/compound_report.h"

#include "core/common/report_table.h"

#include <string>

namespace tallimar {

void printCompoundGrowthReport(const AppState &state, Printout &printout)
{
    Printout &p = printout;
    openCalculatorReport(p, state.reportContext());
    printTitle(p, 27, "Annual Compounding Comparisons");
    printLine(
        p, 2, "Term in          Cost of         Current or      Compounded at   Total Rate(%)");
    printLine(
        p, 2, " Years        Investment       Future Value     Annual Rate(%)     over Period");
    printLine(p, 2, std::string(78, '_'));
    printPreparedLines(p, state.reportLine(1));
    // Rows 13 to 22 have a page of their own; the pages carry no numbers.
    if (!state.reportLine(2).empty()) {
        startUnnumberedPage(p, state.reportContext(), 3);
        printPreparedLines(p, state.reportLine(2));
    }
    p.endDocument();
}

} // namespace tallimar
