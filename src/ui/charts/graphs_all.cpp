// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/charts/graphs_all.h"
#include "ui/common/screen_parts.h"

#include "ui/charts/chart_view.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/calculator_screen.h"
#include "ui/common/user_interaction.h"

#include <QLabel>
#include <QPushButton>

namespace tallimar::ui {

namespace {
// The chart area in twips; the printed image is this area without the
// button row.
constexpr int GraphX = 0, GraphY = 30, GraphWidth = 9465, GraphHeight = 5895;
constexpr int PrintDotsPerInch = 300;
// The button row below the chart, in twips, and its font size.
constexpr int ButtonTop = 6000, ButtonHeight = 325;
constexpr double ButtonPoints = 9.75;
} // namespace

// Twips are 1440 to the inch, so each side is twips times dots divided by 1440: 9465 * 300 / 1440
// gives 1971 and 5895 * 300 / 1440 gives 1228, fractions dropped. The multiplication must come
// first, as 9465 / 1440 alone would already be cut to 6.
QSize GraphsAll::printImageSize()
{
    return QSize(GraphWidth * PrintDotsPerInch / 1440, GraphHeight * PrintDotsPerInch / 1440);
}

GraphsAll::GraphsAll(AppState &state, UserInteraction &user, QWidget *parent)
    : FullScreen(parent)
    , state_(state)
    , user_(user)
{
    setObjectName(QStringLiteral("GraphsAll"));
    setBackground(colour::Grey);

    graph_ = place(new ChartView(this), GraphX, GraphY, GraphWidth, GraphHeight);
    graph_->setObjectName(QStringLiteral("Graph1"));
    auto strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("Label1"));
    strip->setFrameShape(QFrame::Box);
    place(strip, 0, 5940, 9480, 420);

    // The button row, in tab order; "Show Graph in 2D" and "Value of each
    // fund" share a place, one shown at a time.
    struct ButtonPlace
    {
        // A pointer to member, so the loop below can store each new button in its own field of
        // this screen.
        QPushButton *GraphsAll::*button;
        const char *caption;
        const char *name;
        int left, width;
    };
    static constexpr ButtonPlace buttons[] = {
        { &GraphsAll::exitButton_, "E&xit to Menu", "ExitBut", 225, 1500 },
        { &GraphsAll::printerButton_, "&To Printer", "Ptr", 2100, 1400 },
        { &GraphsAll::gainLossButton_, "&Gain/Loss %", "Oned", 3850, 1700 },
        { &GraphsAll::flatButton_, "Show Graph in &2D", "Sav2D", 5650, 1850 },
        { &GraphsAll::fundValueButton_, "&Value of each fund", "Pie2d", 5650, 1850 },
        { &GraphsAll::threeDButton_, "Show Graph in &3D", "ThreeDee", 7575, 1850 },
    };
    QPushButton *previous = nullptr;
    for (const ButtonPlace &b : buttons) {
        QPushButton *button = place(makeButton(QString::fromLatin1(b.caption), this), b.left,
            ButtonTop, b.width, ButtonHeight, ButtonPoints);
        button->setObjectName(QString::fromLatin1(b.name));
        this->*b.button = button;
        // Each button is chained to the one before it, so the order of the table rows is the tab
        // order.
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    flatButton_->hide();

    connect(exitButton_, &QPushButton::clicked, this, &GraphsAll::closed);
    connect(printerButton_, &QPushButton::clicked, this,
        guarded(state_, user_, this, [this] { toPrinter(); }));
    addPrintWithDialog(this, printerButton_, user_);
    connect(threeDButton_, &QPushButton::clicked, this,
        guarded(state_, user_, this, [this] { showIn3D(); }));
    connect(flatButton_, &QPushButton::clicked, this,
        guarded(state_, user_, this, [this] { showIn2D(); }));
    connect(gainLossButton_, &QPushButton::clicked, this,
        guarded(state_, user_, this, [this] { redraw(ChartStyle::FundGainBars); }));
    connect(fundValueButton_, &QPushButton::clicked, this,
        guarded(state_, user_, this, [this] { redraw(ChartStyle::FundPie); }));

    // Comes last because drawing shows, hides and enables the buttons and paints through graph_,
    // all of which must exist by then.
    drawFirstChart();
}

void GraphsAll::drawFirstChart()
{
    const ChartSeries first = prepareChart(state_);
    if (first.style != ChartStyle::None) {
        redraw(first.style);
        return;
    }
    // Nothing to draw for this kind: the chart stays empty, and the fund
    // chart buttons belong to the investment manager's chart alone.
    if (state_.chartKind != ChartKind::FundValues) {
        gainLossButton_->hide();
        fundValueButton_->hide();
    }
}

// The buttons of a flat table or item chart: 3D on offer, 2D shown but off.
void GraphsAll::flatButtonStates()
{
    // Only a return from the 3D look finds this button off. Focus then moves to it before the 2D
    // button, which was probably just pressed, is disabled below. On a first flat draw the button
    // is already on and focus stays where it was.
    if (!threeDButton_->isEnabled()) {
        threeDButton_->setEnabled(true);
        threeDButton_->setFocus(Qt::OtherFocusReason);
    }
    flatButton_->show();
    flatButton_->setEnabled(false);
    gainLossButton_->hide();
    fundValueButton_->hide();
}

void GraphsAll::drawFlat()
{
    flatButtonStates();
    // The flat view reloads the tables; the 3D view keeps what is loaded.
    graph_->setSeries(chartSeries(state_));
    graph_->setPrintInColour(printInColour_ == 1);
    graph_->setType(ChartType::FlatBars);
    graph_->draw();
}

// The one way to change the look. Every handled style is stored in chartStyle_, from which the 2D,
// 3D and print actions work out what to draw next; a style without a case, such as None, changes
// nothing.
void GraphsAll::redraw(ChartStyle style)
{
    switch (style) {
    case ChartStyle::TableBars:
    case ChartStyle::ItemBars:
        chartStyle_ = style;
        drawFlat();
        break;
    case ChartStyle::TableBars3D:
    case ChartStyle::ItemBars3D: {
        chartStyle_ = style;
        flatButton_->show();
        gainLossButton_->hide();
        // Read before the button is changed: a flat button that is off means the flat look was on
        // display, so the two look buttons swap states.
        const bool flatWasOff = !flatButton_->isEnabled();
        if (flatWasOff) {
            flatButton_->setEnabled(true);
            threeDButton_->setEnabled(false);
        }
        // Must follow the enabling above, since Qt gives no focus to a disabled widget.
        flatButton_->setFocus(Qt::OtherFocusReason);
        if (style == ChartStyle::ItemBars3D)
            threeDButton_->setEnabled(false);
        graph_->setPrintInColour(printInColour_ == 1);
        graph_->setType(ChartType::Bars3D);
        graph_->draw();
        break;
    }
    case ChartStyle::FundGainBars:
    case ChartStyle::FundPie: {
        chartStyle_ = style;
        // Fund3D turns this button off, so going back to a flat fund chart has to turn it on
        // again.
        threeDButton_->setEnabled(true);
        graph_->setSeries(
            style == ChartStyle::FundPie ? fundDistributionSeries(state_) : fundGainSeries(state_));
        graph_->setPrintInColour(printInColour_ == 1);
        graph_->setType(chartTypeOf(style));
        graph_->draw();
        break;
    }
    case ChartStyle::Fund3D:
        // The fund chart on display, gains or distribution, as 3D bars.
        chartStyle_ = style;
        threeDButton_->setEnabled(false);
        // Only the loaded picture's title tells which fund chart is on display, so this text has
        // to match the title of the distribution series.
        if (graph_->picture().title == QLatin1String("Distribution"))
            fundValueButton_->setFocus(Qt::OtherFocusReason);
        graph_->setPrintInColour(printInColour_ == 1);
        graph_->setType(ChartType::Bars3D);
        graph_->draw();
        break;
    default:
        break;
    }
}

void GraphsAll::showIn3D()
{
    // Reduced to the flat style first, so the 3D style is looked up from the same starting point
    // whichever look is showing.
    redraw(threeDimensionalStyle(flatStyle(chartStyle_)));
}

void GraphsAll::showIn2D()
{
    redraw(flatStyle(chartStyle_));
}

// Answering no to the first question leaves the screen and the colour choice as they were. The
// second answer is kept in printInColour_, and redraw hands it to the chart, so it must run before
// renderImage, which paints with that choice.
void GraphsAll::toPrinter()
{
    if (!user_.askYesNo(state_, Question::ContinuePrintout, this))
        return;
    printInColour_ = user_.askYesNo(state_, Question::PrintInColour, this) ? 1 : 0;
    redraw(chartStyle_);
    QImage image;
    {
        // The inner block ends the busy cursor's life once the image is rendered, before
        // printImage starts.
        const BusyCursor busy;
        image = graph_->renderImage(printImageSize());
    }
    user_.printImage(image, this);
}

} // namespace tallimar::ui
