// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/charts/chart_series.h"

#include <algorithm>

namespace tallimar {

// Sorts chart styles into the types they are drawn as, pairs flat styles with their
// three-dimensional ones, and sets the number of points for a result.
ChartType chartTypeOf(ChartStyle style)
{
    switch (style) {
    case ChartStyle::FundPie:
        return ChartType::Pie;
    case ChartStyle::Fund3D:
    case ChartStyle::TableBars3D:
    case ChartStyle::ItemBars3D:
        return ChartType::Bars3D;
    // None lands here as well and reports FlatBars, so a caller must test for it separately.
    default:
        return ChartType::FlatBars;
    }
}

bool isThreeDimensional(ChartStyle style)
{
    return chartTypeOf(style) == ChartType::Bars3D;
}

ChartStyle threeDimensionalStyle(ChartStyle flat)
{
    switch (flat) {
    case ChartStyle::FundGainBars:
    // Two flat styles share Fund3D, so the way back is not exact: FundPie becomes Fund3D, which
    // flatStyle turns into FundGainBars.
    case ChartStyle::FundPie:
        return ChartStyle::Fund3D;
    case ChartStyle::TableBars:
        return ChartStyle::TableBars3D;
    case ChartStyle::ItemBars:
        return ChartStyle::ItemBars3D;
    default:
        return flat;
    }
}

ChartStyle flatStyle(ChartStyle threeDimensional)
{
    switch (threeDimensional) {
    case ChartStyle::Fund3D:
        return ChartStyle::FundGainBars;
    case ChartStyle::TableBars3D:
        return ChartStyle::TableBars;
    case ChartStyle::ItemBars3D:
        return ChartStyle::ItemBars;
    default:
        return threeDimensional;
    }
}

int chartPoints(int rowCount)
{
    // So 1 row gives 2 points, 5 give 5, and 0 or a negative count gives 0.
    return rowCount == 1 ? 2 : std::max(rowCount, 0);
}

} // namespace tallimar
