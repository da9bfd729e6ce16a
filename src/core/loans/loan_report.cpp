#include "core/loans/loan_report.h"

#include "core/common/dates.h"
#include "core/common/number_format.h"
#include "core/common/report_table.h"
#include "core/loans/loan_display.h"

#include <algorithm>
#include <cmath>

namespace tallimar {

namespace {

const std::string Rule(75, '_');
// The payment, interest, principal, balance and cumulative amounts of a
// table row; the totals are the last three of the final row.
constexpr AmountField RowFields[]
    = { { 2, 13, 9 }, { 3, 25, 9 }, { 4, 36, 12 }, { 5, 50, 12 }, { 6, 65, 12 } };
constexpr const char *TableHeading1
    = " Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
constexpr const char *AnnualHeading2
    = "  Year       Payment     Payment       Balance      Interest      Principal";
constexpr const char *AllHeading2
    = "No. Year     Payment     Payment       Balance      Interest      Principal";
constexpr const char *DatesHeading2
    = "   Date      Payment     Payment       Balance      Interest      Principal";
// The additional payments start a new page beyond this many lines, whatever
// the lines per page of the font.
constexpr int AdditionalPaymentsPageLimit = 53;

void printLines(Printout &p, std::initializer_list<const char *> lines)
{
    for (const char *line : lines)
        printLine(p, 2, line);
}

} // namespace

LoanReportFigures loanReportFigures(const LoanInput &input, const LoanResult &result)
{
    const bool loan = input.mode == LoanMode::PersonalLoan;
    LoanReportFigures figures;
    figures.typedTerm = loan ? input.termYears * Money::fromInt(12) : input.termYears;
    figures.compounding = compoundingText(input.compounding);
    figures.frequency = frequencyText(input.frequency);
    figures.daysInYear = loanResultLabels(result, "")[0];
    figures.rateFactor = result.periodicRate;
    figures.paymentsPerYear = result.paymentsPerYear;
    const double years = result.paymentsPerYear > 0
        ? static_cast<double>(result.paymentCount) / result.paymentsPerYear
        : 0.0;
    figures.toFinalPayment = loan ? 12 * years : years;
    figures.payment = result.payment;
    figures.totalPaid = result.totalPaid;
    // As the label shows it: differences below 10 are rounding, not savings.
    figures.savings = result.savings < 10 ? 0.0 : result.savings;
    return figures;
}

void printLoanReport(AppState &state, Printout &printout, const LoanReportFigures &figures)
{
    Printout &p = printout;
    const std::string &currency = state.currency();
    const bool loan = loanModeFromCode(state.loanMode) == LoanMode::PersonalLoan;
    const bool allPayments = scheduleViewFromCode(state.modeCode) == ScheduleView::AllPayments;
    const bool dates = state.loan.showPaymentDates == 1;
    auto input = [&state](size_t index) {
        return index < state.inputValues.size() ? state.inputValues[index] : Money();
    };

    openCalculatorReport(p, state);

    p.printAt(32, loan ? " Personal Loan Table" : " Mortgage Table");
    p.endLine();
    printLine(p, 2, Rule);
    p.endLine();
    if (loan)
        printLines(p,
            { "Principal      Annual        Length of      Interest           Frequency",
                "amount of      interest      the loan       compounding        and type of",
                "the loan.      rate(%).      in months.     periods in year.   each payment" });
    else
        printLines(p,
            { "Principal      Annual        Amortization   Interest           Frequency",
                "amount of      interest      period in      compounding        and type of",
                "mortgage.      rate(%).      years.         periods in year.   each payment" });
    p.endLine();
    p.printRight(2, 11, currency + formatNumber(input(1), "###,,###.00"));
    p.printRight(15, 8, formatNumber(input(2), "###.000"));
    p.print("%");
    p.printRight(29, 4, formatNumber(figures.typedTerm, "###"));
    p.printRight(40, 16, figures.compounding);
    p.printRight(61, 16, figures.frequency);
    p.endLine();

    printLine(p, 2, Rule);
    p.endLine();
    if (loan)
        printLines(p,
            { "Days   Interest    No. of     No. months Principal   Total paid    Total of",
                "in     rate        payments   to final   + Interest  over life     interest",
                "year   factor      each year  payment    payment     of the loan   savings" });
    else
        printLines(p,
            { "Days   Interest    No. of     No. years  Principal   Total paid    Total of",
                "in     rate        payments   to final   + Interest  over life     interest",
                "year   factor      each year  payment    payment     of mortgage   savings" });
    p.endLine();
    p.printAt(2, figures.daysInYear);
    p.printRight(9, 10, formatNumber(figures.rateFactor, "0.########"));
    p.printRight(19, 7, formatNumber(static_cast<double>(figures.paymentsPerYear), "###.00"));
    p.printRight(31, 6, formatNumber(figures.toFinalPayment, "###.00"));
    p.printRight(40, 10, currency + formatNumber(figures.payment, "##,,###.00"));
    p.printRight(53, 12, currency + formatNumber(figures.totalPaid, "###,,###.00"));
    p.printRight(65, 12, currency + formatNumber(figures.savings, "####,,###.00"));
    p.endLine();

    const char *heading2 = !allPayments ? AnnualHeading2 : dates ? DatesHeading2 : AllHeading2;
    auto tableHeadings = [heading2](Printout &out) {
        printTableHeadings(out, { TableHeading1, heading2, Rule });
    };
    printLine(p, 2, Rule);
    p.endLine();
    tableHeadings(p);

    // The annual view lists the years up to the final payment.
    int n = state.currentRow;
    if (!allPayments)
        n = std::min(n,
            static_cast<int>(
                std::nearbyint(static_cast<double>(state.loan.yearsToFinalPayment) + 0.49)));
    const MoneyTable &table = state.workTable;
    n = std::clamp(n, 0, table.rows() - 1);
    PageCounter counter(p, state,
        { .start = 24, .restart = 7, .emptyLinesAfterStart = 1, .headings = tableHeadings });
    for (int i = 1; i <= n; ++i) {
        if (dates)
            p.printAt(2, shortDate(cellDate(table.at(7, i))));
        else if (!allPayments)
            p.printRight(2, 5, formatNumber(table.at(1, i), "####"));
        else
            p.printAt(2,
                rightAlign(formatNumber(table.at(1, i), "####"), 4)
                    + rightAlign(formatNumber(table.at(0, i), "###"), 3));
        printAmounts(p, table, i, RowFields);
        p.endLine();
        counter.countLine();
    }

    // Without a payment row the totals line holds only its label.
    const std::span<const AmountField> totals
        = n > 0 ? std::span(RowFields).subspan(2) : std::span<const AmountField>();
    printTotals(p, Rule, table, n, totals, currency);

    const std::string additional
        = state.reportLines.size() > 1 ? state.reportLines[1] : std::string();
    if (!additional.empty()) {
        if (state.loan.additionalPaymentsListed + counter.value() > AdditionalPaymentsPageLimit)
            counter.breakPage();
        p.endLine();
        p.printAt(2, "");
        p.printLines(additional);
        p.endLine();
    }
    p.endDocument();
}

} // namespace tallimar
