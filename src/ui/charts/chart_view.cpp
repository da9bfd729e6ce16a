// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/charts/chart_view.h"

#include "ui/charts/bar_layout.h"

#include "core/common/number_format.h"
#include "ui/common/full_screen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace tallimar::ui {

namespace {

// The chart area of the chart screen in twips: fonts and spacing are sized
// from it, so any area draws the same picture at its own resolution.
constexpr double AreaWidthTwips = 9465;
constexpr double AreaHeightTwips = 5895;
const QString ChartFamily = QStringLiteral("MS Sans Serif");

// The colours of one painting, chosen once by lookFor and handed down to the painting functions.
// The colour flag is kept as well, because black and white needs other steps, such as white under
// a hatching, and not just other colours.
struct Look
{
    bool colour = true;
    QColor background, frame, text, axis, grid, zeroLine;
    QColor backWall, sideWall, floor;
    QColor bar, negativeBar, secondBar;
};

// Fills in the whole set for either kind of output; background and text are the same in both, so
// they are set before the choice.
Look lookFor(bool colour)
{
    Look look;
    look.colour = colour;
    look.background = Qt::white;
    look.text = Qt::black;
    if (colour) {
        look.frame = QColor(150, 150, 150);
        look.axis = QColor(90, 90, 90);
        look.grid = QColor(215, 215, 215);
        look.zeroLine = QColor(60, 60, 60);
        look.backWall = QColor(246, 247, 250);
        look.sideWall = QColor(232, 234, 240);
        look.floor = QColor(214, 217, 224);
        look.bar = QColor(36, 104, 188);
        look.negativeBar = QColor(200, 58, 46);
        look.secondBar = QColor(232, 140, 38);
    } else {
        look.frame = QColor(110, 110, 110);
        look.axis = Qt::black;
        look.grid = QColor(175, 175, 175);
        look.zeroLine = Qt::black;
        look.backWall = Qt::white;
        look.sideWall = QColor(240, 240, 240);
        look.floor = QColor(215, 215, 215);
        look.bar = QColor(190, 190, 190);
        look.negativeBar = Qt::white; // hatched, see barBrush
        look.secondBar = QColor(95, 95, 95);
    }
    return look;
}

// The front of a bar; in black and white a negative bar is hatched.
QBrush barBrush(const Look &look, bool negative, bool second = false)
{
    // The second series is tested first, so its negative bars keep the series' own colour and are
    // not hatched.
    if (second)
        return QBrush(look.secondBar);
    // A pattern brush paints only its lines and leaves the gaps untouched, so callers put white
    // under it first; otherwise the grid would show through.
    if (!look.colour && negative)
        return QBrush(Qt::black, Qt::BDiagPattern);
    return QBrush(negative ? look.negativeBar : look.bar);
}

// Fills a rectangle with a gradient or a pattern. Qt's raster engine shares
// out a fill of more than about a hundred scan lines to its thread pool, and
// for a narrow bar the hand-over costs many times the fill itself: on an
// image the rectangle is filled a band of lines at a time instead. Each band
// clips the same rectangle, so the pixels are those of one fill.
void fillShaded(QPainter &p, const QRectF &rect, const QBrush &brush)
{
    constexpr int BandLines = 24;
    // The bands are counted in device lines, since those are what the raster engine shares out;
    // logical units may be larger or smaller.
    const QTransform toDevice = p.deviceTransform();
    const QRect lines = toDevice.mapRect(rect).toAlignedRect();
    // The plain fill serves the cases where bands would not work or not pay: another paint engine,
    // a rotated painter whose bands would not be upright, a clip of the caller's that setClipRect
    // would replace, and a fill that is one band high at most.
    if (p.paintEngine()->type() != QPaintEngine::Raster || toDevice.type() > QTransform::TxScale
        || p.hasClipping() || lines.height() <= BandLines) {
        p.fillRect(rect, brush);
        return;
    }
    const QTransform fromDevice = toDevice.inverted();
    p.save();
    for (int top = lines.top(); top <= lines.bottom(); top += BandLines) {
        // The clip is given in logical units, so each band is mapped back from the device before
        // it is set.
        p.setClipRect(fromDevice.mapRect(QRectF(lines.left(), top, lines.width(), BandLines)));
        p.fillRect(rect, brush);
    }
    // Takes the last band's clip away again; without it later drawing would be cut to that band.
    p.restore();
}

// The names of two series over the plot, each behind a square of its colour;
// returns the height taken.
double paintLegend(QPainter &p, const QRectF &inner, const ChartPicture &chart, const Look &look,
    const QFont &font, double pad)
{
    // Measured for the painter's own device, so that the widths agree with the text as drawn there
    // at its resolution.
    const QFontMetricsF fm(font, p.device());
    const double box = fm.height() * 0.8;
    const double gap = pad;
    const QString names[2] = { chart.firstName, chart.secondName };
    double width = 0;
    for (const QString &name : names)
        width += box + gap / 3 + fm.horizontalAdvance(name);
    // The width is two squares, two small gaps and two names from the loop, plus the one wide gap
    // between the entries; half of it left of the centre gives the starting x.
    width += gap;
    double x = inner.center().x() - width / 2;
    p.setFont(font);
    for (int i = 0; i < 2; ++i) {
        const QRectF square(x, inner.top() + (fm.height() - box) / 2, box, box);
        p.setPen(QPen(look.colour ? QColor(60, 60, 60) : QColor(Qt::black), 1));
        p.setBrush(barBrush(look, false, i == 1));
        p.drawRect(square);
        x += box + gap / 3;
        p.setPen(look.text);
        const double textWidth = fm.horizontalAdvance(names[i]);
        p.drawText(QRectF(x, inner.top(), textWidth + 1, fm.height()),
            Qt::AlignLeft | Qt::AlignVCenter, names[i]);
        x += textWidth + gap;
    }
    return fm.height();
}

// The order of the members matters: paintChart fills them by position, as title, axis title, label
// and value.
struct Fonts
{
    QFont title, axisTitle, label, value;
};

// Writes the title reading upwards, with its left side at x and its middle at centreY. A text
// longer than length is cut with an ellipsis.
void drawRotatedAxisTitle(
    QPainter &p, const QString &text, const QFont &font, double x, double centreY, double length)
{
    const QFontMetricsF fm(font, p.device());
    p.save();
    p.setFont(font);
    p.translate(x + fm.height() / 2, centreY);
    p.rotate(-90);
    // After the turn the local x axis runs up the page, so the box's width is the height available
    // on the chart and its height is one text line.
    const QRectF box(-length / 2, -fm.height() / 2, length, fm.height());
    p.drawText(box, Qt::AlignCenter, fm.elidedText(text, Qt::ElideRight, length));
    p.restore();
}

// The sizes of the chart's texts as the painter's device measures them.
BarTextMeasure measureTexts(const Fonts &fonts, QPaintDevice *device, bool axisTitle)
{
    const QFontMetricsF labels(fonts.label, device);
    const QFontMetricsF values(fonts.value, device);
    BarTextMeasure measure;
    measure.labelHeight = labels.height();
    measure.valueHeight = values.height();
    // A height of 0 tells the layout to keep no column free for the title.
    measure.axisTitleHeight = axisTitle ? QFontMetricsF(fonts.axisTitle, device).height() : 0;
    // The metrics are captured by value because the function outlives this call's local variables.
    measure.labelWidth = [labels](const QString &text) { return labels.horizontalAdvance(text); };
    measure.labelPixels = fonts.label.pixelSize();
    // Names made smaller are measured in the smaller font, each size once.
    auto sizes = std::make_shared<std::map<int, QFontMetricsF>>();
    // The cache is shared through the pointer, so copies of this function fill the same one. The
    // device is held as a bare pointer and has to outlive the measure, which paintBars uses only
    // while it paints.
    measure.labelWidthAt = [sizes, font = fonts.label, device](const QString &text, int pixels) {
        auto found = sizes->find(pixels);
        if (found == sizes->end()) {
            QFont sized = font;
            // QFontMetricsF has no default constructor, so the map cannot create the entry by
            // itself; it is built here and then inserted.
            sized.setPixelSize(pixels);
            found = sizes->emplace(pixels, QFontMetricsF(sized, device)).first;
        }
        return found->second.horizontalAdvance(text);
    };
    measure.valueWidth = [values](const QString &text) { return values.horizontalAdvance(text); };
    return measure;
}

// The back wall, the side wall and the floor, the grid lines on them and
// the edges of the box.
void paintWalls(QPainter &p, const BarLayout &layout, const Look &look, double thin)
{
    const QRectF &plot = layout.plot;
    // The depth points right and up, its y being negative, so adding it to a front corner gives
    // the matching corner of the back wall.
    const QPointF depth = layout.depth;
    p.setPen(Qt::NoPen);
    p.setBrush(look.backWall);
    p.drawRect(plot.translated(depth));
    p.setBrush(look.sideWall);
    p.drawPolygon(QPolygonF(
        { plot.topLeft(), plot.topLeft() + depth, plot.bottomLeft() + depth, plot.bottomLeft() }));
    p.setBrush(look.floor);
    p.drawPolygon(QPolygonF({ plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + depth,
        plot.bottomLeft() + depth }));
    const ValueAxis &axis = layout.axis;
    for (double t : layout.ticks) {
        const double y = layout.yOf(t);
        // Ticks are computed as low plus k steps and may miss zero by a rounding error, hence the
        // tolerance of a millionth of a step. With no negative part the zero line is just the
        // plot's lower edge and needs no colour of its own.
        const bool zero = std::fabs(t) < axis.step / 1e6 && axis.low < 0;
        p.setPen(QPen(zero ? look.zeroLine : look.grid, thin));
        // Each grid line climbs the side wall from the front edge and then crosses the back wall.
        p.drawPolyline(QPolygonF({ QPointF(plot.left(), y), QPointF(plot.left(), y) + depth,
            QPointF(plot.right(), y) + depth }));
    }
    p.setPen(QPen(look.axis, thin));
    p.setBrush(Qt::NoBrush);
    // First the outline of the whole box, then the three inner edges that meet in the lower left
    // corner of the back wall. They come after the grid so that grid lines do not cover them.
    p.drawPolyline(QPolygonF(
        { plot.topLeft(), plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + depth,
            plot.topRight() + depth, plot.topLeft() + depth, plot.topLeft() }));
    p.drawLine(plot.bottomLeft(), plot.bottomLeft() + depth);
    p.drawLine(plot.bottomLeft() + depth, plot.topLeft() + depth);
    p.drawLine(plot.bottomLeft() + depth, plot.bottomRight() + depth);
}

// The flat counterpart of paintWalls. It does not mark zero, because bars painted later would
// cover half of that line; paintBars draws it after them.
void paintFlatGrid(QPainter &p, const BarLayout &layout, const Look &look, double thin)
{
    const QRectF &plot = layout.plot;
    for (double t : layout.ticks) {
        p.setPen(QPen(look.grid, thin));
        p.drawLine(QPointF(plot.left(), layout.yOf(t)), QPointF(plot.right(), layout.yOf(t)));
    }
    // The axes come last, since a tick at the lowest value lies exactly on the bottom one.
    p.setPen(QPen(look.axis, thin));
    p.drawLine(plot.topLeft(), plot.bottomLeft());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
}

// Each text is centred on the height of its tick and ends at tickRight. Texts and ticks run in
// step, so one index serves both.
void paintTickTexts(
    QPainter &p, const BarLayout &layout, const Look &look, const QFont &font, double lineHeight)
{
    p.setFont(font);
    p.setPen(look.text);
    for (size_t k = 0; k < layout.ticks.size(); ++k) {
        const QRectF box(layout.tickRight - layout.tickWidth,
            layout.yOf(layout.ticks[k]) - lineHeight / 2, layout.tickWidth, lineHeight);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, layout.tickTexts[qsizetype(k)]);
    }
}

// One bar: in 3D its right side and its top behind the front.
void paintBar(
    QPainter &p, const BarLayout &layout, const BarLayout::Bar &bar, const Look &look, double thin)
{
    const QRectF &front = bar.front;
    // The same order of choice as in barBrush: the series counts before the sign, so sides, top
    // and outline match the front.
    const QColor base = bar.second ? look.secondBar : bar.negative ? look.negativeBar : look.bar;
    const QColor outline = look.colour ? base.darker(160) : QColor(Qt::black);
    if (!layout.threeD) {
        p.setPen(QPen(outline, thin * 0.8));
        // White goes under the hatching, which would otherwise let the grid lines through.
        if (!look.colour) {
            p.setBrush(Qt::white);
            p.drawRect(front);
        }
        p.setBrush(barBrush(look, bar.negative, bar.second));
        p.drawRect(front);
        return;
    }
    const QPointF barDepth = layout.barDepth;
    QPen edge(outline, thin * 0.8);
    // Sharp joins, so that the outlines of side, top and front meet in clean corners.
    edge.setJoinStyle(Qt::MiterJoin);
    p.setPen(edge);
    // The side is darker and the top lighter than the front, as if lit from above. Both are
    // painted before the front, whose outline then closes the edges they share.
    p.setBrush(look.colour ? base.darker(150) : QColor(125, 125, 125));
    p.drawPolygon(QPolygonF({ front.topRight(), front.topRight() + barDepth,
        front.bottomRight() + barDepth, front.bottomRight() }));
    p.setBrush(look.colour ? base.lighter(140) : QColor(235, 235, 235));
    p.drawPolygon(QPolygonF({ front.topLeft(), front.topRight(), front.topRight() + barDepth,
        front.topLeft() + barDepth }));
    if (look.colour) {
        // The gradient runs across the bar only, from slightly lighter to slightly darker, so a
        // bar's height does not change its shading.
        QLinearGradient shade(front.topLeft(), front.topRight());
        shade.setColorAt(0, base.lighter(118));
        shade.setColorAt(1, base.darker(108));
        fillShaded(p, front, shade);
    } else {
        p.setBrush(Qt::white);
        p.drawRect(front);
        fillShaded(p, front, barBrush(look, bar.negative, bar.second));
    }
    p.setBrush(Qt::NoBrush);
    // The outline is drawn after the fill, which would otherwise cover the inner half of its
    // stroke.
    p.drawRect(front);
}

// Writes the labels the layout has picked. Upright ones are centred in their box; slanted ones are
// drawn in turned coordinates around their right end.
void paintPointLabels(
    QPainter &p, const BarLayout &layout, const Look &look, const QFont &labelFont)
{
    p.setPen(look.text);
    for (const BarLayout::PointLabel &label : layout.labels) {
        QFont font = labelFont;
        // A size of 0 stands for the label font unchanged, and setPixelSize would not accept it.
        if (label.pixels > 0)
            font.setPixelSize(label.pixels);
        p.setFont(font);
        // What still does not fit its box at the smallest size is cut.
        const QFontMetricsF metrics(font, p.device());
        const double length = label.box.width();
        QStringList lines;
        // Each line is cut on its own, so one that is too wide does not shorten the other; they
        // are joined again afterwards and drawn as one text.
        for (const QString &line : label.lines)
            lines << metrics.elidedText(line, Qt::ElideRight, length);
        const QString text = lines.join(QLatin1Char('\n'));
        if (!layout.slantedLabels) {
            p.drawText(label.box, Qt::AlignCenter, text);
            continue;
        }
        const double height = label.box.height();
        p.save();
        // The origin moves to the label's right end, and the text lies at negative x, from -length
        // to 0. Turned by 45 degrees, a label 100 long therefore starts about 71 to the left of
        // its point and 71 below it.
        p.translate(label.box.topLeft());
        p.rotate(-45);
        p.drawText(
            QRectF(-length, -height / 2, length, height), Qt::AlignRight | Qt::AlignVCenter, text);
        p.restore();
    }
}

// Measures the texts, lets layoutBars work out every position and then paints from back to front:
// walls or grid, axis texts, bars with their values, and last the point labels. Nothing is
// positioned by the bars themselves, so changes of place belong in the layout.
void paintBars(QPainter &p, const QRectF &inner, const ChartPicture &chart, const Look &look,
    const Fonts &fonts, double pad, bool threeD)
{
    // The measure uses the device that is painted on; sizes from another one could make texts
    // overrun the room planned for them.
    const BarTextMeasure measure = measureTexts(fonts, p.device(), !chart.valueAxisTitle.isEmpty());
    const BarLayout layout = layoutBars(inner, chart, measure, pad, threeD);
    const double thin = std::max(1.0, pad / 10);

    if (threeD)
        paintWalls(p, layout, look, thin);
    else
        paintFlatGrid(p, layout, look, thin);
    paintTickTexts(p, layout, look, fonts.label, measure.labelHeight);
    if (!chart.valueAxisTitle.isEmpty()) {
        p.setPen(look.text);
        drawRotatedAxisTitle(p, chart.valueAxisTitle, fonts.axisTitle, inner.left(),
            layout.axisTitleCentreY, layout.axisTitleLength);
    }
    // Left to right, so that each bar's front hides its neighbour's side.
    for (size_t i = 0; i < layout.bars.size(); ++i) {
        paintBar(p, layout, layout.bars[i], look, thin);
        // Values are shown only for a single series, where the layout makes one box and one text
        // per bar, so the bar's index fits all three lists.
        if (layout.valuesShown) {
            // Font and pen are set for each value because paintBar leaves its outline pen behind.
            p.setFont(fonts.value);
            p.setPen(look.text);
            p.drawText(layout.valueBoxes[i], Qt::AlignCenter, layout.valueTexts[qsizetype(i)]);
        }
    }
    // In the flat chart the zero line goes over the bars that start from it; in 3D paintWalls has
    // already put it on the walls behind them.
    if (!threeD && layout.axis.low < 0) {
        const double zeroY = layout.yOf(0);
        p.setPen(QPen(look.zeroLine, thin * 1.5));
        p.drawLine(QPointF(layout.plot.left(), zeroY), QPointF(layout.plot.right(), zeroY));
    }
    paintPointLabels(p, layout, look, fonts.label);
}

// The colour of the item at index i, for its slice and its legend swatch alike. The palette
// repeats after twelve, so item 12 looks like item 0; i must not be negative.
QColor sliceColour(int i)
{
    static const QColor palette[] = {
        QColor(36, 104, 188),
        QColor(222, 120, 30),
        QColor(60, 150, 70),
        QColor(200, 58, 46),
        QColor(130, 90, 170),
        QColor(30, 160, 170),
        QColor(230, 190, 40),
        QColor(140, 90, 60),
        QColor(220, 120, 170),
        QColor(120, 120, 120),
        QColor(20, 50, 110),
        QColor(150, 160, 50),
    };
    return palette[i % 12];
}

// In black and white nine patterns take the place of the colours, repeating from item 9 on. All
// but the first leave gaps, so callers paint white below.
QBrush sliceBrush(const Look &look, int i)
{
    if (look.colour)
        return QBrush(sliceColour(i));
    static const Qt::BrushStyle patterns[] = { Qt::SolidPattern, Qt::BDiagPattern,
        Qt::Dense5Pattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::HorPattern, Qt::Dense3Pattern,
        Qt::DiagCrossPattern, Qt::VerPattern };
    const Qt::BrushStyle style = patterns[i % 9];
    // The solid style is grey, as black would hide the outline and the neighbouring hatchings'
    // edges.
    return style == Qt::SolidPattern ? QBrush(QColor(175, 175, 175)) : QBrush(Qt::black, style);
}

// The sum of the values a pie shows; items of no value have no slice.
double pieTotal(const ChartPicture &chart)
{
    double total = 0;
    // Negative values count as nothing here, matching the slices, which skip them; the shares
    // drawn thus add up to the full circle.
    for (double v : chart.values)
        total += std::max(0.0, v);
    return total;
}

// The legend at the right of the pie: a swatch, the name, the value and
// its share for every item, under the value-axis title as its heading.
struct PieLegend
{
    QFont font;
    double line = 0; // one entry
    double swatch = 0;
    double left = 0;
    double width = 0;
    double top = 0;
    double headingHeight = 0; // 0 without a heading
    // One entry per value, also for those without a slice, so that an entry's index gives the same
    // colour as its slice.
    QStringList entries;
};

// Works out the legend's font, texts and place without painting, because paintPie needs its left
// edge to know how much room the circle has.
PieLegend pieLegend(
    QPaintDevice *device, const QRectF &inner, const ChartPicture &chart, const Fonts &fonts)
{
    const int n = int(chart.values.size());
    const double total = pieTotal(chart);
    PieLegend legend;
    legend.font = fonts.label;
    QFontMetricsF lm(legend.font, device);
    legend.headingHeight = chart.valueAxisTitle.isEmpty() ? 0 : lm.height() * 1.6;
    // Many items get a smaller font rather than running off the chart.
    const double room = inner.height() - legend.headingHeight;
    if (n * lm.height() * 1.35 > room) {
        // A line takes 1.35 of the font's height. With 40 items in a room of 540 the size becomes
        // 540 / 54 = 10 pixels, and never less than 6.
        legend.font.setPixelSize(std::max(6, int(room / (n * 1.35))));
        // All sizes below come from these metrics, so they have to follow the smaller font.
        lm = QFontMetricsF(legend.font, device);
    }
    legend.line = lm.height() * 1.35;
    double widest = 0;
    for (int i = 0; i < n; ++i) {
        const double v = chart.values[size_t(i)];
        // There may be fewer labels than values; such an item gets an empty name but still shows
        // its amount.
        QString text = (i < chart.labels.size() ? chart.labels[i].trimmed() : QString()) + "   "
            + chartNumberText(v, 0);
        // The share is left out for items without a slice, and the test on the total also keeps
        // the division from zero.
        if (total > 0 && v > 0)
            text += QStringLiteral("  (%1%)").arg(v / total * 100, 0, 'f', 1);
        legend.entries << text;
        widest = std::max(widest, lm.horizontalAdvance(text));
    }
    legend.swatch = lm.height() * 0.8;
    // At most 45 percent of the width goes to the legend, so the pie keeps the larger part. Two
    // swatch widths cover the swatch and the gap after it; paintPieLegend starts its text at 1.8.
    legend.width = std::min(inner.width() * 0.45, legend.swatch * 2 + widest);
    legend.left = inner.right() - legend.width;
    legend.top = inner.center().y() - (n * legend.line + legend.headingHeight) / 2;
    return legend;
}

// Paints the entries from the top down at the places pieLegend has fixed. Longer texts are cut at
// the legend's right edge.
void paintPieLegend(QPainter &p, const PieLegend &legend, const ChartPicture &chart,
    const Look &look, const Fonts &fonts)
{
    const QFontMetricsF lm(legend.font, p.device());
    double y = legend.top;
    p.setPen(look.text);
    if (legend.headingHeight > 0) {
        p.setFont(fonts.axisTitle);
        p.drawText(QRectF(legend.left, y, legend.width, lm.height() * 1.4),
            Qt::AlignLeft | Qt::AlignVCenter, chart.valueAxisTitle);
        y += legend.headingHeight;
    }
    p.setFont(legend.font);
    const double textLeft = legend.left + legend.swatch * 1.8;
    const double textWidth = legend.left + legend.width - textLeft;
    for (int i = 0; i < legend.entries.size(); ++i) {
        const QRectF box(
            legend.left, y + (legend.line - legend.swatch) / 2, legend.swatch, legend.swatch);
        p.setPen(QPen(look.colour ? sliceColour(i).darker(150) : QColor(Qt::black), 1));
        if (!look.colour)
            p.fillRect(box, Qt::white);
        p.setBrush(sliceBrush(look, i));
        p.drawRect(box);
        p.setPen(look.text);
        p.drawText(QRectF(textLeft, y, textWidth, legend.line), Qt::AlignLeft | Qt::AlignVCenter,
            lm.elidedText(legend.entries[i], Qt::ElideRight, textWidth));
        y += legend.line;
    }
}

// The slices clockwise from twelve o'clock; items of no value have none.
void paintSlices(
    QPainter &p, const QRectF &circle, const ChartPicture &chart, const Look &look, double pad)
{
    const double total = pieTotal(chart);
    // Qt counts angles anticlockwise from three o'clock, so 90 is the top and a negative span goes
    // clockwise.
    double start = 90.0;
    const QPen edge(look.colour ? QColor(Qt::white) : QColor(Qt::black), std::max(1.0, pad / 8));
    for (size_t i = 0; i < chart.values.size(); ++i) {
        const double v = chart.values[i];
        if (v <= 0)
            continue;
        // A value of 25 in a total of 100 gives -90 degrees, from twelve to three o'clock. The
        // total cannot be zero here, as it includes this positive value.
        const double span = -v / total * 360.0;
        p.setPen(edge);
        if (!look.colour) {
            p.setBrush(Qt::white);
            p.drawPie(circle, int(std::lround(start * 16)), int(std::lround(span * 16)));
        }
        p.setBrush(sliceBrush(look, int(i)));
        // drawPie wants sixteenths of a degree, so 90 becomes 1440. Only the arguments are
        // rounded; start keeps its fraction, so errors do not add up around the circle.
        p.drawPie(circle, int(std::lround(start * 16)), int(std::lround(span * 16)));
        start += span;
    }
}

// Shares written inside the slices that are wide enough.
void paintShares(QPainter &p, const QRectF &circle, const ChartPicture &chart, const Look &look,
    const QFont &font)
{
    const double total = pieTotal(chart);
    p.setFont(font);
    const QFontMetricsF vm(font, p.device());
    const double diameter = circle.width();
    // Walks the circle exactly as paintSlices does; a change to the start, the span or the skipped
    // values has to be made in both.
    double start = 90.0;
    for (size_t i = 0; i < chart.values.size(); ++i) {
        const double v = chart.values[i];
        if (v <= 0)
            continue;
        const double span = -v / total * 360.0;
        const double middle = (start + span / 2) * M_PI / 180.0;
        // Moved on before the narrow slices are skipped, or the shares after one would sit in the
        // wrong place.
        start += span;
        // 18 degrees are 5 percent of the circle; narrower slices show their share only in the
        // legend.
        if (std::fabs(span) < 18)
            continue;
        // The text sits at 0.33 of the diameter, about two thirds of the way out, where a slice is
        // wider than near the centre. The sine is subtracted because y grows downwards on the
        // page.
        const QPointF at(circle.center().x() + std::cos(middle) * diameter * 0.33,
            circle.center().y() - std::sin(middle) * diameter * 0.33);
        const QString text = QStringLiteral("%1%").arg(v / total * 100, 0, 'f', 0);
        const double width = vm.horizontalAdvance(text);
        const QRectF box(at.x() - width, at.y() - vm.height() / 2, width * 2, vm.height());
        if (look.colour) {
            // Black text for light slices: the pink one has a lightness of (220 + 120) / 2 = 170,
            // while the first blue has 112 and gets white.
            p.setPen(sliceColour(int(i)).lightness() > 150 ? Qt::black : Qt::white);
        } else {
            const double w = width * 1.3;
            // A white patch keeps the figure readable on the hatching.
            p.fillRect(QRectF(at.x() - w / 2, box.top(), w, box.height()), Qt::white);
            p.setPen(Qt::black);
        }
        p.drawText(box, Qt::AlignCenter, text);
    }
}

// Places the legend first and gives the circle what remains to its left, less one pad.
void paintPie(QPainter &p, const QRectF &inner, const ChartPicture &chart, const Look &look,
    const Fonts &fonts, double pad)
{
    const PieLegend legend = pieLegend(p.device(), inner, chart, fonts);
    paintPieLegend(p, legend, chart, look, fonts);
    const double total = pieTotal(chart);
    // With nothing above zero there is no circle to divide, but the legend already painted still
    // lists the items.
    if (total <= 0)
        return;
    const QRectF pieArea(
        inner.left(), inner.top(), legend.left - pad - inner.left(), inner.height());
    const double diameter = std::min(pieArea.width(), pieArea.height()) * 0.94;
    const QRectF circle(pieArea.center().x() - diameter / 2, pieArea.center().y() - diameter / 2,
        diameter, diameter);
    paintSlices(p, circle, chart, look, pad);
    paintShares(p, circle, chart, look, fonts.value);
}

} // namespace

// Draws the whole chart into area, for the screen and for images alike: frame, title, legend of
// two series, then bars or pie in the room left. The painter's state is saved and restored, so the
// caller's pen, font and hints survive.
void paintChart(QPainter &p, const QRectF &area, const ChartPicture &chart, bool colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Look look = lookFor(colour);
    p.fillRect(area, look.background);

    // The smaller ratio is used, so the texts suit the tighter direction. An area of 631 by 393
    // gives 1/15 both ways, hence a pad of 10 and a frame line of 1.
    const double scale = std::min(area.width() / AreaWidthTwips, area.height() / AreaHeightTwips);
    const Fonts fonts { scaledFont(ChartFamily, 12, true, scale),
        scaledFont(ChartFamily, 9.75, true, scale), scaledFont(ChartFamily, 8.25, false, scale),
        scaledFont(ChartFamily, 7.5, false, scale) };
    const double pad = std::max(4.0, 150 * scale);
    const double frame = std::max(1.0, 15 * scale);
    p.setPen(QPen(look.frame, frame));
    p.setBrush(Qt::NoBrush);
    // A pen paints half its width on either side of the line, so the rectangle is drawn in by half
    // to keep the frame inside the area.
    p.drawRect(area.adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2));

    QRectF inner = area.adjusted(pad, pad, -pad, -pad);
    if (!chart.title.isEmpty()) {
        const QFontMetricsF fm(fonts.title, p.device());
        p.setFont(fonts.title);
        p.setPen(look.text);
        const QRectF box(inner.left(), inner.top(), inner.width(), fm.height());
        p.drawText(box, Qt::AlignCenter, fm.elidedText(chart.title, Qt::ElideRight, inner.width()));
        // The title takes its height off the top, and the legend below does the same; what follows
        // sees only the remaining room.
        inner.setTop(box.bottom() + pad * 0.7);
    }
    // A pie shows the first series only and writes its own legend, so it gets none here.
    if (chart.twoSeries() && chart.type != ChartType::Pie)
        inner.setTop(
            inner.top() + paintLegend(p, inner, chart, look, fonts.axisTitle, pad) + pad * 0.5);
    // In a very small area the margins can use up all the room and leave a negative size; then
    // only the frame and headings are painted.
    if (!chart.values.empty() && inner.width() > 0 && inner.height() > 0) {
        if (chart.type == ChartType::Pie)
            paintPie(p, inner, chart, look, fonts, pad);
        else
            paintBars(p, inner, chart, look, fonts, pad, chart.type == ChartType::Bars3D);
    }
    p.restore();
}

namespace {

// A chart view is heard as a chart, named and described by describe().
QAccessibleInterface *chartFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(ChartView::staticMetaObject.className())
        && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    // A null answer tells Qt that this factory does not handle the object, so others can.
    return nullptr;
}

} // namespace

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    QAccessible::installFactory(chartFactory);
    // Promises Qt that each paint covers its region fully, so nothing is erased beforehand.
    // paintEvent keeps the promise by copying from an image without transparency.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// Converts the series to the toolkit's texts and doubles. The new picture is built completely and
// then replaces the old one, so no label or value of the earlier series remains.
void ChartView::setSeries(const ChartSeries &series)
{
    ChartPicture picture;
    picture.title = QString::fromStdString(series.title);
    picture.valueAxisTitle = QString::fromStdString(series.valueAxisTitle);
    picture.labelsAreNames = series.labelsAreNames;
    for (const std::string &label : series.labels)
        picture.labels << QString::fromStdString(label);
    for (Money value : series.values)
        picture.values.push_back(value.toDouble());
    for (Money value : series.secondValues)
        picture.secondValues.push_back(value.toDouble());
    picture.firstName = QString::fromStdString(series.firstName);
    picture.secondName = QString::fromStdString(series.secondName);
    // The kind of chart is set through setType and not by the series, so it is carried over to the
    // new picture.
    picture.type = picture_.type;
    picture_ = std::move(picture);
    // The new number no longer matches drawnVersion_, which makes the next paintEvent draw the
    // image afresh.
    ++pictureVersion_;
    describe();
}

void ChartView::setType(ChartType type)
{
    // An unchanged type leaves the version alone, so the image already drawn stays in use.
    if (picture_.type == type)
        return;
    picture_.type = type;
    ++pictureVersion_;
    describe();
}

void ChartView::describe()
{
    // A screen reader says the chart's heading, then its kind and size.
    setAccessibleName(picture_.title.simplified());
    // Indexed by the number of the ChartType, so the order of the texts has to follow the enum.
    static const char *const kinds[] = { "Bar chart", "3D bar chart", "Pie chart" };
    QString description = QString::fromLatin1(kinds[static_cast<int>(picture_.type)]);
    const auto count = static_cast<qsizetype>(picture_.values.size());
    // Five values of two series might read: Bar chart of 5 values, Income beside Costs, in
    // dollars.
    description += QStringLiteral(" of %1 %2")
                       .arg(count)
                       .arg(count == 1 ? QStringLiteral("value") : QStringLiteral("values"));
    // Both names are filled in by one call, so a percent sign with a digit in the first name is
    // not taken for a place to fill.
    if (picture_.twoSeries())
        description
            += QStringLiteral(", %1 beside %2").arg(picture_.firstName, picture_.secondName);
    if (!picture_.valueAxisTitle.isEmpty())
        description += QStringLiteral(", in ") + picture_.valueAxisTitle.simplified();
    setAccessibleDescription(description);
}

// Draws a fresh image of exactly the given pixels, apart from the one kept for the screen, and in
// colour only when printInColour_ is set.
QImage ChartView::renderImage(const QSize &size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), picture_, printInColour_);
    return image;
}

// Draws the chart into an image kept between calls and copies from it, so uncovering part of the
// window does not lay out and paint the chart again.
void ChartView::paintEvent(QPaintEvent *event)
{
    const qreal ratio = devicePixelRatioF();
    // The image has device pixels: a widget of 400 by 300 at a ratio of 1.5 gets 600 by 450.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // Redrawn after a change of size, of screen scaling or of the picture; any one of them makes
    // the kept image wrong.
    if (drawn_.size() != pixels || drawn_.devicePixelRatio() != ratio
        || drawnVersion_ != pictureVersion_) {
        drawn_ = QImage(pixels, QImage::Format_RGB32);
        // Set before the painter is opened, so that paintChart works in the widget's logical units
        // while the image holds the finer pixels.
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::white);
        QPainter painter(&drawn_);
        paintChart(painter, QRectF(rect()), picture_, true);
        drawnVersion_ = pictureVersion_;
    }
    QPainter painter(this);
    // The target is in logical units but the source rectangle is in image pixels, hence the
    // multiplication by the ratio.
    painter.drawImage(event->rect(), drawn_,
        QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
}

} // namespace tallimar::ui
