#include "core/growth/compound_report.h"

#include "core/common/report_table.h"

#include <string>

namespace tallimar {

namespace {

const std::string &entry(const AppState &state, size_t index)
{
    static const std::string none;
    return index < state.reportLines.size() ? state.reportLines[index] : none;
}

} // namespace

void printCompoundGrowthReport(AppState &state, Printout &printout)
{
    Printout &p = printout;
    openCalculatorReport(p, state);
    printTitle(p, 27, "Annual Compounding Comparisons");
    printLine(
        p, 2, "Term in          Cost of         Current or      Compounded at   Total Rate(%)");
    printLine(
        p, 2, " Years        Investment       Future Value     Annual Rate(%)     over Period");
    printLine(p, 2, std::string(78, '_'));
    p.printLines(entry(state, 1));
    p.endLine();
    // Rows 13 to 22 have a page of their own; the pages carry no numbers.
    if (!entry(state, 2).empty()) {
        p.newPage();
        startPrintPage(p, state);
        p.emptyLines(3);
        p.printLines(entry(state, 2));
        p.endLine();
    }
    p.endDocument();
}

} // namespace tallimar
