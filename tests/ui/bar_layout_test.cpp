// SPDX-License-Identifier: GPL-3.0-or-later
// The bar chart's layout: the value axis, which point labels are written,
// and, for charts of every shape, bars, values and labels that stay inside
// the chart and clear of each other.

#include "ui/charts/bar_layout.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// Texts of a fixed width per character, so the layout is known exactly.
BarTextMeasure fixedMeasure(bool axisTitle)
{
    BarTextMeasure measure;
    measure.labelHeight = 14;
    measure.valueHeight = 12;
    // A chart with no title on its value axis passes 0 here, so the title asks for no height.
    measure.axisTitleHeight = axisTitle ? 16 : 0;
    // At the label size of 14 pixels "Bonds" measures 5 * 7 = 35. The value texts have a width of
    // their own, 6 a character.
    measure.labelWidth = [](const QString &text) { return 7.0 * text.size(); };
    measure.valueWidth = [](const QString &text) { return 6.0 * text.size(); };
    measure.labelPixels = 14; // the widths grow with the size
    return measure;
}

// The width a label is drawn in: its longest line at its size.
double drawnWidth(const BarLayout::PointLabel &label, const BarTextMeasure &measure)
{
    // Each line is measured at the label's own size, since a shrunk label is narrower than the
    // same text at full size. A label without lines gives 0.
    double widest = 0;
    for (const QString &line : label.lines)
        widest = std::max(widest, measure.labelWidthIn(line, label.pixels));
    return widest;
}

// Labels and values are filled in step, so index i holds year i + 1. The plain function pointer
// accepts only lambdas that capture nothing.
ChartPicture yearsChart(int years, double (*value)(int))
{
    ChartPicture chart;
    for (int y = 1; y <= years; ++y) {
        chart.labels << QString::number(y);
        chart.values.push_back(value(y));
    }
    return chart;
}

// The axis title set here makes everythingInsideAndClear measure these charts with a title 16
// pixels high, the year charts without one. Items keep their order, and an empty name still makes
// a point.
ChartPicture namesChart(const std::vector<std::pair<QString, double>> &items)
{
    ChartPicture chart;
    chart.labelsAreNames = true;
    chart.valueAxisTitle = QStringLiteral("Gain %");
    for (const auto &[name, value] : items) {
        chart.labels << name;
        chart.values.push_back(value);
    }
    return chart;
}

// An absolute tolerance, used for pixel positions and axis values alike: both come out of
// floating-point sums, so edges meant to be equal may differ in the last digits.
constexpr double Near = 1e-6;

// In 3D the value's text, centred in its box, meets neither of the box's
// top edges: the back wall's top line and the line rising to it from the
// plot's top left corner (followed point by point).
void expectClearOfTheTopEdges(const BarLayout &layout, const QRectF &box, double textWidth)
{
    // Only the width the text fills counts. A box may reach across an edge as long as its text
    // does not.
    const QRectF text(box.center().x() - textWidth / 2, box.top(), textWidth, box.height());
    const QPointF start = layout.plot.topLeft();
    // The depth is the shift from the plot's front to the back wall, so adding it to the front's
    // top corners gives the wall's.
    const QPointF wallLeft = start + layout.depth;
    const QPointF wallRight = layout.plot.topRight() + layout.depth;
    // The widest area tested is 920 pixels, so neighbouring points on the wall's top line are at
    // most 920 / 200 = 4.6 apart, less than the 6 of a single character: no text slips between
    // them. QRectF::contains counts the border, so touching fails too. A failed check returns from
    // this helper only; the caller's loop goes on, with the test marked as failed.
    for (int k = 0; k <= 200; ++k) {
        const double t = k / 200.0;
        for (const QPointF &at :
            { start + (wallLeft - start) * t, wallLeft + (wallRight - wallLeft) * t })
            QVERIFY2(!text.contains(at),
                qPrintable(QStringLiteral("a value at %1,%2 %3x%4 meets the edge at %5,%6")
                               .arg(text.left())
                               .arg(text.top())
                               .arg(text.width())
                               .arg(text.height())
                               .arg(at.x())
                               .arg(at.y())));
    }
}

} // namespace

// Needed for a ChartPicture to be a column of test data. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ChartPicture)

class BarLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row added there. Renaming one without the other breaks the pair.
    void axisHoldsEveryValueInRoundSteps_data();
    void axisHoldsEveryValueInRoundSteps();
    void yearLabelsAtRoundNumbers_data();
    void yearLabelsAtRoundNumbers();
    void everythingInsideAndClear_data();
    void everythingInsideAndClear();
    void twoSeriesStandSideBySide();
    void namesWrapAndShrinkBeforeTheyAreCut_data();
    void namesWrapAndShrinkBeforeTheyAreCut();
    void fundNamesWholeAtTheUsualWindowSize_data();
    void fundNamesWholeAtTheUsualWindowSize();
};

// The target is an upper bound in these rows, not an exact count: 8 asked for gives the five steps
// from -5 to 20, and 10 gives the six from 0 to 600000. Zero is on the axis in each row, even
// where the values lie on one side of it.
void BarLayoutTest::axisHoldsEveryValueInRoundSteps_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<int>("targetTicks");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    // Values without any spread still need an axis of some height, here 0 to 1. The step of 0.2 is
    // what calls for one decimal.
    QTest::newRow("all zero") << std::vector<double> { 0, 0 } << 5 << 0.0 << 1.0 << 0.2 << 1;
    // Both ends go outwards to a multiple of the step: -2.5 down to -5 and 18.72 up to 20.
    QTest::newRow("losses and gains")
        << std::vector<double> { 7.18, -2.5, 18.72 } << 8 << -5.0 << 20.0 << 5.0 << 0;
    QTest::newRow("one year, two equal points") << std::vector<double> { 525000.0005, 525000.0005 }
                                                << 10 << 0.0 << 600000.0 << 100000.0 << 0;
    QTest::newRow("fractions") << std::vector<double> { 0.25, 0.75 } << 4 << 0.0 << 0.8 << 0.2 << 1;
    // -40 is already a multiple of 10, so the axis ends there and gains no further step.
    QTest::newRow("all negative") << std::vector<double> { -40, -10 } << 4 << -40.0 << 0.0 << 10.0
                                  << 0;
}

void BarLayoutTest::axisHoldsEveryValueInRoundSteps()
{
    QFETCH(std::vector<double>, values);
    QFETCH(int, targetTicks);
    const ValueAxis axis = valueAxis(values, targetTicks);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, step);
    QFETCH(int, decimals);
    // Compared with a tolerance because ends such as 0.8, four steps of 0.2, have no exact binary
    // form.
    QVERIFY2(std::fabs(axis.low - low) < Near, qPrintable(QString::number(axis.low)));
    QVERIFY2(std::fabs(axis.high - high) < Near, qPrintable(QString::number(axis.high)));
    QVERIFY2(std::fabs(axis.step - step) < Near, qPrintable(QString::number(axis.step)));
    QCOMPARE(axis.decimals, decimals);
    // The ticks have to begin and end on the axis's own ends, so a tick list that stops one step
    // short through rounding fails here.
    const std::vector<double> ticks = axis.ticks();
    QVERIFY(std::fabs(ticks.front() - low) < Near && std::fabs(ticks.back() - high) < Near);
}

// The slot is the distance between neighbouring points and needed is the room one label takes. The
// picked numbers are indexes from 0, so index 4 is year 5.
void BarLayoutTest::yearLabelsAtRoundNumbers_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<double>("slot");
    QTest::addColumn<double>("needed");
    QTest::addColumn<std::vector<int>>("picked");
    QStringList years;
    for (int y = 1; y <= 50; ++y)
        years << QString::number(y);
    QTest::newRow("all fit") << years.mid(0, 5) << 40.0 << 30.0
                             << std::vector<int> { 0, 1, 2, 3, 4 };
    // Year 1, then 5, 10, ... 50.
    std::vector<int> fives { 0 };
    for (int i = 4; i < 50; i += 5)
        fives.push_back(i);
    // Every third year would just fit, 3 * 10 = 30, but the step goes up to the round 5. Year 1
    // stays, as it is 4 * 10 = 40 away from year 5.
    QTest::newRow("every fifth year") << years << 10.0 << 30.0 << fives;
    // Five years are only 20 pixels here, so the step is ten. Years 1 and 10 are 9 * 4 = 36 apart,
    // enough for both; with the slot of 3.2 in the next row they are 28.8 apart, below the 30
    // needed.
    QTest::newRow("every tenth year")
        << years << 4.0 << 30.0 << std::vector<int> { 0, 9, 19, 29, 39, 49 };
    // Year 10 is too close to year 1 to write both: 1 goes.
    QTest::newRow("every tenth year, first one dropped")
        << years << 3.2 << 30.0 << std::vector<int> { 9, 19, 29, 39, 49 };
    // Labels that are not numbers have no round values to aim for, so the smallest step that fits
    // is taken from the first one on: 2 * 10 = 20 covers the 15 needed.
    QTest::newRow("names every step-th") << QStringList { "a", "b", "c", "d", "e", "f", "g" }
                                         << 10.0 << 15.0 << std::vector<int> { 0, 2, 4, 6 };
}

void BarLayoutTest::yearLabelsAtRoundNumbers()
{
    QFETCH(QStringList, labels);
    QFETCH(double, slot);
    QFETCH(double, needed);
    QFETCH(std::vector<int>, picked);
    QCOMPARE(pickLabels(labels, slot, needed), picked);
}

void BarLayoutTest::everythingInsideAndClear_data()
{
    QTest::addColumn<ChartPicture>("chart");
    QTest::addColumn<QRectF>("inner");
    QTest::addColumn<bool>("threeD");
    // Neither area starts at 0,0, so a position worked out without the area's own left or top edge
    // shows up as a failure.
    const QRectF screen(10, 40, 920, 520);
    const QRectF small(5, 25, 460, 260);
    // Grows by a fifth and more each year: 2400 in year 1, 5280 in year 2 and nearly 10^12 in year
    // 100, which gives very long axis texts and early bars of almost no height.
    auto growth = [](int y) { return 2000 * (std::pow(1.2, y + 1) - 1.2) / 0.2; };
    // Reaches exactly 0 in year 40, so the last bar has no height and must still count as not
    // negative.
    auto balance = [](int y) { return 250000 * (1 - y / 40.0); };
    // Mixes a loss, an empty name and names long enough to need more than one line in the small
    // area.
    const ChartPicture names = namesChart({ { "House on Elm Street", 7.18 }, { "Bonds", 3.05 },
        { "Gold coins", -2.5 }, { "", 12.4 }, { "Growth fund of the bank", 18.72 } });
    std::vector<std::pair<QString, double>> rows;
    for (int k = 1; k <= 22; ++k)
        rows.push_back({ QStringLiteral("Row  %1").arg(k), 40000 + 9000.0 * k * k });
    // Each chart is laid out flat and in 3D. The look is part of the row's name, which keeps the
    // two apart in the results.
    for (bool threeD : { false, true }) {
        const char *look = threeD ? " 3D" : " flat";
        QTest::addRow("25 years%s", look) << yearsChart(25, growth) << screen << threeD;
        QTest::addRow("one year as two points%s", look)
            << yearsChart(2, [](int) { return 525000.0; }) << screen << threeD;
        QTest::addRow("40 loan years%s", look) << yearsChart(40, balance) << screen << threeD;
        QTest::addRow("100 years, small%s", look) << yearsChart(100, growth) << small << threeD;
        QTest::addRow("names with a loss%s", look) << names << screen << threeD;
        QTest::addRow("names with a loss, small%s", look) << names << small << threeD;
        QTest::addRow("22 comparison rows%s", look) << namesChart(rows) << screen << threeD;
        // A largest value that is itself a round number can end the axis right at the bar's top,
        // leaving its value text no spare part of a step to stand in.
        QTest::addRow("the tallest at the axis's top%s", look)
            << namesChart({ { "Alpha fund", 20 }, { "Beta", 10 }, { "Gamma", 6 } }) << screen
            << threeD;
        // With no gain at all, zero is the top of the axis and the bars hang from it.
        QTest::addRow("only losses%s", look)
            << namesChart({ { "A", -4 }, { "B", -12.5 } }) << screen << threeD;
    }
}

// Whatever the data, every bar stands between the zero line and its value
// inside the plot, bars and labels do not run into each other, and nothing
// leaves the chart's area.
void BarLayoutTest::everythingInsideAndClear()
{
    QFETCH(ChartPicture, chart);
    QFETCH(QRectF, inner);
    QFETCH(bool, threeD);
    const BarTextMeasure measure = fixedMeasure(!chart.valueAxisTitle.isEmpty());
    const double pad = 10;
    const BarLayout layout = layoutBars(inner, chart, measure, pad, threeD);
    const QRectF &plot = layout.plot;
    const size_t n = chart.values.size();

    // One bar a point, as these charts have a single series. A failure here ends the test, so the
    // indexing by i below stays within the bars.
    QCOMPARE(layout.bars.size(), n);
    // The tick texts take the strip from tickRight - tickWidth to tickRight, which must lie
    // between the area's left edge and the plot.
    QVERIFY(plot.left() >= layout.tickRight && layout.tickRight - layout.tickWidth >= inner.left());
    // The back wall stands to the right of the plot and above it by the depth, so its far corner,
    // not the plot's, has to stay inside the area.
    QVERIFY(plot.right() + layout.depth.x() <= inner.right() + Near);
    QVERIFY(plot.top() + layout.depth.y() >= inner.top() - Near);
    QCOMPARE(layout.depth.isNull(), !threeD);
    // Few points must not give huge bars: in the area 920 wide, two points get bars of at most
    // 110.4 pixels.
    QVERIFY(layout.barWidth <= inner.width() * 0.12 + Near);
    for (double v : chart.values)
        QVERIFY(layout.axis.low <= v && v <= layout.axis.high);

    // Pixel y grows downwards. A gain therefore has its bottom on this line and its top at the
    // value, a loss the other way round, and a value of 0 has both edges here.
    const double zero = layout.yOf(0);
    for (size_t i = 0; i < n; ++i) {
        const QRectF &front = layout.bars[i].front;
        const double v = chart.values[i];
        QVERIFY2(front.left() >= plot.left() - Near && front.right() <= plot.right() + Near,
            qPrintable(QString::number(i)));
        QVERIFY(front.top() >= plot.top() - Near && front.bottom() <= plot.bottom() + Near);
        QCOMPARE(layout.bars[i].negative, v < 0);
        QVERIFY(std::fabs((v < 0 ? front.top() : front.bottom()) - zero) < Near);
        QVERIFY(std::fabs((v < 0 ? front.bottom() : front.top()) - layout.yOf(v)) < Near);
        if (i > 0)
            QVERIFY(front.left() > layout.bars[i - 1].front.right());
    }

    // The layout may leave the value texts out. When it shows them, there is one text and one box
    // for each bar, in the same order.
    if (layout.valuesShown) {
        QCOMPARE(layout.valueBoxes.size(), n);
        for (size_t i = 0; i < n; ++i) {
            const QRectF &box = layout.valueBoxes[i];
            const QRectF &front = layout.bars[i].front;
            // A text no wider than its slot cannot reach its neighbour's when each is centred on
            // its own point.
            QVERIFY(measure.valueWidth(layout.valueTexts[qsizetype(i)]) <= layout.slot);
            QVERIFY(box.top() >= inner.top() - Near && box.bottom() <= inner.bottom() + Near);
            // Over a bar, under a negative one, clear of its front.
            QVERIFY(chart.values[i] < 0 ? box.top() >= front.bottom()
                                        : box.bottom() <= front.top() + layout.barDepth.y() + Near);
            if (threeD)
                expectClearOfTheTopEdges(
                    layout, box, measure.valueWidth(layout.valueTexts[qsizetype(i)]));
        }
    }

    // However crowded the points are, at least one label is written. There may be fewer labels
    // than points, so label.index leads back to the point and k does not.
    QVERIFY(!layout.labels.empty());
    for (size_t k = 0; k < layout.labels.size(); ++k) {
        const BarLayout::PointLabel &label = layout.labels[k];
        QVERIFY(label.box.top() >= plot.bottom());
        // The box of a slanted label is given unturned: its width runs along the text. At 45
        // degrees each side counts 0.7071 of its length, so a text 100 by 14 reaches 114 * 0.7071,
        // about 80.6 pixels, down from the box's top.
        if (layout.slantedLabels) {
            // The slanted text runs up to the left from its right end, and
            // stays inside the chart on the left as well.
            QVERIFY(label.box.top() + (label.box.width() + label.box.height()) * 0.7071
                <= inner.bottom() + Near);
            QVERIFY2(label.box.left() - (label.box.width() + label.box.height() / 2) * 0.7071
                    >= inner.left() - Near,
                qPrintable(chart.labels[label.index]));
            continue;
        }
        QVERIFY(label.box.bottom() <= inner.bottom() + Near);
        if (k == 0)
            continue;
        // Upright labels are written centred in their boxes: the texts keep apart.
        const BarLayout::PointLabel &before = layout.labels[k - 1];
        // Two centred texts keep apart when their centres are further from each other than half of
        // both widths together: "9" and "10", 7 and 14 wide, need more than 10.5.
        const double gap = label.box.center().x() - before.box.center().x();
        const double halfWidths = (drawnWidth(label, measure) + drawnWidth(before, measure)) / 2;
        QVERIFY2(gap > halfWidths, qPrintable(chart.labels[label.index]));
    }
}

void BarLayoutTest::twoSeriesStandSideBySide()
{
    // Two loans' balances, the second paid off sooner: a pair of bars a
    // year, the first series on the left, the axis holding both.
    ChartPicture chart = yearsChart(30, [](int y) { return 200000.0 - 6000 * y; });
    // The second series starts at 280000 and is 0 from year 15 on. It keeps an entry for each of
    // the 30 years, since bars are paired by index.
    for (int y = 1; y <= 30; ++y)
        chart.secondValues.push_back(y <= 15 ? 300000.0 - 20000 * y : 0);
    for (bool threeD : { false, true }) {
        const BarLayout layout
            = layoutBars(QRectF(0, 0, 900, 500), chart, fixedMeasure(false), 10, threeD);
        QCOMPARE(layout.bars.size(), size_t(60));
        QVERIFY(!layout.valuesShown);
        // The first series never exceeds 194000, so an axis this high proves that the second one
        // was counted.
        QVERIFY(layout.axis.high >= 280000);
        for (size_t i = 0; i < 30; ++i) {
            // The bars alternate: point i has its first series at 2 * i and its second at 2 * i +
            // 1. The two meet at the centre of the slot, and 2 * i - 1 below is the second bar of
            // the year before.
            const BarLayout::Bar &first = layout.bars[2 * i], &second = layout.bars[2 * i + 1];
            QVERIFY(!first.second && second.second);
            QVERIFY(first.front.right() <= second.front.left() + Near);
            QVERIFY(std::fabs(first.front.right() - layout.centreOf(int(i))) < Near);
            QVERIFY(std::fabs(layout.yOf(chart.secondValues[i]) - second.front.top()) < Near);
            if (i > 0)
                QVERIFY(first.front.left() > layout.bars[2 * i - 1].front.right());
        }
    }
}

void BarLayoutTest::namesWrapAndShrinkBeforeTheyAreCut_data()
{
    // At the label size of 14 pixels a character is 7 wide; the smallest
    // size is 10 pixels, 5 a character.
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("room");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("fits");
    const QString fund = QStringLiteral("Prime Money Market Fund");
    // The 23 characters take 23 * 7 = 161 pixels, exactly the room given, which counts as fitting.
    // One pixel less in the next row forces the break.
    QTest::newRow("fits on one line") << fund << 161.0 << 2 << QStringList { fund } << 14 << true;
    // The blank that leaves the longer line shortest.
    QTest::newRow("wraps at the middle blank")
        << fund << 160.0 << 2 << QStringList { "Prime Money", "Market Fund" } << 14 << true;
    // Each line of 11 characters is 77 wide at 14 pixels, 71.5 at 13 and 66 at 12, the first size
    // within 70.
    QTest::newRow("wraps, then shrinks")
        << fund << 70.0 << 2 << QStringList { "Prime Money", "Market Fund" } << 12 << true;
    // Without a second line the whole name has to shrink: 149.5 at 13 pixels, 138 at 12.
    QTest::newRow("one line only: shrinks")
        << fund << 140.0 << 1 << QStringList { fund } << 12 << true;
    // At 10 pixels a line still takes 55 of the 50 available. The name comes back broken and at
    // the smallest size, with fits telling the caller that it is too wide.
    QTest::newRow("cut only at the smallest size")
        << fund << 50.0 << 2 << QStringList { "Prime Money", "Market Fund" } << 10 << false;
    // A second line is allowed but there is nowhere to break, so the 20 characters shrink until 20
    // * 6 = 120 fits exactly.
    QTest::newRow("no blank to break at") << QStringLiteral("Supercalifragilistic") << 120.0 << 2
                                          << QStringList { "Supercalifragilistic" } << 12 << true;
    QTest::newRow("blanks around the name do not count")
        << QStringLiteral("  Bonds ") << 35.0 << 2 << QStringList { "Bonds" } << 14 << true;
}

void BarLayoutTest::namesWrapAndShrinkBeforeTheyAreCut()
{
    QFETCH(QString, name);
    QFETCH(double, room);
    QFETCH(int, maxLines);
    const BarTextMeasure measure = fixedMeasure(false);
    // Ties the smallest size handed to fitName below to the one derived from the label size, so
    // the rows stay valid for the sizes in the measure.
    QCOMPARE(smallestNamePixels(measure.labelPixels), 10);
    const NameFit fit = fitName(name, room, maxLines, 14, 10, measure);
    // QTEST compares with the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(fit.lines, "lines");
    QTEST(fit.pixels, "pixels");
    QTEST(fit.fits, "fits");
}

void BarLayoutTest::fundNamesWholeAtTheUsualWindowSize_data()
{
    QTest::addColumn<ChartPicture>("chart");
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<bool>("slanted");
    // The sample ledger's funds by value, and a ledger of many funds.
    const ChartPicture sample
        = namesChart({ { "Acme Tools Inc.", 1900 }, { "Harbor Bond Fund", 12071 },
            { "Prime Money Market Fund", 33721 }, { "Evergreen Growth Fund", 1636 } });
    // Twelve slots in 780 pixels are at most 65 wide, before the axis texts take their share. The
    // best break leaves a line of 13 characters or more, 65 pixels even at the smallest size, so
    // upright labels cannot fit and slanted ones are expected.
    std::vector<std::pair<QString, double>> funds;
    for (int k = 1; k <= 12; ++k)
        funds.push_back({ QStringLiteral("Fund number %1 of the bank").arg(k), 1000.0 * k });
    QTest::newRow("sample ledger flat") << sample << false << false;
    QTest::newRow("sample ledger 3D") << sample << true << false;
    QTest::newRow("twelve funds 3D, slanted on two lines") << namesChart(funds) << true << true;
}

// The chart area of a 1280 x 1024 window, in the label font of that size
// (14 pixels stand for its 22): no name that fits when broken onto two
// lines, or a little smaller, is cut.
void BarLayoutTest::fundNamesWholeAtTheUsualWindowSize()
{
    QFETCH(ChartPicture, chart);
    QFETCH(bool, threeD);
    const BarTextMeasure measure = fixedMeasure(true);
    const BarLayout layout = layoutBars(QRectF(0, 0, 780, 470), chart, measure, 10, threeD);
    QTEST(layout.slantedLabels, "slanted");
    // Each fund keeps its label; names are not thinned out here as years are.
    QCOMPARE(layout.labels.size(), chart.values.size());
    for (const BarLayout::PointLabel &label : layout.labels) {
        QVERIFY2(drawnWidth(label, measure) <= label.box.width() + Near,
            qPrintable(label.lines.join('|')));
        QVERIFY(label.pixels >= smallestNamePixels(measure.labelPixels));
        // Joining the lines with a blank gives the name back only if nothing was cut and each
        // break replaced exactly one blank.
        QCOMPARE(label.lines.join(' '), chart.labels[label.index]);
    }
}

// The .moc include below belongs to this: the class with Q_OBJECT is declared in a source file, so
// its generated code has to be compiled in here.
QTEST_MAIN(BarLayoutTest)
#include "bar_layout_test.moc"
