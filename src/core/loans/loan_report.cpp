// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loans/loan_report.h"

#include "core/common/dates.h"
#include "core/common/number_format.h"
#include "core/common/report_table.h"
#include "core/loans/loan_display.h"
#include "core/loans/loan_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tallimar {

namespace {

const std::string Rule(75, '_');
// The payment, interest, principal, balance and cumulative amounts of a
// table row; the totals are the last three of the final row.
constexpr AmountField RowFields[] = { { indexOf(ScheduleColumn::Interest), 13, 9 },
    { indexOf(ScheduleColumn::Principal), 25, 9 }, { indexOf(ScheduleColumn::Balance), 36, 12 },
    { indexOf(ScheduleColumn::CumulativeInterest), 50, 12 },
    { indexOf(ScheduleColumn::CumulativePrincipal), 65, 12 } };
constexpr const char *TableHeading1
    = " Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
constexpr const char *AnnualHeading2
    = "  Year       Payment     Payment       Balance      Interest      Principal";
constexpr const char *AllHeading2
    = "No. Year     Payment     Payment       Balance      Interest      Principal";
constexpr const char *DatesHeading2
    = "   Date      Payment     Payment       Balance      Interest      Principal";
constexpr int TitleColumn = 32;
// Lines used before the table: on the first page by the header, title, input
// and result blocks and the table headings; on a further page by its start
// and the headings again.
constexpr int FirstPageTableStart = 24;
constexpr int FurtherPageTableStart = 7;
// The additional payments start a new page beyond this many lines, whatever
// the lines per page of the font.
constexpr int AdditionalPaymentsPageLimit = 53;

// The three heading lines over the input line and over the result line.
using Headings = std::array<const char *, 3>;
constexpr Headings MortgageInputHeadings
    = { "Principal      Annual        Amortization   Interest           Frequency",
          "amount of      interest      period in      compounding        and type of",
          "mortgage.      rate(%).      years.         periods in year.   each payment" };
constexpr Headings LoanInputHeadings
    = { "Principal      Annual        Length of      Interest           Frequency",
          "amount of      interest      the loan       compounding        and type of",
          "the loan.      rate(%).      in months.     periods in year.   each payment" };
constexpr Headings MortgageResultHeadings
    = { "Days   Interest    No. of     No. years  Principal   Total paid    Total of",
          "in     rate        payments   to final   + Interest  over life     interest",
          "year   factor      each year  payment    payment     of mortgage   savings" };
constexpr Headings LoanResultHeadings
    = { "Days   Interest    No. of     No. months Principal   Total paid    Total of",
          "in     rate        payments   to final   + Interest  over life     interest",
          "year   factor      each year  payment    payment     of the loan   savings" };

void printLines(Printout &p, const Headings &lines)
{
    for (const char *line : lines)
        printLine(p, 2, line);
}

// What the report reads of the shared values.
struct ReportView
{
    bool loan;
    bool allPayments;
    bool dates;
};

// The title, the input headings and the input line as typed.
void printInputBlock(Printout &p, const LoanInput &input, const std::string &currency,
    const ReportView &view, const LoanReportFigures &figures)
{
    p.printAt(TitleColumn, view.loan ? " Personal Loan Table" : " Mortgage Table");
    p.endLine();
    printLine(p, 2, Rule);
    p.endLine();
    printLines(p, view.loan ? LoanInputHeadings : MortgageInputHeadings);
    p.endLine();
    p.printRight(2, 11, currency + formatNumber(input.principal, "###,,###.00"));
    p.printRight(15, 8, formatNumber(input.ratePercent, "###.000"));
    p.print("%");
    p.printRight(29, 4, formatNumber(figures.typedTerm, "###"));
    p.printRight(40, 16, figures.compounding);
    p.printRight(61, 16, figures.frequency);
    p.endLine();
}

// The result headings and the figures of the seven result labels.
void printResultBlock(Printout &p, const std::string &currency, const ReportView &view,
    const LoanReportFigures &figures)
{
    printLine(p, 2, Rule);
    p.endLine();
    printLines(p, view.loan ? LoanResultHeadings : MortgageResultHeadings);
    p.endLine();
    p.printAt(2, figures.daysInYear);
    p.printRight(9, 10, formatNumber(figures.rateFactor, "0.########"));
    p.printRight(19, 7, formatNumber(static_cast<double>(figures.paymentsPerYear), "###.00"));
    p.printRight(31, 6, formatNumber(figures.toFinalPayment, "###.00"));
    p.printRight(40, 10, currency + formatNumber(figures.payment, "##,,###.00"));
    p.printRight(53, 12, currency + formatNumber(figures.totalPaid, "###,,###.00"));
    p.printRight(65, 12, currency + formatNumber(figures.savings, "####,,###.00"));
    p.endLine();
}

// The first column of a table line: the date, the year, or the payment
// number and its year.
void printRowStart(Printout &p, const MoneyTable &table, int row, const ReportView &view)
{
    if (view.dates)
        p.printAt(2, printedDate(cellDate(table.at(ScheduleColumn::Date, row))));
    else if (!view.allPayments)
        p.printRight(2, 5, formatNumber(table.at(ScheduleColumn::Number, row), "####"));
    else
        p.printAt(2,
            rightAlign(formatNumber(table.at(ScheduleColumn::Number, row), "####"), 4)
                + rightAlign(formatNumber(table.at(ScheduleColumn::Year, row), "###"), 3));
}

// The lines of the table: every payment, or the years up to the final payment.
int scheduleLines(const LoanResult &result, const MoneyTable &table, const ReportView &view)
{
    int lines = result.currentRow();
    if (!view.allPayments)
        lines = std::min(lines, listedScheduleYears(result.yearsToFinalPayment));
    return std::clamp(lines, 0, table.rows() - 1);
}

// The additional payments applied, under the totals; a new page first when
// they would not fit.
void printAdditionalPayments(Printout &p, const LoanResult &result, PageCounter &counter)
{
    const std::string additional = additionalPaymentsReportText(result);
    if (additional.empty())
        return;
    const int listed = static_cast<int>(result.additionalPaymentsApplied.size());
    if (listed + counter.value() > AdditionalPaymentsPageLimit)
        counter.breakPage();
    p.endLine();
    p.printAt(2, "");
    printPreparedLines(p, additional);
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

void printLoanReport(const LoanInput &input, const LoanResult &result, const ReportContext &context,
    Printout &printout)
{
    Printout &p = printout;
    const ReportView view { input.mode == LoanMode::PersonalLoan,
        result.view == ScheduleView::AllPayments, result.showPaymentDates };
    const LoanReportFigures figures = loanReportFigures(input, result);

    openCalculatorReport(p, context);
    printInputBlock(p, input, context.currency, view, figures);
    printResultBlock(p, context.currency, view, figures);

    const char *heading2 = !view.allPayments ? AnnualHeading2
        : view.dates                         ? DatesHeading2
                                             : AllHeading2;
    auto tableHeadings = [heading2](Printout &out) {
        printTableHeadings(out, { TableHeading1, heading2, Rule });
    };
    printLine(p, 2, Rule);
    p.endLine();
    tableHeadings(p);

    const MoneyTable table = scheduleTable(result);
    const int lines = scheduleLines(result, table, view);
    PageCounter counter(p, context,
        { .start = FirstPageTableStart,
            .restart = FurtherPageTableStart,
            .emptyLinesAfterStart = 1,
            .headings = tableHeadings });
    for (int i = 1; i <= lines; ++i) {
        printRowStart(p, table, i, view);
        printAmounts(p, table, i, RowFields);
        p.endLine();
        counter.countLine();
    }

    // Without a payment row the totals line holds only its label.
    const std::span<const AmountField> totals
        = lines > 0 ? std::span(RowFields).subspan(2) : std::span<const AmountField>();
    printTotals(p, Rule, table, lines, totals, context.currency);
    printAdditionalPayments(p, result, counter);
    p.endDocument();
}

} // namespace tallimar
