// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report of the mortgage and loan screen: the title, the inputs,
// the figures of the result labels, the schedule as the screen lists it
// (every payment or annual totals, numbers or dates) with its page breaks,
// the total line and the additional payments applied.

#include "core/common/printout.h"
#include "core/loans/amortization.h"

#include <string>

namespace tallimar {

// What the report prints of the last calculation besides the shared tables:
// the term, compounding and frequency as the boxes show them, and the
// figures behind the seven result labels.
struct LoanReportFigures
{
    Money typedTerm; // years, or months for a loan
    std::string compounding; // the list texts as shown
    std::string frequency;
    std::string daysInYear; // the first label's text: "Normal", "365.25", ...
    double rateFactor = 0;
    int paymentsPerYear = 0;
    double toFinalPayment = 0; // years, or months for a loan
    double payment = 0;
    Money totalPaid;
    double savings = 0;
};
LoanReportFigures loanReportFigures(const LoanInput &input, const LoanResult &result);

// Everything after the header form, from the page start to the end of the
// document: the inputs as calculated, the result's figures and schedule (as
// the view and the payment-date choice of the calculation list it) and the
// additional payments it applied.
void printLoanReport(const LoanInput &input, const LoanResult &result, const ReportContext &context,
    Printout &printout);

} // namespace tallimar
