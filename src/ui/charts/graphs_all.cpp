#include "ui/charts/graphs_all.h"

#include "ui/charts/chart_view.h"
#include "ui/common/calculator_screen.h"
#include "ui/common/user_interaction.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace tallimar::ui {

namespace {
// The chart area in twips; the printed image is this area without the
// button row.
constexpr int GraphX = 0, GraphY = 30, GraphWidth = 9465, GraphHeight = 5895;
constexpr int PrintDotsPerInch = 300;
} // namespace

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

    const double points = 9.75;
    const int y = 6000, h = 325;
    exitBut_ = place(makeButton(QStringLiteral("E&xit to Menu"), this), 225, y, 1500, h, points);
    ptr_ = place(makeButton(QStringLiteral("&To Printer"), this), 2100, y, 1400, h, points);
    oned_ = place(makeButton(QStringLiteral("&Gain/Loss %"), this), 3850, y, 1700, h, points);
    sav2D_ = place(makeButton(QStringLiteral("Show Graph in &2D"), this), 5650, y, 1850, h, points);
    pie2d_
        = place(makeButton(QStringLiteral("&Value of each fund"), this), 5650, y, 1850, h, points);
    threeDee_
        = place(makeButton(QStringLiteral("Show Graph in &3D"), this), 7575, y, 1850, h, points);
    exitBut_->setObjectName(QStringLiteral("ExitBut"));
    ptr_->setObjectName(QStringLiteral("Ptr"));
    oned_->setObjectName(QStringLiteral("Oned"));
    sav2D_->setObjectName(QStringLiteral("Sav2D"));
    pie2d_->setObjectName(QStringLiteral("Pie2d"));
    threeDee_->setObjectName(QStringLiteral("ThreeDee"));
    sav2D_->hide();
    setTabOrder(exitBut_, ptr_);
    setTabOrder(ptr_, oned_);
    setTabOrder(oned_, sav2D_);
    setTabOrder(sav2D_, pie2d_);
    setTabOrder(pie2d_, threeDee_);

    connect(exitBut_, &QPushButton::clicked, this, &GraphsAll::closed);
    connect(ptr_, &QPushButton::clicked, this, &GraphsAll::toPrinter);
    connect(threeDee_, &QPushButton::clicked, this, &GraphsAll::showIn3D);
    connect(sav2D_, &QPushButton::clicked, this, &GraphsAll::showIn2D);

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
        oned_->hide();
        pie2d_->hide();
    }
}

// The buttons of a flat table or item chart: 3D on offer, 2D shown but off.
void GraphsAll::flatButtonStates()
{
    if (!threeDee_->isEnabled()) {
        threeDee_->setEnabled(true);
        threeDee_->setFocus(Qt::OtherFocusReason);
    }
    sav2D_->show();
    sav2D_->setEnabled(false);
    oned_->hide();
    pie2d_->hide();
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
        sav2D_->show();
        oned_->hide();
        const bool flatWasOff = !sav2D_->isEnabled();
        if (flatWasOff) {
            sav2D_->setEnabled(true);
            threeDee_->setEnabled(false);
        }
        sav2D_->setFocus(Qt::OtherFocusReason);
        if (style == ChartStyle::ItemBars3D)
            threeDee_->setEnabled(false);
        graph_->setPrintInColour(printInColour_ == 1);
        graph_->setType(ChartType::Bars3D);
        graph_->draw();
        break;
    }
    default:
        break; // the fund charts come with the investment manager
    }
}

void GraphsAll::showIn3D()
{
    redraw(threeDimensionalStyle(flatStyle(chartStyle_)));
}

void GraphsAll::showIn2D()
{
    redraw(flatStyle(chartStyle_));
}

void GraphsAll::toPrinter()
{
    if (!user_.askYesNo(state_, Question::ContinuePrintout, this))
        return;
    printInColour_ = user_.askYesNo(state_, Question::PrintInColour, this) ? 1 : 0;
    redraw(chartStyle_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage image = graph_->renderImage(printImageSize());
    QApplication::restoreOverrideCursor();
    user_.printImage(image, this);
}

} // namespace tallimar::ui
