// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report of the compound growth finder: the comparison rows
// calculated so far, rows 1 to 12 on the first page and rows 13 to 22 on a
// second one. The rows stay, so a second printout prints the same rows.

#include "core/common/printout.h"
#include "core/growth/compound_growth.h"

#include <span>

namespace tallimar {

// Everything after the header form, from the page start to the end of the
// document; rows[0] is comparison row 1.
void printCompoundGrowthReport(
    std::span<const CompoundGrowthRow> rows, const ReportContext &context, Printout &printout);

} // namespace tallimar
