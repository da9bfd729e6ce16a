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
    ChartType type = ChartType::FlatBars;
};

} // namespace tallimar::ui
