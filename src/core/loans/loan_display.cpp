// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loans/loan_display.h"

#include "core/common/csv.h"
#include "core/common/number_format.h"

#include <algorithm>

namespace tallimar {

namespace {

// Turns a LoanResult into what the user reads: grid cells, label texts, export rows and help
// texts. columnZeroHeading and columnZeroText settle the first column for both the screen grid and
// the export, so a change there reaches both. showLoanSchedule sizes the grid through loanGridRows
// before it writes, and the row offsets of the two must stay in step. The printed report also
// draws on this code, for the days-in-year label and the list of additional payments. Nothing is
// kept between calls; the only object changed is the grid passed in.
constexpr const char *AmountPattern = "####,,###.00";
// One digit place shorter than AmountPattern. It serves the labels and the additional payment
// amounts, while schedule and export figures use AmountPattern.
constexpr const char *LabelPattern = "###,,###.00";
const std::string CrLf = "\r\n";

std::string columnZeroHeading(const LoanResult &result)
{
    // The annual view is tested first, so the payment-date choice matters only when single
    // payments are listed.
    if (result.view == ScheduleView::Annual)
        return " Payment  Year";
    return result.showPaymentDates ? " Payment  Date" : "  Payment   No.  Year";
}

std::string columnZeroText(const LoanResult &result, const LoanRow &row)
{
    // Dates take precedence over both numbered forms. Without them an annual row needs only its
    // number, while a payment row adds its year, in fields of 4 and 8 places.
    if (result.showPaymentDates)
        return shortDate(row.date);
    if (result.view == ScheduleView::Annual)
        return rightAlign(formatNumber(Money::fromInt(row.number), "####"), 4);
    return rightAlign(formatNumber(Money::fromInt(row.number), "####"), 4)
        + rightAlign(formatNumber(Money::fromInt(row.year), "###"), 8);
}

std::string joinLines(const std::vector<std::string> &lines)
{
    std::string text;
    // Every entry gets its own line end, the last one included, and an empty entry becomes a blank
    // line.
    for (const std::string &line : lines)
        text += line + CrLf;
    return text;
}

} // namespace

GridModel loanGridLayout(LoanMode mode)
{
    GridModel grid;
    grid.setCols(6);
    grid.setRows(26);
    grid.setRowHeight0(500);
    grid.setWidthIncrements({ 520, 550, 650, 700, 700, 700 });
    grid.setColAlignment(0, CellAlignment::Centre);
    for (int c = 1; c < 6; ++c)
        grid.setColAlignment(c, CellAlignment::Right);
    // Only a starting heading, chosen by mode alone. showLoanSchedule replaces column 0 once the
    // view and the date choice of a result are known.
    grid.setHeadings({ mode == LoanMode::Mortgage ? "  Payment   No.  Year" : " Year Number",
        "Interest Payment", "Principal Payment", "Remaining Balance", "Cumulative Interest",
        "Cumulative Principal" });
    grid.setCurrent(1, 0);
    return grid;
}

int loanGridRows(const LoanResult &result)
{
    int rows = result.currentRow() + 4;
    // Room for every payment listed, also one of a year beyond the offered rows.
    const int listed = std::max(
        result.additionalPaymentCount, static_cast<int>(result.additionalPaymentsApplied.size()));
    // The 4 extra rows cover the title, the gaps and a margin. With 40 schedule rows and 3
    // payments listed, 40 + 4 + 3 + 4 gives 51 rows, numbered 0 to 50, and the payments take rows
    // 46 to 48.
    if (listed > 0)
        rows += listed + 4;
    return std::max(23, rows);
}

void showLoanSchedule(GridModel &grid, const LoanResult &result, const std::string &currency)
{
    // The size must be set before any cell is written, because the total and the additional
    // payments lie below the last schedule row.
    grid.setRows(loanGridRows(result));
    grid.clearData();
    grid.setText(0, 0, columnZeroHeading(result));
    for (const LoanRow &row : result.rows()) {
        // The row's own number is its grid row, so numbering has to start at 1 to leave row 0 to
        // the headings.
        grid.setText(row.number, 0, columnZeroText(result, row));
        grid.setText(row.number, 1, formatNumber(row.interest, AmountPattern));
        grid.setText(row.number, 2, formatNumber(row.principal, AmountPattern));
        grid.setText(row.number, 3, formatNumber(row.balance, AmountPattern));
        grid.setText(row.number, 4, formatNumber(row.cumulativeInterest, AmountPattern));
        grid.setText(row.number, 5, formatNumber(row.cumulativePrincipal, AmountPattern));
    }
    const int currentRow = result.currentRow();
    // Without schedule rows there is no last row to read, so the total line is left out.
    if (currentRow > 0) {
        // The cumulative columns are running sums, so the last row already holds the totals and
        // nothing is added up here. Row currentRow + 1 stays blank as a gap.
        const LoanRow &last = result.rows().back();
        grid.setText(currentRow + 2, 0, "Total:");
        grid.setText(currentRow + 2, 3, currency + formatNumber(last.balance, AmountPattern));
        grid.setText(
            currentRow + 2, 4, currency + formatNumber(last.cumulativeInterest, AmountPattern));
        grid.setText(
            currentRow + 2, 5, currency + formatNumber(last.cumulativePrincipal, AmountPattern));
    }
    if (!result.additionalPaymentsApplied.empty()) {
        grid.setText(currentRow + 4, 0, "Additional ");
        grid.setText(currentRow + 4, 1, "Payments  ");
        grid.setText(currentRow + 4, 2, "Applied  ");
        // Two rows below the title, which leaves one blank row between. loanGridRows counts on
        // this offset.
        int row = currentRow + 6;
        for (const YearAmount &payment : result.additionalPaymentsApplied) {
            grid.setText(row, 0,
                "Year  " + rightAlign(formatNumber(Money::fromInt(payment.year), "###"), 3));
            grid.setText(row, 2, formatNumber(payment.amount, LabelPattern));
            ++row;
        }
    }
    grid.setCurrent(1, 0);
}

std::array<std::string, 7> loanResultLabels(const LoanResult &result, const std::string &currency)
{
    std::array<std::string, 7> labels;
    // Without a calculation all seven labels stay empty, and the division by paymentsPerYear below
    // is not reached.
    if (!result.calculated())
        return labels;
    // Monthly and semimonthly payments do not use the days-in-year choice, so a word stands in
    // place of a number. loanReportFigures reads this element with an empty currency, so it must
    // carry no symbol.
    if (result.paymentsPerYear == 12 || result.paymentsPerYear == 24)
        labels[0] = "Normal";
    else
        labels[0] = formatNumber(result.daysInYear, result.daysInYear == 365.25 ? "###.##" : "###");
    labels[1] = formatNumber(result.periodicRate, "0.########");
    labels[2] = rightAlign(formatNumber(Money::fromInt(result.paymentsPerYear), "###"), 12);
    // The cast keeps the part year. 100 payments at 26 a year give 3.846 years, shown as 3.85, or
    // as 46.15 months for a personal loan.
    const double years = static_cast<double>(result.paymentCount) / result.paymentsPerYear;
    labels[3] = rightAlign(
        formatNumber(result.mode == LoanMode::PersonalLoan ? 12 * years : years, "###.00"), 12);
    // The symbol is joined before aligning, so the padding goes to its left and it stays next to
    // the amount.
    labels[4] = rightAlign(currency + formatNumber(result.payment, LabelPattern), 12);
    labels[5] = rightAlign(currency + formatNumber(result.totalPaid, LabelPattern), 12);
    // Differences below 10 are rounding, not savings.
    const double savings = result.savings < 10 ? 0.0 : result.savings;
    labels[6] = rightAlign(currency + formatNumber(savings, LabelPattern), 12);
    return labels;
}

std::string additionalPaymentsReportText(const LoanResult &result)
{
    // printAdditionalPayments takes the empty text as its sign to print nothing and to start no
    // new page.
    if (result.additionalPaymentsApplied.empty())
        return {};
    std::string text = "Additional  Payments     Applied" + CrLf + CrLf;
    for (const YearAmount &payment : result.additionalPaymentsApplied)
        text += " Year   " + rightAlign(formatNumber(Money::fromInt(payment.year), "###"), 3)
            + std::string(10, ' ') + rightAlign(formatNumber(payment.amount, LabelPattern), 12)
            + CrLf;
    return text;
}

ExportTable loanScheduleExport(const LoanResult &result)
{
    ExportTable sheet { headingCells(loanGridLayout(result.mode)), {} };
    // The layout's heading depends only on the mode, so it is replaced by the one that fits the
    // view and the date choice.
    sheet.headings.at(0) = foldBlanks(columnZeroHeading(result));
    // Tests in the same order as columnZeroText, so grid and export agree on what column 0 holds.
    // The return type is spelled out because the branches yield different kinds of cell.
    auto first = [&result](const LoanRow &row) -> ExportCell {
        if (result.showPaymentDates)
            return exportDate(row.date);
        if (result.view == ScheduleView::Annual)
            return exportCount(row.number);
        // The payment's number and its year.
        return foldBlanks(columnZeroText(result, row));
    };
    for (const LoanRow &row : result.rows())
        sheet.rows.push_back({ first(row), exportNumber(row.interest, AmountPattern),
            exportNumber(row.principal, AmountPattern), exportNumber(row.balance, AmountPattern),
            exportNumber(row.cumulativeInterest, AmountPattern),
            exportNumber(row.cumulativePrincipal, AmountPattern) });
    if (!result.rows().empty()) {
        const LoanRow &last = result.rows().back();
        // The two empty cells stand for interest and principal, which have no total here, and keep
        // the row at six cells.
        sheet.rows.push_back({ "Total:", "", "", exportNumber(last.balance, AmountPattern, true),
            exportNumber(last.cumulativeInterest, AmountPattern, true),
            exportNumber(last.cumulativePrincipal, AmountPattern, true) });
    }
    return sheet;
}

std::string loanHelpText(LoanMode mode)
{
    if (mode == LoanMode::Mortgage)
        return joinLines({
            // One paragraph over two source lines.
            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
            "Click on yellow box to change, start typing in numbers, deletes previous ones, then "
            "'Calculate'. Results shown in white cells.  Read 'How to Use Programs' for details.",
            "",
            "100,000.00",
            "",
            "",
            "       6.125",
            "",
            "",
            "",
            "           25",
            "",
            "",
            "Click down arrow to select different compound interest periods.",
            "American = Monthly.  Canadian = Semi-Annual.",
            "",
            "Click down arrow to select different payment frequencies.",
            "Accelerated payments. 26 instead of 12 annual payments at half the monthly principal "
            "+ Interest. Mortgage retired earlier.",
            "",
            "Click 'View Payment Date' to show dates, toggles to 'View Payment No.' for numbers.",
            "",
            "Click 'Additional Payments'. Type the amount of payment. 'OK' accepts all changes, "
            "'Erase all' sets all cells to 0. Effects all calculations unless Amortization changed "
            "or 'Erase all'. Amounts added at start of that year to Principal Payment.",
            "",
            "Click 'Days in Year' to change the way interest is computed when used with all "
            "'Frequency and type of each payment' except Monthly and Semimonthly payments. Read "
            "'How to use Program' for explanation.",
            "",
            "Show payments. Click option to show All payments or just the Annual totals.",
            "",
        });
    return joinLines({
        "                          How to use for Car, Consumer or Personal loans.",
        "",
        "10,000.00",
        "",
        "",
        "",
        "      6.125",
        "",
        "",
        "",
        "          60",
        "",
        "",
        "",
        "Monthly.   Almost all Loans are based on monthly compounding.",
        "",
        "",
        "Monthly.   Normally all Loans are based on one payment each month during the",
        "               payback period.",
        "",
        "Click 'View Payment Dates' to show dates, toggles to 'View Payment No.' for",
        "        numbers.",
        "",
        "Normally financial institutions do not allow Additional Payments. Use if allowed.",
        "",
        "When using accelerated payments, change the Days in Year. Use if allowed.",
        "",
        "Show Payments. Click option to show All payments or just the Annual totals.",
        "",
    });
}

} // namespace tallimar
