// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GraphsAll: the one chart screen. It draws the result that the calling
// screen left in the shared tables (ChartKind says which), switches between
// the flat and the three-dimensional look, prints the chart, and on exit
// hands back to the caller, which was only hidden.

#include "core/state/app_state.h"
#include "core/state/chart_state.h"
#include "ui/common/full_screen.h"

class QPushButton;

namespace tallimar::ui {

class ChartView;
class UserInteraction;

class GraphsAll : public FullScreen
{
    Q_OBJECT
public:
    GraphsAll(AppState &state, UserInteraction &user, QWidget *parent = nullptr);

    ChartView *graph() const { return graph_; }
    QPushButton *exitButton() const { return exitButton_; }
    QPushButton *printerButton() const { return printerButton_; }
    QPushButton *gainLossButton() const { return gainLossButton_; }
    QPushButton *flatButton() const { return flatButton_; }
    QPushButton *fundValueButton() const { return fundValueButton_; }
    QPushButton *threeDButton() const { return threeDButton_; }

    ChartStyle chartStyle() const { return chartStyle_; }
    int printInColour() const { return printInColour_; }

    // The size of the printed chart image: the chart area at 300 dots per inch.
    static QSize printImageSize();

signals:
    // "E&xit to Menu": the screen is done and the caller may be shown again.
    void closed();

private:
    void drawFirstChart();
    void drawFlat();
    void showIn3D();
    void showIn2D();
    void toPrinter();
    void redraw(ChartStyle style);
    void flatButtonStates();

    AppState &state_;
    UserInteraction &user_;
    ChartView *graph_ = nullptr;
    QPushButton *exitButton_ = nullptr;
    QPushButton *printerButton_ = nullptr;
    QPushButton *gainLossButton_ = nullptr;
    QPushButton *flatButton_ = nullptr;
    QPushButton *fundValueButton_ = nullptr;
    QPushButton *threeDButton_ = nullptr;
    ChartStyle chartStyle_ = ChartStyle::None;
    int printInColour_ = 0;
};

} // namespace tallimar::ui
