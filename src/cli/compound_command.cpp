// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/common/number_format.h"
#include "core/growth/compound_report.h"

namespace tallimar::cli {

namespace {

// COST,VALUE,YEARS[,NAME]: the name is everything after the third comma.
CompoundGrowthInput parsePlan(const std::string &text)
{
    // The first three fields are cut at their commas and the rest is kept whole: "100,200,5,Fund,
    // old" gives cost 100, value 200, years 5 and the name "Fund, old".
    CompoundGrowthInput input;
    std::string fields[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',', start);
        // A missing comma is accepted only after the third field: "100,200" is a usage error,
        // "100,200,5" a plan without a name.
        if (comma == std::string::npos && i < 2)
            throw UsageError("--plan takes COST,VALUE,YEARS[,NAME]");
        fields[i]
            = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // With no comma left, start moves to the end of the text, which leaves the name empty
        // below.
        start = comma == std::string::npos ? text.size() : comma + 1;
        if (comma == std::string::npos)
            break;
    }
    input.cost = parseBoxText(fields[0]);
    input.value = parseBoxText(fields[1]);
    input.years = parseBoxText(fields[2]);
    input.name = start < text.size() ? text.substr(start) : std::string();
    // The name box holds at most 25 characters; rightAlign keeps the first ones.
    if (characterCount(input.name) > 25)
        input.name = rightAlign(input.name, 25);
    return input;
}

} // namespace

std::string runCompound(const Args &args)
{
    std::vector<CompoundGrowthInput> plans;
    for (const std::string &plan : args.all("--plan"))
        plans.push_back(parsePlan(plan));
    // Without --plan, one plan with the default input is calculated.
    if (plans.empty())
        plans.push_back(CompoundGrowthInput());

    std::vector<CompoundGrowthRow> rows;
    GridModel grid = compoundGrowthGridLayout();
    for (const CompoundGrowthInput &plan : plans) {
        // The count is taken before the row is added, so the first plan passes 0 here and 1 to
        // showCompoundGrowthRow.
        const CompoundGrowthResult result
            = calculateCompoundGrowth(plan, static_cast<int>(rows.size()));
        // One refused plan ends the command before anything is printed, earlier plans included.
        refuseOn(result.message);
        rows.push_back(result.row);
        const int k = static_cast<int>(rows.size());
        showCompoundGrowthRow(grid, k, result.row, args.settings.currencySymbol);
    }
    const ReportContext context = reportContext(args);
    return commandOutput(args,
        { .table = [&] { return compoundGrowthExport(rows); },
            .report
            = [&](Printout &printout) { printCompoundGrowthReport(rows, context, printout); },
            .grid = [&] { return gridAsText(grid); } });
}

} // namespace tallimar::cli
