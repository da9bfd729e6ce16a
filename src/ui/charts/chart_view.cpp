#include "ui/charts/chart_view.h"

#include "core/common/number_format.h"
#include "ui/common/full_screen.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tallimar::ui {

namespace {

// The chart area of the chart screen in twips: fonts and spacing are sized
// from it, so any area draws the same picture at its own resolution.
constexpr double AreaWidthTwips = 9465;
constexpr double AreaHeightTwips = 5895;
const QString ChartFamily = QStringLiteral("MS Sans Serif");

struct Look
{
    bool colour = true;
    QColor background, frame, text, axis, grid, zeroLine;
    QColor backWall, sideWall, floor;
    QColor bar, negativeBar;
};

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
    }
    return look;
}

// The front of a bar; in black and white a negative bar is hatched.
QBrush barBrush(const Look &look, bool negative)
{
    if (!look.colour && negative)
        return QBrush(Qt::black, Qt::BDiagPattern);
    return QBrush(negative ? look.negativeBar : look.bar);
}

struct ValueAxis
{
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0;

    std::vector<double> ticks() const
    {
        std::vector<double> out;
        const int count = int(std::lround((high - low) / step));
        for (int k = 0; k <= count; ++k)
            out.push_back(low + k * step);
        return out;
    }
};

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

// An axis through zero that holds every value, in steps of 1, 2, 2.5 or 5
// times a power of ten.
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

QString numberText(double value, int decimals)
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

// The value written over a bar: whole amounts from 1,000 on, else cents.
QString valueText(double value, double largest)
{
    return numberText(value, largest >= 1000 ? 0 : 2);
}

bool wholeNumber(const QString &text, long long *value)
{
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

// Which point labels are written when they would not all fit side by side:
// whole numbers (years) at the multiples of a round step, other labels at
// every step-th point, never two closer than needed.
std::vector<int> pickLabels(const QStringList &labels, double slot, double needed)
{
    const int n = int(labels.size());
    std::vector<int> picked;
    int step = 1;
    for (int magnitude = 1; step * slot < needed; magnitude *= 10) {
        for (int factor : { 1, 2, 5 }) {
            step = factor * magnitude;
            if (step * slot >= needed)
                break;
        }
        if (magnitude > n)
            break;
    }
    if (step == 1) {
        for (int i = 0; i < n; ++i)
            picked.push_back(i);
        return picked;
    }
    bool whole = true;
    std::vector<long long> numbers(size_t(n), 0);
    for (int i = 0; i < n && whole; ++i)
        whole = wholeNumber(labels[i], &numbers[size_t(i)]);
    auto fits = [&](int i) { return picked.empty() || (i - picked.back()) * slot >= needed; };
    if (!whole) {
        for (int i = 0; i < n; i += step)
            picked.push_back(i);
        return picked;
    }
    std::vector<int> multiples;
    for (int i = 0; i < n; ++i)
        if (numbers[size_t(i)] % step == 0)
            multiples.push_back(i);
    // The first point keeps its label when the first round number leaves room.
    if (multiples.empty() || multiples.front() * slot >= needed)
        picked.push_back(0);
    for (int i : multiples)
        if (fits(i))
            picked.push_back(i);
    return picked;
}

struct Fonts
{
    QFont title, axisTitle, label, value;
};

void drawRotatedAxisTitle(
    QPainter &p, const QString &text, const QFont &font, double x, double centreY, double length)
{
    const QFontMetricsF fm(font, p.device());
    p.save();
    p.setFont(font);
    p.translate(x + fm.height() / 2, centreY);
    p.rotate(-90);
    const QRectF box(-length / 2, -fm.height() / 2, length, fm.height());
    p.drawText(box, Qt::AlignCenter, fm.elidedText(text, Qt::ElideRight, length));
    p.restore();
}

void paintBars(QPainter &p, const QRectF &inner, const ChartPicture &chart, const Look &look,
    const Fonts &fonts, double pad, bool threeD)
{
    const QFontMetricsF lm(fonts.label, p.device());
    const QFontMetricsF vm(fonts.value, p.device());
    const double fh = lm.height();
    const int n = int(chart.values.size());

    double left = inner.left();
    const double axisTitleHeight
        = chart.valueAxisTitle.isEmpty() ? 0 : QFontMetricsF(fonts.axisTitle, p.device()).height();
    if (axisTitleHeight > 0)
        left += axisTitleHeight + pad * 0.5;

    // The axis first, from a first guess of the plot's height.
    const int targetTicks = std::clamp(int((inner.height() - 2.5 * fh) / (2.4 * fh)), 2, 10);
    const ValueAxis axis = valueAxis(chart.values, targetTicks);
    const std::vector<double> ticks = axis.ticks();
    double tickWidth = 0;
    for (double t : ticks)
        tickWidth = std::max(tickWidth, lm.horizontalAdvance(numberText(t, axis.decimals)));
    const double tickRight = left + tickWidth;
    left = tickRight + pad * 0.4;

    // A few points get bars of a readable width, not blocks across the chart.
    double plotWidth = std::max(1.0, inner.right() - left);
    double slot = plotWidth / n;
    auto barWidthFor = [&](double slotWidth) {
        return std::min(slotWidth * (threeD ? 0.58 : 0.64), inner.width() * 0.12);
    };
    double depthX = 0, depthY = 0;
    if (threeD) {
        depthX = std::min(plotWidth * 0.05, std::max(barWidthFor(slot) * 0.75, pad * 0.8));
        depthY = depthX * 0.7;
        plotWidth -= depthX;
        slot = plotWidth / n;
    }
    const double barWidth = barWidthFor(slot);

    // Point labels: side by side, thinned, or (names) slanted.
    double widest = 0;
    for (const QString &label : chart.labels)
        widest = std::max(widest, lm.horizontalAdvance(label));
    bool slanted = false;
    double slantLength = 0;
    std::vector<int> shown;
    double labelHeight = fh * 1.3;
    if (chart.labelsAreNames && widest > slot * 0.92) {
        slanted = true;
        slantLength = std::min(widest, inner.height() * 0.34);
        labelHeight = (slantLength + fh) * 0.7071 + pad * 0.3;
        const int step = std::max(1, int(std::ceil(1.5 * fh / slot)));
        for (int i = 0; i < n; i += step)
            shown.push_back(i);
    } else {
        shown = pickLabels(chart.labels, slot, widest + fh * 0.5);
    }

    // Values over the bars when every one fits its slot.
    double largest = 0;
    bool anyNegative = false;
    for (double v : chart.values) {
        largest = std::max(largest, std::fabs(v));
        anyNegative = anyNegative || v < 0;
    }
    bool valuesShown = n <= 30;
    for (int i = 0; i < n && valuesShown; ++i)
        valuesShown
            = vm.horizontalAdvance(valueText(chart.values[size_t(i)], largest)) <= slot * 0.95;

    double top = inner.top() + depthY;
    double bottom = inner.bottom() - labelHeight;
    if (valuesShown) {
        top += vm.height() * 1.1;
        if (anyNegative)
            bottom -= vm.height() * 1.1;
    }
    const QRectF plot(left, top, plotWidth, std::max(1.0, bottom - top));
    auto yOf = [&](double v) {
        return plot.bottom() - (v - axis.low) / (axis.high - axis.low) * plot.height();
    };
    const QPointF depth(depthX, -depthY);
    const double thin = std::max(1.0, pad / 10);

    // Walls and grid lines.
    if (threeD) {
        p.setPen(Qt::NoPen);
        p.setBrush(look.backWall);
        p.drawRect(plot.translated(depth));
        p.setBrush(look.sideWall);
        p.drawPolygon(QPolygonF({ plot.topLeft(), plot.topLeft() + depth, plot.bottomLeft() + depth,
            plot.bottomLeft() }));
        p.setBrush(look.floor);
        p.drawPolygon(QPolygonF({ plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + depth,
            plot.bottomLeft() + depth }));
        for (double t : ticks) {
            const double y = yOf(t);
            p.setPen(QPen(
                std::fabs(t) < axis.step / 1e6 && axis.low < 0 ? look.zeroLine : look.grid, thin));
            p.drawPolyline(QPolygonF({ QPointF(plot.left(), y), QPointF(plot.left(), y) + depth,
                QPointF(plot.right(), y) + depth }));
        }
        p.setPen(QPen(look.axis, thin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF(
            { plot.topLeft(), plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + depth,
                plot.topRight() + depth, plot.topLeft() + depth, plot.topLeft() }));
        p.drawLine(plot.bottomLeft(), plot.bottomLeft() + depth);
        p.drawLine(plot.bottomLeft() + depth, plot.topLeft() + depth);
        p.drawLine(plot.bottomLeft() + depth, plot.bottomRight() + depth);
    } else {
        for (double t : ticks) {
            p.setPen(QPen(look.grid, thin));
            p.drawLine(QPointF(plot.left(), yOf(t)), QPointF(plot.right(), yOf(t)));
        }
        p.setPen(QPen(look.axis, thin));
        p.drawLine(plot.topLeft(), plot.bottomLeft());
        p.drawLine(plot.bottomLeft(), plot.bottomRight());
    }

    // Value axis: tick texts and the axis title.
    p.setFont(fonts.label);
    p.setPen(look.text);
    for (double t : ticks) {
        const QRectF box(tickRight - tickWidth, yOf(t) - fh / 2, tickWidth, fh);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, numberText(t, axis.decimals));
    }
    if (axisTitleHeight > 0) {
        p.setPen(look.text);
        drawRotatedAxisTitle(p, chart.valueAxisTitle, fonts.axisTitle, inner.left(),
            plot.center().y() - depthY / 2, plot.height() + depthY);
    }

    // Bars, left to right so that each bar's front hides its neighbour's side.
    const double zeroY = yOf(0);
    const QColor outlineColour = look.colour ? look.bar.darker(160) : QColor(Qt::black);
    for (int i = 0; i < n; ++i) {
        const double v = chart.values[size_t(i)];
        const bool negative = v < 0;
        const double centre = plot.left() + slot * (i + 0.5);
        const double x0 = centre - barWidth / 2, x1 = centre + barWidth / 2;
        const double yTop = std::min(yOf(v), zeroY), yBottom = std::max(yOf(v), zeroY);
        const QRectF front(QPointF(x0, yTop), QPointF(x1, yBottom));
        const QColor base = negative ? look.negativeBar : look.bar;
        const QColor outline = look.colour ? base.darker(160) : outlineColour;
        if (threeD) {
            const QPointF barDepth = depth * 0.85;
            QPen edge(outline, thin * 0.8);
            edge.setJoinStyle(Qt::MiterJoin);
            p.setPen(edge);
            p.setBrush(look.colour ? base.darker(150) : QColor(125, 125, 125));
            p.drawPolygon(QPolygonF({ front.topRight(), front.topRight() + barDepth,
                front.bottomRight() + barDepth, front.bottomRight() }));
            p.setBrush(look.colour ? base.lighter(140) : QColor(235, 235, 235));
            p.drawPolygon(QPolygonF({ front.topLeft(), front.topRight(),
                front.topRight() + barDepth, front.topLeft() + barDepth }));
            if (look.colour) {
                QLinearGradient shade(front.topLeft(), front.topRight());
                shade.setColorAt(0, base.lighter(118));
                shade.setColorAt(1, base.darker(108));
                p.setBrush(shade);
            } else {
                p.setBrush(Qt::white);
                p.drawRect(front);
                p.setBrush(barBrush(look, negative));
            }
            p.drawRect(front);
        } else {
            p.setPen(QPen(outline, thin * 0.8));
            if (!look.colour) {
                p.setBrush(Qt::white);
                p.drawRect(front);
            }
            p.setBrush(barBrush(look, negative));
            p.drawRect(front);
        }
        if (valuesShown) {
            p.setFont(fonts.value);
            p.setPen(look.text);
            const double shift = threeD ? depthX * 0.42 : 0;
            const double lift = threeD ? depthY * 0.85 : 0;
            const double h = vm.height();
            const QRectF box = negative
                ? QRectF(centre - slot / 2 + shift, yBottom + h * 0.05, slot, h)
                : QRectF(centre - slot / 2 + shift, yTop - lift - h * 1.05, slot, h);
            p.drawText(box, Qt::AlignCenter, valueText(v, largest));
        }
    }
    if (!threeD && axis.low < 0) {
        p.setPen(QPen(look.zeroLine, thin * 1.5));
        p.drawLine(QPointF(plot.left(), zeroY), QPointF(plot.right(), zeroY));
    }

    // Point labels under the front of the chart.
    p.setFont(fonts.label);
    p.setPen(look.text);
    // Below the values written under negative bars.
    const double labelTop
        = plot.bottom() + pad * 0.3 + (valuesShown && anyNegative ? vm.height() * 1.1 : 0);
    for (int i : shown) {
        if (i >= chart.labels.size())
            continue;
        const double centre = plot.left() + slot * (i + 0.5);
        if (slanted) {
            p.save();
            p.translate(centre + fh * 0.35, labelTop);
            p.rotate(-45);
            const QRectF box(-slantLength, -fh / 2, slantLength, fh);
            p.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                lm.elidedText(chart.labels[i], Qt::ElideRight, slantLength));
            p.restore();
        } else {
            const double width = std::max(slot, widest + fh);
            p.drawText(
                QRectF(centre - width / 2, labelTop, width, fh), Qt::AlignCenter, chart.labels[i]);
        }
    }
}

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

QBrush sliceBrush(const Look &look, int i)
{
    if (look.colour)
        return QBrush(sliceColour(i));
    static const Qt::BrushStyle patterns[] = { Qt::SolidPattern, Qt::BDiagPattern,
        Qt::Dense5Pattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::HorPattern, Qt::Dense3Pattern,
        Qt::DiagCrossPattern, Qt::VerPattern };
    const Qt::BrushStyle style = patterns[i % 9];
    return style == Qt::SolidPattern ? QBrush(QColor(175, 175, 175)) : QBrush(Qt::black, style);
}

void paintPie(QPainter &p, const QRectF &inner, const ChartPicture &chart, const Look &look,
    const Fonts &fonts, double pad)
{
    const int n = int(chart.values.size());
    double total = 0;
    for (double v : chart.values)
        total += std::max(0.0, v);

    // Legend at the right: a swatch, the name, the value and its share.
    QFont legendFont = fonts.label;
    QFontMetricsF lm(legendFont, p.device());
    const double headingHeight = chart.valueAxisTitle.isEmpty() ? 0 : lm.height() * 1.6;
    const double room = inner.height() - headingHeight;
    if (n * lm.height() * 1.35 > room) {
        legendFont.setPixelSize(std::max(6, int(room / (n * 1.35))));
        lm = QFontMetricsF(legendFont, p.device());
    }
    const double line = lm.height() * 1.35;
    QStringList entries;
    double widest = 0;
    for (int i = 0; i < n; ++i) {
        const double v = chart.values[size_t(i)];
        QString text = (i < chart.labels.size() ? chart.labels[i].trimmed() : QString()) + "   "
            + numberText(v, 0);
        if (total > 0 && v > 0)
            text += QStringLiteral("  (%1%)").arg(v / total * 100, 0, 'f', 1);
        entries << text;
        widest = std::max(widest, lm.horizontalAdvance(text));
    }
    const double swatch = lm.height() * 0.8;
    const double legendWidth = std::min(inner.width() * 0.45, swatch * 2 + widest);
    const double legendLeft = inner.right() - legendWidth;
    double y = inner.center().y() - (n * line + headingHeight) / 2;
    p.setPen(look.text);
    if (headingHeight > 0) {
        p.setFont(fonts.axisTitle);
        p.drawText(QRectF(legendLeft, y, legendWidth, lm.height() * 1.4),
            Qt::AlignLeft | Qt::AlignVCenter, chart.valueAxisTitle);
        y += headingHeight;
    }
    p.setFont(legendFont);
    for (int i = 0; i < n; ++i) {
        const QRectF box(legendLeft, y + (line - swatch) / 2, swatch, swatch);
        p.setPen(QPen(look.colour ? sliceColour(i).darker(150) : QColor(Qt::black), 1));
        if (!look.colour)
            p.fillRect(box, Qt::white);
        p.setBrush(sliceBrush(look, i));
        p.drawRect(box);
        p.setPen(look.text);
        const double textLeft = legendLeft + swatch * 1.8;
        p.drawText(QRectF(textLeft, y, legendLeft + legendWidth - textLeft, line),
            Qt::AlignLeft | Qt::AlignVCenter,
            lm.elidedText(entries[i], Qt::ElideRight, legendLeft + legendWidth - textLeft));
        y += line;
    }

    if (total <= 0)
        return;
    const QRectF pieArea(
        inner.left(), inner.top(), legendLeft - pad - inner.left(), inner.height());
    const double diameter = std::min(pieArea.width(), pieArea.height()) * 0.94;
    const QRectF circle(pieArea.center().x() - diameter / 2, pieArea.center().y() - diameter / 2,
        diameter, diameter);
    double start = 90.0;
    const QPen edge(look.colour ? QColor(Qt::white) : QColor(Qt::black), std::max(1.0, pad / 8));
    p.setFont(fonts.value);
    for (int i = 0; i < n; ++i) {
        const double v = chart.values[size_t(i)];
        if (v <= 0)
            continue;
        const double span = -v / total * 360.0;
        p.setPen(edge);
        if (!look.colour) {
            p.setBrush(Qt::white);
            p.drawPie(circle, int(std::lround(start * 16)), int(std::lround(span * 16)));
        }
        p.setBrush(sliceBrush(look, i));
        p.drawPie(circle, int(std::lround(start * 16)), int(std::lround(span * 16)));
        start += span;
    }
    // Shares written inside the slices that are wide enough.
    start = 90.0;
    const QFontMetricsF vm(fonts.value, p.device());
    for (int i = 0; i < n; ++i) {
        const double v = chart.values[size_t(i)];
        if (v <= 0)
            continue;
        const double span = -v / total * 360.0;
        if (std::fabs(span) >= 18) {
            const double middle = (start + span / 2) * M_PI / 180.0;
            const QPointF at(circle.center().x() + std::cos(middle) * diameter * 0.33,
                circle.center().y() - std::sin(middle) * diameter * 0.33);
            const QString text = QStringLiteral("%1%").arg(v / total * 100, 0, 'f', 0);
            const QRectF box(at.x() - vm.horizontalAdvance(text), at.y() - vm.height() / 2,
                vm.horizontalAdvance(text) * 2, vm.height());
            if (look.colour) {
                const QColor c = sliceColour(i);
                p.setPen(c.lightness() > 150 ? Qt::black : Qt::white);
            } else {
                const double w = vm.horizontalAdvance(text) * 1.3;
                p.fillRect(QRectF(at.x() - w / 2, box.top(), w, box.height()), Qt::white);
                p.setPen(Qt::black);
            }
            p.drawText(box, Qt::AlignCenter, text);
        }
        start += span;
    }
}

} // namespace

void paintChart(QPainter &p, const QRectF &area, const ChartPicture &chart, bool colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Look look = lookFor(colour);
    p.fillRect(area, look.background);

    const double scale = std::min(area.width() / AreaWidthTwips, area.height() / AreaHeightTwips);
    const Fonts fonts { scaledFont(ChartFamily, 12, true, scale),
        scaledFont(ChartFamily, 9.75, true, scale), scaledFont(ChartFamily, 8.25, false, scale),
        scaledFont(ChartFamily, 7.5, false, scale) };
    const double pad = std::max(4.0, 150 * scale);
    const double frame = std::max(1.0, 15 * scale);
    p.setPen(QPen(look.frame, frame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2));

    QRectF inner = area.adjusted(pad, pad, -pad, -pad);
    if (!chart.title.isEmpty()) {
        const QFontMetricsF fm(fonts.title, p.device());
        p.setFont(fonts.title);
        p.setPen(look.text);
        const QRectF box(inner.left(), inner.top(), inner.width(), fm.height());
        p.drawText(box, Qt::AlignCenter, fm.elidedText(chart.title, Qt::ElideRight, inner.width()));
        inner.setTop(box.bottom() + pad * 0.7);
    }
    if (!chart.values.empty() && inner.width() > 0 && inner.height() > 0) {
        if (chart.type == ChartType::Pie)
            paintPie(p, inner, chart, look, fonts, pad);
        else
            paintBars(p, inner, chart, look, fonts, pad, chart.type == ChartType::Bars3D);
    }
    p.restore();
}

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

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
    picture.type = picture_.type;
    picture_ = std::move(picture);
}

void ChartView::setType(ChartType type)
{
    picture_.type = type;
}

QImage ChartView::renderImage(const QSize &size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), picture_, printInColour_);
    return image;
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChart(painter, QRectF(rect()), picture_, true);
}

} // namespace tallimar::ui
