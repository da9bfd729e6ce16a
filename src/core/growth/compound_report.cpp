#include "core/growth/compound_report.h"

#include "core/common/report_table.h"

#include <string>

namespace tallimar {

void printCompoundGrowthReport(const AppState &state, Printout &printout)
{
    Printout &p = printout;
    openCalculatorReport(p, state);
    printTitle(p, 27, "Annual Compounding Comparisons");
    printLine(
        p, 2, "Term in          Cost of         Current or      Compounded at   Total Rate(%)");
    printLine(
        p, 2, " Years        Investment       Future Value     Annual Rate(%)     over Period");
    printLine(p, 2, std::string(78, '_'));
    p.printLines(state.reportLine(1));
    p.endLine();
    // Rows 13 to 22 have a page of their own; the pages carry no numbers.
    if (!state.reportLine(2).empty()) {
        p.newPage();
        startPrintPage(p, state);
        p.emptyLines(3);
        p.printLines(state.reportLine(2));
        p.endLine();
    }
    p.endDocument();
}

} // namespace tallimar
