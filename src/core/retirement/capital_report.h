// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report of the capital required screen: the inputs, the year
// table with its page breaks and the totals line of a calculation.

#include "core/common/printout.h"
#include "core/retirement/capital_required.h"

namespace tallimar {

// Everything after the header form: the page start, the header line, the
// report's own lines and the end of the document.
void printCapitalRequiredReport(const CapitalRequiredInput &input,
    const CapitalRequiredResult &result, const ReportContext &context, Printout &printout);

} // namespace tallimar
