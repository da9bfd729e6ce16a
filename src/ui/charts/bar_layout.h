// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where everything of a bar chart goes: the value axis and its tick texts,
// the plot with its back wall in 3D, each bar's front, the values written
// over the bars and the point labels under them. It is worked out from the
// area, the data and the sizes of the texts alone, so it can be checked
// without painting; the chart component paints what it says.

#include "ui/charts/chart_picture.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <vector>

namespace tallimar::ui {

// An axis through zero in round steps.
struct ValueAxis
{
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0;

    std::vector<double> ticks() const;
};

// An axis through zero that holds every value, in steps of 1, 2, 2.5 or 5
// times a power of ten, with about targetTicks steps.
ValueAxis valueAxis(const std::vector<double> &values, int targetTicks);

// A number as the axis and the bars write it: grouped, with decimals places.
QString chartNumberText(double value, int decimals);

// Which point labels are written when they would not all fit side by side,
// given the width of a point (slot) and the room a label needs: whole
// numbers (years) at the multiples of a round step, other labels at every
// step-th point, never two closer than needed.
std::vector<int> pickLabels(const QStringList &labels, double slot, double needed);

// The sizes of the chart's texts in the fonts it is painted in.
struct BarTextMeasure
{
    double labelHeight = 0; // a point label or a tick text
    double valueHeight = 0; // a value over a bar
    double axisTitleHeight = 0; // the value-axis title; 0 when there is none
    std::function<double(const QString &)> labelWidth;
    std::function<double(const QString &)> valueWidth;
    // The label font's size in pixels, and the width of a text in that font
    // made another size; without it widths are taken to grow with the size.
    int labelPixels = 0;
    std::function<double(const QString &, int pixels)> labelWidthAt;

    double labelWidthIn(const QString &text, int pixels) const;
};

// How a name is written in a room of the given width: on one line, else
// broken at a blank onto two lines (when maxLines allows), in the label
// font or, when it does not fit so, a pixel smaller at a time from
// startPixels down to floorPixels. A name that does not fit even at the
// floor keeps its lines there and fits is false: the painter cuts what is
// still too wide with an ellipsis.
struct NameFit
{
    QStringList lines;
    int pixels = 0;
    bool fits = false;
};
NameFit fitName(const QString &name, double room, int maxLines, int startPixels, int floorPixels,
    const BarTextMeasure &measure);

// The smallest size a name on a chart shrinks to before it is cut.
int smallestNamePixels(int labelPixels);

struct BarLayout
{
    struct Bar
    {
        QRectF front;
        bool negative = false;
        bool second = false; // of the second series
    };
    struct PointLabel
    {
        int index = 0; // the point
        // Upright: the label's box. Slanted: the label's right end is at
        // box.topLeft(), and it runs up to the left at 45 degrees for
        // box.width() (at most slantLength), box.height() high.
        QRectF box;
        // The label's lines (a name may be broken onto two) and its font
        // size in pixels; 0 for the label font as it is.
        QStringList lines;
        int pixels = 0;
    };

    bool threeD = false;
    ValueAxis axis;
    std::vector<double> ticks;
    QStringList tickTexts;
    double tickWidth = 0; // tick texts end at tickRight, right-aligned
    double tickRight = 0;
    QRectF plot; // the front plane of the plot area
    QPointF depth; // from the front plane to the back wall; (0, 0) when flat
    QPointF barDepth; // from a bar's front to its back; a bar stands clear of the wall
    double slot = 0; // the width each point has
    double barWidth = 0;
    std::vector<Bar> bars;

    bool valuesShown = false; // every value fits its slot
    std::vector<QRectF> valueBoxes; // one per bar when shown
    QStringList valueTexts;

    bool slantedLabels = false;
    double slantLength = 0;
    std::vector<PointLabel> labels;

    // The rotated axis title: its centre line and length.
    double axisTitleCentreY = 0;
    double axisTitleLength = 0;

    // The height of a value on the axis.
    double yOf(double value) const;
    double centreOf(int point) const { return plot.left() + slot * (point + 0.5); }
};

// The layout of the bars of chart in the area inner (the chart frame
// without its margins and title); pad is the chart's margin.
BarLayout layoutBars(const QRectF &inner, const ChartPicture &chart, const BarTextMeasure &measure,
    double pad, bool threeD);

} // namespace tallimar::ui
