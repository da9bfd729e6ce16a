// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Capital required: the constant investment made at the start of every year
// (annuity due) that grows, compounded once a year, to a chosen capital.
// The calculation works in double precision; the table keeps money amounts.

#include "core/common/export_table.h"
#include "core/common/grid_model.h"
#include "core/common/messages.h"
#include "core/common/money.h"
#include "core/common/year_table.h"

#include <optional>
#include <string>
#include <vector>

namespace tallimar {

struct CapitalRequiredInput
{
    Money capital = Money::fromInt(100000); // K
    Money ratePercent = Money::fromInt(20);
    Money years = Money::fromInt(25); // n, as typed
};

// Each amount twice: as the table stores it (money, four decimals) and as
// the calculation holds it (double). The grid shows the doubles, so that a
// value just below a half cent is not rounded twice; the table, the csv and
// the report keep the money amounts.
struct CapitalRequiredRow
{
    int year = 0;
    Money investment; // A, the same every year
    Money growthShown; // year 1 unrounded, later years whole cents
    Money value; // at the end of the year
    double exactInvestment = 0;
    double exactGrowthShown = 0;
    double exactValue = 0;
};

struct CapitalRequiredResult
{
    std::optional<Message> message; // none: calculated; else the catalogue message to show
    int gridRows = 25; // rows of the result grid, set even when the calculation stops
    std::vector<CapitalRequiredRow> rows;
    Money totalInvested;
    Money totalGrowth;
    Money finalValue;
    double exactTotalInvested = 0;
    double exactTotalGrowth = 0;
    double exactFinalValue = 0;
};

CapitalRequiredResult calculateCapitalRequired(const CapitalRequiredInput &input);

// The grid as the screen sets it up at load: 4 columns, 25 rows, headings.
GridModel capitalRequiredGridLayout();
// Shows a calculated result: the row count, the year rows and the totals row.
void showCapitalRequired(
    GridModel &grid, const CapitalRequiredResult &result, const std::string &currency);
// The year rows and the totals as the table stores them.
YearTable<Money> capitalRequiredTable(const CapitalRequiredResult &result);

ExportTable capitalRequiredExport(const CapitalRequiredResult &result);
std::string capitalRequiredHelpText(const std::string &currency);

} // namespace tallimar
