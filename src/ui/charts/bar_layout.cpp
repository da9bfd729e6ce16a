// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/charts/bar_layout.h"

#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>

namespace tallimar::ui {

namespace {

// The proportions of the bar chart. Lengths are in label lines (the height
// of a label), in pads (the chart's margin) or in shares of another length.

// The axis: about one tick for every TickSpacingLines of plot height, the
// plot height guessed as the area less ReservedLines.
constexpr double TickSpacingLines = 2.4;
constexpr double ReservedLines = 2.5;
constexpr int FewestTicks = 2, MostTicks = 10;
constexpr double AxisTitleGapPads = 0.5; // between the axis title and the tick texts
constexpr double TickGapPads = 0.4; // between the tick texts and the plot

// A bar takes this share of its slot, and never more than MaxBarShare of
// the chart's width, so that a few points do not become blocks.
constexpr double BarShareFlat = 0.64;
constexpr double BarShare3D = 0.58;
constexpr double MaxBarShare = 0.12;

// The depth of the 3D plot: three quarters of a bar, at least DepthPads,
// at most DepthShare of the plot's width; it rises at DepthSlope.
constexpr double DepthShare = 0.05;
constexpr double DepthOfBar = 0.75;
constexpr double DepthPads = 0.8;
constexpr double DepthSlope = 0.7;
constexpr double BarDepthShare = 0.85; // of the plot's depth

// Point labels: an upright label takes LabelLines; names wider than
// SlantAbove of their slot are slanted at 45 degrees, no longer than
// SlantShare of the area's height, one every SlantSpacingLines at least.
constexpr double LabelLines = 1.3;
constexpr double LabelGapLines = 0.5; // the least room between two upright labels
constexpr double SlantAbove = 0.92;
constexpr double SlantShare = 0.34;
constexpr double SlantSpacingLines = 1.5;
constexpr double Cos45 = 0.7071;
constexpr double LabelGapPads = 0.3; // between the plot and the labels
constexpr double SlantAnchorLines = 0.35; // a slanted label ends right of its point
// A name too wide for its slot is broken onto two lines and made smaller,
// down to SmallestNameShare of its size, before it is cut; slanted names
// take two lines only TwoLineSlantLines apart at least.
constexpr double SmallestNameShare = 0.7;
constexpr int SmallestPixels = 6;
constexpr double TwoLineSlantLines = 2.2;

// Values are written over (under, when negative) the bars when there are
// at most MostValues points and every value fits ValueFit of its slot; a
// value line takes ValueLines of its height.
constexpr int MostValues = 30;
constexpr double ValueFit = 0.95;
constexpr double ValueLines = 1.1;
constexpr double ValueGap = 0.05; // between a bar's end and its value, in value lines
constexpr double ValueShiftOfDepth = 0.42; // in 3D over the middle of the bar's top

double niceStep(double raw)
{
    if (!(raw > 0))
        return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double nice = fraction <= 1 ? 1
        : fraction <= 2               ? 2
        : fraction <= 2.5             ? 2.5
        : fraction <= 5               ? 5
                                      : 10;
    return nice * magnitude;
}

// The value written over a bar: whole amounts from 1,000 on, else cents.
QString valueText(double value, double largest)
{
    return chartNumberText(value, largest >= 1000 ? 0 : 2);
}

bool wholeNumber(const QString &text, long long *value)
{
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

// The smallest step of 1, 2 or 5 times a power of ten that leaves needed
// room between two labels.
int labelStep(int count, double slot, double needed)
{
    int step = 1;
    for (int magnitude = 1; step * slot < needed; magnitude *= 10) {
        for (int factor : { 1, 2, 5 }) {
            step = factor * magnitude;
            if (step * slot >= needed)
                break;
        }
        if (magnitude > count)
            break;
    }
    return step;
}

std::vector<int> everyStep(int count, int step)
{
    std::vector<int> picked;
    for (int i = 0; i < count; i += step)
        picked.push_back(i);
    return picked;
}

void layoutAxis(BarLayout &layout, const QRectF &inner, const ChartPicture &chart,
    const BarTextMeasure &measure)
{
    const double line = measure.labelHeight;
    const int targetTicks
        = std::clamp(int((inner.height() - ReservedLines * line) / (TickSpacingLines * line)),
            FewestTicks, MostTicks);
    std::vector<double> all = chart.values;
    all.insert(all.end(), chart.secondValues.begin(), chart.secondValues.end());
    layout.axis = valueAxis(all, targetTicks);
    layout.ticks = layout.axis.ticks();
    layout.tickWidth = 0;
    for (double t : layout.ticks) {
        layout.tickTexts << chartNumberText(t, layout.axis.decimals);
        layout.tickWidth = std::max(layout.tickWidth, measure.labelWidth(layout.tickTexts.back()));
    }
}

// The plot's left edge and width, the slots, the bars' width and the depth.
void layoutAcross(
    BarLayout &layout, const QRectF &inner, const BarTextMeasure &measure, double pad, int points)
{
    double left = inner.left();
    if (measure.axisTitleHeight > 0)
        left += measure.axisTitleHeight + pad * AxisTitleGapPads;
    layout.tickRight = left + layout.tickWidth;
    left = layout.tickRight + pad * TickGapPads;

    double plotWidth = std::max(1.0, inner.right() - left);
    double slot = plotWidth / points;
    auto barWidthFor = [&](double slotWidth) {
        return std::min(
            slotWidth * (layout.threeD ? BarShare3D : BarShareFlat), inner.width() * MaxBarShare);
    };
    if (layout.threeD) {
        const double depthX = std::min(
            plotWidth * DepthShare, std::max(barWidthFor(slot) * DepthOfBar, pad * DepthPads));
        layout.depth = QPointF(depthX, -depthX * DepthSlope);
        layout.barDepth = layout.depth * BarDepthShare;
        plotWidth -= depthX;
        slot = plotWidth / points;
    }
    layout.slot = slot;
    layout.barWidth = barWidthFor(slot);
    layout.plot = QRectF(left, inner.top(), plotWidth, inner.height());
}

void addLabel(BarLayout &layout, int index, double left, double width, const NameFit &fit)
{
    layout.labels.push_back({ index, QRectF(left, 0, width, 0), fit.lines, fit.pixels });
}

// Names wider than their slot broken onto two lines and made smaller, all
// to one size, when every name then fits its slot; the number of lines
// they take, or 0 when some name would still be cut.
int wrapNamesUpright(
    BarLayout &layout, const ChartPicture &chart, const BarTextMeasure &measure, int labelCount)
{
    const double room = layout.slot * SlantAbove;
    const int floor = smallestNamePixels(measure.labelPixels);
    int pixels = measure.labelPixels;
    for (int i = 0; i < labelCount; ++i) {
        const NameFit fit = fitName(chart.labels[i], room, 2, pixels, floor, measure);
        if (!fit.fits)
            return 0;
        pixels = fit.pixels;
    }
    int lineCount = 1;
    for (int i = 0; i < labelCount; ++i) {
        const NameFit fit = fitName(chart.labels[i], room, 2, pixels, pixels, measure);
        lineCount = std::max(lineCount, int(fit.lines.size()));
        addLabel(layout, i, layout.centreOf(i) - layout.slot / 2, layout.slot, fit);
    }
    return lineCount;
}

// Names slanted at 45 degrees, at every point that leaves them room, each
// no longer than the chart leaves it on the left; returns the height taken.
double slantNames(BarLayout &layout, const QRectF &inner, const ChartPicture &chart,
    const BarTextMeasure &measure, double pad, int labelCount)
{
    const double line = measure.labelHeight;
    const int points = static_cast<int>(chart.values.size());
    layout.slantedLabels = true;
    const int step = std::max(1, int(std::ceil(SlantSpacingLines * line / layout.slot)));
    const int maxLines = step * layout.slot * Cos45 >= TwoLineSlantLines * line ? 2 : 1;
    const double longest = inner.height() * SlantShare;
    const int floor = smallestNamePixels(measure.labelPixels);
    layout.slantLength = 0;
    int lineCount = 1;
    for (int i : everyStep(points, step)) {
        if (i >= labelCount)
            continue;
        const double anchor = layout.centreOf(i) + line * SlantAnchorLines;
        const double room = std::max(
            line, std::min(longest, (anchor - inner.left()) / Cos45 - maxLines * line / 2));
        const NameFit fit
            = fitName(chart.labels[i], room, maxLines, measure.labelPixels, floor, measure);
        double length = 0;
        for (const QString &text : fit.lines)
            length = std::max(length, measure.labelWidthIn(text, fit.pixels));
        length = std::min(length, room);
        layout.slantLength = std::max(layout.slantLength, length);
        lineCount = std::max(lineCount, int(fit.lines.size()));
        addLabel(layout, i, anchor, length, fit);
    }
    return (layout.slantLength + lineCount * line) * Cos45 + pad * LabelGapPads;
}

// Which labels are written and how, and across where; returns the height
// they take.
double choosePointLabels(BarLayout &layout, const QRectF &inner, const ChartPicture &chart,
    const BarTextMeasure &measure, double pad)
{
    const double line = measure.labelHeight;
    const int labelCount = static_cast<int>(
        std::min(qsizetype(chart.values.size()), qsizetype(chart.labels.size())));
    double widest = 0;
    for (const QString &label : chart.labels)
        widest = std::max(widest, measure.labelWidth(label));
    if (chart.labelsAreNames && widest > layout.slot * SlantAbove) {
        if (const int lines = wrapNamesUpright(layout, chart, measure, labelCount))
            return line * (lines - 1 + LabelLines);
        return slantNames(layout, inner, chart, measure, pad, labelCount);
    }
    const double width = std::max(layout.slot, widest + line);
    for (int i : pickLabels(chart.labels, layout.slot, widest + line * LabelGapLines)) {
        if (i < labelCount)
            addLabel(layout, i, layout.centreOf(i) - width / 2, width,
                { { chart.labels[i] }, measure.labelPixels, true });
    }
    return line * LabelLines;
}

bool valuesFit(const ChartPicture &chart, const BarTextMeasure &measure, double slot)
{
    // Two bars to a slot leave no room for their values.
    if (chart.twoSeries() || chart.values.size() > size_t(MostValues))
        return false;
    double largest = 0;
    for (double v : chart.values)
        largest = std::max(largest, std::fabs(v));
    for (double v : chart.values)
        if (measure.valueWidth(valueText(v, largest)) > slot * ValueFit)
            return false;
    return true;
}

// The labels' boxes from labelTop down, a line for each of a label's lines.
void placePointLabels(BarLayout &layout, double labelTop, double line)
{
    for (BarLayout::PointLabel &label : layout.labels) {
        label.box.moveTop(labelTop);
        label.box.setHeight(line * double(label.lines.size()));
    }
}

// In 3D the box's top edges run behind the values: the back wall's top line
// and the line up from the plot's top left corner to it. Whether a value's
// text (its own width, centred in its box) would touch one of them.
bool touchesTopEdges(const BarLayout &layout, const QRectF &text, double gap)
{
    const QRectF &plot = layout.plot;
    const double wallTop = plot.top() + layout.depth.y();
    if (text.top() >= plot.top() || text.bottom() <= wallTop - gap)
        return false;
    if (text.top() < wallTop + gap)
        return true;
    // Between the wall's top and the plot's: where the rising edge is at the text's top.
    const double edge
        = plot.left() + (plot.top() - text.top()) * layout.depth.x() / -layout.depth.y();
    return text.left() < edge + gap;
}

void layoutBarsAndValues(
    BarLayout &layout, const ChartPicture &chart, const BarTextMeasure &measure)
{
    const double valueHeight = measure.valueHeight;
    double largest = 0;
    for (double v : chart.values)
        largest = std::max(largest, std::fabs(v));
    const double zeroY = layout.yOf(0);
    const double shift = layout.depth.x() * ValueShiftOfDepth;
    const double lift = -layout.depth.y() * BarDepthShare; // over the bar's top
    if (chart.twoSeries()) {
        // Each slot holds the pair side by side, the first series on the left.
        for (size_t i = 0; i < chart.values.size(); ++i) {
            const double centre = layout.centreOf(static_cast<int>(i));
            for (int second = 0; second < 2; ++second) {
                const double v = second
                    ? (i < chart.secondValues.size() ? chart.secondValues[i] : 0)
                    : chart.values[i];
                const double left = centre - layout.barWidth / 2 + second * layout.barWidth / 2;
                layout.bars.push_back(
                    { QRectF(QPointF(left, std::min(layout.yOf(v), zeroY)),
                          QPointF(left + layout.barWidth / 2, std::max(layout.yOf(v), zeroY))),
                        v < 0, second == 1 });
            }
        }
        return;
    }
    for (size_t i = 0; i < chart.values.size(); ++i) {
        const double v = chart.values[i];
        const double centre = layout.centreOf(static_cast<int>(i));
        const double yTop = std::min(layout.yOf(v), zeroY);
        const double yBottom = std::max(layout.yOf(v), zeroY);
        layout.bars.push_back({ QRectF(QPointF(centre - layout.barWidth / 2, yTop),
                                    QPointF(centre + layout.barWidth / 2, yBottom)),
            v < 0 });
        if (!layout.valuesShown)
            continue;
        const double left = centre - layout.slot / 2 + shift;
        QRectF box = v < 0
            ? QRectF(left, yBottom + valueHeight * ValueGap, layout.slot, valueHeight)
            : QRectF(left, yTop - lift - valueHeight * (1 + ValueGap), layout.slot, valueHeight);
        const QString text = valueText(v, largest);
        // A value that would be crossed by the box's top edges stands over
        // the back wall instead, where the plot keeps a value line free.
        const double width = measure.valueWidth(text);
        const QRectF drawn(box.center().x() - width / 2, box.top(), width, box.height());
        if (layout.threeD && v >= 0 && touchesTopEdges(layout, drawn, valueHeight * ValueGap))
            box.moveBottom(layout.plot.top() + layout.depth.y() - valueHeight * ValueGap);
        layout.valueBoxes.push_back(box);
        layout.valueTexts << text;
    }
}

} // namespace

double BarTextMeasure::labelWidthIn(const QString &text, int pixels) const
{
    if (labelWidthAt && pixels > 0)
        return labelWidthAt(text, pixels);
    const double width = labelWidth(text);
    return labelPixels > 0 && pixels > 0 ? width * pixels / labelPixels : width;
}

int smallestNamePixels(int labelPixels)
{
    return std::min(
        labelPixels, std::max(SmallestPixels, int(std::lround(labelPixels * SmallestNameShare))));
}

namespace {
// The name broken at the blank that leaves its longer line shortest, and
// that line's width; a name without a blank stays on one line.
QStringList breakAtBlank(
    const QString &name, int pixels, const BarTextMeasure &measure, double &widest)
{
    QStringList best { name };
    widest = measure.labelWidthIn(name, pixels);
    for (qsizetype at = name.indexOf(QLatin1Char(' ')); at > 0;
         at = name.indexOf(QLatin1Char(' '), at + 1)) {
        const QString first = name.left(at).trimmed();
        const QString second = name.mid(at + 1).trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const double longer
            = std::max(measure.labelWidthIn(first, pixels), measure.labelWidthIn(second, pixels));
        if (longer < widest) {
            widest = longer;
            best = QStringList { first, second };
        }
    }
    return best;
}
} // namespace

NameFit fitName(const QString &name, double room, int maxLines, int startPixels, int floorPixels,
    const BarTextMeasure &measure)
{
    const QString text = name.trimmed();
    NameFit fit;
    const int floor = std::min(floorPixels, startPixels);
    for (int pixels = startPixels; pixels >= floor; --pixels) {
        fit.pixels = pixels;
        fit.lines = QStringList { text };
        if (measure.labelWidthIn(text, pixels) <= room) {
            fit.fits = true;
            return fit;
        }
        if (maxLines < 2)
            continue;
        double widest = 0;
        fit.lines = breakAtBlank(text, pixels, measure, widest);
        if (widest <= room) {
            fit.fits = true;
            return fit;
        }
    }
    return fit;
}

std::vector<double> ValueAxis::ticks() const
{
    std::vector<double> out;
    const int count = int(std::lround((high - low) / step));
    for (int k = 0; k <= count; ++k)
        out.push_back(low + k * step);
    return out;
}

ValueAxis valueAxis(const std::vector<double> &values, int targetTicks)
{
    double low = 0, high = 0;
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    if (high - low <= 0)
        high = low + 1;
    ValueAxis axis;
    axis.step = niceStep((high - low) / std::max(1, targetTicks));
    axis.low = std::floor(low / axis.step + 1e-9) * axis.step;
    axis.high = std::ceil(high / axis.step - 1e-9) * axis.step;
    if (axis.high - axis.low < axis.step)
        axis.high = axis.low + axis.step;
    while (axis.decimals < 4) {
        const double scaled = axis.step * std::pow(10.0, axis.decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6)
            break;
        ++axis.decimals;
    }
    return axis;
}

QString chartNumberText(double value, int decimals)
{
    const double unit = std::pow(10.0, decimals);
    value = std::round(value * unit) / unit;
    if (value == 0)
        value = 0; // no "-0"
    std::string pattern = "###,,##0";
    if (decimals > 0)
        pattern += "." + std::string(size_t(decimals), '0');
    return QString::fromStdString(formatNumber(value, pattern));
}

std::vector<int> pickLabels(const QStringList &labels, double slot, double needed)
{
    const int n = int(labels.size());
    const int step = labelStep(n, slot, needed);
    if (step == 1)
        return everyStep(n, 1);
    bool whole = true;
    std::vector<long long> numbers(size_t(n), 0);
    for (int i = 0; i < n && whole; ++i)
        whole = wholeNumber(labels[i], &numbers[size_t(i)]);
    if (!whole)
        return everyStep(n, step);
    std::vector<int> multiples;
    for (int i = 0; i < n; ++i)
        if (numbers[size_t(i)] % step == 0)
            multiples.push_back(i);
    std::vector<int> picked;
    // The first point keeps its label when the first round number leaves room.
    if (multiples.empty() || multiples.front() * slot >= needed)
        picked.push_back(0);
    for (int i : multiples)
        if (picked.empty() || (i - picked.back()) * slot >= needed)
            picked.push_back(i);
    return picked;
}

double BarLayout::yOf(double value) const
{
    return plot.bottom() - (value - axis.low) / (axis.high - axis.low) * plot.height();
}

BarLayout layoutBars(const QRectF &inner, const ChartPicture &chart, const BarTextMeasure &measure,
    double pad, bool threeD)
{
    BarLayout layout;
    layout.threeD = threeD;
    const int points = static_cast<int>(chart.values.size());
    if (points == 0)
        return layout;
    layoutAxis(layout, inner, chart, measure);
    layoutAcross(layout, inner, measure, pad, points);

    const double labelHeight = choosePointLabels(layout, inner, chart, measure, pad);
    layout.valuesShown = valuesFit(chart, measure, layout.slot);
    const bool anyNegative
        = std::any_of(chart.values.begin(), chart.values.end(), [](double v) { return v < 0; });

    // Up and down: room for the depth, the values over the bars and under
    // the negative ones, and the labels.
    const double valueLine = measure.valueHeight * ValueLines;
    double top = inner.top() - layout.depth.y();
    double bottom = inner.bottom() - labelHeight;
    if (layout.valuesShown) {
        top += valueLine;
        if (anyNegative)
            bottom -= valueLine;
    }
    layout.plot.setTop(top);
    layout.plot.setHeight(std::max(1.0, bottom - top));
    layout.axisTitleCentreY = layout.plot.center().y() + layout.depth.y() / 2;
    layout.axisTitleLength = layout.plot.height() - layout.depth.y();

    layoutBarsAndValues(layout, chart, measure);
    const double labelTop = layout.plot.bottom() + pad * LabelGapPads
        + (layout.valuesShown && anyNegative ? valueLine : 0);
    placePointLabels(layout, labelTop, measure.labelHeight);
    return layout;
}

} // namespace tallimar::ui
