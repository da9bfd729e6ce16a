#pragma once
// ChartPicture: what the chart component draws, in the toolkit's own texts
// and doubles: one series of values with a label per point and its titles.

#include "core/charts/chart_series.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tallimar::ui {

struct ChartPicture
{
    QString title;
    QString valueAxisTitle;
    QStringList labels; // one per point
    bool labelsAreNames = false;
    std::vector<double> values;
    // A second series of bars beside the first, and the legend's names of
    // both; empty for one series.
    std::vector<double> secondValues;
    QString firstName, secondName;
    ChartType type = ChartType::FlatBars;

    bool twoSeries() const { return !secondValues.empty(); }
};

} // namespace tallimar::ui
