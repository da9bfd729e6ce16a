// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loans/loan_comparison.h"

#include "core/common/csv.h"
#include "core/common/dates.h"
#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>

namespace tallimar {

namespace {

// The schedule has dated payments only when every payment is listed: the
// first and last payment dates come from that view of the same plan.
LoanResult everyPayment(const LoanPlan &plan)
{
    // Without dates the stored result serves as it is, since its payments are numbered in either
    // view. An annual plan with dates is calculated again on every call, so callers keep the
    // returned copy rather than ask for each figure.
    if (!plan.input.showPaymentDates || plan.input.view == ScheduleView::AllPayments)
        return plan.result;
    LoanInput input = plan.input;
    input.view = ScheduleView::AllPayments;
    return calculateLoanSchedule(input);
}

// Both plans must be given the same inMonths, or their times could not be subtracted in
// compareLoans.
LoanPlanFigures figuresOf(const LoanPlan &plan, bool inMonths)
{
    const LoanResult r = everyPayment(plan);
    LoanPlanFigures f;
    f.payment = r.payment;
    f.paymentCount = r.paymentCount;
    // The float is widened before the multiplication, so the product is a double: 2.5 years become
    // 30 months.
    f.timeToPayOff = static_cast<double>(r.yearsToFinalPayment) * (inMonths ? 12 : 1);
    f.totalPaid = r.totalPaid;
    // front() and back() need at least one row; without payments the interest stays zero and the
    // payment texts and dates stay empty.
    if (!r.payments.empty()) {
        const LoanRow &last = r.payments.back();
        // The interest runs up from row to row, so the last row already holds the total of the
        // plan.
        f.totalInterest = last.cumulativeInterest;
        // The optional dates are set only here. printLoanComparison tests them to decide whether a
        // date replaces the text of the grid.
        if (plan.input.showPaymentDates) {
            f.firstDate = r.payments.front().date;
            f.lastDate = last.date;
            f.firstPayment = shortDate(*f.firstDate);
            f.lastPayment = shortDate(*f.lastDate);
        } else {
            f.firstPayment = std::to_string(r.payments.front().number);
            f.lastPayment = std::to_string(last.number);
        }
    }
    for (const YearAmount &extra : r.additionalPaymentsApplied)
        f.additionalPayments += extra.amount;
    return f;
}

// Relies on the payments being in order, so that the last one falls in the latest year.
int yearsOf(const LoanResult &r)
{
    return r.payments.empty() ? 0 : r.payments.back().year;
}

std::string amount(Money value)
{
    return formatNumber(value, "####,,##0.00");
}

// The same pattern as in the Money overload above, which spells it out because this name is not
// yet declared there. Change both together, or the payment and the totals are written differently.
constexpr const char *MoneyPattern = "####,,##0.00";

std::string amount(double value)
{
    return formatNumber(value, MoneyPattern);
}

// Each plan keeps its own unit here, even when a loan is compared with a mortgage and the times
// are in years. Loan terms are held as years to four decimals: 7 months as 0.5833 give 6.9996 when
// multiplied back, which the two-decimal pattern rounds to 7.
std::string termText(const LoanInput &input)
{
    const bool loan = input.mode == LoanMode::PersonalLoan;
    const Money term = loan ? input.termYears * Money::fromInt(12) : input.termYears;
    return formatNumber(term, "##0.##") + (loan ? " months" : " years");
}

// An amount as the grid and the printout show it, to the cent (half away
// from zero, as the number patterns round).
Money shownCents(Money value)
{
    // A unit is a ten-thousandth, so a cent is 100 units. Integer division cuts toward zero, hence
    // the half takes the sign of the amount: 12350 + 50 gives 12400 (1.24), -12350 - 50 gives
    // -12400, and 12349 + 50 is cut to 12300.
    const std::int64_t units = value.units();
    const std::int64_t half = units < 0 ? -50 : 50;
    return Money::fromUnits((units + half) / 100 * 100);
}

// What B saves as the two figures beside it show it: their shown amounts
// subtracted, so that the three agree to the cent.
Money shownDifference(Money a, Money b)
{
    // With 10.0050 and 5.0049 the screen shows 10.01 and 5.00, so the saving must read 5.01;
    // subtracting first would give 5.0001, shown as 5.00.
    return shownCents(a) - shownCents(b);
}

// The rows of the grid and of the printed figures: a name, both plans'
// texts and what B saves (empty where nothing is saved).
struct FigureRow
{
    // Also the key by which printLoanComparison finds the two date rows, so renaming "First
    // payment" or "Last payment" must be done there too.
    std::string name;
    std::string a, b, saved;
};

// c must be the comparison of these same two plans: inputs are read from pa and pb, calculated
// figures from c.
std::vector<FigureRow> figureRows(
    const LoanPlan &pa, const LoanPlan &pb, const LoanComparison &c, const std::string &currency)
{
    const LoanPlanFigures &a = c.a, &b = c.b;
    const std::string unit = c.inMonths ? "Months" : "Years";
    // The minus goes before the currency sign, as for a saving that is negative because B costs
    // more than A.
    auto money = [&currency](Money m) {
        return m < Money() ? "-" + currency + amount(-m) : currency + amount(m);
    };
    auto rate = [](const LoanInput &in) { return formatNumber(in.ratePercent, "##0.0##") + "%"; };
    // Time, interest and total paid are subtracted as shown, not taken from the unrounded savings
    // in c. The times pass through Money to get the same rounding to two decimals; the payment
    // counts are whole, so c.paymentsSaved is used directly.
    return {
        { "Principal", money(pa.input.principal), money(pb.input.principal), "" },
        { "Annual interest rate", rate(pa.input), rate(pb.input), "" },
        { "Term", termText(pa.input), termText(pb.input), "" },
        { "Compounding", foldBlanks(compoundingText(pa.input.compounding)),
            foldBlanks(compoundingText(pb.input.compounding)), "" },
        { "Payments", foldBlanks(frequencyText(pa.input.frequency)),
            foldBlanks(frequencyText(pb.input.frequency)), "" },
        { "Additional payments", money(a.additionalPayments), money(b.additionalPayments), "" },
        { "Payment", currency + amount(a.payment), currency + amount(b.payment), "" },
        { "Number of payments", std::to_string(a.paymentCount), std::to_string(b.paymentCount),
            std::to_string(c.paymentsSaved) },
        { "First payment", a.firstPayment, b.firstPayment, "" },
        { "Last payment", a.lastPayment, b.lastPayment, "" },
        { unit + " to final payment", formatNumber(a.timeToPayOff, "##0.00"),
            formatNumber(b.timeToPayOff, "##0.00"),
            formatNumber(shownDifference(
                             Money::fromDouble(a.timeToPayOff), Money::fromDouble(b.timeToPayOff)),
                "##0.00") },
        { "Total interest", money(a.totalInterest), money(b.totalInterest),
            money(shownDifference(a.totalInterest, b.totalInterest)) },
        { "Total paid", money(a.totalPaid), money(b.totalPaid),
            money(shownDifference(a.totalPaid, b.totalPaid)) },
    };
}

// Printed from column 2, its 78 characters end at 80, as does the last figure column (62 + 18).
const std::string Rule = std::string(78, '_');

} // namespace

std::vector<Money> yearEndBalances(const LoanResult &result, int years)
{
    // A negative count would turn into a huge size, so it is raised to zero first.
    std::vector<Money> balances(static_cast<size_t>(std::max(years, 0)));
    // Later payments of a year overwrite earlier ones, so the last balance stays: if payments 1 to
    // 12 fall in year 1, payment 12 leaves its balance at index 0. Years past the final payment
    // keep the zero they were created with.
    for (const LoanRow &row : result.payments)
        if (row.year >= 1 && row.year <= years)
            balances[static_cast<size_t>(row.year - 1)] = row.balance;
    return balances;
}

LoanComparison compareLoans(const LoanPlan &a, const LoanPlan &b)
{
    LoanComparison c;
    // One mortgage is enough to put both plans in years.
    c.inMonths = a.input.mode == LoanMode::PersonalLoan && b.input.mode == LoanMode::PersonalLoan;
    c.a = figuresOf(a, c.inMonths);
    c.b = figuresOf(b, c.inMonths);
    // Differences are A less B, positive where B is cheaper or shorter, and are not rounded to the
    // cent here; the export uses them in this form.
    c.interestSaved = c.a.totalInterest - c.b.totalInterest;
    c.paymentsSaved = c.a.paymentCount - c.b.paymentCount;
    c.timeSaved = c.a.timeToPayOff - c.b.timeToPayOff;
    c.totalPaidSaved = c.a.totalPaid - c.b.totalPaid;
    // The longer plan sets the length of both vectors, so that one index serves both; the shorter
    // plan is filled up with zeros.
    const int years = std::max(yearsOf(a.result), yearsOf(b.result));
    c.yearEndBalancesA = yearEndBalances(a.result, years);
    c.yearEndBalancesB = yearEndBalances(b.result, years);
    return c;
}

GridModel loanComparisonGrid(
    const LoanPlan &a, const LoanPlan &b, const LoanComparison &c, const std::string &currency)
{
    const std::vector<FigureRow> rows = figureRows(a, b, c, currency);
    GridModel grid;
    grid.setCols(4);
    // One row more than the figures, for the headings in row 0. The 13 figures need 14 rows, so
    // the minimum of 23 applies and the rest stay blank.
    grid.setRows(std::max(static_cast<int>(rows.size()) + 1, 23));
    grid.setRowHeight0(450);
    grid.setWidthIncrements({ 1800, 1200, 1200, 1200 });
    grid.setColAlignment(0, CellAlignment::Left);
    for (int col = 1; col < 4; ++col)
        grid.setColAlignment(col, CellAlignment::Right);
    grid.setHeadings({ "Comparison", "Plan A (kept)", "Plan B", "Saved with B" });
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        grid.setText(row, 0, rows[i].name);
        grid.setText(row, 1, rows[i].a);
        grid.setText(row, 2, rows[i].b);
        grid.setText(row, 3, rows[i].saved);
    }
    grid.setCurrent(1, 0);
    return grid;
}

// Cells carry values rather than the grid's finished texts, and the savings come unrounded from c,
// so a saving may differ by a cent from the one on the screen.
ExportTable loanComparisonExport(const LoanPlan &a, const LoanPlan &b, const LoanComparison &c)
{
    ExportTable sheet { { "Comparison", "Plan A", "Plan B", "Saved with B" }, {} };
    auto line = [&sheet](const std::string &name, ExportCell va, ExportCell vb, ExportCell saved) {
        sheet.rows.push_back({ name, std::move(va), std::move(vb), std::move(saved) });
    };
    // Follows the same rule as figuresOf, a date if the plan shows dates and otherwise the payment
    // number, but yields a typed cell; a plan without payments gives an empty one.
    auto dateOrNumber = [](const LoanPlan &plan, bool last) -> ExportCell {
        // The local copy must outlive p and row, which refer into it.
        const LoanResult schedule = everyPayment(plan);
        const std::vector<LoanRow> &p = schedule.payments;
        if (p.empty())
            return {};
        const LoanRow &row = last ? p.back() : p.front();
        if (!plan.input.showPaymentDates)
            return exportCount(row.number);
        return exportDate(row.date);
    };
    auto money = [](Money value) { return exportNumber(value, MoneyPattern, true); };
    auto number = [](double value, const char *pattern, bool currency) {
        return exportNumber(Money::fromDouble(value), pattern, currency);
    };
    line("Principal", money(a.input.principal), money(b.input.principal), "");
    line("Annual interest rate", exportPercent(a.input.ratePercent, "##0.0##"),
        exportPercent(b.input.ratePercent, "##0.0##"), "");
    line("Compounding", foldBlanks(compoundingText(a.input.compounding)),
        foldBlanks(compoundingText(b.input.compounding)), "");
    line("Payments", foldBlanks(frequencyText(a.input.frequency)),
        foldBlanks(frequencyText(b.input.frequency)), "");
    line("Additional payments", money(c.a.additionalPayments), money(c.b.additionalPayments), "");
    line("Payment", number(c.a.payment, MoneyPattern, true),
        number(c.b.payment, MoneyPattern, true), "");
    line("Number of payments", exportCount(c.a.paymentCount), exportCount(c.b.paymentCount),
        exportCount(c.paymentsSaved));
    line("First payment", dateOrNumber(a, false), dateOrNumber(b, false), "");
    line("Last payment", dateOrNumber(a, true), dateOrNumber(b, true), "");
    line(std::string(c.inMonths ? "Months" : "Years") + " to final payment",
        number(c.a.timeToPayOff, "##0.00", false), number(c.b.timeToPayOff, "##0.00", false),
        number(c.timeSaved, "##0.00", false));
    line("Total interest", money(c.a.totalInterest), money(c.b.totalInterest),
        money(c.interestSaved));
    line("Total paid", money(c.a.totalPaid), money(c.b.totalPaid), money(c.totalPaidSaved));
    return sheet;
}

void printLoanComparison(const LoanPlan &a, const LoanPlan &b, const LoanComparison &c,
    const ReportContext &context, Printout &p)
{
    openCalculatorReport(p, context);
    const bool loans = c.inMonths;
    printLine(p, 24, loans ? "Comparison of Two Loans." : "Comparison of Two Mortgages.");
    p.endLine();

    p.printAt(2, "");
    p.printRight(26, 18, "Plan A (kept)");
    p.printRight(44, 18, "Plan B");
    p.printRight(62, 18, "Saved with B");
    p.endLine();
    printLine(p, 2, Rule);
    // A copy of the grid's rows, changed below for the dates without touching the comparison.
    std::vector<FigureRow> rows = figureRows(a, b, c, context.currency);
    // Dates as the printed reports write them, within their ten characters.
    for (FigureRow &row : rows) {
        const bool first = row.name == "First payment";
        if (!first && row.name != "Last payment")
            continue;
        // The condition tests whether the optional holds a date. A plan without dates keeps its
        // payment number, so one column may show a date beside a number in the other.
        if (const std::optional<Date> &d = first ? c.a.firstDate : c.a.lastDate)
            row.a = printedDate(*d);
        if (const std::optional<Date> &d = first ? c.b.firstDate : c.b.lastDate)
            row.b = printedDate(*d);
    }
    for (const FigureRow &row : rows) {
        p.printAt(2, row.name);
        p.printRight(26, 18, row.a);
        p.printRight(44, 18, row.b);
        if (!row.saved.empty())
            p.printRight(62, 18, row.saved);
        p.endLine();
    }
    printLine(p, 2, Rule);
    p.endLine();

    // The balances at each year end, with the page rules of the schedule.
    auto headings = [](Printout &printout) {
        printout.printAt(2, "Year");
        printout.printRight(10, 20, "Balance of A");
        printout.printRight(30, 20, "Balance of B");
        printout.printRight(50, 20, "A less B");
        printout.endLine();
        printout.endLine();
    };
    headings(p);
    PageCounter::Layout layout;
    // The count includes a line for each figure row, 14 + 13 = 27 at present, so it follows when
    // figureRows gains or loses a row.
    layout.start = 14 + static_cast<int>(rows.size());
    layout.headings = headings;
    PageCounter counter(p, context, layout);
    // The size of A's vector bounds the reads of both, which holds because compareLoans makes them
    // equally long.
    const size_t years = c.yearEndBalancesA.size();
    for (size_t i = 0; i < years; ++i) {
        const Money balanceA = c.yearEndBalancesA[i], balanceB = c.yearEndBalancesB[i];
        p.printRight(2, 4, std::to_string(i + 1));
        p.printRight(10, 20, amount(balanceA));
        p.printRight(30, 20, amount(balanceB));
        p.printRight(50, 20, amount(balanceA - balanceB));
        p.endLine();
        // Called once for each finished line, after endLine, so the counter keeps in step with the
        // rows printed.
        counter.countLine();
    }
    p.endDocument();
}

} // namespace tallimar
